// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The strategy's column for a board, for the end-to-end tests to check the game's hint against.
// Usage: strategy_choice VALUE COUNT,TOTAL,STRIKES x4 (strikes 3: closed); prints the column, 1
// to 4, or 0 when none is open.
#include <cstdio>
#include <cstdlib>

#include "game/strategy.h"

int main(int argc, char** argv) {
    if (argc != 2 + kColumns) {
        std::fprintf(stderr, "usage: strategy_choice VALUE COUNT,TOTAL,STRIKES x4\n");
        return 2;
    }
    TBoardView view;
    view.Value = std::atoi(argv[1]);
    for (int c = 0; c < kColumns; ++c) {
        int count = 0, total = 0, strikes = 0;
        if (std::sscanf(argv[2 + c], "%d,%d,%d", &count, &total, &strikes) != 3) {
            std::fprintf(stderr, "strategy_choice: %s is no column\n", argv[2 + c]);
            return 2;
        }
        view.Count[c] = count;
        view.Total[c] = total;
        view.Strikes[c] = strikes;
        view.Open[c] = strikes < kStrikesToClose;
    }
    std::printf("%d\n", ChooseColumn(view) + 1);
    return 0;
}
