// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The windows and menus a player opens over a running game, each opened as the player opens it,
// with what the game's clock does meanwhile.
#pragma once

#include <QMenu>
#include <QString>
#include <QtTest>

#include "support/game.h"
#include "support/windows.h"

struct SeenBehind {
    bool opened = false;
    QString caption;  // of btStart
    bool clock = false;
};

// A test's rows, one for each, in the column "what".
inline void AddCoveringWindowRows() {
    QTest::addColumn<QString>("what");
    for (const char* what : {"Game menu", "Settings menu", "Help menu", "About", "Keys",
                             "exit question", "high-score dialog"}) {
        QTest::newRow(what) << QString::fromLatin1(what);
    }
}

// Starts a game with a point scored, so that Exit asks, opens `what` over it and tells the game's
// state while it is open. The window must be shown and active.
inline SeenBehind OpenOverRunningGame(GameFixture& game, const QString& what) {
    TfKeldro& w = game.w();
    for (int v : {9, 9, 2}) {
        game.drop(v, 0);
    }
    w.btStartClick(Form(w).btStart);
    game.tick();
    SeenBehind seen;
    auto look = [&] {
        seen.opened = true;
        seen.caption = Form(w).btStart->text();
        seen.clock = Parts(w).tiKeldro->isActive();
    };
    QMenu* menu = what == "Game menu"       ? Form(w).mGame
                  : what == "Settings menu" ? Form(w).mSettings
                  : what == "Help menu"     ? Form(w).mHelp
                                            : nullptr;
    if (menu != nullptr) {
        menu->popup(w.mapToGlobal(QPoint(10, 10)));
        look();
        menu->hide();
    } else if (what == "high-score dialog") {
        OpenDialog([&](TfHighScores& dialog) {
            look();
            dialog.btCancel->click();
        });
    } else {
        game.boxes.queue(what == "exit question" ? mbNo : mbOK);
        game.boxes.whileOpen = [&](const MessageRequest&) { look(); };
        if (what == "About") {
            Form(w).mHelpAbout->trigger();
        } else if (what == "Keys") {
            QTest::keyClick(&w, Qt::Key_F1);
        } else {
            Form(w).mGameExit->trigger();
        }
        game.boxes.whileOpen = nullptr;
    }
    return seen;
}
