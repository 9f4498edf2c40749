// What one blib does to one column: the arithmetic of a drop, apart from the widgets that show it.
#pragma once

#include <cstdint>

#include "platform/colors.h"

constexpr int kColumns = 4;
constexpr int kSlotsPerColumn = 5;
constexpr int kTarget = 20;
constexpr int kColumnPitch = 175;  // pixels from one column to the next

struct TColumnState {
    std::int32_t Count = 0;
    std::int32_t Total = 0;
    bool Available = true;
};

struct DropOutcome {
    int slot;      // 1 to 20: where the blib lands
    bool strike;   // the bar advanced one colour
    TColor bar;    // the bar's colour afterwards
    bool closed;   // third strike: the column is out of play, its blibs hidden
    bool scored;   // exactly 20: a point
    bool emptied;  // the column's blibs are hidden and its count and total reset
};

// The next bar colour after a strike: lime, yellow, orange, then red.
TColor NextBustColor(TColor bar);

// Adds blib `value` to column `c`, whose bar shows `bar`; updates the column's state.
DropOutcome ApplyDrop(TColumnState& column, int c, std::int32_t value, TColor bar);
