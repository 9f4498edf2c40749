// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// For the tests and benchmarks only: the main window's game and session, to set up as play would
// reach them only slowly, and its moves played as its handlers play them.
#pragma once

#include "game_access.h"
#include "mainwindow/keldro.h"

struct TfKeldroTestAccess {
    static TGame& Game(TfKeldro& w) { return w.game_; }
    static TPlayerSession& Session(TfKeldro& w) { return w.session_; }
};

// The window's game, to play a move on: its listeners are told as in play.
inline TGame& GameOf(TfKeldro& w) {
    return TfKeldroTestAccess::Game(w);
}
// The window's game state, to set up: told to no listener.
inline TGameState& StateOf(TfKeldro& w) {
    return StateOf(TfKeldroTestAccess::Game(w));
}
inline TPlayerSession& SessionOf(TfKeldro& w) {
    return TfKeldroTestAccess::Session(w);
}
