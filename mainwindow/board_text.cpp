// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "mainwindow/board_text.h"

#include <QCoreApplication>
#include <cstring>

#include "platform/rtl.h"

namespace board_text {

// Turns board numbers into sentences by filling the numbered places of a phrase looked up in the
// "board_text" translation context, so changing an English phrase or that context loses its
// translation. Columns come in counting from 0 and get 1 added just before they are put into the
// text. Column, ColumnState and BoardColumn tell the same facts at different lengths, and each
// lets the strike limit decide before it looks at the blibs. Nothing is kept between calls, so
// they may be made in any order.
QString Column(int c, const QStringList& blibs, int total, int strikes) {
    // Closed is tested before empty, so a column at the strike limit reads as closed whether or
    // not the list holds blibs.
    const QString content = strikes >= kStrikesToClose
                                ? QCoreApplication::translate("board_text", "closed")
                            : blibs.isEmpty() ? QCoreApplication::translate("board_text", "empty")
                                              : blibs.join(QStringLiteral(", "));
    return QCoreApplication::translate("board_text", "Column %1: %2; total %3; strikes %4 of %5")
        .arg(c + 1)
        .arg(content)
        .arg(total)
        .arg(strikes)
        .arg(kStrikesToClose);
}

// The fourth place sits right after the limit and is filled even for an open column: the empty
// string takes the marker out, which would otherwise be read aloud.
QString StrikeBar(int c, int strikes) {
    return QCoreApplication::translate("board_text", "Column %1 strikes: %2 of %3%4")
        .arg(c + 1)
        .arg(strikes)
        .arg(kStrikesToClose)
        .arg(strikes >= kStrikesToClose ? QCoreApplication::translate("board_text", ", closed")
                                        : QString());
}

// A negative column picks the phrase without a column; otherwise adding 1 to -1 would announce
// column 0. With number 8 and column 2 the text ends in "8, to column 3".
QString NextBlib(int number, int column) {
    return column < 0 ? QCoreApplication::translate("board_text", "Next blib %1, not drawn yet")
                            .arg(number)
                      : QCoreApplication::translate("board_text", "Next blib %1, to column %2")
                            .arg(number)
                            .arg(column + 1);
}

QString Marker(int column) {
    return column < 0 ? QCoreApplication::translate("board_text", "Column marker")
                      : QCoreApplication::translate("board_text", "Column marker over column %1")
                            .arg(column + 1);
}

QString HintStar(int c) {
    return QCoreApplication::translate("board_text", "Hint: column %1").arg(c + 1);
}

QString Hint(int c) {
    return QCoreApplication::translate("board_text", "hint, column %1").arg(c + 1);
}

QString Arrow(int c) {
    return QCoreApplication::translate("board_text", "Drop into column %1").arg(c + 1);
}

// One arg() call fills both %1 places, so the column and its key cannot differ: c = 2 gives
// "column 3" and "key 3".
QString ArrowDescription(int c) {
    return QCoreApplication::translate(
               "board_text", "Drops the next blib into column %1 at once; key %1 does the same")
        .arg(c + 1);
}

QString Blib(int number) {
    return QCoreApplication::translate("board_text", "Blib %1").arg(number);
}

// Only c is shifted by 1; k already counts from 1 and goes in as it is.
QString BlibPlace(int c, int k) {
    return QCoreApplication::translate("board_text", "Column %1, place %2 from the bottom")
        .arg(c + 1)
        .arg(k);
}

QString Draw(int value, int column) {
    return QCoreApplication::translate("board_text", "%1 to %2").arg(value).arg(column + 1);
}

// The tests run from the weightiest result down, in the same order as SoundOf, so that the words
// and the sound of a drop agree.
QString DropResult(int c, const DropOutcome& drop, int score) {
    if (drop.closed) {
        return QCoreApplication::translate("board_text", "Column %1 closed").arg(c + 1);
    }
    if (drop.scored) {
        return QCoreApplication::translate("board_text", "Point in column %1, score %2")
            .arg(c + 1)
            .arg(score);
    }
    // Emptied means a strike only because a closed column and a point have already returned above.
    if (drop.emptied) {
        return QCoreApplication::translate("board_text", "Strike %1 in column %2")
            .arg(drop.strikes)
            .arg(c + 1);
    }
    return {};
}

QString TooLate(int value, int column) {
    return QCoreApplication::translate("board_text", "too late, %1 fell into %2")
        .arg(value)
        .arg(column + 1);
}

QString Keys() {
    return QCoreApplication::translate(
               "board_text",
               "Keys Space starts and pauses, 1 to %1 drop the blib, F5 tells the "
               "board, F1 all keys")
        .arg(kColumns);
}

// The phrase ends in a space so that the keys can follow it directly; a translation has to keep
// it. The value is in seconds, while Board takes milliseconds.
QString LongTurns(int seconds) {
    return QCoreApplication::translate(
               "board_text",
               "Turns of %1 seconds for a screen reader, Settings, Time interval "
               "changes them. ")
        .arg(seconds);
}

QString KeysHelp() {
    // QT_TRANSLATE_NOOP only marks the texts for the translation tools; the lookup itself happens
    // in the loop, where the text is a variable.
    const char* const lines[] = {
        QT_TRANSLATE_NOOP("board_text", "Space starts, pauses or resumes the game"),
        QT_TRANSLATE_NOOP("board_text", "1 to %1 drop the blib into that column"),
        QT_TRANSLATE_NOOP("board_text", "F6 says the blib and its column again"),
        QT_TRANSLATE_NOOP("board_text",
                          "Ctrl+1 to Ctrl+%1 say that column's total, blibs and strikes"),
        QT_TRANSLATE_NOOP("board_text",
                          "F5 says each column's total and blibs, and the turn length"),
        QT_TRANSLATE_NOOP("board_text", "F2 goes to the name box"),
        QT_TRANSLATE_NOOP("board_text", "H gives a hint, the column the game would choose"),
        QT_TRANSLATE_NOOP("board_text",
                          "D plays a demo, the game plays itself until a key or click"),
        QT_TRANSLATE_NOOP("board_text", "F1 shows these keys")};
    QStringList text;
    for (const char* line : lines) {
        const QString said = QCoreApplication::translate("board_text", line);
        // Only lines with a place for the column count go through arg(), since Qt warns when there
        // is no marker to fill. One call fills both places of the Ctrl line.
        text << (std::strstr(line, "%1") != nullptr ? said.arg(kColumns) : said);
    }
    return text.join(QStringLiteral("\r\n"));
}

QString Player(const QString& name, std::int32_t best) {
    return QCoreApplication::translate("board_text", "playing as %1, best %2").arg(name).arg(best);
}

// SetUp leaves the switch for the shared return, which also gives any value outside the enum a
// text.
QString StateName(State state) {
    switch (state) {
        case State::Running:
            return QCoreApplication::translate("board_text", "Running");
        case State::Paused:
            return QCoreApplication::translate("board_text", "Paused");
        case State::SetUp:
            break;
    }
    return QCoreApplication::translate("board_text", "New game");
}

QString GameOver(std::int32_t score, const QString& best) {
    std::int32_t value = 0;
    // `best` has to be the value from before this game's score is stored, or a record would never
    // be seen as one. With best "120", a score of 121 is a new best and 120 is not; text that is
    // no number is read out unchanged.
    const bool number = rtl::TryStrToInt(best.toStdString(), value);
    return number && score > value
               ? QCoreApplication::translate("board_text", "Game over, score %1, a new best")
                     .arg(score)
               : QCoreApplication::translate("board_text", "Game over, score %1, best %2")
                     .arg(score)
                     .arg(best);
}

QString WhatNext() {
    return QCoreApplication::translate("board_text", "For a new game, Game, New, or Control N");
}

QString NameBox(const QString& name) {
    return QCoreApplication::translate("board_text", "Name box, %1").arg(name);
}

// translate() puts `count` in for %n and picks the plural form by it, so only the three numbered
// places are left for arg().
QString ColumnState(int c, int total, int count, int strikes) {
    return strikes >= kStrikesToClose
               ? QCoreApplication::translate("board_text", "column %1 closed").arg(c + 1)
               : QCoreApplication::translate(
                     "board_text", "column %1, total %2, %n blib(s), strikes %3", nullptr, count)
                     .arg(c + 1)
                     .arg(total)
                     .arg(strikes);
}

// Said in under 6 seconds at a screen reader's usual rate: the totals, the blib counts the
// five-blib rule needs, and the turn length. The strikes and the score are told as they change,
// and by the column keys.
QString Board(const QStringList& columns, std::int32_t interval) {
    // Whole seconds only: 4000 gives 4, and a part of a second is dropped.
    const int seconds = interval / 1000;
    return QCoreApplication::translate("board_text", "%1, %n second(s)", nullptr, seconds)
        .arg(columns.join(QStringLiteral(", ")));
}

// The text carries no column number, so in Board's list a column is known by its position alone;
// closed and empty columns need their entry too. A total of 12 from 2 blibs reads "12 in 2".
QString BoardColumn(int total, int count, int strikes) {
    if (strikes >= kStrikesToClose) {
        return QCoreApplication::translate("board_text", "closed");
    }
    return count == 0 ? QCoreApplication::translate("board_text", "empty")
                      : QCoreApplication::translate("board_text", "%1 in %2").arg(total).arg(count);
}

}  // namespace board_text
