// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "game/drop_rules.h"

TColor NextBustColor(TColor bar) {
    if (bar == clLime) {
        return clYellow;
    }
    if (bar == clYellow) {
        return clOrange;
    }
    return clRed;
}

int Strikes(TColor bar) {
    int strikes = 0;
    for (TColor c = clLime; c != bar && strikes < 3; c = NextBustColor(c)) {
        ++strikes;
    }
    return strikes;
}

DropOutcome ApplyDrop(TColumnState& column, int c, std::int32_t value, TColor bar) {
    DropOutcome out{};
    column.Count += 1;
    column.Total += value;
    out.slot = FirstSlot(c) + column.Count - 1;
    const bool strike =
        column.Total > kTarget || (column.Count == kSlotsPerColumn && column.Total != kTarget);
    out.bar = strike ? NextBustColor(bar) : bar;
    if (out.bar == clRed) {
        out.closed = true;
        column.Available = false;
    } else if (column.Count == kSlotsPerColumn || column.Total >= kTarget) {
        out.scored = column.Total == kTarget;
        out.emptied = true;
        column.Count = 0;
        column.Total = 0;
    }
    return out;
}
