// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// What the crash test's saver does, shared by the saver and the test that kills it.
#pragma once

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "highscores/store.h"
#include "tests/support/file_bytes.h"

// The page the saver and the test share; it survives the saver's death.
struct Progress {
    std::atomic<std::uint64_t> running;  // set once the saver is about to save
    std::atomic<std::uint64_t> done;     // saves finished in this run
};
static_assert(std::atomic<std::uint64_t>::is_always_lock_free);

struct PlannedSave {
    std::string name;
    std::int32_t score;
};

// The table the run starts from: a last player, a player, a line the saves never touch.
inline const char* const kInitialTable = "last,Ann\r\nAnn,30\r\nZed,abc\r\n";

// Save i: 30 players in turn, so the table fills to 25 and then refuses newcomers, with scores
// that sometimes beat a player's best and sometimes do not.
inline PlannedSave SaveScoreOf(long i) {
    const long player = i % 30;
    const std::string name = player == 0 ? std::string("Ann") : "P" + std::to_string(player);
    return {name, static_cast<std::int32_t>((i * 7919) % 1000 - 100)};
}

// Every table the file passes through, made by the same saves run to the end elsewhere.
class Tables {
public:
    explicit Tables(const std::filesystem::path& dir)
        : file_(dir / "hi.txt"), tmp_(dir / "hi.tmp") {
        WriteBytes(file_, kInitialTable);
        tables_.push_back(kInitialTable);
    }

    const std::string& at(std::size_t k) {
        while (tables_.size() <= k) {
            const PlannedSave save = SaveScoreOf(long(tables_.size() - 1));
            const auto start = std::chrono::steady_clock::now();
            hs::SaveHighscoreFile(file_.string(), tmp_.string(), save.name, save.score);
            spent_ += std::chrono::steady_clock::now() - start;
            tables_.push_back(ReadBytes(file_));
        }
        return tables_[k];
    }

    // Mean time of one save on this file system.
    std::chrono::microseconds meanSave() const {
        const auto n = tables_.size() > 1 ? tables_.size() - 1 : 1;
        return std::chrono::duration_cast<std::chrono::microseconds>(spent_ / n);
    }

private:
    std::filesystem::path file_, tmp_;
    std::vector<std::string> tables_;
    std::chrono::steady_clock::duration spent_{};
};

// The progress page at `path`, shared with the savers; null, with the reason printed, when it
// cannot be made.
inline Progress* MapProgress(const std::filesystem::path& path) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT, 0600);
    void* page = fd < 0 || ftruncate(fd, 4096) != 0
                     ? MAP_FAILED
                     : mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (page == MAP_FAILED) {
        std::perror("progress");
        return nullptr;
    }
    return static_cast<Progress*>(page);
}

// Starts `saver` in `dir` from save `first`, noting its progress at `progress`; with `quiet`,
// what its failing saves say goes nowhere. Returns its pid.
inline pid_t StartSaver(const std::string& saver, const std::filesystem::path& dir,
                        const std::filesystem::path& progress, std::size_t first, bool quiet) {
    const std::string from = std::to_string(first);
    const pid_t pid = fork();
    if (pid == 0) {
        const int sink = quiet ? open("/dev/null", O_WRONLY) : STDERR_FILENO;
        if (chdir(dir.c_str()) != 0 || sink < 0 || dup2(sink, STDERR_FILENO) < 0) {
            _exit(3);
        }
        execl(saver.c_str(), saver.c_str(), progress.c_str(), from.c_str(), nullptr);
        _exit(4);
    }
    return pid;
}
