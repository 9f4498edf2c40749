// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "mainwindow/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

const QString kCatalogues = QStringLiteral(":/i18n");

QTranslator& Program() {
    static QTranslator translator;
    return translator;
}

QTranslator& QtOwn() {
    static QTranslator translator;
    return translator;
}

void RemoveAll() {
    QCoreApplication::removeTranslator(&Program());
    QCoreApplication::removeTranslator(&QtOwn());
}

}  // namespace

QString InstallTranslations(const QLocale& locale) {
    // The catalogues live in a static library; this keeps the linker from dropping them.
    Q_INIT_RESOURCE(keldro_i18n);
    RemoveAll();
    // Each of the languages in the desktop's order, then English: its catalogue words only the
    // plurals, the rest of its texts are the sources themselves.
    if (!Program().load(locale, QStringLiteral("keldro"), QStringLiteral("_"), kCatalogues) &&
        !Program().load(QStringLiteral("keldro_en"), kCatalogues)) {
        return QStringLiteral("en");
    }
    QCoreApplication::installTranslator(&Program());
    const QString language = Program().language().section(QLatin1Char('_'), 0, 0);
    // Qt's own buttons in the same language: on Linux from the system's Qt translations, on
    // Windows from the folder beside the program (qt.conf makes it Qt's prefix), where
    // windeployqt puts the catalogue of all of Qt's modules instead.
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (language != QLatin1String("en") &&
        (QtOwn().load(QStringLiteral("qtbase_") + language, folder) ||
         QtOwn().load(QStringLiteral("qt_") + language, folder))) {
        QCoreApplication::installTranslator(&QtOwn());
    }
    return language;
}

bool InstallCatalogueFile(const QString& qmFile) {
    RemoveAll();
    if (!Program().load(qmFile)) {
        return false;
    }
    QCoreApplication::installTranslator(&Program());
    return true;
}
