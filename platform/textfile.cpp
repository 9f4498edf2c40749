#include "platform/textfile.h"

#include <algorithm>

#include "platform/rtl.h"
#include "platform/win32.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#endif

namespace rtl {

namespace {

std::vector<std::string> SplitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        const bool ended = end != std::string::npos;
        if (!ended) {
            end = bytes.size();
        }
        std::size_t stop = end;
        if (ended && stop > start && bytes[stop - 1] == '\r') {
            --stop;
        }
        lines.push_back(bytes.substr(start, stop - start));
        start = end + 1;
    }
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

[[noreturn]] void Fail(int code) {
    throw InOutError(FileErrorMessage(code));
}

#ifdef _WIN32

std::wstring Wide(const std::string& utf8) {
    if (utf8.empty()) {
        return std::wstring();
    }
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(std::size_t(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), size);
    return wide;
}

// Closes the handle on every way out; Close() reports whether the close itself worked.
class Handle {
public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() {
        if (h_ != INVALID_HANDLE_VALUE) {
            CloseHandle(h_);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }
    bool Close() {
        const HANDLE h = h_;
        h_ = INVALID_HANDLE_VALUE;
        return CloseHandle(h) != 0;
    }

private:
    HANDLE h_;
};

void WriteTemp(const std::string& tmpPath, const std::string& bytes) {
    Handle file(CreateFileW(Wide(tmpPath).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        Fail(int(GetLastError()));
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        const DWORD chunk = DWORD(std::min<std::size_t>(bytes.size() - done, 1u << 20));
        if (!WriteFile(file.get(), bytes.data() + done, chunk, &written, nullptr)) {
            Fail(int(GetLastError()));
        }
        if (written == 0) {
            Fail(ERROR_DISK_FULL);
        }
        done += written;
    }
    if (!FlushFileBuffers(file.get()) || !file.Close()) {
        Fail(int(GetLastError()));
    }
}

// A hi.txt the user may not write must stay as it is, as it would if it were rewritten in place.
// The read-only attribute is checked by hand: Windows honours it even for administrators, but
// Wine run by root on Linux does not.
void CheckWritable(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        Fail(ERROR_ACCESS_DENIED);
    }
    Handle file(CreateFileW(Wide(path).c_str(), GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) {
            Fail(int(error));
        }
    }
}

void MoveOver(const std::string& tmpPath, const std::string& path) {
    if (!MoveFileExW(Wide(tmpPath).c_str(), Wide(path).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        Fail(int(GetLastError()));
    }
}

void RemoveQuietly(const std::string& path) {
    DeleteFileW(Wide(path).c_str());
}

#else

// Closes the descriptor on every way out; Close() reports whether the close itself worked.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// A rename makes a new file, so hi.txt would lose its mode; keep it when there is one to keep.
void WriteTemp(const std::string& tmpPath, const std::string& bytes, const struct stat* mode) {
    Descriptor file(::open(tmpPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (file.get() < 0) {
        Fail(errno);
    }
    if (mode != nullptr) {
        (void)::fchmod(file.get(), mode->st_mode & 0777);
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(file.get(), bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(errno);
        }
        if (written == 0) {
            Fail(ENOSPC);
        }
        done += std::size_t(written);
    }
    if (::fsync(file.get()) != 0 || !file.Close()) {
        Fail(errno);
    }
}

// A rename needs only the directory's permission; a hi.txt the user may not write must stay
// as it is, as it would if it were rewritten in place.
bool CheckWritable(const std::string& path, struct stat& mode) {
    Descriptor file(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0) {
        if (errno == ENOENT) {
            return false;
        }
        Fail(errno);
    }
    return ::fstat(file.get(), &mode) == 0;
}

void MoveOver(const std::string& tmpPath, const std::string& path) {
    if (::rename(tmpPath.c_str(), path.c_str()) != 0) {
        Fail(errno);
    }
}

// The rename itself reaches the disk only with its directory; failing here loses nothing.
void SyncDirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string(".")
                            : slash == 0               ? "/"
                                                       : path.substr(0, slash);
    Descriptor handle(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (handle.get() >= 0) {
        (void)::fsync(handle.get());
    }
}

void RemoveQuietly(const std::string& path) {
    (void)::unlink(path.c_str());
}

#endif

}  // namespace

std::string FileErrorMessage(int code) {
#ifdef _WIN32
    switch (DWORD(code)) {
        case ERROR_FILE_NOT_FOUND:
            return "File not found";
        case ERROR_PATH_NOT_FOUND:
            return "Path not found";
        case ERROR_ACCESS_DENIED:
            return "Access denied";
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return "Disk Full";
        default:
            break;
    }
    char* buffer = nullptr;
    const DWORD size = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, DWORD(code), 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    std::string message =
        size != 0 && buffer != nullptr ? std::string(buffer, size) : std::string();
    LocalFree(buffer);
    message = Trim(message);
    if (message.empty()) {
        message = "System error " + IntToStr(code);
    }
    return message;
#else
    switch (code) {
        case ENOENT:
            return "File not found";
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return "Access denied";
        case ENOSPC:
        case EDQUOT:
            return "Disk Full";
        default:
            return std::strerror(code);
    }
#endif
}

std::vector<std::string> ReadTextLines(const std::string& path) {
    std::string bytes;
#ifdef _WIN32
    Handle file(CreateFileW(Wide(path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        Fail(int(GetLastError()));
    }
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) {
            Fail(int(GetLastError()));
        }
        if (got == 0) {
            break;
        }
        bytes.append(buffer, got);
    }
#else
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        Fail(errno);
    }
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(errno);
        }
        if (got == 0) {
            break;
        }
        bytes.append(buffer, std::size_t(got));
    }
#endif
    return SplitLines(bytes);
}

void ReplaceTextFile(const std::string& path, const std::string& tmpPath,
                     const std::vector<std::string>& lines) {
    const std::string bytes = JoinLines(lines);
    try {
#ifdef _WIN32
        CheckWritable(path);
        WriteTemp(tmpPath, bytes);
        MoveOver(tmpPath, path);
#else
        struct stat mode {};
        const bool exists = CheckWritable(path, mode);
        WriteTemp(tmpPath, bytes, exists ? &mode : nullptr);
        MoveOver(tmpPath, path);
        SyncDirectoryOf(path);
#endif
    } catch (const InOutError&) {
        RemoveQuietly(tmpPath);
        throw;
    }
}

}  // namespace rtl
