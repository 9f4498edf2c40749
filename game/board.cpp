// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "game/board.h"

#include <QLabel>

#include "game/controls.h"
#include "highscores/highscore_file.h"
#include "mainwindow/accessible_board.h"
#include "mainwindow/board_scale.h"
#include "mainwindow/keldro.h"
#include "platform/dialogs.h"
#include "platform/rtl.h"

namespace {

// Slot numbers run on within a column, so its slots are the kSlotsPerColumn ones from
// FirstSlot(c). Only visibility changes here.
void HideColumn(TfKeldro& f, int c) {
    for (int s = FirstSlot(c); s < FirstSlot(c) + kSlotsPerColumn; ++s) {
        f.ShowSlot(s, false);
    }
}

// The score box itself holds the count: a shown 7 is read back and becomes 8. The new score is
// unsaved until GameOver stores it.
void AddPoint(TfKeldro& f, bool& ScoreSaved) {
    f.edScore->setText(QString::number(BoxValue(f.edScore) + 1));
    ScoreSaved = false;
}

void FinishGame(TfKeldro& f) {
    f.btStart->setText(kStartCaption);
    f.btStart->setEnabled(false);
}

// Stops the clock before the message opens, so no tick arrives while it is up.
void GameOver(TfKeldro& f, bool& ScoreSaved) {
    f.tiKeldro->stop();
    if (f.Accessible) {
        f.Accessible->GameOver(BoxValue(f.edScore), BoxValue(f.edHighscore));
    }
    MessageDlg(QStringLiteral("Game over"),
               QStringLiteral("No more column available: End of game!"), MsgKind::Error, mbOK,
               mbOK);
    // The game stays over even when its save fails: the clock must never run with no column open.
    try {
        f.ShowSavedScore(SaveHighscore(f.NameToSave(), BoxValue(f.edScore)));
        // Reached only if both the save and the display of its result succeed; after an exception
        // the flag keeps its old value.
        ScoreSaved = true;
    } catch (...) {
        FinishGame(f);
        throw;
    }
    FinishGame(f);
    if (f.Accessible) {
        f.Accessible->GameOverClosed();
    }
}

}  // namespace

void TfKeldro::ShowSlot(int s, bool shown) {
    Blibs[s]->setVisible(shown);
    BlibLabels[s]->setVisible(shown);
}

void DropBlib(std::int32_t v, std::int32_t c, std::array<TColumnState, kColumns>& Columns,
              std::int32_t Interval, std::int32_t& TimeLeft,
              const std::array<QLineEdit*, kColumns>& TotalEdits,
              const std::array<TShape*, kColumns>& BustBars, std::int32_t& ColumnsLeft,
              bool& ScoreSaved) {
    TfKeldro& f = *fKeldro;
    f.Scale->Move(f.shNextCol, QPoint(MarkerX(c), f.Scale->Designed(f.shNextCol).y()));

    // The bar's present colour is an input to the drop, so it must be read before the new one is
    // set below.
    const DropOutcome drop = ApplyDrop(Columns[c], c, v, BustBars[c]->brushColor());
    const int bottom = f.Scale->Designed(f.shCol1).bottom() + 1;  // the columns' frames end here
    TShape* blib = f.Blibs[drop.slot];
    QLabel* label = f.BlibLabels[drop.slot];
    blib->setBrushColor(f.shNextBlib->brushColor());
    f.Scale->Move(blib, BlibPos(drop.slot, bottom));
    label->setText(f.laNextBlib->text());
    label->adjustSize();
    f.Scale->Move(label, BlibLabelPos(drop.slot, bottom));
    // Shown before the branches below, since HideColumn must also hide this blib when its drop
    // closes or empties the column.
    f.ShowSlot(drop.slot, true);

    BustBars[c]->setBrushColor(drop.bar);
    // Closing takes precedence over emptying: it costs a column and gives no point, while an
    // emptied column stays open and adds a point only if the drop scored.
    if (drop.closed) {
        HideColumn(f, c);
        ColumnsLeft -= 1;
    } else if (drop.emptied) {
        if (drop.scored) {
            AddPoint(f, ScoreSaved);
        }
        HideColumn(f, c);
    }
    TotalEdits[c]->setText(QString::number(Columns[c].Total));
    TimeLeft = Interval;
    f.BoardChanged();
    if (f.Accessible) {
        f.Accessible->Dropped(c, drop);
    }
    // Checked last, so the board and total are up to date behind the message. With one column
    // left, a closing drop brings the count to 0 and ends the game.
    if (ColumnsLeft == 0) {
        GameOver(f, ScoreSaved);
    }
}
