// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// A strategy that picks the column for the blib on display, for the hint and the demo. It sees
// only what a player sees: the board and the blib on display, never a later draw.
#pragma once

#include <array>
#include <cstdint>

#include "game/drop_rules.h"

class TGame;

// What a player sees of a game: each column's total, count, strikes and whether it is open, and
// the blib on display.
struct TBoardView {
    std::array<std::int32_t, kColumns> Total{};
    std::array<std::int32_t, kColumns> Count{};
    std::array<int, kColumns> Strikes{};
    std::array<bool, kColumns> Open{};
    std::int32_t Value = 0;
};

TBoardView ViewOf(const TGame& game);

// The column, 0 to 3, to drop the blib on display in; -1 when no column is open.
int ChooseColumn(const TBoardView& board);
