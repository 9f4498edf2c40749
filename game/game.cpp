// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "game/game.h"

#include <utility>

#include "platform/random.h"

// Runs the game as a countdown on the shared state s_. The tick that finds TimeLeft equal to
// Interval draws a blib and a column, later ticks take off 100 each, and at zero the blib drops.
// Timed drops and arrows both pass through Apply, which changes the state and refills TimeLeft, so
// either one begins a new turn. Report then tells the listeners.
void TGame::NewGame() {
    s_.Phase = TPhase::SetUp;
    s_.ColumnsLeft = kColumns;
    s_.Columns.fill(TColumnState{});
    s_.Strikes.fill(0);
    s_.Score = 0;
    Tell([](TGameListener& l) { l.OnNewGame(); });
}

void TGame::StartOrPause() {
    if (s_.Phase == TPhase::Running) {
        s_.Phase = TPhase::Paused;
    } else {
        // Over as well: the button is disabled then, and a clock started anyway stops at its
        // draw.
        s_.TimeLeft = s_.Interval;
        s_.Phase = TPhase::Running;
    }
    Tell([](TGameListener& l) { l.OnPhase(); });
}

void TGame::SetInterval(std::int32_t interval) {
    s_.Interval = interval;
    Tell([](TGameListener& l) { l.OnInterval(); });
}

// The whole tick is played before any of it is reported, so that each listener sees the state
// the tick leaves.
TTick TGame::Tick() {
    TTick tick;
    if (s_.TimeLeft % 100 == 0) {
        s_.TimeShown = s_.TimeLeft;
        tick.timeShown = true;
    }
    bool columnLeft = true;
    if (s_.TimeLeft == s_.Interval) {
        s_.NextValue = Random(9) + 1;
        tick.drawn = true;
        // With every column closed the loop below would never find one, so the tick ends the game
        // instead and leaves TimeLeft alone.
        columnLeft = s_.ColumnsLeft > 0;
        if (!columnLeft) {
            s_.Phase = TPhase::Over;  // nothing to draw a column from
        } else {
            do {
                s_.NextColumn = Random(kColumns);
            } while (!s_.Columns[s_.NextColumn].Available);
            s_.MarkerColumn = s_.NextColumn;
            s_.MarkerShown = true;
            Steer();
        }
    }
    if (columnLeft) {
        // With an Interval of 2000 the first tick goes from 2000 to 1900 and the twentieth from
        // 100 to 0, where the blib drops.
        s_.TimeLeft -= 100;
        if (s_.TimeLeft == 0 && s_.Columns[s_.NextColumn].Available) {
            tick.drop = Apply(s_.NextValue, s_.NextColumn);
        }
    }
    if (tick.timeShown) {
        Tell([](TGameListener& l) { l.OnTime(); });
    }
    if (tick.drawn) {
        Tell([](TGameListener& l) { l.OnDraw(); });
    }
    if (tick.drop) {
        Report(*tick.drop);
    }
    return tick;
}

std::optional<TDrop> TGame::Arrow(int c) {
    if (!s_.Columns[c].Available) {
        return std::nullopt;
    }
    s_.NextColumn = c;
    return DropBlib(s_.NextValue, c);
}

TDrop TGame::DropBlib(std::int32_t v, std::int32_t c) {
    const TDrop drop = Apply(v, c);
    Report(drop);
    return drop;
}

void TGame::SteerDraws(std::function<int(const TGame&)> choose) {
    choose_ = std::move(choose);
    if (choose_ && ClockRuns()) {
        Steer();
        Tell([](TGameListener& l) { l.OnMarker(); });
    }
}

void TGame::Steer() {
    if (!choose_) {
        return;
    }
    const int c = choose_(*this);
    // A negative answer keeps the column already set; any other is used as an index without a
    // check, so it must be below kColumns.
    if (c >= 0) {
        s_.NextColumn = c;
        s_.MarkerColumn = c;
    }
}

TDrop TGame::Apply(std::int32_t v, std::int32_t c) {
    s_.MarkerColumn = c;
    const DropOutcome outcome = ApplyDrop(s_.Columns[c], c, v, s_.Strikes[c]);
    // Slots are numbered through the whole board, Blibs from each column's bottom: slot 13 in
    // column 2 is 13 - 11, place 2.
    s_.Blibs[c][outcome.slot - FirstSlot(c)] = v;
    s_.Strikes[c] = outcome.strikes;
    if (outcome.closed) {
        s_.ColumnsLeft -= 1;
    } else if (outcome.scored) {
        s_.Score += 1;
    }
    s_.TimeLeft = s_.Interval;
    const bool over = s_.ColumnsLeft == 0;
    if (over) {
        s_.Phase = TPhase::Over;
    }
    return {v, c, outcome, over};
}

void TGame::Report(const TDrop& drop) {
    Tell([&drop](TGameListener& l) { l.OnDrop(drop); });
    // Every listener hears of the last drop before any hears that the game is over.
    if (drop.gameOver) {
        Tell([](TGameListener& l) { l.OnGameOver(); });
    }
}
