// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include <QLabel>
#include <QLocale>

#include "highscores/highscore_file.h"
#include "highscores/highscores_dialog.h"
#include "mainwindow/accessible_board.h"
#include "mainwindow/board_layout.h"
#include "mainwindow/board_scale.h"
#include "mainwindow/keldro.h"
#include "platform/dialogs.h"
#include "platform/rtl.h"

namespace {

// The system's decimal mark is looked up on the first call and kept, so a locale changed while the
// program runs does not alter it. An empty answer falls back to a point.
const QString& DecimalSeparator() {
    static const QString separator = [] {
        const QString point = QLocale::system().decimalPoint();
        return point.isEmpty() ? QStringLiteral(".") : point;
    }();
    return separator;
}

// Seconds with one decimal from a time in whole tenths of a second.
QString TimeText(std::int32_t ms) {
    // Division drops what is below a tenth, towards zero: 1999 gives 19 and reads 1.9, while -50
    // gives 0 and so has no minus sign.
    const std::int32_t tenths = ms / 100;
    // The sign is taken off first, since % keeps it: -1250 gives -12 tenths, and -12 % 10 would
    // put -2 after the decimal mark instead of 2.
    const std::int32_t magnitude = tenths < 0 ? -tenths : tenths;
    return (tenths < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 10) +
           DecimalSeparator() + QString::number(magnitude % 10);
}

void Tell(const MessageRequest& message) {
    MessageDlg(message.caption, message.text, message.kind, message.buttons, message.defaultButton);
}

}  // namespace

void TfKeldro::ShowSlot(int s, bool shown) {
    Blibs[s]->setVisible(shown);
    BlibLabels[s]->setVisible(shown);
}

// An empty slot is drawn before the board's scale exists: at start-up's New game.
void TfKeldro::DrawSlot(int c, int k) {
    const int s = FirstSlot(c) + k;
    const bool shown = game_.Shows(c, k);
    if (shown) {
        // QRect's bottom() is the last row inside the rectangle, so one more is the edge: top 10
        // and height 20 give 29, then 30. Column 0 serves for every column, as BuildColumns gives
        // all frames the same top and height.
        const int bottom = Scale->Designed(ColumnFrames[0]).bottom() + 1;  // the columns' frames end here
        const std::int32_t value = game_.Blibs()[c][k];
        Blibs[s]->setBrushColor(BlibColor(value));
        Scale->Move(Blibs[s], BlibPos(s, bottom));
        BlibLabels[s]->setText(QString::number(value));
        BlibLabels[s]->adjustSize();
        Scale->Move(BlibLabels[s], BlibLabelPos(s, bottom));
    }
    ShowSlot(s, shown);
}

void TfKeldro::DrawColumn(int c) {
    // Empty places are drawn too, since that is what hides a blib no longer in the column.
    for (int k = 0; k < kSlotsPerColumn; ++k) {
        DrawSlot(c, k);
    }
    DrawTotal(c);
}

void TfKeldro::DrawTotal(int c) {
    TotalEdits[c]->setText(QString::number(game_.Columns()[c].Total));
    // The strike count is itself the index, so kBarColors needs an entry for each count the game
    // can reach.
    BustBars[c]->setBrushColor(kBarColors[game_.Strikes()[c]]);
}

void TfKeldro::DrawNextBlib() {
    ui_.shNextBlib->setBrushColor(BlibColor(game_.NextValue()));
    ui_.laNextBlib->setText(QString::number(game_.NextValue()));
    ui_.laNextBlib->adjustSize();
}

void TfKeldro::DrawMarker() {
    // Only x changes; y is read back in the layout's pixels, which Move expects, not the window's
    // scaled ones.
    Scale->Move(ui_.shNextCol, QPoint(MarkerX(game_.MarkerColumn()), Scale->Designed(ui_.shNextCol).y()));
    ui_.shNextCol->setVisible(game_.MarkerShown());
}

void TfKeldro::DrawTime() {
    // With no time to show, the box keeps its last text.
    if (game_.TimeShown()) {
        ui_.edTime->setText(TimeText(*game_.TimeShown()));
    }
}

void TfKeldro::DrawScore() {
    ui_.edScore->setText(QString::number(game_.Score()));
}

void TfKeldro::DrawBest() {
    ui_.edHighscore->setText(FromBytes(session_.Best));
}

void TfKeldro::DrawClock() {
    if (!game_.ClockRuns()) {
        tiKeldro->stop();
    } else if (!tiKeldro->isActive()) {
        tiKeldro->start();
    }
}

void TfKeldro::DrawStart() {
    switch (game_.Phase()) {
        case TPhase::Running:
            ui_.btStart->setText(tr(kPauseCaption));
            break;
        case TPhase::Paused:
            ui_.btStart->setText(tr(kResumeCaption));
            break;
        case TPhase::SetUp:
        case TPhase::Over:
            ui_.btStart->setText(tr(kStartCaption));
            break;
    }
    EnableStart(game_.Phase() != TPhase::Over);
}

void TfKeldro::DrawInterval() {
    ui_.mSettingsTime1->setChecked(game_.Interval() == 1000);
    ui_.mSettingsTime2->setChecked(game_.Interval() == 2000);
    ui_.mSettingsTime4->setChecked(game_.Interval() == 4000);
}

void TfKeldro::ShowSavedScore(const SavedScore& saved) {
    // Without a stored best, the one on display stays. The box is written before the message
    // opens, so the player reads the message with the new best already shown.
    if (saved.best) {
        SetBest(rtl::IntToStr(*saved.best));
    }
    if (saved.message) {
        Tell(*saved.message);
    }
}

void TfKeldro::ShowStoredTable(const StoredTable& stored) {
    SetBest(stored.highscore);
    Tell(stored.message);
}

void TfKeldro::SetBest(const std::string& best) {
    // mGameExitClick turns this text into a number to compare with the score, so it must stay
    // numeric.
    session_.Best = best;
    DrawBest();
}
