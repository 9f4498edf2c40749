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
    ticking_ = true;
    try {
        game_.Tick();
    } catch (...) {
        ticking_ = false;
        throw;
    }
    ticking_ = false;
}

void TfKeldro::ArrowDown(int c) {
    game_.Arrow(c);
}

void TfKeldro::OnNewGame() {
    DemoGame = DemoPlays;  // a demo started from a game that was over
    HintColumn = -1;
    DrawHint();
    DrawClock();
    for (int c = 0; c < kColumns; ++c) {
        DrawColumn(c);
    }
    DrawScore();
    DrawStart();
}

void TfKeldro::OnPhase() {
    if (!game_.ClockRuns()) {
        StopDemo();  // paused another way: minimised, or behind a menu for a screen reader
    }
    DrawClock();
    DrawStart();
}

void TfKeldro::OnInterval() {
    DrawInterval();
}

void TfKeldro::OnTime() {
    DrawTime();
}

void TfKeldro::OnDraw() {
    DrawNextBlib();
    if (!game_.ClockRuns()) {
        DrawClock();  // nothing to draw a column from; the game is over
        return;
    }
    HintColumn = -1;  // it was for the blib that this draw replaced
    DrawHint();
    DrawMarker();
}

void TfKeldro::OnMarker() {
    DrawMarker();
}

void TfKeldro::OnDrop(const TDrop& drop) {
    if (ticking_) {
        LastClockDrop = {rtl::TickCount(), drop.value, drop.column};
    }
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
}

void TfKeldro::OnGameOver() {
    FinishGame();
}

void TfKeldro::FinishGame() {
    DrawClock();
    if (DemoGame) {
        // A demo's score is nobody's: nothing is saved and the best stays.
        StopDemo();
        MessageDlg(tr("Game over"), tr("No more column available: End of game!"), MsgKind::Error,
                   mbOK, mbOK);
        session_.ScoreSaved = true;
        DrawStart();
        return;
    }
    TellPlayer([this](TPlayerListener& l) { l.OnGameOverShown(game_.Score(), session_.Best); });
    MessageDlg(tr("Game over"), tr("No more column available: End of game!"), MsgKind::Error, mbOK,
               mbOK);
    // The button shows the game over only now, and even when the save fails: the clock must
    // never run with no column open.
    try {
        SaveScore();
    } catch (...) {
        DrawStart();
        throw;
    }
    DrawStart();
    TellPlayer([](TPlayerListener& l) { l.OnGameOverClosed(); });
}

void TfKeldro::SaveScore() {
    // The score as it is now: at the exit question the clock runs on under a warning about the
    // name.
    const std::int32_t score = game_.Score();
    ShowSavedScore(SaveHighscore(NameToSave(), score));
    session_.ScoreSaved = true;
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
