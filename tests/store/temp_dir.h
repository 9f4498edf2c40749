// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// A fresh directory per test for the file cases, and raw byte access to what lies in it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/file_bytes.h"

#ifndef _WIN32
#include <grp.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#endif

namespace fs = std::filesystem;

inline bool RunningAsRoot() {
#ifdef _WIN32
    return false;
#else
    return ::geteuid() == 0;
#endif
}

// Runs `body` as a user whom file modes bind. Root is bound by none, and CI runs as root: there
// the body runs in a process of its own as a user id no account has, which is given `dir` and
// everything in it first. Its failures are printed as it goes and count for the calling test,
// which is skipped when that cannot be done; nothing of the test may follow the call.
inline void AsUnprivileged([[maybe_unused]] const fs::path& dir,
                           const std::function<void()>& body) {
    if (!RunningAsRoot()) {
        body();
        return;
    }
#ifndef _WIN32
    uid_t user = 61500;
    while (::getpwuid(user) != nullptr || ::getgrgid(gid_t(user)) != nullptr) {
        ++user;
    }
    std::error_code error;
    bool given = ::lchown(dir.c_str(), user, gid_t(user)) == 0;
    for (auto it = fs::recursive_directory_iterator(dir, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        given = given && ::lchown(it->path().c_str(), user, gid_t(user)) == 0;
    }
    if (!given || error) {
        GTEST_SKIP() << "cannot give the test's folder to user " << user;
    }
    std::fflush(nullptr);  // or the child prints the parent's pending output again
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid_t(user)) != 0 || ::setuid(user) != 0) {
            _exit(77);
        }
        int code = 0;
        try {
            body();
            code = ::testing::Test::HasFailure() ? 1 : 0;
        } catch (const std::exception& e) {
            std::printf("exception: %s\n", e.what());
            code = 1;
        }
        std::fflush(nullptr);
        _exit(code);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) {
        GTEST_SKIP() << "cannot start a process as user " << user;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) {
        GTEST_SKIP() << "cannot become user " << user;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "failed as user " << user << " (status " << status << ")";
#endif
}

// Paths go to the code under test as UTF-8 bytes, the form the game hands them over in.
inline std::string Utf8(const fs::path& path) {
    return path.u8string();
}

// Takes every write permission away from a file or directory.
inline void RemoveWritePermission(const fs::path& path) {
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

// Runs `action`, which must throw `Error`, and returns the error's message.
template <typename Error, typename Action>
std::string ErrorMessage(Action action) {
    try {
        action();
    } catch (const Error& error) {
        return error.what();
    }
    ADD_FAILURE() << "no error of the expected kind thrown";
    return std::string();
}

#ifndef _WIN32
// The file kinds a user can put in place of a table; each returns whether it was made.
inline bool MakeFifo(const fs::path& path) {
    return ::mkfifo(path.c_str(), 0644) == 0;
}

inline bool MakeSocket(const fs::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.native().size() >= sizeof address.sun_path) {
        return false;
    }
    std::strcpy(address.sun_path, path.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound =
        fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) {
        ::close(fd);  // the name stays
    }
    return bound;
}

// Owner and group of a file itself, not of what a link points to.
inline std::pair<uid_t, gid_t> OwnerOf(const fs::path& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return {info.st_uid, info.st_gid};
}
#endif

class TempDir {
public:
    TempDir() {
        std::random_device seed;
        std::mt19937 draw(seed());
        for (;;) {
            path_ = fs::temp_directory_path() / ("keldro-store-" + std::to_string(draw()));
            std::error_code error;
            if (fs::create_directory(path_, error)) {
                break;
            }
        }
    }
    ~TempDir() {
        // Tests take write permission away; give it back so that everything can be removed.
        std::error_code error;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
        for (auto it = fs::recursive_directory_iterator(path_, error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
        }
        fs::remove_all(path_, error);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path_)) {
            names.push_back(entry.path().filename().u8string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    fs::path path_;
};
