// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "platform/textfile.h"

#include <algorithm>
#include <cstdint>

#include "platform/rtl.h"
#include "platform/win32.h"

#include <chrono>
#include <ctime>
#include <thread>
#include <utility>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <cerrno>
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
    // A first line that begins with a mark's bytes (a name, or what stripping left of a line)
    // would lose them to the reader, or turn the file into UTF-16 for it: a UTF-8 mark in front
    // keeps the line whole.
    if (!lines.empty() && (lines.front().compare(0, 3, kByteOrderMark) == 0 ||
                           lines.front().compare(0, 2, "\xFF\xFE") == 0 ||
                           lines.front().compare(0, 2, "\xFE\xFF") == 0)) {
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

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// UTF-16 after its mark, as Notepad saves "Unicode" files, made UTF-8. A half of a pair or an
// odd last byte becomes U+FFFD, so no other character of a name is lost.
std::string FromUtf16(const std::string& bytes, bool bigEndian) {
    const auto unit = [&](std::size_t at) {
        const auto hi = std::uint8_t(bytes[at + (bigEndian ? 0 : 1)]);
        const auto lo = std::uint8_t(bytes[at + (bigEndian ? 1 : 0)]);
        return char32_t(hi << 8 | lo);
    };
    const char32_t kReplacement = 0xFFFD;
    std::string text;
    text.reserve(bytes.size());
    std::size_t at = 2;
    for (; at + 1 < bytes.size(); at += 2) {
        const char32_t code = unit(at);
        if (code >= 0xD800 && code < 0xDC00 && at + 3 < bytes.size()) {
            const char32_t low = unit(at + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                AppendUtf8(text, 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00));
                at += 2;
                continue;
            }
        }
        AppendUtf8(text, code >= 0xD800 && code < 0xE000 ? kReplacement : code);
    }
    if (at < bytes.size()) {
        AppendUtf8(text, kReplacement);
    }
    return text;
}

// A NUL is no character of a text: a file that holds one is UTF-16 without its mark, or no text
// at all, and is neither read nor rewritten.
[[noreturn]] void FailNotText() {
    throw InOutError("Not a text file");
}

// The file's text as the game's own bytes: a UTF-8 mark skipped, UTF-16 with its mark made
// UTF-8, which a save then writes back.
void DecodeText(std::string& bytes) {
    if (bytes.compare(0, 3, kByteOrderMark) == 0) {
        bytes.erase(0, 3);
    } else if (bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0) {
        bytes = FromUtf16(bytes, bytes[0] == '\xFE');
    }
    if (bytes.find('\0') != std::string::npos) {
        FailNotText();
    }
}

