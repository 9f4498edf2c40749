// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// Keldro: steer numbered blibs into four columns to make 20.
#include <QApplication>
#include <QDir>

#include "mainwindow/app.h"
#include "mainwindow/keldro.h"
#include "mainwindow/player_folder.h"
#include "mainwindow/translations.h"
#include "platform/dialogs.h"
#include "platform/win32.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    KeepGlyphsWhole();
    InstallTranslations();
#ifdef Q_OS_WIN
    // Held until the process ends, so that the installer and the uninstaller can tell the game
    // runs and ask the player to close it before they replace or remove its files.
    CreateMutexW(nullptr, FALSE, L"KeldroGameRunning");
    // The Start menu's entry plays in the player's own folder, seeded with the default table
    // installed beside the program; started otherwise, the game plays where it is started.
    if (app.arguments().contains(QStringLiteral("--player-folder"))) {
        const QString problem = EnterPlayerFolder(
            PlayerFolder(), QDir(app.applicationDirPath()).filePath(QStringLiteral("hi.txt")));
        if (!problem.isEmpty()) {
            ShowErrorReport(problem);
        }
    }
#endif
    app.setWindowIcon(ApplicationIcon());
    CreateWindows();
    fKeldro->FitScreen();
    fKeldro->show();
    app.exec();
    return 0;
}
