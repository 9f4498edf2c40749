// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "platform/textfile.h"

#include <algorithm>

#include "platform/rtl.h"
#include "platform/win32.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#endif

namespace rtl {

namespace {

#ifdef _WIN32
const char* const kSeparators = "\\/";
const int kTooLarge = ERROR_FILE_TOO_LARGE;
#else
const char* const kSeparators = "/";
const int kTooLarge = EFBIG;
#endif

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

// Some editors on Windows begin a UTF-8 file with one; reading skips it at the start.
const char* const kByteOrderMark = "\xEF\xBB\xBF";

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string bytes;
    // A first line that begins with the mark's bytes (a name, or what stripping left of a line)
    // would lose them to the reader: one more in front keeps the line whole.
    if (!lines.empty() && lines.front().compare(0, 3, kByteOrderMark) == 0) {
        bytes = kByteOrderMark;
    }
    for (const std::string& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

[[noreturn]] void Fail(int code) {
    throw InOutError(FileErrorMessage(code));
}

// The mark is no part of the first line.
void SkipByteOrderMark(std::string& bytes) {
    if (bytes.compare(0, 3, kByteOrderMark) == 0) {
        bytes.erase(0, 3);
    }
}

// The folder part of a path ("." for a bare name) and the name part.
std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of(kSeparators);
    return slash == std::string::npos ? std::string(".")
           : slash == 0               ? path.substr(0, 1)
                                      : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of(kSeparators);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Appends what `read` delivers until it reports the end, refusing more than the limit: the size
// seen at opening may grow while the file is read.
template <class ReadChunk>
void ReadBounded(std::string& bytes, ReadChunk read) {
    char buffer[65536];
    for (;;) {
        const std::size_t got = read(buffer, sizeof buffer);
        if (got == 0) {
            return;
        }
        if (bytes.size() + got > kMaxTextFileBytes) {
            Fail(kTooLarge);
        }
        bytes.append(buffer, got);
    }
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

std::string Narrow(const std::wstring& wide) {
    if (wide.empty()) {
        return std::string();
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string utf8(std::size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), utf8.data(), size, nullptr,
                        nullptr);
    return utf8;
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

const DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Only a file on a disk is taken: a pipe, a console or another device could block or never end.
void CheckRegular(const Handle& file) {
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        Fail(ERROR_ACCESS_DENIED);
    }
}

// The scratch file, created new. What a crash left there is removed first (a link itself, not
// what it points to); a directory, or a file that cannot be removed, refuses the write.
HANDLE CreateScratch(const std::string& tmpPath) {
    const std::wstring name = Wide(tmpPath);
    for (int attempt = 0;; ++attempt) {
        const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            return file;
        }
        const DWORD error = GetLastError();
        const DWORD attributes = GetFileAttributesW(name.c_str());
        const bool stands = attributes != INVALID_FILE_ATTRIBUTES;
        if (!stands && error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            Fail(int(error));
        }
        if (attempt > 0 || !stands || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
            (attributes & FILE_ATTRIBUTE_READONLY) != 0 || !DeleteFileW(name.c_str())) {
            Fail(ERROR_ACCESS_DENIED);
        }
    }
}

void WriteTemp(const std::string& tmpPath, const std::string& bytes, bool& created) {
    Handle file(CreateScratch(tmpPath));
    created = true;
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
    Handle file(CreateFileW(Wide(path).c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) {
            Fail(int(error));
        }
        return;
    }
    CheckRegular(file);
}

// A hi.txt that is a symbolic link names the file to replace; the link itself stays.
std::string LinkTarget(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        return path;
    }
    Handle file(CreateFileW(Wide(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        Fail(int(GetLastError()));
    }
    std::wstring target(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = GetFinalPathNameByHandleW(file.get(), target.data(),
                                                     DWORD(target.size()), FILE_NAME_NORMALIZED);
        if (size == 0) {
            Fail(int(GetLastError()));
        }
        if (size < target.size()) {
            target.resize(size);
            return Narrow(target);
        }
        target.resize(size + 1);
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
    Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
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

// Opens an existing regular file (following a link) for `access`. Anything else is refused
// before it is opened, since opening a device may act on it, and again once open, in case it
// was swapped meanwhile; O_NONBLOCK keeps a FIFO from blocking the open for ever.
Descriptor OpenRegular(const std::string& path, int access, struct stat& info) {
    if (::stat(path.c_str(), &info) != 0) {
        Fail(errno);
    }
    if (!S_ISREG(info.st_mode)) {
        Fail(EACCES);
    }
    Descriptor file(::open(path.c_str(), access | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0) {
        Fail(errno == ENXIO ? EACCES : errno);  // ENXIO: a FIFO or socket after all
    }
    if (::fstat(file.get(), &info) != 0) {
        Fail(errno);
    }
    if (!S_ISREG(info.st_mode)) {
        Fail(EACCES);
    }
    return file;
}

// What a crash left at the scratch name is the user's own to clear: anything but a directory,
// removed by unlink, which never follows a link. Another user's file stays, and refuses the save.
void RemoveStaleScratch(const std::string& tmpPath) {
    struct stat stale {};
    if (::lstat(tmpPath.c_str(), &stale) != 0) {
        return;  // gone meanwhile: the next exclusive create tells
    }
    if (S_ISDIR(stale.st_mode)) {
        Fail(EISDIR);
    }
    if (stale.st_uid != ::geteuid()) {
        Fail(EACCES);
    }
    if (::unlink(tmpPath.c_str()) != 0 && errno != ENOENT) {
        Fail(errno);
    }
}

// The scratch file is always a new regular file of the game's own: O_EXCL fails on anything
// that stands at the name, a link included, so nothing planted there receives the table.
Descriptor CreateScratch(const std::string& tmpPath) {
    for (int attempt = 0;; ++attempt) {
        Descriptor file(::open(tmpPath.c_str(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                               0666));
        if (file.get() >= 0) {
            return file;
        }
        if (errno != EEXIST) {
            Fail(errno);
        }
        if (attempt > 0) {
            Fail(EACCES);  // something came back: not ours to fight over
        }
        RemoveStaleScratch(tmpPath);
    }
}

// A rename makes a new file, so hi.txt would lose its owner, group and mode; keep them where the
// system allows (only root may give a file away; a group needs the user to be in it).
void WriteTemp(const std::string& tmpPath, const std::string& bytes, const struct stat* old,
               bool& created) {
    Descriptor file = CreateScratch(tmpPath);
    created = true;
    if (old != nullptr) {
        // A user who may not keep the owner may still keep a group they are in.
        if (::fchown(file.get(), old->st_uid, old->st_gid) != 0 &&
            ::fchown(file.get(), uid_t(-1), old->st_gid) != 0) {
            // Not in that group either: the file keeps the saver's own, as any new file would.
        }
        (void)::fchmod(file.get(), old->st_mode & 0777);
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
bool CheckWritable(const std::string& path, struct stat& info) {
    if (::access(path.c_str(), F_OK) != 0 && errno == ENOENT) {
        return false;
    }
    OpenRegular(path, O_WRONLY, info);
    return true;
}

// A hi.txt that is a symbolic link names the file to replace; the link itself stays. Only the
// user's own link is followed: another user's could aim the table at any file the saver may write.
std::string LinkTarget(const std::string& path) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
        return path;
    }
    if (link.st_uid != ::geteuid()) {
        Fail(EACCES);
    }
    char* target = ::realpath(path.c_str(), nullptr);
    if (target == nullptr) {
        Fail(errno);  // a dangling link: the table is missing
    }
    std::string resolved(target);
    std::free(target);
    return resolved;
}

void MoveOver(const std::string& tmpPath, const std::string& path) {
    if (::rename(tmpPath.c_str(), path.c_str()) != 0) {
        Fail(errno);
    }
}

// The rename itself reaches the disk only with its directory; failing here loses nothing.
void SyncDirectoryOf(const std::string& path) {
    Descriptor handle(::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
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
        case ERROR_FILE_TOO_LARGE:
            return "File too large";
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
        case EFBIG:
            return "File too large";
        default:
            return std::strerror(code);
    }
#endif
}

std::vector<std::string> ReadTextLines(const std::string& path) {
    std::string bytes;
#ifdef _WIN32
    Handle file(CreateFileW(Wide(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        Fail(int(GetLastError()));
    }
    CheckRegular(file);
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file.get(), &size) && size.QuadPart > LONGLONG(kMaxTextFileBytes)) {
        Fail(kTooLarge);
    }
    ReadBounded(bytes, [&file](char* buffer, std::size_t capacity) {
        DWORD got = 0;
        if (!ReadFile(file.get(), buffer, DWORD(capacity), &got, nullptr)) {
            Fail(int(GetLastError()));
        }
        return std::size_t(got);
    });
#else
    struct stat info {};
    Descriptor file = OpenRegular(path, O_RDONLY, info);
    if (info.st_size > off_t(kMaxTextFileBytes)) {
        Fail(kTooLarge);
    }
    bytes.reserve(std::size_t(info.st_size));
    ReadBounded(bytes, [&file](char* buffer, std::size_t capacity) {
        for (;;) {
            const ssize_t got = ::read(file.get(), buffer, capacity);
            if (got >= 0) {
                return std::size_t(got);
            }
            if (errno != EINTR) {
                Fail(errno);
            }
        }
    });
#endif
    SkipByteOrderMark(bytes);
    return SplitLines(bytes);
}

void ReplaceTextFile(const std::string& path, const std::string& tmpPath,
                     const std::vector<std::string>& lines) {
    const std::string bytes = JoinLines(lines);
    // Through a link, the file it points to is replaced, by a scratch file in the same folder.
    const std::string target = LinkTarget(path);
    const std::string scratch =
        target == path ? tmpPath : DirectoryOf(target) + kSeparators[0] + NameOf(tmpPath);
    bool created = false;
    try {
#ifdef _WIN32
        CheckWritable(target);
        WriteTemp(scratch, bytes, created);
        MoveOver(scratch, target);
#else
        struct stat old {};
        const bool exists = CheckWritable(target, old);
        WriteTemp(scratch, bytes, exists ? &old : nullptr, created);
        MoveOver(scratch, target);
        SyncDirectoryOf(target);
#endif
    } catch (const InOutError&) {
        // Only a scratch file the game made is removed: whatever else stood there is not ours.
        if (created) {
            RemoveQuietly(scratch);
        }
        throw;
    }
}

}  // namespace rtl
