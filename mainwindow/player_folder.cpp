// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "mainwindow/player_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

// Locates the player's own folder and moves the process into it, so that relative file names
// resolve there. The steps run in order (make the folder, seed hi.txt, change directory), and the
// first failure ends them with a translated message.
QString PlayerFolder() {
    // %LOCALAPPDATA% on Windows.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(data).filePath(QStringLiteral("Keldro"));
}

QString EnterPlayerFolder(const QString& folder, const QString& defaultTable) {
    // mkpath also succeeds when the folder already exists, so later starts pass here too.
    if (!QDir().mkpath(folder)) {
        return QCoreApplication::translate("PlayerFolder", "Cannot create the folder %1")
            .arg(QDir::toNativeSeparators(folder));
    }
    const QString table = QDir(folder).filePath(QStringLiteral("hi.txt"));
    // exists() follows links and is false for a dangling one, hence the separate isSymLink() test.
    const QFileInfo existing(table);
    // QFile::copy never replaces its target: a table that appears meanwhile is kept.
    if (!existing.exists() && !existing.isSymLink() && QFileInfo::exists(defaultTable) &&
        !QFile::copy(defaultTable, table) && !QFileInfo::exists(table)) {
        // Returning here leaves the working directory unchanged.
        return QCoreApplication::translate("PlayerFolder", "Cannot copy %1 to %2")
            .arg(QDir::toNativeSeparators(defaultTable), QDir::toNativeSeparators(table));
    }
    if (!QDir::setCurrent(folder)) {
        return QCoreApplication::translate("PlayerFolder", "Cannot enter the folder %1")
            .arg(QDir::toNativeSeparators(folder));
    }
    return QString();
}
