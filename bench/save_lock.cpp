// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The cost of a save's lock: saves into a table of 25 players, timed one by one, beside the lock
// alone (the folder opened, a lock file made, locked and removed) in the same folder, in the
// same run.
// Usage: bench_save_lock [SAVES [FOLDER]]   (FOLDER: where the table lives; default the temp dir)
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "highscores/store.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

template <class Step>
std::vector<double> Timed(int times, Step step) {
    std::vector<double> spans;
    for (int i = 0; i < times; ++i) {
        const auto start = Clock::now();
        step(i);
        spans.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    return spans;
}

}  // namespace

int main(int argc, char** argv) {
    const int saves = argc > 1 ? std::atoi(argv[1]) : 2000;
    const fs::path base = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path();
    const fs::path dir = base / ("keldro-bench-save-" + std::to_string(getpid()));
    fs::create_directory(dir);
    {
        std::ofstream table(dir / "hi.txt", std::ios::binary);
        table << "last,P0\r\n";
        for (int p = 0; p < hs::kMaxPlayers; ++p) {
            table << "P" << p << "," << p * 10 << "\r\n";
        }
    }
    const std::string file = (dir / "hi.txt").string();
    const std::string tmp = (dir / "hi.tmp").string();
    const auto save = Timed(saves, [&](int i) {
        hs::SaveHighscoreFile(file, tmp, "P" + std::to_string(i % hs::kMaxPlayers), i);
    });
    // The lock's own steps as a save takes them: the folder opened, a lock file made beside the
    // table, write-locked, and removed as the lock is given up.
    const auto lock = Timed(saves, [&](int) {
        const int folder = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const int held =
            openat(folder, "hi.lck", O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        struct flock whole = {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        fcntl(held, F_OFD_SETLK, &whole);
        unlinkat(folder, "hi.lck", 0);
        close(held);
        close(folder);
    });
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    const double saveUs = Median(save), lockUs = Median(lock);
    std::printf("%s: save %.1f us, the lock alone %.1f us (%.2f%% of a save), medians of %d\n",
                base.c_str(), saveUs, lockUs, 100 * lockUs / saveUs, saves);
    return 0;
}
