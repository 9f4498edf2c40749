// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include <QKeyEvent>
#include <QLabel>

#include "highscores/highscore_file.h"
#include "highscores/highscores_dialog.h"
#include "highscores/store.h"
#include "mainwindow/accessible_board.h"
#include "mainwindow/drop_sounds.h"
#include "mainwindow/keldro.h"
#include "platform/dialogs.h"
#include "platform/rtl.h"
#include "platform/screen_reader.h"

void TfKeldro::mGameNewClick(QObject*) {
    game_.NewGame();
}

void TfKeldro::btStartClick(QObject*) {
    game_.StartOrPause();
}

// Disabled with the focus, the button would hand it on to the name box, where the Space meant for
// the next game would go into the name. The window itself keeps the keys (Ctrl+N, F5, F6) until
// the next game gives the button the focus back.
void TfKeldro::EnableStart(bool enabled) {
    if (!enabled && focusWidget() == ui_.btStart) {
        setFocus(Qt::OtherFocusReason);
    }
    ui_.btStart->setEnabled(enabled);
    if (enabled && focusWidget() == this) {
        ui_.btStart->setFocus(Qt::OtherFocusReason);
    }
}

void TfKeldro::SetInterval(std::int32_t interval) {
    game_.SetInterval(interval);
}

void TfKeldro::mSettingsTime1Click(QObject*) {
    SetInterval(1000);
}
void TfKeldro::mSettingsTime2Click(QObject*) {
    SetInterval(2000);
}
void TfKeldro::mSettingsTime4Click(QObject*) {
    SetInterval(4000);
}

void TfKeldro::mSettingsSoundsClick(QObject*) {
    Sounds->SetOn(ui_.mSettingsSounds->isChecked());
}

void TfKeldro::PauseForScreenReader() {
    if (ScreenReaderRuns() && game_.ClockRuns()) {
        ui_.btStart->click();
    }
}

void TfKeldro::mSettingsHiClick(QObject*) {
    // A table that cannot be loaded ends the handler here; the dialog is not shown.
    LoadHighscoreGrid();
    PauseForScreenReader();
    TfHighScores& dialog = HighScores();
    dialog.exec();
    if (dialog.Changed) {
        ShowStoredTable(StoreHighscoreGrid(TypedName()));
    }
}

void TfKeldro::mGameExitClick(QObject*) {
    if (!session_.ScoreSaved && !DemoGame && game_.Score() > rtl::StrToInt(session_.Best)) {
        PauseForScreenReader();
        const MsgButton answer =
            MessageDlg(tr("Keldro highscores"),
                       tr("Do you want to save your score before exiting the program ?"),
                       MsgKind::Warning, mbYes | mbNo, mbYes);
        if (answer == mbYes) {
            SaveScore();
        }
    }
    close();
}

void TfKeldro::keyPressEvent(QKeyEvent* event) {
    // Keys for a player who cannot see the board: F5 has the screen reader tell the board, F6
    // the blib drawn, Ctrl with a column's digit that column; F2 puts the focus in the name box, and the
    // screen reader says where it is.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int c = event->key() - Qt::Key_1;
    const bool columnKey = c >= 0 && c < kColumns;
    if (mods == Qt::NoModifier && (event->key() == Qt::Key_F5 || event->key() == Qt::Key_F6)) {
        if (Accessible) {
            event->key() == Qt::Key_F5 ? Accessible->SayWholeState() : Accessible->SayDraw();
        }
        event->accept();
        return;
    }
    if (mods == Qt::ControlModifier && columnKey) {
        if (Accessible) {
            Accessible->SayColumn(c);
        }
        event->accept();
        return;
    }
    if (mods == Qt::NoModifier && event->key() == Qt::Key_F2) {
        if (ui_.edName->hasFocus() && Accessible) {
            Accessible->SayNameBox();
        }
        ui_.edName->setFocus(Qt::ShortcutFocusReason);
        event->accept();
        return;
    }
    // The columns' digits press their arrows, unless an edit box takes the digits.
    if (columnKey && mods == Qt::NoModifier && qobject_cast<QLineEdit*>(focusWidget()) == nullptr) {
        if (!event->isAutoRepeat()) {
            Guarded([&] { DropKey(c); });
        }
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}
