// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The windows as the player brings them up: the main window shown and active, so that the focus
// and editing-done behave as on a desktop, and the high-score dialog worked while it is modal.
#pragma once

#include <QObject>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "highscores/highscores_dialog.h"
#include "mainwindow/keldro.h"
#include "support/window_access.h"

inline void ShowAndActivate(QWidget& w) {
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// Chooses Settings > Highscores ...; `act` runs inside the dialog's modal loop once it is shown
// and must close it. Returns whether the dialog was shown.
inline bool OpenDialog(const std::function<void(TfHighScores&)>& act) {
    bool shown = false;
    bool leftOpen = false;
    QObject scope;
    QTimer::singleShot(0, &scope, [&] {
        TfHighScores& dialog = HighScores();
        if (!dialog.isVisible()) {
            return;
        }
        shown = true;
        act(dialog);
        if (dialog.isVisible()) {
            leftOpen = true;
            dialog.Changed = false;
            dialog.hide();
        }
    });
    Form(*fKeldro).mSettingsHi->trigger();
    if (leftOpen) {
        QTest::qFail("the dialog was left open", __FILE__, __LINE__);
    }
    return shown;
}
