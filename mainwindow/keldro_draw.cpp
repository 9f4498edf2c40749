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

const QString& DecimalSeparator() {
    static const QString separator = [] {
        const QString point = QLocale::system().decimalPoint();
        return point.isEmpty() ? QStringLiteral(".") : point;
    }();
    return separator;
}

// Seconds with one decimal from a time in whole tenths of a second.
QString TimeText(std::int32_t ms) {
    const std::int32_t tenths = ms / 100;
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
    const bool shown = Game.Shows(c, k);
    if (shown) {
        const int bottom = Scale->Designed(shCol1).bottom() + 1;  // the columns' frames end here
        const std::int32_t value = Game.Blibs[c][k];
        Blibs[s]->setBrushColor(BlibColor(value));
        Scale->Move(Blibs[s], BlibPos(s, bottom));
        BlibLabels[s]->setText(QString::number(value));
        BlibLabels[s]->adjustSize();
        Scale->Move(BlibLabels[s], BlibLabelPos(s, bottom));
    }
    ShowSlot(s, shown);
}

void TfKeldro::DrawColumn(int c) {
    for (int k = 0; k < kSlotsPerColumn; ++k) {
        DrawSlot(c, k);
    }
    DrawTotal(c);
}

void TfKeldro::DrawTotal(int c) {
    TotalEdits[c]->setText(QString::number(Game.Columns[c].Total));
    BustBars[c]->setBrushColor(kBarColors[Game.Strikes[c]]);
}

void TfKeldro::DrawNextBlib() {
    shNextBlib->setBrushColor(BlibColor(Game.NextValue));
    laNextBlib->setText(QString::number(Game.NextValue));
    laNextBlib->adjustSize();
}

void TfKeldro::DrawMarker() {
    Scale->Move(shNextCol, QPoint(MarkerX(Game.MarkerColumn), Scale->Designed(shNextCol).y()));
    shNextCol->setVisible(Game.MarkerShown);
}

void TfKeldro::DrawTime() {
    if (Game.TimeShown) {
        edTime->setText(TimeText(*Game.TimeShown));
    }
}

void TfKeldro::DrawScore() {
    edScore->setText(QString::number(Game.Score));
}

void TfKeldro::DrawBest() {
    edHighscore->setText(FromBytes(Game.Best));
}

void TfKeldro::DrawClock() {
    if (!Game.ClockRuns()) {
        tiKeldro->stop();
    } else if (!tiKeldro->isActive()) {
        tiKeldro->start();
    }
}

void TfKeldro::DrawStart() {
    switch (Game.Phase) {
        case TPhase::Running:
            btStart->setText(tr(kPauseCaption));
            break;
        case TPhase::Paused:
            btStart->setText(tr(kResumeCaption));
            break;
        case TPhase::SetUp:
        case TPhase::Over:
            btStart->setText(tr(kStartCaption));
            break;
    }
    EnableStart(Game.Phase != TPhase::Over);
}

void TfKeldro::DrawInterval() {
    mSettingsTime1->setChecked(Game.Interval == 1000);
    mSettingsTime2->setChecked(Game.Interval == 2000);
    mSettingsTime4->setChecked(Game.Interval == 4000);
}

void TfKeldro::ShowSavedScore(const SavedScore& saved) {
    if (saved.best) {
        Game.Best = rtl::IntToStr(*saved.best);
        DrawBest();
    }
    if (saved.message) {
        Tell(*saved.message);
    }
}

void TfKeldro::ShowStoredTable(const StoredTable& stored) {
    Game.Best = stored.highscore;
    DrawBest();
    Tell(stored.message);
}
void TfKeldro::BoardChanged() {
    if (Accessible) {
        Accessible->TellChanges();
    }
}
