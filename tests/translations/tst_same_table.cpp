// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// hi.txt is the same bytes in every language: a German or French game, run on a desktop whose
// locale groups thousands and writes a decimal comma, writes what the English game writes, byte
// for byte: the last-player word, the default player and the scores without grouping.
#include <QtTest>

#include "support/game.h"
#include "support/windows.h"

namespace {

const QByteArray kTable = "last,Ann\r\nAnn,30\r\nZoe,12345\r\nBob,1234567\r\nBlib,0\r\n";

// The tables a game writes as it goes: after a game over saves a new player's score, after the
// dialog deletes a player, and after the dialog is reset.
QList<QByteArray> PlayAndStore(const QString& language) {
    qputenv("KELDRO_TEST_LANGUAGE", language.toLatin1());
    QList<QByteArray> tables;
    GameFixture game(kTable);
    TfKeldro& w = game.w();
    ShowAndActivate(w);
    game.boxes.answerAll(mbOK);
    Form(w).edName->setText(QStringLiteral("Zed"));
    w.edNameEditingDone(Form(w).edName);
    game.drop(9, 0);
    game.drop(9, 0);
    game.drop(2, 0);  // a point
    for (int c = 0; c < kColumns; ++c) {
        game.setStrikes(c, 2);
        game.drop(9, c);
        game.drop(9, c);
        game.drop(5, c);
    }
    tables << game.table();
    OpenDialog([](TfHighScores& d) {
        d.edName->setText(QStringLiteral("Bob"));
        QTest::mouseClick(d.btDelete, Qt::LeftButton);
        QTest::mouseClick(d.btClose, Qt::LeftButton);
    });
    tables << game.table();
    OpenDialog([](TfHighScores& d) {
        QTest::mouseClick(d.btReset, Qt::LeftButton);
        QTest::mouseClick(d.btClose, Qt::LeftButton);
    });
    tables << game.table();
    qunsetenv("KELDRO_TEST_LANGUAGE");
    return tables;
}

}  // namespace

class SameTableTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sameBytesInEveryLanguage_data();
    void sameBytesInEveryLanguage();
};

void SameTableTest::initTestCase() {
    // The desktop this runs on groups thousands, so a score worded by the locale would show it.
    QCOMPARE(QLocale::system().toString(12345), QStringLiteral("12.345"));
}

void SameTableTest::sameBytesInEveryLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("menu");  // the Game menu's title: the language is in use
    QTest::newRow("German") << "de"
                            << "Spiel";
    QTest::newRow("French") << "fr"
                            << "Jeu";
}

void SameTableTest::sameBytesInEveryLanguage() {
    QFETCH(QString, language);
    const QList<QByteArray> english = PlayAndStore(QStringLiteral("en"));
    QCOMPARE(english.size(), 3);
    QCOMPARE(english.value(0),
             "last,Zed\r\nAnn,30\r\nZoe,12345\r\nBob,1234567\r\nBlib,0\r\nZed,1\r\n");
    QCOMPARE(english.value(1), "last,Zed\r\nZoe,12345\r\nAnn,30\r\nZed,1\r\nBlib,0\r\n");
    QCOMPARE(english.value(2), "last,Blib\r\nBlib,0\r\n");
    QCOMPARE(PlayAndStore(language), english);
    qputenv("KELDRO_TEST_LANGUAGE", language.toLatin1());
    GameFixture game(kTable);
    QTEST(Form(game.w()).mGame->title(), "menu");
    qunsetenv("KELDRO_TEST_LANGUAGE");
}

QTEST_MAIN(SameTableTest)
#include "tst_same_table.moc"
