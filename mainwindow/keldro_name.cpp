// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "highscores/highscore_file.h"
#include "highscores/store.h"
#include "mainwindow/accessible_board.h"
#include "mainwindow/keldro.h"
#include "platform/dialogs.h"
#include "platform/rtl.h"

namespace {

// The box goes back to the player's name, and the player is told why the typed one cannot stay.
void RefuseName(TfKeldro& f, const std::string& problem) {
    const QString typed = f.edName->text();
    f.edName->setText(FromBytes(f.Session().PlayerName));
    MessageDlg(QStringLiteral("Player name"),
               QStringLiteral("The name \"%1\" cannot be kept in the highscore table: %2.")
                   .arg(typed, FromBytes(problem)),
               MsgKind::Warning, mbOK, mbOK);
}

}  // namespace

std::string TfKeldro::TypedName() const {
    const QString text = edName->text();
    return text == FromBytes(session_.PlayerName) ? session_.PlayerName : ToBytes(text);
}

std::string TfKeldro::NameToSave() {
    const std::string name = TypedName();
    if (const std::optional<std::string> problem = hs::NameProblem(name)) {
        RefuseName(*this, *problem);
        return session_.PlayerName;
    }
    return name;
}

void TfKeldro::edNameEditingDone(QObject*) {
    std::string name = TypedName();
    if (const std::optional<std::string> problem = hs::NameProblem(name)) {
        RefuseName(*this, *problem);
        return;
    }
    session_.PlayerName = name;
    // An empty name reads the last player's best, and `name` becomes that player.
    const std::int32_t score = ReadHighscore(name);
    SetBest(rtl::IntToStr(score));
    TellPlayer([&](TPlayerListener& l) { l.OnPlayerChosen(name, score); });
    mGameNew->trigger();
}
