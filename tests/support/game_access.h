// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// For the tests only: a game put straight into a state that play would reach only slowly. A
// change made here is reported to no listener; what shows it must be drawn again.
#pragma once

#include "game/game.h"

struct TGameTestAccess {
    static TGameState& State(TGame& game) { return game.s_; }
};

inline TGameState& StateOf(TGame& game) {
    return TGameTestAccess::State(game);
}
