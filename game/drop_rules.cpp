// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "game/drop_rules.h"

// Counts the blib in first, then judges the column as bust, full or exactly 20; the new strike
// count is only returned, so the caller must keep it.
DropOutcome ApplyDrop(TColumnState& column, int c, std::int32_t value, int strikes) {
    DropOutcome out{};
    column.Count += 1;
    column.Total += value;
    out.slot = FirstSlot(c) + column.Count - 1;
    // Four blibs at 15 and then a 3 fill the column at 18: a strike, though under 20.
    const bool strike =
        column.Total > kTarget || (column.Count == kSlotsPerColumn && column.Total != kTarget);
    out.strikes = strike ? strikes + 1 : strikes;
    if (out.strikes >= kStrikesToClose) {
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
