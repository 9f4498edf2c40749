// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The road to a file on a POSIX system, walked by hand through folder handles: each link on the
// way checked on its own handle before it is followed, so that no swap between two steps can
// redirect a read or a save. Part of the text files (platform/textfile.cpp), for their POSIX half.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>
#include <utility>

namespace rtl::detail {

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
int OpenAt(int dir, const char* name, int flags, mode_t mode = 0);

// Opens the regular file `name` in `dir` for `access`, never through a link at the name and
// without blocking (a FIFO would block the open for ever); what was opened is checked on its
// handle, so a swap after the walk redirects nothing.
Descriptor OpenRegular(int dir, const std::string& name, int access, struct stat& info);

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
    Descriptor Folder(int start, const std::string& path);

    // Where the name `name` in `dir` leads: the folder and name of what is no link, or of
    // nothing.
    Place Follow(Descriptor dir, std::string name);

    int links() const { return links_; }

private:
    static constexpr int kMaxLinks = 40;

    int links_ = 0;
};

// Where the file at `path` is: its folder opened, its links followed. `linked` tells whether
// the name itself was a link (those of the folders on the way do not count).
Place Locate(const std::string& path, bool& linked);

// A folder handle that can be locked and flushed (a walk's handles can only be walked through).
Descriptor Readable(const Descriptor& dir);

}  // namespace rtl::detail
