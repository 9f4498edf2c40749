// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The POSIX half of the text files: the lock file, the scratch file, the flushes and the rename
// of a save, all relative to the folder handles that the link walk opens.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <set>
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

// The clock and the naps of the lock's wait, through calls that a test can stand in for.
std::int64_t NowMicroseconds() {
    struct timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

void Nap(std::int64_t microseconds) {
    struct timespec left {
        time_t(microseconds / 1000000), long(microseconds % 1000000) * 1000
    };
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

// Whether the user `user` is in the group `group`, as its primary group or a listed member.
bool InGroup(uid_t user, gid_t group) {
    const struct passwd* account = ::getpwuid(user);
    if (account == nullptr) {
        return false;
    }
    if (account->pw_gid == group) {
        return true;
    }
    const std::string name = account->pw_name;
    const struct group* entry = ::getgrgid(group);
    for (char** member = entry != nullptr ? entry->gr_mem : nullptr;
         member != nullptr && *member != nullptr; ++member) {
        if (name == *member) {
            return true;
        }
    }
    return false;
}

// Saves take turns on a lock file beside the table (hi.lck beside hi.txt), held from the read to
// the rename with an fcntl write lock. Its mode gives read and write to those the table gives
// write and nothing to anyone else, and it stands at its name only with that mode and the
// table's group, so only someone who may write the table can open it, and so lock it. It is
// removed as the lock is given up; whoever locked it meanwhile finds it no longer at its name and
// takes the next one. A crash leaves it, unlocked, for the next save to take.
//
// The table itself cannot carry the lock: anyone who may read it may open it and hold a read
// lock on it, which would hold up every save. Nor can a lock file anyone may open: whatever
// stands at hi.lck that the saver cannot use (a file he may not open, one that someone who may
// not write the table owns or could open, a link, a FIFO, a device) is removed where the folder
// allows it, as a stale hi.tmp is; a folder there, or such a file that the folder does not let
// the saver remove, is "Access denied". A lock that does not come within the wait is "File in
// use".
class FileLock {
public:
    FileLock(int dir, std::string name, const struct stat* table)
        : dir_(dir), name_(std::move(name)), table_(table) {
        const std::int64_t deadline =
            NowMicroseconds() + std::int64_t(kLockWaitMilliseconds) * 1000;
        std::int64_t pause = 200;
        while (!TryLock()) {
            if (NowMicroseconds() >= deadline) {
                Fail(EWOULDBLOCK);
            }
            Nap(pause);
            pause = std::min<std::int64_t>(pause * 2, 20000);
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
    mode_t Mode() const {
        mode_t mode = S_IRUSR | S_IWUSR;
        if (table_ != nullptr && (table_->st_mode & S_IWGRP) != 0) {
            mode |= S_IRGRP | S_IWGRP;
        }
        if (table_ != nullptr && (table_->st_mode & S_IWOTH) != 0) {
            mode |= S_IROTH | S_IWOTH;
        }
        return mode;
    }

    // A lock file as a game makes it: its owner may write the table, and nobody else may open it
    // who may not.
    bool Usable(const struct stat& lock) const {
        if (!S_ISREG(lock.st_mode) || lock.st_nlink != 1 || (lock.st_mode & 07777 & ~Mode()) != 0) {
            return false;
        }
        // Group bits for another group give access to its members, who need not be writers,
        // unless everyone is.
        if ((lock.st_mode & (S_IRGRP | S_IWGRP)) != 0 && lock.st_gid != table_->st_gid &&
            (table_->st_mode & S_IWOTH) == 0) {
            return false;
        }
        const uid_t owner = lock.st_uid;
        if (owner == ::geteuid() || owner == 0) {
            return true;
        }
        if (table_ == nullptr) {
            return false;
        }
        return owner == table_->st_uid || (table_->st_mode & S_IWOTH) != 0 ||
               ((table_->st_mode & S_IWGRP) != 0 && InGroup(owner, table_->st_gid));
    }

    // A lock file made a moment ago by a system without O_TMPFILE may not have its mode yet.
    static bool JustMade(const struct stat& lock) {
        return lock.st_ctime + 2 >= std::time(nullptr);
    }

    // Removes what stands at the name and is no lock file of a game's.
    void Remove(const struct stat& stale) {
        if (S_ISDIR(stale.st_mode) || ++removals_ > kMaxRemovals) {
            Fail(EACCES);  // a folder, or something that comes back: not ours to fight
        }
        if (::unlinkat(dir_, name_.c_str(), 0) != 0 && errno != ENOENT) {
            Fail(errno == EPERM ? EACCES : errno);
        }
    }

    // A new lock file, put at the name only once it has its mode and group; none when another
    // stood there first. Without O_TMPFILE (or /proc), it is made at its name and then given them.
    Descriptor Create() {
        const mode_t mode = Mode();
        Descriptor file(OpenAt(dir_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
        if (file.get() >= 0) {
            Finish(file, mode);
            const std::string self = "/proc/self/fd/" + std::to_string(file.get());
            if (::linkat(AT_FDCWD, self.c_str(), dir_, name_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                return file;
            }
            if (errno == EEXIST) {
                return Descriptor();
            }
            if (errno != ENOENT) {
                Fail(errno);
            }
        } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            Fail(errno);
        }
        file =
            Descriptor(OpenAt(dir_, name_.c_str(),
                              O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode));
        if (file.get() < 0) {
            if (errno == EEXIST) {
                return Descriptor();
            }
            Fail(errno);
        }
        Finish(file, mode);
        return file;
    }

    // Past the umask, and in the table's group, so that whoever may write it may lock. A saver
    // outside that group (who writes through an access list) gives the group nothing: the others
    // wait for his lock while it is new, as for one a moment from getting its mode.
    void Finish(const Descriptor& file, mode_t mode) const {
        if (table_ != nullptr && (mode & S_IWGRP) != 0 &&
            ::fchown(file.get(), uid_t(-1), table_->st_gid) != 0) {
            if (errno != EPERM) {
                Fail(errno);
            }
            mode &= ~(S_IRGRP | S_IWGRP);
        }
        if (::fchmod(file.get(), mode) != 0) {
            Fail(errno);
        }
    }

    bool TryLock() {
        Descriptor file;
        struct stat info {};
        if (::fstatat(dir_, name_.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) {
                Fail(errno);
            }
            file = Create();
            if (file.get() < 0) {
                return false;  // another's came first: try that one
            }
        } else if (!Usable(info)) {
            // One that only its owner may open is waited for while it is new: it may be the
            // lock of a saver outside the table's group, or one a moment from getting its mode.
            if (!S_ISREG(info.st_mode) || (info.st_mode & 077) != 0 || !JustMade(info)) {
                Remove(info);
            }
            return false;
        } else {
            file = Descriptor(OpenAt(dir_, name_.c_str(),
                                     O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
            if (file.get() < 0) {
                if (errno == ENOENT || errno == ELOOP || errno == ENXIO) {
                    return false;  // removed by the save before, or swapped since the look
                }
                if (errno != EACCES) {
                    Fail(errno);
                }
                if (!JustMade(info)) {
                    Remove(info);  // one this saver may not open: no lock of a game of his
                }
                return false;
            }
        }
        if (::fstat(file.get(), &info) != 0) {
            Fail(errno);
        }
        if (!Usable(info)) {
            return false;  // swapped since the look: looked at again
        }
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
#ifdef F_OFD_SETLK
        const int command = F_OFD_SETLK;
#else
        const int command = F_SETLK;
#endif
        if (::fcntl(file.get(), command, &whole) != 0) {
            if (errno != EAGAIN && errno != EACCES && errno != EINTR) {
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

    // More than a crash or a planted file could explain: someone puts them back.
    static constexpr int kMaxRemovals = 8;

    int dir_;
    std::string name_;
    const struct stat* table_;
    Descriptor file_;
    struct stat locked_ {};
    int removals_ = 0;
};

// Flushes what was written to `fd` to the disk: a save is done only when it is there.
void Flush(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) {
            Fail(errno);
        }
    }
}

// The names of the extended attributes of `fd`; none where the file system has none.
std::set<std::string> AttributeNames(const Descriptor& fd) {
    std::string names;
    for (;;) {
        const ssize_t needed = ::flistxattr(fd.get(), nullptr, 0);
        if (needed < 0) {
            if (errno == ENOTSUP) {
                return {};
            }
            Fail(errno);
        }
        names.resize(std::size_t(needed));
        const ssize_t size = ::flistxattr(fd.get(), names.data(), names.size());
        if (size >= 0) {
            names.resize(std::size_t(size));
            break;
        }
        if (errno != ERANGE) {  // ERANGE: one was added meanwhile
            Fail(errno);
        }
    }
    std::set<std::string> list;
    for (std::size_t at = 0; at < names.size();) {
        const std::string name = names.c_str() + at;
        at += name.size() + 1;
        if (!name.empty()) {
            list.insert(name);
        }
    }
    return list;
}

// Attributes the owner of a file may always set and remove: the user's own and the access lists.
// Others (security, trusted) belong to the system or to root.
bool OwnersAttribute(const std::string& name) {
    return name.compare(0, 5, "user.") == 0 || name == "system.posix_acl_access" ||
           name == "system.posix_acl_default";
}

// Gives `to` the extended attributes of `from`, an access control list among them, so that a
// table shared through one stays shared, and takes from it those `from` lacks (an access list
// the folder's default gave the new file). Those the saver may not set are left as they are.
void KeepExtendedAttributes(const Descriptor& from, const Descriptor& to) {
    const std::set<std::string> names = AttributeNames(from);
    std::string value;
    for (const std::string& name : names) {
        ssize_t length = 0;
        for (;;) {
            length = ::fgetxattr(from.get(), name.c_str(), nullptr, 0);
            if (length >= 0) {
                value.resize(std::size_t(length));
                length = ::fgetxattr(from.get(), name.c_str(), value.data(), value.size());
            }
            if (length >= 0 || errno != ERANGE) {
                break;
            }
        }
        if (length < 0) {
            if (errno == ENODATA) {
                continue;  // removed meanwhile
            }
            Fail(errno);
        }
        if (::fsetxattr(to.get(), name.c_str(), value.data(), std::size_t(length), 0) != 0 &&
            (OwnersAttribute(name) || (errno != EPERM && errno != EACCES && errno != ENOTSUP))) {
            Fail(errno);
        }
    }
    for (const std::string& name : AttributeNames(to)) {
        if (names.count(name) == 0 && OwnersAttribute(name) &&
            ::fremovexattr(to.get(), name.c_str()) != 0 && errno != ENODATA) {
            Fail(errno);
        }
    }
}

// Whether the saver is in the group `group`.
bool MyGroup(gid_t group) {
    if (::getegid() == group) {
        return true;
    }
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(std::size_t(std::max(count, 0)));
    const int got = count > 0 ? ::getgroups(count, groups.data()) : 0;
    return std::find(groups.begin(), groups.begin() + std::max(got, 0), group) !=
           groups.begin() + std::max(got, 0);
}

// A rename makes a new file, so hi.txt would lose its owner, group and mode: the scratch file is
// given them, once it holds the whole table, as far as the saver may give them. Only root may give
// a file away, and a user may give it a group they are in; otherwise the file keeps the saver's
// own, as any new file would. Any other failure fails the save: a table that silently lost its
// group or its access list shuts out those it was shared with.
void KeepOwnerAndMode(const Descriptor& file, const Descriptor& current, const struct stat& made,
                      const struct stat& old) {
    const bool root = ::geteuid() == 0;
    const uid_t owner = root && old.st_uid != made.st_uid ? old.st_uid : uid_t(-1);
    const gid_t group =
        old.st_gid != made.st_gid && (root || MyGroup(old.st_gid)) ? old.st_gid : gid_t(-1);
    if ((owner != uid_t(-1) || group != gid_t(-1)) && ::fchown(file.get(), owner, group) != 0) {
        Fail(errno);
    }
    KeepExtendedAttributes(current, file);
    if (::fchmod(file.get(), old.st_mode & 0777) != 0) {
        Fail(errno);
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
// that stands at the name, a link included, so nothing planted there receives the table. It is
// the saver's alone until it holds the whole table: a private table must not be read from it.
Descriptor CreateScratch(int dir, const std::string& name) {
    for (int attempt = 0;; ++attempt) {
        Descriptor file(OpenAt(dir, name.c_str(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                               0600));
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

    // The table the user may not write stays as it is, as it would if rewritten in place; and he
    // makes no lock file for it. Opened before the lock only to tell that, and its mode.
    Descriptor current;
    struct stat old {};
    const auto open = [&] {
        current = Descriptor(OpenAt(dir.get(), table.name.c_str(),
                                    (change != nullptr ? O_RDWR : O_WRONLY) | O_NOFOLLOW |
                                        O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        if (current.get() < 0) {
            if (errno != ENOENT || change != nullptr || linked) {
                // ENXIO: a FIFO or socket put there; ELOOP: a link, put there since the walk.
                Fail(errno == ENXIO || errno == ELOOP ? EACCES : errno);
            }
            return false;
        }
        if (::fstat(current.get(), &old) != 0) {
            Fail(errno);
        }
        if (!S_ISREG(old.st_mode)) {
            Fail(EACCES);
        }
        return true;
    };
    bool exists = open();
    const FileLock lock(dir.get(), scratch.substr(0, scratch.find_last_of('.')) + ".lck",
                        exists ? &old : nullptr);
    // Another save may have replaced the table before the lock came: the one at its name now.
    if (exists ? !StillThere(dir.get(), table.name, old) : change == nullptr) {
        exists = open();
    }
    std::vector<std::string> changed;
    if (exists && change != nullptr) {
        std::string bytes = ReadAll(current, old);
        DecodeText(bytes);
        changed = (*change)(SplitLines(bytes));
        lines = &changed;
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
        WriteAll(file, bytes);
        Flush(file.get());
        if (exists) {
            KeepOwnerAndMode(file, current, made, old);
        }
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
    // The rename reaches the disk only with its folder: until then a power cut undoes it; the
    // owner, group and mode given after the file's flush go with it.
    Flush(dir.get());
}

}  // namespace rtl::detail
