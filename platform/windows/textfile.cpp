// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The Windows half of the text files: the lock file beside the table, the scratch file, and the
// move over the table, by name where Windows has no call that works from a folder's handle.
#include <algorithm>
#include <chrono>
#include <string>

#include "platform/rtl.h"
#include "platform/textfile.h"
#include "platform/textfile_impl.h"
#include "platform/win32.h"

namespace rtl::detail {

const char* const kSeparators = "\\/";
const int kTooLarge = ERROR_FILE_TOO_LARGE;

namespace {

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

// The whole of an open file, refused when it is larger than the reader takes.
std::string ReadAll(const Handle& file) {
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file.get(), &size) && size.QuadPart > LONGLONG(kMaxTextFileBytes)) {
        Fail(kTooLarge);
    }
    std::string bytes;
    ReadBounded(bytes, [&file](char* buffer, std::size_t capacity) {
        DWORD got = 0;
        if (!ReadFile(file.get(), buffer, DWORD(capacity), &got, nullptr)) {
            Fail(int(GetLastError()));
        }
        return std::size_t(got);
    });
    return bytes;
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

}  // namespace

std::string ReadFileBytes(const std::string& path) {
    Handle file(CreateFileW(Wide(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        Fail(int(GetLastError()));
    }
    CheckRegular(file);
    return ReadAll(file);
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
            std::string bytes = ReadAll(table);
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

}  // namespace rtl::detail
