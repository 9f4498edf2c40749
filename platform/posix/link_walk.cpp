// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "platform/posix/link_walk.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>

#include <cerrno>
#include <string>

#include "platform/textfile_impl.h"

namespace rtl::detail {

namespace {

bool Trusted(uid_t user) {
    return user == ::geteuid() || user == 0;
}

// Whether `group` is the saver's user-private group, as Debian makes one for every user (and a
// umask of 002 then makes their folders group-writable): named as the user, the user's primary
// group, and nobody else's, neither as a member nor as a primary group.
bool OwnPrivateGroup(gid_t group) {
    const struct passwd* me = ::getpwuid(::geteuid());
    if (me == nullptr || me->pw_gid != group) {
        return false;
    }
    const std::string name = me->pw_name;
    const struct group* entry = ::getgrgid(group);
    if (entry == nullptr || name != entry->gr_name) {
        return false;
    }
    for (char** member = entry->gr_mem; *member != nullptr; ++member) {
        if (name != *member) {
            return false;
        }
    }
    const uid_t self = ::geteuid();
    bool alone = true;
    ::setpwent();
    while (const struct passwd* other = ::getpwent()) {
        if (other->pw_gid == group && other->pw_uid != self) {
            alone = false;
            break;
        }
    }
    ::endpwent();
    return alone;
}

// A link is followed only where nobody else could have put it: the saver's or root's, in a
// folder only they may write (its group may write it too when that group is the saver's own
// private one), or in a sticky folder, where nobody else may move it in (a second name, a hard
// link, could have been made by anyone who shares the folder).
bool MayFollow(const Descriptor& dir, const struct stat& link) {
    struct stat folder {};
    if (!Trusted(link.st_uid) || ::fstat(dir.get(), &folder) != 0) {
        return false;
    }
    const bool groupAlone = (folder.st_mode & S_IWGRP) == 0 ||
                            (folder.st_uid == ::geteuid() && OwnPrivateGroup(folder.st_gid));
    const bool privateFolder =
        Trusted(folder.st_uid) && (folder.st_mode & S_IWOTH) == 0 && groupAlone;
    return privateFolder || ((folder.st_mode & S_ISVTX) != 0 && link.st_nlink == 1);
}

std::string LinkText(const Descriptor& link, const struct stat& info) {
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

}  // namespace

int OpenAt(int dir, const char* name, int flags, mode_t mode) {
    for (;;) {
        const int fd = ::openat(dir, name, flags, mode);
        if (fd >= 0 || errno != EINTR) {
            return fd;
        }
    }
}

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

Descriptor Walk::Folder(int start, const std::string& path) {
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

Place Walk::Follow(Descriptor dir, std::string name) {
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

}  // namespace rtl::detail
