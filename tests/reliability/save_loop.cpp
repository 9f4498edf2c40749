// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// Saves scores into hi.txt in the working directory, one save after another, until killed.
// Save i records SaveScoreOf(i) (see save_plan.h), so a watcher that knows where the run began
// knows every table the file may hold. The count of finished saves is published in a shared
// progress page that outlives the process.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "highscores/store.h"
#include "save_plan.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: save_loop PROGRESS_FILE FIRST_SAVE\n");
        return 2;
    }
    const int fd = open(argv[1], O_RDWR);
    if (fd < 0) {
        std::perror(argv[1]);
        return 2;
    }
    void* page = mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (page == MAP_FAILED) {
        std::perror("mmap");
        return 2;
    }
    auto* progress = static_cast<Progress*>(page);
    const long first = std::strtol(argv[2], nullptr, 10);

    progress->running.store(1);
    for (long i = first;; ++i) {
        const PlannedSave save = SaveScoreOf(i);
        try {
            hs::SaveHighscoreFile(hs::kFileName, hs::kTmpName, save.name, save.score);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "save %ld failed: %s\n", i, e.what());
            return 1;
        }
        progress->done.fetch_add(1);
    }
}
