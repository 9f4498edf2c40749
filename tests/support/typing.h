// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// Typing into a line edit as a player does, without committing: every character as a key press
// that carries it, except tabs and line breaks, whose keys would move the focus or end the
// editing: those go in as a paste would put them.
#pragma once

#include <QLineEdit>
#include <QString>
#include <QtTest>

inline void TypeText(QLineEdit* edit, const QString& text) {
    for (const QChar ch : text) {
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f) {
            edit->insert(QString(ch));
        } else {
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
}
