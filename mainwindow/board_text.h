// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The words a screen reader gets for the board: the texts of its pictures and what is said at
// once as the game goes, each made from the numbers it tells and nothing else.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "game/drop_rules.h"

namespace board_text {
// Column c counts from 0; players count columns from 1, as the column keys do.
QString Column(int c, const QStringList& blibs, int total, int strikes);
QString StrikeBar(int c, int strikes);
// `column` is -1 while no column is marked: before the first draw.
QString NextBlib(int number, int column);
QString Marker(int column);
// The star of a hint over column c, and what is said when the hint is asked for.
QString HintStar(int c);
QString Hint(int c);
QString Arrow(int c);
QString ArrowDescription(int c);
// The k-th blib from the bottom (k from 1) of column c.
QString Blib(int number);
QString BlibPlace(int c, int k);

// What the screen reader says at once, whatever has the focus: a few words each, short enough
// for a one-second turn.
QString Draw(int value, int column);  // "8 to 3"
// A point and the new score, a strike, a closed column; empty for a blib that only adds up.
QString DropResult(int c, const DropOutcome& drop, int score);
enum class State { SetUp, Running, Paused };
QString StateName(State state);
// `best` as the best box shows it, a number but for a score text the table dialog stored.
QString GameOver(std::int32_t score, const QString& best);
QString WhatNext();
QString NameBox(const QString& name);
QString TooLate(int value, int column);  // the blib the clock dropped
// The keys that play the game, said once at start; all keys, shown and said on F1.
QString Keys();
QString KeysHelp();
// Said before the keys when a screen reader made the turns longer.
QString LongTurns(int seconds);
QString Player(const QString& name, std::int32_t best);
// One column on its key: total, blib count and strikes.
QString ColumnState(int c, int total, int count, int strikes);
// The board on F5, short enough to hear in a few seconds: each column's total and blib count
// and the turn length.
QString Board(const QStringList& columns, std::int32_t interval);
QString BoardColumn(int total, int count, int strikes);
}  // namespace board_text
