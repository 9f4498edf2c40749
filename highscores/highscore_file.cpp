// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "highscores/highscore_file.h"

#include "highscores/store.h"

// Both as UTF-8, NULs included.
std::string ToBytes(const QString& text) {
    return text.toStdString();
}

QString FromBytes(const std::string& bytes) {
    return QString::fromStdString(bytes);
}

std::int32_t ReadHighscore(std::string& name) {
    return hs::ReadHighscoreFile(hs::kFileName, name);
}

SavedScore SaveHighscore(const std::string& name, std::int32_t score) {
    const hs::SaveResult result = hs::SaveHighscoreFile(hs::kFileName, hs::kTmpName, name, score);
    SavedScore saved;
    saved.best = result.highscore;
    if (result.tableFull) {
        saved.message = MessageRequest{QStringLiteral("Highscores"),
                                       QStringLiteral("Cannot add highscore: Table full!"),
                                       MsgKind::Error, mbOK, mbOK};
    }
    return saved;
}
