// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// How the board is drawn: where its pieces sit, their colours, the Start button's captions.
#pragma once

#include <QtGlobal>
#include <QPoint>
#include <cstdint>

#include "game/drop_rules.h"
#include "platform/colors.h"

// Where the pieces sit, in the pixels of the window's client area. Column c runs from 0 to
// kColumns - 1, slot s from 1 to kSlots, kSlotsPerColumn to a column from the bottom up.
constexpr int kColumnPitch = 175;  // from one column to the next
constexpr int kBlibRise = 40;      // from one blib of a column to the one above it

// The form places what is not per column for four columns; each more widens the window by a
// pitch, and what stands right of the columns moves over by as much.
constexpr int kFormColumns = 4;
constexpr int kBoardWidening = (kColumns - kFormColumns) * kColumnPitch;
constexpr int kClientWidth = 887 + kBoardWidening;
constexpr int kClientHeight = 662;

// A column's frame, open at the top: a white box whose top edge a strip of the page's colour
// covers; its arrow above it, its strike bar and total box below.
constexpr int ColumnX(int c) {
    return kColumnPitch * c + 16;
}
constexpr int ArrowX(int c) {
    return kColumnPitch * c + 21;
}
constexpr int kColumnTop = 376, kColumnWidth = 50, kColumnHeight = 220;
constexpr int kColumnCoverHeight = 10;
constexpr int kArrowTop = 256, kArrowSize = 40;
constexpr int kBarTop = 606, kBarHeight = 5;
constexpr int kTotalTop = 624, kTotalHeight = 31;
// Pieces of the form from here rightwards stand right of the columns.
constexpr int kRightOfColumns = ColumnX(kFormColumns - 1) + kColumnWidth;

// The x of the star that marks column c.
constexpr int MarkerX(int c) {
    return kColumnPitch * c + 29;
}

// The blib in slot s, over the columns' frames whose bottom edge is at y = `bottom`.
constexpr QPoint BlibPos(int s, int bottom) {
    const int c = ColumnOfSlot(s);
    const int k = s - FirstSlot(c) + 1;
    return {kColumnPitch * c + 21, bottom - kBlibRise * k - 5};
}
// Its number, drawn on it.
constexpr QPoint BlibLabelPos(int s, int bottom) {
    return BlibPos(s, bottom) + QPoint(15, 9);
}

// Colour of a blib by its number 1 to 9.
inline constexpr TColor kBlibColors[] = {clAqua,   clLightBlue, clBlue, clGreen,  clLime,
                                         clYellow, clOrange,    clRed,  clFuchsia};
constexpr TColor BlibColor(std::int32_t value) {
    return value >= 1 && value <= 9 ? kBlibColors[value - 1] : clAqua;
}

// A bar's colour for a column's strikes, 0 to 3.
inline constexpr TColor kBarColors[kStrikesToClose + 1] = {clLime, clYellow, clOrange, clRed};

// The Start button tells the game's phase: Start before a game and after it, Pause while the
// clock runs, Resume while the game is paused. Catalogue keys of the main window (TfKeldro::tr).
inline const char* const kStartCaption = QT_TRANSLATE_NOOP("TfKeldro", "Start");
inline const char* const kPauseCaption = QT_TRANSLATE_NOOP("TfKeldro", "Pause");
inline const char* const kResumeCaption = QT_TRANSLATE_NOOP("TfKeldro", "Resume");
