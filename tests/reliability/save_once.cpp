// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// Saves one score into hi.txt in the working directory, as a game over does, and prints what the
// player would be told: "saved", or the error's message. Exit code 0 only when it saved.
// Usage: save_once NAME SCORE
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "highscores/store.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: save_once NAME SCORE\n");
        return 2;
    }
    try {
        hs::SaveHighscoreFile(hs::kFileName, hs::kTmpName, argv[1],
                              static_cast<std::int32_t>(std::atoi(argv[2])));
    } catch (const std::exception& e) {
        std::printf("%s\n", e.what());
        return 1;
    }
    std::printf("saved\n");
    return 0;
}
