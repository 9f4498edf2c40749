// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The game's texts in the player's language: the program's own catalogue, built into it, and
// Qt's for its buttons. English is the language the texts are written in; it needs no
// catalogue but the one that words its plurals.
#pragma once

#include <QLocale>
#include <QString>

// Installs the catalogues for the first of `locale`'s interface languages that the game has
// (the desktop's: LANGUAGE, LC_ALL, LC_MESSAGES, LANG; on Windows the user's interface
// language), English when it has none of them, with Qt's own for that language. Replaces the
// catalogues an earlier call installed. Returns the language chosen ("de", "fr", "en").
QString InstallTranslations(const QLocale& locale = QLocale::system());

// Installs the program's catalogue from the file `qmFile` in place of the built-in ones (the
// tests' pseudo-language); Qt's catalogue is removed. Returns whether it could be read.
bool InstallCatalogueFile(const QString& qmFile);
