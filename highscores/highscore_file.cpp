// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "highscores/highscore_file.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include "highscores/store.h"

// Both as UTF-8, NULs included.
std::string ToBytes(const QString& text) {
    return text.toStdString();
}

// A name that is no UTF-8 was written by an editor in the system's own 8-bit encoding: on
// Windows the ANSI code page, as Notepad's "ANSI"; elsewhere that is UTF-8 again.
// Stateless, so that a sequence left open at the end (an 8-bit letter last, as in "Jos\xE9")
// counts as the error it is rather than as bytes still to come.
QString FromBytes(const std::string& bytes) {
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QByteArrayView view(bytes);
    QString text = utf8(view);
    return utf8.hasError() ? QString::fromLocal8Bit(view) : text;
}

std::int32_t ReadHighscore(std::string& name) {
    return hs::ReadHighscoreFile(hs::kFileName, name);
}

SavedScore SaveHighscore(const std::string& name, std::int32_t score) {
    const hs::SaveResult result = hs::SaveHighscoreFile(hs::kFileName, hs::kTmpName, name, score);
    SavedScore saved;
    saved.best = result.highscore;
    if (result.tableFull) {
        saved.message = MessageRequest{
            QCoreApplication::translate("TfHighScores", "Highscores"),
            QCoreApplication::translate("TfHighScores", "Cannot add highscore: Table full!"),
            MsgKind::Error, mbOK, mbOK};
    }
    return saved;
}