// The bytes a save writes. A table the reader would refuse is never written: CR LF makes a file
// grow, so a table read near the limit may not fit once saved, and a name may hold a NUL.
std::string BytesToWrite(const std::vector<std::string>& lines) {
    std::string bytes = JoinLines(lines);
    if (bytes.size() > kMaxTextFileBytes) {
        Fail(kTooLarge);
    }
    if (bytes.find('\0') != std::string::npos) {
        FailNotText();
    }
    return bytes;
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
    HANDLE Release() {
        const HANDLE h = h_;
        h_ = INVALID_HANDLE_VALUE;
        return h;
    }
    void Reset(HANDLE h) {
        if (h_ != INVALID_HANDLE_VALUE) {
            CloseHandle(h_);
        }
        h_ = h;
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

// The scratch file, created new. While the lock is held, what stands there was left by a crash,
// whoever's it is, and is removed first (a link itself, not what it points to); a directory, or
// a file that cannot be removed, refuses the write.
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
        // A second time: something came back while the lock was held, not a game's.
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

// Opens the table for `access`, as a file on a disk; INVALID_HANDLE_VALUE when it does not stand.
// A hi.txt the user may not write must stay as it is, as it would if it were rewritten in place.
// The read-only attribute is checked by hand: Windows honours it even for administrators, but
// Wine run by root on Linux does not.
HANDLE OpenTable(const std::string& path, DWORD access) {
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        Fail(ERROR_ACCESS_DENIED);
    }
    Handle file(CreateFileW(Wide(path).c_str(), access, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) {
            Fail(int(error));
        }
        return INVALID_HANDLE_VALUE;
    }
    CheckRegular(file);
    return file.Release();
}

bool SameFile(HANDLE a, HANDLE b) {
    BY_HANDLE_FILE_INFORMATION one{}, two{};
    return GetFileInformationByHandle(a, &one) && GetFileInformationByHandle(b, &two) &&
           one.dwVolumeSerialNumber == two.dwVolumeSerialNumber &&
           one.nFileIndexHigh == two.nFileIndexHigh && one.nFileIndexLow == two.nFileIndexLow;
}

// Saves take turns on a lock file beside the table (hi.lck beside hi.txt), held while the table
// is read, written and replaced. Windows locks only what a handle may read or write, which a
// folder is not, and refuses to rename over a file that is open, so neither the folder nor
// hi.txt can carry the lock across the replace. The lock file is deleted as the lock is given
// up, so nothing stays in the folder; whoever locked it meanwhile finds it no longer at its name
// and takes the next one. A crash leaves it behind, unlocked, for the next save to take.
class FileLock {
public:
    explicit FileLock(const std::string& path) : name_(Wide(path)) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kLockWaitMilliseconds);
        DWORD pause = 1;
        for (;;) {
            if (TryLock()) {
                return;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                Fail(ERROR_LOCK_VIOLATION);
            }
            Sleep(pause);
            pause = std::min<DWORD>(pause * 2, 20);
        }
    }
    ~FileLock() {
        FILE_DISPOSITION_INFO dispose{};
        dispose.DeleteFile = TRUE;
        SetFileInformationByHandle(file_.get(), FileDispositionInfo, &dispose, sizeof dispose);
        // Closing the handle gives up the lock.
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    bool Missing() const {
        if (GetFileAttributesW(name_.c_str()) != INVALID_FILE_ATTRIBUTES) {
            return false;
        }
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    }

    bool TryLock() {
        Handle file(CreateFileW(name_.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, kShareAll,
                                nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.get() == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            if (error == ERROR_SHARING_VIOLATION) {
                return false;
            }
            // A lock file being deleted by the save before refuses to open for a moment; a
            // folder the player may not write refuses for good, and is told at once.
            if (error == ERROR_ACCESS_DENIED && !Missing() && ++denials_ < kDenialsBeforeRefusing) {
                return false;
            }
            Fail(int(error));
        }
        CheckRegular(file);
        OVERLAPPED whole{};
        if (!LockFileEx(file.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                        &whole)) {
            const DWORD error = GetLastError();
            if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) {
                Fail(int(error));
            }
            return false;
        }
        // Locked: still the file at that name, not one the save before has deleted?
        Handle now(CreateFileW(name_.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
        if (now.get() == INVALID_HANDLE_VALUE || !SameFile(now.get(), file.get())) {
            return false;
        }
        file_.Reset(file.Release());
        return true;
    }

    // The lock's wait doubles from 1 ms, so this is about a tenth of a second.
    static constexpr int kDenialsBeforeRefusing = 10;

    std::wstring name_;
    Handle file_{INVALID_HANDLE_VALUE};
    int denials_ = 0;
};

// A hi.txt that is a symbolic link names the file to replace; the link itself stays. The file's
// own name is taken from its handle, links and all resolved by the system. Windows lets only
// administrators (or a developer's machine) make links, so no owner is checked here.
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

// The same steps as on other systems, by name where Windows has no call that works from a
// folder's handle: the lock, the table read through its handle, the scratch file written and
// flushed, then moved over the table, written through.
void Update(const std::string& path, const std::string& tmpPath, const LinesChange* change,
            const std::vector<std::string>* lines) {
    // Through a link, the file it points to is replaced, by a scratch file in the same folder.
    const std::string target = LinkTarget(path);
    const bool linked = target != path;
    const std::string scratch =
        linked ? DirectoryOf(target) + kSeparators[0] + NameOf(tmpPath) : tmpPath;
    const std::string scratchName = NameOf(scratch);
    const FileLock lock(DirectoryOf(scratch) + kSeparators[0] +
                        scratchName.substr(0, scratchName.find_last_of('.')) + ".lck");
    std::vector<std::string> changed;
    {
        Handle table(
            OpenTable(target, change != nullptr ? GENERIC_READ | GENERIC_WRITE : GENERIC_WRITE));
        if (table.get() == INVALID_HANDLE_VALUE && (change != nullptr || linked)) {
            Fail(ERROR_FILE_NOT_FOUND);
        }
        if (change != nullptr) {
            LARGE_INTEGER size{};
            if (GetFileSizeEx(table.get(), &size) && size.QuadPart > LONGLONG(kMaxTextFileBytes)) {
                Fail(kTooLarge);
            }
            std::string bytes;
            ReadBounded(bytes, [&table](char* buffer, std::size_t capacity) {
                DWORD got = 0;
                if (!ReadFile(table.get(), buffer, DWORD(capacity), &got, nullptr)) {
                    Fail(int(GetLastError()));
                }
                return std::size_t(got);
            });
            DecodeText(bytes);
            changed = (*change)(SplitLines(bytes));
            lines = &changed;
        }
    }  // closed: Windows does not move a file over one that is open
    const std::string bytes = BytesToWrite(*lines);
    bool created = false;
    try {
        WriteTemp(scratch, bytes, created);
        MoveOver(scratch, target);
    } catch (const InOutError&) {
        // Only a scratch file the game made is removed: whatever else stood there is not ours.
        if (created) {
            RemoveQuietly(scratch);
        }
        throw;
    }
}

#else

// Closes the descriptor on every way out; Close() reports whether the close itself worked.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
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

// openat, again when a signal interrupted it.
int OpenAt(int dir, const char* name, int flags, mode_t mode = 0) {
    for (;;) {
        const int fd = ::openat(dir, name, flags, mode);
        if (fd >= 0 || errno != EINTR) {
            return fd;
        }
    }
}

// Opens the regular file `name` in `dir` for `access`, never through a link at the name and
// without blocking (a FIFO would block the open for ever); what was opened is checked on its
// handle, so a swap after the walk redirects nothing.
Descriptor OpenRegular(int dir, const std::string& name, int access, struct stat& info) {
    Descriptor file(
        OpenAt(dir, name.c_str(), access | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    if (file.get() < 0) {
        // ENXIO: a FIFO or socket; ELOOP: a link put there after the walk.
        Fail(errno == ENXIO || errno == ELOOP ? EACCES : errno);
    }
    if (::fstat(file.get(), &info) != 0) {
        Fail(errno);
    }
    if (!S_ISREG(info.st_mode)) {
        Fail(EACCES);
    }
    return file;
}

std::string ReadAll(const Descriptor& file, const struct stat& info) {
    if (info.st_size > off_t(kMaxTextFileBytes)) {
        Fail(kTooLarge);
    }
    std::string bytes;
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
    return bytes;
}

// A name in an open folder: where a path, its links followed, ends.
struct Place {
    Descriptor dir;
    std::string name;
    bool exists = false;
};

// Follows a path component by component from a folder handle, each link by hand: the link is
// opened itself, its owner checked on that handle and its text read from it, so what is checked
// is what is followed. A link must be the saving user's own or root's; another user's could aim
// the table at any file the saver may write. As many links as the system itself follows.
class Walk {
public:
    // The folder `path` names, from `start` (a folder handle or AT_FDCWD).
    Descriptor Folder(int start, const std::string& path) {
        const bool absolute = path.compare(0, 1, "/") == 0;
        Descriptor dir(OpenAt(absolute ? AT_FDCWD : start, absolute ? "/" : ".",
                              O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (dir.get() < 0) {
            Fail(errno);
        }
        std::size_t from = 0;
        while (from <= path.size()) {
            std::size_t end = path.find('/', from);
            if (end == std::string::npos) {
                end = path.size();
            }
            const std::string part = path.substr(from, end - from);
            from = end + 1;
            if (part.empty() || part == ".") {
                continue;
            }
            Descriptor next;
            if (part == "..") {
                next = Descriptor(OpenAt(dir.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
                if (next.get() < 0) {
                    Fail(errno);
                }
            } else {
                Place place = Follow(std::move(dir), part);
                if (!place.exists) {
                    Fail(ENOENT);
                }
                next = Descriptor(OpenAt(place.dir.get(), place.name.c_str(),
                                         O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                if (next.get() < 0) {
                    // A link or a file put there since it was followed: someone swapped it.
                    Fail(errno == ELOOP || errno == ENOTDIR ? EACCES : errno);
                }
            }
            dir = std::move(next);
        }
        return dir;
    }

    // Where the name `name` in `dir` leads: the folder and name of what is no link, or of
    // nothing.
    Place Follow(Descriptor dir, std::string name) {
        for (;;) {
            Descriptor link(OpenAt(dir.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
            if (link.get() < 0) {
                if (errno != ENOENT) {
                    Fail(errno);
                }
                return {std::move(dir), name, false};
            }
            struct stat info {};
            if (::fstat(link.get(), &info) != 0) {
                Fail(errno);
            }
            if (!S_ISLNK(info.st_mode)) {
                return {std::move(dir), name, true};
            }
            if (!MayFollow(dir, info)) {
                Fail(EACCES);
            }
            if (++links_ > kMaxLinks) {
                Fail(ELOOP);
            }
            const std::string target = LinkText(link, info);
            const std::size_t slash = target.find_last_of('/');
            if (slash != std::string::npos) {
                dir = Folder(dir.get(), target.substr(0, slash + 1));
                name = target.substr(slash + 1);
            } else {
                name = target;
            }
            if (name.empty() || name == "." || name == "..") {
                Fail(EACCES);  // a link to a folder: no table there
            }
        }
    }

    int links() const { return links_; }

private:
    static constexpr int kMaxLinks = 40;

    static bool Trusted(uid_t user) { return user == ::geteuid() || user == 0; }

    // A link is followed only where nobody else could have put it: the saver's or root's, in a
    // folder only they may write, or in a sticky folder, where nobody else may move it in (a
    // second name, a hard link, could have been made by anyone who shares the folder).
    static bool MayFollow(const Descriptor& dir, const struct stat& link) {
        struct stat folder {};
        if (!Trusted(link.st_uid) || ::fstat(dir.get(), &folder) != 0) {
            return false;
        }
        const bool privateFolder =
            Trusted(folder.st_uid) && (folder.st_mode & (S_IWGRP | S_IWOTH)) == 0;
        return privateFolder || ((folder.st_mode & S_ISVTX) != 0 && link.st_nlink == 1);
    }

    static std::string LinkText(const Descriptor& link, const struct stat& info) {
        std::string text(std::size_t(info.st_size) + 1, '\0');
        for (;;) {
            const ssize_t size = ::readlinkat(link.get(), "", text.data(), text.size());
            if (size < 0) {
                Fail(errno);
            }
            if (std::size_t(size) < text.size()) {
                text.resize(std::size_t(size));
                return text;
            }
            text.resize(text.size() * 2);
        }
    }

    int links_ = 0;
};

// Where the file at `path` is: its folder opened, its links followed. `linked` tells whether
// the name itself was a link (those of the folders on the way do not count).
Place Locate(const std::string& path, bool& linked) {
    Walk walk;
    Descriptor folder = walk.Folder(AT_FDCWD, DirectoryOf(path));
    const int before = walk.links();
    Place place = walk.Follow(std::move(folder), NameOf(path));
    linked = walk.links() > before;
    return place;
}

// A folder handle that can be locked and flushed (a walk's handles can only be walked through).
Descriptor Readable(const Descriptor& dir) {
    Descriptor readable(OpenAt(dir.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (readable.get() < 0) {
        Fail(errno);
    }
    return readable;
}

bool SameFile(const struct stat& one, const struct stat& two) {
    return one.st_dev == two.st_dev && one.st_ino == two.st_ino;
}

// Whether `name` in `dir` is still the file `known`.
bool StillThere(int dir, const std::string& name, const struct stat& known) {
    struct stat now {};
    return ::fstatat(dir, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(now, known);
}

// Saves take turns on a lock file beside the table (hi.lck beside hi.txt), held from the read to
// the rename. It gives read and write to those the table gives write, and nobody else can open
// it, so only someone who could write the table can hold up a save. It is removed as the lock is
// given up, so nothing stays in the folder; whoever locked it meanwhile finds it no longer at its
// name and takes the next one. A crash leaves it, unlocked, for the next save to take; so does a
// sticky folder that does not let this saver remove another's. A lock that does not come within
// the wait is "File in use"; one the saver may not open is "Access denied", at once.
class FileLock {
public:
    FileLock(int dir, std::string name, const struct stat* table)
        : dir_(dir), name_(std::move(name)) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kLockWaitMilliseconds);
        auto pause = std::chrono::microseconds(200);
        while (!TryLock(table)) {
            if (std::chrono::steady_clock::now() >= deadline) {
                Fail(EWOULDBLOCK);
            }
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::microseconds(20000));
        }
    }
    ~FileLock() {
        if (StillThere(dir_, name_, locked_)) {
            (void)::unlinkat(dir_, name_.c_str(), 0);
        }
        // Closing the handle gives up the lock.
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    static mode_t ModeFor(const struct stat* table) {
        mode_t mode = S_IRUSR | S_IWUSR;
        if (table != nullptr && (table->st_mode & S_IWGRP) != 0) {
            mode |= S_IRGRP | S_IWGRP;
        }
        if (table != nullptr && (table->st_mode & S_IWOTH) != 0) {
            mode |= S_IROTH | S_IWOTH;
        }
        return mode;
    }

    // A lock file made a moment ago may still have the mode the creator's umask left it.
    bool JustMade() const {
        struct stat info {};
        return ::fstatat(dir_, name_.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
               info.st_ctime + 2 >= std::time(nullptr);
    }

    bool TryLock(const struct stat* table) {
        const int access = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
        const mode_t mode = ModeFor(table);
        Descriptor file(OpenAt(dir_, name_.c_str(), access | O_CREAT | O_EXCL, mode));
        if (file.get() >= 0) {
            // Past the umask, and in the table's group, so that whoever may write it may lock.
            (void)::fchmod(file.get(), mode);
            if (table != nullptr) {
                (void)!::fchown(file.get(), uid_t(-1), table->st_gid);
            }
        } else if (errno == EEXIST) {
            file = Descriptor(OpenAt(dir_, name_.c_str(), access));
            if (file.get() < 0) {
                if (errno == ENOENT || (errno == EACCES && JustMade())) {
                    return false;  // removed by the save before, or not yet given its mode
                }
                Fail(errno == ELOOP || errno == ENXIO ? EACCES : errno);
            }
        } else {
            Fail(errno);
        }
        struct stat info {};
        if (::fstat(file.get(), &info) != 0) {
            Fail(errno);
        }
        if (!S_ISREG(info.st_mode)) {
            Fail(EACCES);
        }
        if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) {
                Fail(errno);
            }
            return false;
        }
        // Locked: still the file at that name, not one the save before has removed?
        if (!StillThere(dir_, name_, info)) {
            return false;
        }
        file_ = std::move(file);
        locked_ = info;
        return true;
    }

    int dir_;
    std::string name_;
    Descriptor file_;
    struct stat locked_ {};
};

// Flushes what was written to `fd` to the disk: a save is done only when it is there.
void Flush(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) {
            Fail(errno);
        }
    }
}

// Copies the extended attributes of `from` to `to`, an access control list among them, so that a
// table shared through one stays shared; those the saver may not set are left.
void KeepExtendedAttributes(const Descriptor& from, const Descriptor& to) {
    std::string names(1024, '\0');
    ssize_t size = 0;
    while ((size = ::flistxattr(from.get(), names.data(), names.size())) < 0 && errno == ERANGE) {
        names.resize(names.size() * 4);
        if (names.size() > kMaxTextFileBytes) {
            return;
        }
    }
    std::string value;
    for (std::size_t at = 0; size > 0 && at < std::size_t(size);) {
        const char* name = names.c_str() + at;
        at += std::strlen(name) + 1;
        const ssize_t length = ::fgetxattr(from.get(), name, nullptr, 0);
        if (length < 0) {
            continue;
        }
        value.resize(std::size_t(length));
        const ssize_t got = ::fgetxattr(from.get(), name, value.data(), value.size());
        if (got >= 0) {
            (void)::fsetxattr(to.get(), name, value.data(), std::size_t(got), 0);
        }
    }
}

// What stands at the scratch name while the lock is held was left by a crash, whoever's it is:
// removed by unlinkat, which never follows a link. A directory stays, and refuses the save; so
// does a file in a folder that lets only its owner remove it.
void RemoveStaleScratch(int dir, const std::string& name) {
    struct stat stale {};
    if (::fstatat(dir, name.c_str(), &stale, AT_SYMLINK_NOFOLLOW) != 0) {
        return;  // gone meanwhile: the next exclusive create tells
    }
    if (S_ISDIR(stale.st_mode)) {
        Fail(EISDIR);
    }
    if (::unlinkat(dir, name.c_str(), 0) != 0 && errno != ENOENT) {
        Fail(errno);
    }
}

// The scratch file is always a new regular file of the game's own: O_EXCL fails on anything
// that stands at the name, a link included, so nothing planted there receives the table.
Descriptor CreateScratch(int dir, const std::string& name) {
    for (int attempt = 0;; ++attempt) {
        Descriptor file(OpenAt(dir, name.c_str(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                               0666));
        if (file.get() >= 0) {
            return file;
        }
        if (errno != EEXIST) {
            Fail(errno);
        }
        if (attempt > 0) {
            // Something came back while the lock was held: not a game's, not ours to fight.
            Fail(EACCES);
        }
        RemoveStaleScratch(dir, name);
    }
}

// A rename makes a new file, so hi.txt would lose its owner, group and mode; keep them where the
// system allows (only root may give a file away; a group needs the user to be in it).
void KeepOwnerAndMode(const Descriptor& file, const struct stat& old) {
    // A user who may not keep the owner may still keep a group they are in.
    if (::fchown(file.get(), old.st_uid, old.st_gid) != 0 &&
        ::fchown(file.get(), uid_t(-1), old.st_gid) != 0) {
        // Not in that group either: the file keeps the saver's own, as any new file would.
    }
    if (::fchmod(file.get(), old.st_mode & 0777) != 0) {
        // The saver's new file keeps the mode it was made with.
    }
}

void WriteAll(const Descriptor& file, const std::string& bytes) {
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
}

// One save: the table's place found and locked, the table read, the new one written beside it
// and renamed over it, the folder flushed, all through the same handles.
void Update(const std::string& path, const std::string& tmpPath, const LinesChange* change,
            const std::vector<std::string>* lines) {
    bool linked = false;
    const Place table = Locate(path, linked);
    const Descriptor dir = Readable(table.dir);
    const std::string scratch = NameOf(tmpPath);

    // The table's mode only sets the lock file's: what is read is checked on its own handle.
    struct stat old {};
    const bool seen = ::fstatat(dir.get(), table.name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 &&
                      S_ISREG(old.st_mode);
    const FileLock lock(dir.get(), scratch.substr(0, scratch.find_last_of('.')) + ".lck",
                        seen ? &old : nullptr);

    // The table the user may not write stays as it is, as it would if rewritten in place.
    Descriptor current(OpenAt(
        dir.get(), table.name.c_str(),
        (change != nullptr ? O_RDWR : O_WRONLY) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    const bool exists = current.get() >= 0;
    if (!exists && (errno != ENOENT || change != nullptr || linked)) {
        // ENXIO: a FIFO or socket put there; ELOOP: a link, put there since the walk.
        Fail(errno == ENXIO || errno == ELOOP ? EACCES : errno);
    }
    std::vector<std::string> changed;
    if (exists) {
        if (::fstat(current.get(), &old) != 0) {
            Fail(errno);
        }
        if (!S_ISREG(old.st_mode)) {
            Fail(EACCES);
        }
        if (change != nullptr) {
            std::string bytes = ReadAll(current, old);
            DecodeText(bytes);
            changed = (*change)(SplitLines(bytes));
            lines = &changed;
        }
    }
    const std::string bytes = BytesToWrite(*lines);

    // Beside the table it replaces: through a link, in the folder of the file it points to.
    Descriptor ownScratchDir;
    if (!linked && DirectoryOf(tmpPath) != DirectoryOf(path)) {
        Walk scratchWalk;
        ownScratchDir = Readable(scratchWalk.Folder(AT_FDCWD, DirectoryOf(tmpPath)));
    }
    const int scratchDir = ownScratchDir.get() >= 0 ? ownScratchDir.get() : dir.get();

    Descriptor file = CreateScratch(scratchDir, scratch);
    struct stat made {};
    const bool known = ::fstat(file.get(), &made) == 0;
    try {
        if (!known) {
            Fail(errno);
        }
        if (exists) {
            KeepOwnerAndMode(file, old);
            KeepExtendedAttributes(current, file);
        }
        WriteAll(file, bytes);
        Flush(file.get());
        if (::renameat(scratchDir, scratch.c_str(), dir.get(), table.name.c_str()) != 0) {
            Fail(errno);
        }
    } catch (const InOutError&) {
        // Only the scratch file this save made is removed: whatever else stands there is not
        // ours. Its handle is still open, so no other file can have taken its number. One whose
        // status could not be read was made a moment ago, under the lock.
        if (!known || StillThere(scratchDir, scratch, made)) {
            (void)::unlinkat(scratchDir, scratch.c_str(), 0);
        }
        throw;
    }
    if (!file.Close()) {
        Fail(errno);
    }
    // The rename reaches the disk only with its folder: until then a power cut undoes it.
    Flush(dir.get());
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
        case ERROR_LOCK_VIOLATION:
            return "File in use";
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
        case EWOULDBLOCK:
            return "File in use";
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
    // The same road as a save's: each link checked as it is followed.
    bool linked = false;
    const Place place = Locate(path, linked);
    if (!place.exists) {
        Fail(ENOENT);
    }
    struct stat info {};
    const Descriptor file = OpenRegular(place.dir.get(), place.name, O_RDONLY, info);
    bytes = ReadAll(file, info);
#endif
    DecodeText(bytes);
    return SplitLines(bytes);
}

void UpdateTextFile(const std::string& path, const std::string& tmpPath,
                    const LinesChange& change) {
    Update(path, tmpPath, &change, nullptr);
}

void ReplaceTextFile(const std::string& path, const std::string& tmpPath,
                     const std::vector<std::string>& lines) {
    Update(path, tmpPath, nullptr, &lines);
}

}  // namespace rtl
