// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// What one blib does to one column: the arithmetic of a drop, apart from the widgets that show it.
#pragma once

#include <cstdint>

constexpr int kColumns = 4;
constexpr int kSlotsPerColumn = 5;
constexpr int kTarget = 20;
constexpr int kSlots = kColumns * kSlotsPerColumn;  // numbered from 1, column by column

// The lowest slot of column c, and the column of slot s.
constexpr int FirstSlot(int c) {
    return kSlotsPerColumn * c + 1;
}
constexpr int ColumnOfSlot(int s) {
    return (s - 1) / kSlotsPerColumn;
}

struct TColumnState {
    std::int32_t Count = 0;
    std::int32_t Total = 0;
    bool Available = true;
};

constexpr int kStrikesToClose = 3;

struct DropOutcome {
    int slot;      // 1 to kSlots: where the blib lands
    int strikes;   // the column's strikes afterwards
    bool closed;   // third strike: the column is out of play, its blibs hidden
    bool scored;   // exactly 20: a point
    bool emptied;  // the column's blibs are hidden and its count and total reset
};

// Adds blib `value` to column `c`, which has `strikes` strikes; updates the column's state.
DropOutcome ApplyDrop(TColumnState& column, int c, std::int32_t value, int strikes);
