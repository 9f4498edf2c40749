// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "highscores/highscore_file.h"

#include "highscores/store.h"
#include "mainwindow/keldro.h"
#include "platform/dialogs.h"

std::string ToBytes(const QString& text) {
    return text.toUtf8().toStdString();
}

QString FromBytes(const std::string& bytes) {
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

void ReadHighscore(std::string& name, std::int32_t& score) {
    score = hs::ReadHighscoreFile(hs::kFileName, name);
}

void SaveHighscore(const std::string& name, std::int32_t score, bool& saved) {
    const hs::SaveResult result = hs::SaveHighscoreFile(hs::kFileName, hs::kTmpName, name, score);
    if (result.highscore) {
        fKeldro->edHighscore->setText(QString::number(*result.highscore));
    }
    if (result.tableFull) {
        MessageDlg(QStringLiteral("Highscores"),
                   QStringLiteral("Cannot add highscore: Table full!"), MsgKind::Error, mbOK, mbOK);
    }
    saved = true;
}
