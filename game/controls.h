// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The Start button's captions: the button tells the game's state, and its handler reads it back.
#pragma once

#include <QLatin1String>

inline constexpr QLatin1String kStartCaption("Start");    // before a game, and after it is over
inline constexpr QLatin1String kPauseCaption("Pause");    // while the clock runs
inline constexpr QLatin1String kResumeCaption("Resume");  // while the game is paused
