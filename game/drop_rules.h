// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// What one blib does to one column: the arithmetic of a drop, apart from the widgets that show it.
#pragma once

#include <cstdint>

#include "platform/colors.h"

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

struct DropOutcome {
    int slot;      // 1 to kSlots: where the blib lands
    TColor bar;    // the bar's colour afterwards
    bool closed;   // third strike: the column is out of play, its blibs hidden
    bool scored;   // exactly 20: a point
    bool emptied;  // the column's blibs are hidden and its count and total reset
};

// The next bar colour after a strike: lime, yellow, orange, then red.
TColor NextBustColor(TColor bar);
// The strikes a bar's colour stands for, 0 to 3: the inverse of NextBustColor.
int Strikes(TColor bar);

// Adds blib `value` to column `c`, whose bar shows `bar`; updates the column's state.
DropOutcome ApplyDrop(TColumnState& column, int c, std::int32_t value, TColor bar);
