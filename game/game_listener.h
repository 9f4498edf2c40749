// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// What a move of the game reports to whoever shows it. A listener subscribes once
// (TGame::Subscribe) and is told each change after the move has made all of it, in the order
// the listeners subscribed; it reads the rest from the game's accessors.
#pragma once

struct TDrop;

class TGameListener {
public:
    virtual ~TGameListener() = default;

    // New game: every column emptied and open, the score 0.
    virtual void OnNewGame() {}
    // Start, Pause or Resume: the phase changed.
    virtual void OnPhase() {}
    // The turn's length was chosen.
    virtual void OnInterval() {}
    // The time the time box shows changed.
    virtual void OnTime() {}
    // A new blib was drawn, and its column unless none is left (the game is then over).
    virtual void OnDraw() {}
    // The blib on display was steered to another column: the marker moved.
    virtual void OnMarker() {}
    // A blib dropped; what it did to its column.
    virtual void OnDrop(const TDrop& /*drop*/) {}
    // After the drop that closed the last column.
    virtual void OnGameOver() {}

protected:
    TGameListener() = default;
    TGameListener(const TGameListener&) = default;
    TGameListener& operator=(const TGameListener&) = default;
};
