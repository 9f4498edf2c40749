// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// What the tests of two games and two users share: a folder of their own, users nobody has,
// processes that run as one of them, and a look at a table as another game would find it.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

// Exit code by which CTest counts a test as skipped.
constexpr int kSkipped = 77;

inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The checks that failed so far; each failure is printed as it happens.
inline int failures = 0;

inline void Expect(bool ok, const std::string& what) {
    if (!ok) {
        std::printf("FAILED: %s\n", what.c_str());
        ++failures;
    }
}

// A folder under the system's temporary folder that every user may pass through.
struct Folder {
    fs::path path;
    explicit Folder(const char* what) {
        std::string pattern = (fs::temp_directory_path() / what).string() + "-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        path = pattern;
        chmod(path.c_str(), 0755);
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

// A user id no account has, from `from` up, so nothing of anyone's is touched.
inline uid_t UnusedUser(uid_t from) {
    while (getpwuid(from) != nullptr) {
        ++from;
    }
    return from;
}

// Runs `body` in a new process as `user` (and a group of the same number); returns its pid.
// The body's return value is the process's exit code.
inline pid_t RunAs(uid_t user, const std::function<int()>& body) {
    std::fflush(nullptr);  // or the child prints the parent's pending output again
    const pid_t pid = fork();
    if (pid == 0) {
        if (user != geteuid() &&
            (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0)) {
            std::perror("setuid");
            _exit(3);
        }
        _exit(body());
    }
    return pid;
}

inline int ExitCodeOf(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The players of a table and their scores; empty when the bytes are no whole table as the
// game writes one (every line ended by CR LF, each a name, a comma and a number).
inline std::map<std::string, long> Scores(const std::string& bytes, bool& whole) {
    std::map<std::string, long> scores;
    whole = !bytes.empty() && bytes.size() >= 2 && bytes.compare(bytes.size() - 2, 2, "\r\n") == 0;
    std::size_t start = 0;
    while (whole && start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        const std::string line = bytes.substr(start, end - start);
        start = end + 2;
        const std::size_t comma = line.find(',');
        if (comma == std::string::npos) {
            whole = false;
            break;
        }
        const std::string name = line.substr(0, comma);
        if (name == "last") {
            continue;
        }
        char* stop = nullptr;
        const long score = std::strtol(line.c_str() + comma + 1, &stop, 10);
        whole = *stop == '\0' && comma + 1 < line.size();
        scores[name] = score;
    }
    return scores;
}
