// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers

#include "highscores/highscore_file.h"
#include "mainwindow/accessible_board.h"
#include "mainwindow/drop_sounds.h"
#include "mainwindow/keldro.h"
#include "platform/dialogs.h"
#include "platform/rtl.h"
#include "platform/screen_reader.h"

void TfKeldro::tiKeldroTimer(QObject*) {
    const TTick tick = Game.Tick();
    if (tick.timeShown) {
        DrawTime();
    }
    if (tick.drawn) {
        DrawNextBlib();
        if (!Game.ClockRuns()) {
            DrawClock();  // nothing to draw a column from; the game is over
            return;
        }
        SteerDemo();
        HintColumn = -1;  // it was for the blib that this draw replaced
        DrawHint();
        DrawMarker();
        BoardChanged();
        if (Accessible) {
            Accessible->Drawn();
        }
    }
    if (tick.drop) {
        LastClockDrop = {rtl::TickCount(), tick.drop->value, tick.drop->column};
        ShowDrop(*tick.drop);
    }
}

void TfKeldro::ArrowDown(int c) {
    if (const std::optional<TDrop> drop = Game.Arrow(c)) {
        ShowDrop(*drop);
    }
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

void TfKeldro::ShowDrop(const TDrop& drop) {
    Sounds->Dropped(drop);
    HintColumn = -1;
    DrawHint();
    DrawMarker();
    // A blib that stays is the one new piece of its column; any other drop empties it.
    if (drop.outcome.emptied || drop.outcome.closed) {
        DrawColumn(drop.column);
    } else {
        DrawSlot(drop.column, drop.outcome.slot - FirstSlot(drop.column));
        DrawTotal(drop.column);
    }
    if (drop.outcome.scored) {
        DrawScore();
    }
    BoardChanged();
    if (Accessible) {
        Accessible->Dropped(drop);
    }
    if (!drop.gameOver) {
        return;
    }
    DrawClock();
    if (DemoGame) {
        // A demo's score is nobody's: nothing is saved and the best stays.
        StopDemo();
        MessageDlg(tr("Game over"), tr("No more column available: End of game!"), MsgKind::Error,
                   mbOK, mbOK);
        Game.ScoreSaved = true;
        DrawStart();
        return;
    }
    if (Accessible) {
        Accessible->GameOver(Game.Score, FromBytes(Game.Best));
    }
    MessageDlg(tr("Game over"), tr("No more column available: End of game!"), MsgKind::Error, mbOK,
               mbOK);
    // The button shows the game over only now, and even when the save fails: the clock must
    // never run with no column open.
    try {
        ShowSavedScore(SaveHighscore(NameToSave(), Game.Score));
        Game.ScoreSaved = true;
    } catch (...) {
        DrawStart();
        throw;
    }
    DrawStart();
    if (Accessible) {
        Accessible->GameOverClosed();
    }
}

namespace {
// A press this soon after the clock dropped a blib came while the player heard that blib.
constexpr std::uint32_t kLateKeyMs = 400;
}  // namespace

void TfKeldro::DropKey(int c) {
    // Only by ear is the key late: a player who sees the board sees the next blib already.
    if (ScreenReaderRuns() && LastClockDrop.column >= 0 &&
        rtl::TickCount() - LastClockDrop.at < kLateKeyMs) {
        Accessible->SayTooLate(LastClockDrop.value, LastClockDrop.column);
        return;
    }
    ArrowDown(c);
}
