// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include <QCoreApplication>

#include "highscores/highscore_file.h"
#include "highscores/store.h"
#include "mainwindow/accessible_board.h"
#include "mainwindow/keldro.h"
#include "platform/dialogs.h"
#include "platform/rtl.h"

// Turns the text of the name box into the name the session plays and saves under. Leaving the box
// and saving a score both send the typed text through the same check. A refused name is reported
// and the box goes back to session_.PlayerName, which changes only when an edit is accepted.
void TfKeldro::RefuseName(const std::string& problem) {
    // Read before the box is reset, because the warning quotes the refused text.
    const QString typed = ui_.edName->text();
    ui_.edName->setText(FromBytes(session_.PlayerName));
    MessageDlg(tr("Player name"),
               tr("The name \"%1\" cannot be kept in the highscore table: %2.")
                   .arg(typed, QCoreApplication::translate(hs::kMessageContext, problem.c_str())),
               MsgKind::Warning, mbOK, mbOK);
}

std::string TfKeldro::TypedName() const {
    const QString text = ui_.edName->text();
    // An untouched box yields the stored bytes themselves, so an unedited name does not depend on
    // surviving the conversion to QString and back.
    return text == FromBytes(session_.PlayerName) ? session_.PlayerName : ToBytes(text);
}

std::string TfKeldro::NameToSave() {
    const std::string name = TypedName();
    if (const std::optional<std::string> problem = hs::NameProblem(name)) {
        RefuseName(*problem);
        return session_.PlayerName;
    }
    return name;
}

void TfKeldro::edNameEditingDone(QObject*) {
    std::string name = TypedName();
    if (const std::optional<std::string> problem = hs::NameProblem(name)) {
        RefuseName(*problem);
        // The running game goes on; only an accepted name reaches the new-game action.
        return;
    }
    session_.PlayerName = name;
    // An empty name reads the last player's best, and `name` becomes that player.
    const std::int32_t score = ReadHighscore(name);
    SetBest(rtl::IntToStr(score));
    TellPlayer([&](TPlayerListener& l) { l.OnPlayerChosen(name, score); });
    ui_.mGameNew->trigger();
}
