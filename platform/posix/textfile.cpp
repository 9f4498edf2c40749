// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The POSIX half of the text files: the lock file, the scratch file, the flushes and the rename
// of a save, all relative to the folder handles that the link walk opens.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <thread>
#include <utility>

#include "platform/posix/link_walk.h"
#include "platform/rtl.h"
#include "platform/textfile.h"
#include "platform/textfile_impl.h"

namespace rtl::detail {

const char* const kSeparators = "/";
const int kTooLarge = EFBIG;

namespace {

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

}  // namespace

std::string ReadFileBytes(const std::string& path) {
    // The same road as a save's: each link checked as it is followed.
    bool linked = false;
    const Place place = Locate(path, linked);
    if (!place.exists) {
        Fail(ENOENT);
    }
    struct stat info {};
    const Descriptor file = OpenRegular(place.dir.get(), place.name, O_RDONLY, info);
    return ReadAll(file, info);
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

}  // namespace rtl::detail
