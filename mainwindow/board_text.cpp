// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "mainwindow/board_text.h"

#include "platform/rtl.h"

namespace board_text {

QString Column(int c, const QStringList& blibs, int total, int strikes) {
    const QString content = strikes >= kStrikesToClose ? QStringLiteral("closed")
                            : blibs.isEmpty() ? QStringLiteral("empty")
                                              : blibs.join(QStringLiteral(", "));
    return QStringLiteral("Column %1: %2; total %3; strikes %4 of %5")
        .arg(c + 1)
        .arg(content)
        .arg(total)
        .arg(strikes)
        .arg(kStrikesToClose);
}

QString StrikeBar(int c, int strikes) {
    return QStringLiteral("Column %1 strikes: %2 of %3%4")
        .arg(c + 1)
        .arg(strikes)
        .arg(kStrikesToClose)
        .arg(strikes >= kStrikesToClose ? QStringLiteral(", closed") : QString());
}

QString NextBlib(int number, int column) {
    return column < 0 ? QStringLiteral("Next blib %1, not drawn yet").arg(number)
                      : QStringLiteral("Next blib %1, to column %2").arg(number).arg(column + 1);
}

QString Marker(int column) {
    return column < 0 ? QStringLiteral("Column marker")
                      : QStringLiteral("Column marker over column %1").arg(column + 1);
}

QString HintStar(int c) {
    return QStringLiteral("Hint: column %1").arg(c + 1);
}

QString Hint(int c) {
    return QStringLiteral("hint, column %1").arg(c + 1);
}

QString Arrow(int c) {
    return QStringLiteral("Drop into column %1").arg(c + 1);
}

QString ArrowDescription(int c) {
    return QStringLiteral("Drops the next blib into column %1 at once; key %1 does the same")
        .arg(c + 1);
}

QString Blib(int number) {
    return QStringLiteral("Blib %1").arg(number);
}

QString BlibPlace(int c, int k) {
    return QStringLiteral("Column %1, place %2 from the bottom").arg(c + 1).arg(k);
}

QString Draw(int value, int column) {
    return QStringLiteral("%1 to %2").arg(value).arg(column + 1);
}

QString DropResult(int c, const DropOutcome& drop, int score) {
    if (drop.closed) {
        return QStringLiteral("Column %1 closed").arg(c + 1);
    }
    if (drop.scored) {
        return QStringLiteral("Point in column %1, score %2").arg(c + 1).arg(score);
    }
    if (drop.emptied) {
        return QStringLiteral("Strike %1 in column %2").arg(drop.strikes).arg(c + 1);
    }
    return {};
}

QString TooLate(int value, int column) {
    return QStringLiteral("too late, %1 fell into %2").arg(value).arg(column + 1);
}

QString Keys() {
    return QStringLiteral(
               "Keys Space starts and pauses, 1 to %1 drop the blib, F5 tells the "
               "board, F1 all keys")
        .arg(kColumns);
}

QString LongTurns(int seconds) {
    return QStringLiteral(
               "Turns of %1 seconds for a screen reader, Settings, Time interval "
               "changes them. ")
        .arg(seconds);
}

QString KeysHelp() {
    return QStringLiteral(
               "Space starts, pauses or resumes the game\r\n"
               "1 to %1 drop the blib into that column\r\n"
               "F6 says the blib and its column again\r\n"
               "Ctrl+1 to Ctrl+%1 say that column's total, blibs and strikes\r\n"
               "F5 says each column's total and blibs, and the turn length\r\n"
               "F2 goes to the name box\r\n"
               "H gives a hint, the column the game would choose\r\n"
               "D plays a demo, the game plays itself until a key or click\r\n"
               "F1 shows these keys")
        .arg(kColumns);
}

QString Player(const QString& name, std::int32_t best) {
    return QStringLiteral("playing as %1, best %2").arg(name).arg(best);
}

QString StateName(State state) {
    switch (state) {
        case State::Running:
            return QStringLiteral("Running");
        case State::Paused:
            return QStringLiteral("Paused");
        case State::SetUp:
            break;
    }
    return QStringLiteral("New game");
}

QString GameOver(std::int32_t score, const QString& best) {
    std::int32_t value = 0;
    const bool number = rtl::TryStrToInt(best.toStdString(), value);
    return number && score > value ? QStringLiteral("Game over, score %1, a new best").arg(score)
                                   : QStringLiteral("Game over, score %1, best %2").arg(score).arg(best);
}

QString WhatNext() {
    return QStringLiteral("For a new game, Game, New, or Control N");
}

QString NameBox(const QString& name) {
    return QStringLiteral("Name box, %1").arg(name);
}

QString ColumnState(int c, int total, int count, int strikes) {
    return strikes >= kStrikesToClose ? QStringLiteral("column %1 closed").arg(c + 1)
                        : QStringLiteral("column %1, total %2, %3 %4, strikes %5")
                              .arg(c + 1)
                              .arg(total)
                              .arg(count)
                              .arg(count == 1 ? QStringLiteral("blib") : QStringLiteral("blibs"))
                              .arg(strikes);
}

// Said in under 6 seconds at a screen reader's usual rate: the totals, the blib counts the
// five-blib rule needs, and the turn length. The strikes and the score are told as they change,
// and by the column keys.
QString Board(const QStringList& columns, std::int32_t interval) {
    const int seconds = interval / 1000;
    return QStringLiteral("%1, %2 %3")
        .arg(columns.join(QStringLiteral(", ")))
        .arg(seconds)
        .arg(seconds == 1 ? QStringLiteral("second") : QStringLiteral("seconds"));
}

QString BoardColumn(int total, int count, int strikes) {
    if (strikes >= kStrikesToClose) {
        return QStringLiteral("closed");
    }
    return count == 0 ? QStringLiteral("empty") : QStringLiteral("%1 in %2").arg(total).arg(count);
}

}  // namespace board_text
