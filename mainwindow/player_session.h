// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The player's session, apart from the game's rules: who plays, the best the table holds for
// them, and whether this game's score is in the table; and what the session reports to whoever
// shows it. Plain C++; names are hi.txt bytes.
#pragma once

#include <cstdint>
#include <string>

#include "game/game.h"

// Told by the main window as the player meets the session's changes.
class TPlayerListener {
public:
    virtual ~TPlayerListener() = default;
    // The name box chose a player, whose best the table holds as `best`; a new game follows.
    virtual void OnPlayerChosen(const std::string& /*name*/, std::int32_t /*best*/) {}
    // The game-over box is about to open over the board: `score` against the best before the
    // save, as the best box shows it.
    virtual void OnGameOverShown(std::int32_t /*score*/, const std::string& /*best*/) {}
    // The game-over box was closed and the score saved.
    virtual void OnGameOverClosed() {}
    // The player asked for a hint: the star now marks column c for the blib on display.
    virtual void OnHint(int /*c*/) {}

protected:
    TPlayerListener() = default;
    TPlayerListener(const TPlayerListener&) = default;
    TPlayerListener& operator=(const TPlayerListener&) = default;
};

// A listener of the game too: a new game has nothing to save, a point something.
struct TPlayerSession : TGameListener {
    // The player's name: the one the name box last accepted, or read at start-up.
    std::string PlayerName;
    // The player's best as the table holds it: a number, unless the high-score dialog stored a
    // score text that is none.
    std::string Best = "0";
    bool ScoreSaved = false;

    void OnNewGame() override { ScoreSaved = true; }
    void OnDrop(const TDrop& drop) override {
        if (drop.outcome.scored) {
            ScoreSaved = false;
        }
    }
};
