// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include <QLabel>
#include <QLocale>

#include "game/board.h"
#include "mainwindow/accessible_board.h"
#include "mainwindow/board_scale.h"
#include "mainwindow/keldro.h"
#include "platform/random.h"
#include "platform/rtl.h"

namespace {

// Runs the window's turn clock and its arrows. A timer tick shows the time left, draws a blib and
// a column when TimeLeft equals Interval, then takes off 100 and drops the blib once nothing is
// left. A press on an arrow drops the blib on display at once into that arrow's column. Both ways
// hand DropBlib the same window state.
const QString& DecimalSeparator() {
    // Looked up once, at the first call; a later change of the system's locale does not show.
    static const QString separator = [] {
        const QString point = QLocale::system().decimalPoint();
        return point.isEmpty() ? QStringLiteral(".") : point;
    }();
    return separator;
}

// Seconds with one decimal from a time in whole tenths of a second.
QString TimeText(std::int32_t ms) {
    const std::int32_t tenths = ms / 100;
    // The sign is set apart because a zero before the separator would lose it: -300 gives "-0.3",
    // 1900 gives "1.9".
    const std::int32_t magnitude = tenths < 0 ? -tenths : tenths;
    return (tenths < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 10) +
           DecimalSeparator() + QString::number(magnitude % 10);
}

}  // namespace

void TfKeldro::tiKeldroTimer(QObject*) {
    if (TimeLeft % 100 == 0) {
        edTime->setText(TimeText(TimeLeft));
    }
    if (TimeLeft == Interval) {
        NextValue = Random(9) + 1;
        shNextBlib->setBrushColor(BlibColor(NextValue));
        laNextBlib->setText(QString::number(NextValue));
        laNextBlib->adjustSize();
        if (ColumnsLeft <= 0) {
            tiKeldro->stop();  // nothing to draw a column from; the game is over
            return;
        }
        // Needs an available column, or it would never end; the check above returns first when
        // none is left.
        do {
            NextColumn = Random(kColumns);
        } while (!Columns[NextColumn].Available);
        // Only x follows the column; y stays as designed.
        Scale->Move(shNextCol, QPoint(MarkerX(NextColumn), Scale->Designed(shNextCol).y()));
        shNextCol->show();
        BoardChanged();
        if (Accessible) {
            Accessible->Drawn();
        }
    }
    TimeLeft -= 100;
    if (TimeLeft == 0 && Columns[NextColumn].Available) {
        // Noted before the drop, and only for drops by the clock: DropKey reads it to turn away a
        // key pressed less than 400 ms later.
        LastClockDrop = {rtl::TickCount(), NextValue, NextColumn};
        DropBlib(NextValue, NextColumn, Columns, Interval, TimeLeft, TotalEdits, BustBars,
                 ColumnsLeft, ScoreSaved);
    }
}

void TfKeldro::ArrowDown(int c) {
    if (!Columns[c].Available) {
        return;
    }
    // The player's choice replaces the drawn column.
    NextColumn = c;
    DropBlib(NextValue, c, Columns, Interval, TimeLeft, TotalEdits, BustBars, ColumnsLeft,
             ScoreSaved);
}

void TfKeldro::shArrow1MouseDown(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    ArrowDown(0);
}
void TfKeldro::shArrow2MouseDown(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    ArrowDown(1);
}
void TfKeldro::shArrow3MouseDown(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    ArrowDown(2);
}
void TfKeldro::shArrow4MouseDown(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    ArrowDown(3);
}
