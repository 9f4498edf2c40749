// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "game/controls.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLabel>

#include "highscores/highscore_file.h"
#include "highscores/highscores_dialog.h"
#include "highscores/store.h"
#include "mainwindow/accessible_board.h"
#include "mainwindow/keldro.h"
#include "platform/dialogs.h"
#include "platform/rtl.h"

namespace {

// The box goes back to the accepted name, and the player is told why the typed one cannot stay.
void RefuseName(TfKeldro& f, const std::string& problem) {
    const QString typed = f.edName->text();
    f.edName->setText(FromBytes(f.AcceptedName));
    MessageDlg(QStringLiteral("Player name"),
               QStringLiteral("The name \"%1\" cannot be kept in the highscore table: %2.")
                   .arg(typed, FromBytes(problem)),
               MsgKind::Warning, mbOK, mbOK);
}

}  // namespace

std::string TfKeldro::PlayerName() const {
    const QString text = edName->text();
    return text == FromBytes(AcceptedName) ? AcceptedName : ToBytes(text);
}

std::string TfKeldro::NameToSave() {
    const std::string name = PlayerName();
    if (const std::optional<std::string> problem = hs::NameProblem(name)) {
        RefuseName(*this, *problem);
        return AcceptedName;
    }
    return name;
}

void TfKeldro::mGameNewClick(QObject*) {
    tiKeldro->stop();
    ColumnsLeft = kColumns;
    ScoreSaved = true;
    for (TColumnState& column : Columns) {
        column = TColumnState{};
    }
    for (int s = 1; s <= kSlots; ++s) {
        ShowSlot(s, false);
    }
    edScore->setText(QStringLiteral("0"));
    for (int c = 0; c < kColumns; ++c) {
        TotalEdits[c]->setText(QStringLiteral("0"));
        BustBars[c]->setBrushColor(clLime);
    }
    btStart->setEnabled(true);
    btStart->setText(kStartCaption);
    BoardChanged();
    if (Accessible) {
        Accessible->StateChanged();
    }
}

void TfKeldro::btStartClick(QObject*) {
    const QString caption = btStart->text();
    if (caption == kStartCaption || caption == kResumeCaption) {
        TimeLeft = Interval;
        tiKeldro->start();
        btStart->setText(kPauseCaption);
    } else {
        tiKeldro->stop();
        btStart->setText(kResumeCaption);
    }
    if (Accessible) {
        Accessible->StateChanged();
    }
}

void TfKeldro::SetInterval(std::int32_t interval, QAction* checked) {
    for (QAction* item : {mSettingsTime1, mSettingsTime2, mSettingsTime4}) {
        item->setChecked(item == checked);
    }
    Interval = interval;
}

void TfKeldro::mSettingsTime1Click(QObject*) {
    SetInterval(1000, mSettingsTime1);
}
void TfKeldro::mSettingsTime2Click(QObject*) {
    SetInterval(2000, mSettingsTime2);
}
void TfKeldro::mSettingsTime4Click(QObject*) {
    SetInterval(4000, mSettingsTime4);
}

void TfKeldro::edNameEditingDone(QObject*) {
    std::string name = PlayerName();
    if (const std::optional<std::string> problem = hs::NameProblem(name)) {
        RefuseName(*this, *problem);
        return;
    }
    AcceptedName = name;
    const std::int32_t score = ReadHighscore(name);
    edHighscore->setText(QString::number(score));
    if (Accessible) {
        Accessible->PlayerChosen(FromBytes(name), score);
    }
    mGameNew->trigger();
}

void TfKeldro::PauseForScreenReader() {
    if (QAccessible::isActive() && tiKeldro->isActive()) {
        btStart->click();
    }
}

void TfKeldro::mSettingsHiClick(QObject*) {
    // A table that cannot be loaded ends the handler here; the dialog is not shown.
    LoadHighscoreGrid();
    PauseForScreenReader();
    TfHighScores& dialog = HighScores();
    dialog.exec();
    if (dialog.Changed) {
        ShowStoredTable(StoreHighscoreGrid(PlayerName()));
    }
}

void TfKeldro::mGameExitClick(QObject*) {
    if (!ScoreSaved && BoxValue(edScore) > BoxValue(edHighscore)) {
        PauseForScreenReader();
        const MsgButton answer = MessageDlg(
            QStringLiteral("Keldro highscores"),
            QStringLiteral("Do you want to save your score before exiting the program ?"),
            MsgKind::Warning, mbYes | mbNo, mbYes);
        if (answer == mbYes) {
            // The score as answered: the clock runs on under a warning about the name.
            const std::int32_t score = BoxValue(edScore);
            ShowSavedScore(SaveHighscore(NameToSave(), score));
            ScoreSaved = true;
        }
    }
    close();
}

namespace {
// A press this soon after the clock dropped a blib came while the player heard that blib.
constexpr std::uint32_t kLateKeyMs = 400;
}  // namespace

void TfKeldro::keyPressEvent(QKeyEvent* event) {
    // Keys for a player who cannot see the board: F5 has the screen reader tell the board, F6
    // the blib drawn, Ctrl with 1 to 4 a column; F2 puts the focus in the name box, and the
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
        if (edName->hasFocus() && Accessible) {
            Accessible->SayNameBox();
        }
        edName->setFocus(Qt::ShortcutFocusReason);
        event->accept();
        return;
    }
    // Keys 1 to 4 press the arrows, unless an edit box takes the digits.
    if (columnKey && mods == Qt::NoModifier && qobject_cast<QLineEdit*>(focusWidget()) == nullptr) {
        if (!event->isAutoRepeat()) {
            Guarded([&] { DropKey(c); });
        }
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TfKeldro::DropKey(int c) {
    // Only by ear is the key late: a player who sees the board sees the next blib already.
    if (QAccessible::isActive() && LastClockDrop.column >= 0 &&
        rtl::TickCount() - LastClockDrop.at < kLateKeyMs) {
        Accessible->SayTooLate(LastClockDrop.value, LastClockDrop.column);
        return;
    }
    ArrowDown(c);
}
