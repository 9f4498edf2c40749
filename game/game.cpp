// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "game/game.h"

#include "platform/random.h"

// Runs the game's turns as plain state changes. Tick draws a blib and a column when TimeLeft
// equals Interval, counts down by 100 and drops at zero, while Arrow drops sooner into a chosen
// column. Both end in DropBlib, which refills TimeLeft so that the next tick draws again. Tick
// does not check Phase, so its caller decides when the clock runs.
void TGame::NewGame() {
    Phase = TPhase::SetUp;
    ColumnsLeft = kColumns;
    ScoreSaved = true;
    Columns.fill(TColumnState{});
    Strikes.fill(0);
    Score = 0;
}

void TGame::StartOrPause() {
    if (Phase == TPhase::Running) {
        Phase = TPhase::Paused;
        return;
    }
    // Over as well: the button is disabled then, and a clock started anyway stops at its draw.
    TimeLeft = Interval;
    Phase = TPhase::Running;
}

TTick TGame::Tick() {
    TTick tick;
    if (TimeLeft % 100 == 0) {
        TimeShown = TimeLeft;
        tick.timeShown = true;
    }
    if (TimeLeft == Interval) {
        NextValue = Random(9) + 1;
        tick.drawn = true;
        if (ColumnsLeft <= 0) {
            Phase = TPhase::Over;  // nothing to draw a column from
            return tick;
        }
        // Ends because ColumnsLeft is above zero here, so some column is still available.
        do {
            NextColumn = Random(kColumns);
        } while (!Columns[NextColumn].Available);
        MarkerColumn = NextColumn;
        MarkerShown = true;
    }
    TimeLeft -= 100;
    // With Interval 2000 the tick that draws leaves 1900, and the twentieth tick reaches 0.
    if (TimeLeft == 0 && Columns[NextColumn].Available) {
        tick.drop = DropBlib(NextValue, NextColumn);
    }
    return tick;
}

std::optional<TDrop> TGame::Arrow(int c) {
    if (!Columns[c].Available) {
        return std::nullopt;
    }
    NextColumn = c;
    return DropBlib(NextValue, c);
}

TDrop TGame::DropBlib(std::int32_t v, std::int32_t c) {
    MarkerColumn = c;
    const DropOutcome outcome = ApplyDrop(Columns[c], c, v, Strikes[c]);
    // Slots count from 1 across the board: slot 8 in column 1, whose first slot is 6, is place 2.
    Blibs[c][outcome.slot - FirstSlot(c)] = v;
    Strikes[c] = outcome.strikes;
    if (outcome.closed) {
        ColumnsLeft -= 1;
    } else if (outcome.scored) {
        Score += 1;
        ScoreSaved = false;
    }
    TimeLeft = Interval;
    const bool over = ColumnsLeft == 0;
    if (over) {
        Phase = TPhase::Over;
    }
    return {v, c, outcome, over};
}
