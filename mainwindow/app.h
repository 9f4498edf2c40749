// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// Start-up: the main window built from its form, its global reference set first. The high-score
// dialog is made when first asked for (HighScores()).
#pragma once

#include <QIcon>

// Creates the main window (fKeldro).
void CreateWindows();
// Destroys it and the high-score dialog, if that was made; the reference becomes null.
void DestroyWindows();

// On Windows, has every font draw its glyphs with room around them; see app.cpp. Called once,
// after the application exists and before any window.
void KeepGlyphsWhole();

// The window icon: offered at 16, 32 and 48 logical pixels, each drawn from the program's own
// images at the screen's density, so a scale of 2 gets 32, 64 and 96 device pixels. An image is
// decoded only when a size is asked for, which keeps the large ones out of a normal start.
QIcon ApplicationIcon();
