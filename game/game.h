// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The game's whole state and the rules that change it. Plain C++: the main window draws this
// state and never keeps any of its own, so what it shows is always what is held here. Each move
// reports what it changed to the listeners (game/game_listener.h).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "game/drop_rules.h"
#include "game/game_listener.h"

enum class TPhase {
    SetUp,    // after New game: Start starts the clock
    Running,  // the clock runs
    Paused,   // Resume starts the clock again
    Over,     // no column left; only New game plays again
};

// What one drop did.
struct TDrop {
    std::int32_t value;
    std::int32_t column;
    DropOutcome outcome;
    bool gameOver;  // it closed the last column
};

// What one tick of the 100 ms clock did.
struct TTick {
    bool timeShown = false;  // TimeShown changed
    bool drawn = false;      // a new blib and column were drawn
    std::optional<TDrop> drop;
};

// What a game holds, as the game's rules name it.
struct TGameState {
    std::array<TColumnState, kColumns> Columns{};
    // Each column's strikes, 0 to 3; the third closes the column.
    std::array<int, kColumns> Strikes{};
    // The numbers of the blibs in each column, from the bottom up; the lowest Count of them are
    // on the board while the column is available.
    std::array<std::array<std::int32_t, kSlotsPerColumn>, kColumns> Blibs{};

    std::int32_t NextValue = 0;  // 0 until the first draw of the run
    std::int32_t NextColumn = 0;
    std::int32_t Interval = 2000;
    std::int32_t TimeLeft = 0;
    std::int32_t ColumnsLeft = 0;
    std::int32_t Score = 0;
    TPhase Phase = TPhase::SetUp;

    // The column marker: shown from the first draw of the run on, and moved by every draw and
    // drop, shown or not. It starts over the second column, where the window's layout puts it.
    int MarkerColumn = 1;
    bool MarkerShown = false;
    // The time left that the time box shows: the last tick's; none before the first tick.
    std::optional<std::int32_t> TimeShown;
};

class TGame {
public:
    // `listener` is told every later move's changes; it must outlive the game or its moves.
    void Subscribe(TGameListener& listener) { listeners_.push_back(&listener); }

    // The board emptied and every column open; the score 0. The draw, the marker, the clock's
    // time and the turn's length stay as they are.
    void NewGame();
    // Start and Resume start the clock with a full turn; Pause stops it.
    void StartOrPause();
    // The turn's length, in milliseconds; a running turn keeps its time.
    void SetInterval(std::int32_t interval);
    // The clock's tick: the draw at the start of a turn, the countdown, the drop when the time is
    // up.
    TTick Tick();
    // The arrow of column c: the blib on display drops there when the column is open.
    std::optional<TDrop> Arrow(int c);
    // Drops blib `v` into open column `c`, applies the column rules and starts the next turn.
    TDrop DropBlib(std::int32_t v, std::int32_t c);
    // From now on each draw's column is the one `choose` gives (-1, or no `choose`: the drawn
    // one), as the demo plays; while the clock runs, the blib on display goes there too.
    void SteerDraws(std::function<int(const TGame&)> choose);

    const std::array<TColumnState, kColumns>& Columns() const { return s_.Columns; }
    const std::array<int, kColumns>& Strikes() const { return s_.Strikes; }
    const std::array<std::array<std::int32_t, kSlotsPerColumn>, kColumns>& Blibs() const {
        return s_.Blibs;
    }
    std::int32_t NextValue() const { return s_.NextValue; }
    std::int32_t NextColumn() const { return s_.NextColumn; }
    std::int32_t Interval() const { return s_.Interval; }
    std::int32_t TimeLeft() const { return s_.TimeLeft; }
    std::int32_t ColumnsLeft() const { return s_.ColumnsLeft; }
    std::int32_t Score() const { return s_.Score; }
    TPhase Phase() const { return s_.Phase; }
    int MarkerColumn() const { return s_.MarkerColumn; }
    bool MarkerShown() const { return s_.MarkerShown; }
    const std::optional<std::int32_t>& TimeShown() const { return s_.TimeShown; }

    // Whether the blib in place k (from 0, bottom up) of column c is on the board.
    bool Shows(int c, int k) const { return s_.Columns[c].Available && k < s_.Columns[c].Count; }
    bool ClockRuns() const { return s_.Phase == TPhase::Running; }

private:
    // The tests put a game into a state that play would reach only slowly.
    friend struct TGameTestAccess;

    // The drop without its report.
    TDrop Apply(std::int32_t v, std::int32_t c);
    void Report(const TDrop& drop);
    template <typename F>
    void Tell(F f) {
        for (TGameListener* listener : listeners_) {
            f(*listener);
        }
    }

    // The blib on display goes to the column `choose_` gives, if it gives one.
    void Steer();

    TGameState s_;
    std::function<int(const TGame&)> choose_;
    std::vector<TGameListener*> listeners_;
};
