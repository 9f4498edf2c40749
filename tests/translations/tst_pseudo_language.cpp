// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// Every text a player reads or hears comes from the catalogue: in a pseudo-language whose every
// entry reads [!!source!!], the windows, their menus, their accessible names, every message box
// and what the screen reader is told are walked, and a word outside the brackets is a text the
// catalogue never saw. Names from hi.txt, numbers and the program's own name are no texts.
#include <QAbstractButton>
#include <QAccessible>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTableView>
#include <QtTest>

#include "mainwindow/accessible_board.h"
#include "support/game.h"
#include "support/windows.h"

namespace {

// Words that are no texts of the game: the program's name, names the tests' tables hold, the
// one bad score, and the test program's name, which titles the error report.
const QStringList kNoTexts{"Keldro", "KELDRO", "Ann", "Bob",
                           "Zed",    "xx",     "a,b", "tst_pseudo_language"};

// What is left of `text` outside the catalogue's brackets, innermost first (a translated text
// may hold another one), once the names are taken out; empty when every word was translated.
QString Bare(QString text) {
    static const QRegularExpression wrapped(QStringLiteral(R"(\[!!((?:(?!\[!!|!!\]).)*)!!\])"),
                                            QRegularExpression::DotMatchesEverythingOption);
    for (int before = -1; before != text.size();) {
        before = text.size();
        text.replace(wrapped, QStringLiteral(" "));
    }
    for (const QString& name : kNoTexts) {
        text.replace(name, QStringLiteral(" "));
    }
    static const QRegularExpression letter(QStringLiteral("\\p{L}"));
    return text.contains(letter) ? text.simplified() : QString();
}

// "where: text" for each text of `texts` with a word left bare.
QStringList Untranslated(const QString& where, const QStringList& texts) {
    QStringList found;
    for (const QString& text : texts) {
        if (!Bare(text).isEmpty()) {
            found << QStringLiteral("%1: \"%2\"").arg(where, text);
        }
    }
    return found;
}

QString Where(const QObject* o) {
    return o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className())
                                     : o->objectName();
}

// The texts of a widget: what it shows, its title, and what a screen reader is told of it.
QStringList TextsOf(const QWidget* w) {
    QStringList texts{w->windowTitle(), w->toolTip(),        w->statusTip(),
                      w->whatsThis(),   w->accessibleName(), w->accessibleDescription()};
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        texts << label->text();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        texts << button->text();
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
        texts << edit->text() << edit->placeholderText();
    } else if (const auto* memo = qobject_cast<const QPlainTextEdit*>(w)) {
        texts << memo->toPlainText();
    } else if (const auto* table = qobject_cast<const QTableView*>(w)) {
        const QAbstractItemModel* model = table->model();
        for (int c = 0; model && c < model->columnCount(); ++c) {
            texts << model->headerData(c, Qt::Horizontal).toString();
        }
    }
    if (QAccessibleInterface* node =
            QAccessible::queryAccessibleInterface(const_cast<QWidget*>(w))) {
        texts << node->text(QAccessible::Name) << node->text(QAccessible::Description);
    }
    return texts;
}

QStringList UntranslatedIn(const QWidget* window) {
    QStringList found = Untranslated(Where(window), TextsOf(window));
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        found << Untranslated(Where(w), TextsOf(w));
    }
    for (const QAction* action : window->findChildren<QAction*>()) {
        found << Untranslated(Where(action), {action->text(), action->toolTip()});
    }
    for (const QMenu* menu : window->findChildren<QMenu*>()) {
        found << Untranslated(Where(menu), {menu->title()});
    }
    return found;
}

QStringList UntranslatedBoxes(const BoxRecorder& boxes) {
    QStringList found;
    for (const MessageRequest& box : boxes.boxes) {
        found << Untranslated(QStringLiteral("box \"%1\"").arg(box.caption),
                              {box.caption, box.text});
    }
    return found;
}

#define EXPECT_TRANSLATED(list)                                                 \
    do {                                                                        \
        const QStringList found_ = (list);                                      \
        QVERIFY2(found_.isEmpty(), qPrintable(found_.join(QLatin1Char('\n')))); \
    } while (false)

}  // namespace

class PseudoLanguageTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void bareTextIsFound_data();
    void bareTextIsFound();
    void mainWindowInEveryPhase();
    void highScoreDialog();
    void boxesOfThePlay();
    void boxesOfTheDialog();
    void errorReports_data();
    void errorReports();
    void screenReaderMessages();
};

void PseudoLanguageTest::initTestCase() {
    QVERIFY2(!qEnvironmentVariableIsEmpty("KELDRO_TEST_CATALOGUE"),
             "KELDRO_TEST_CATALOGUE names no pseudo-language catalogue");
    // The fixture installs it; a text that comes out wrapped shows it is in use.
    GameFixture game;
    QCOMPARE(Form(game.w()).mGame->title(), QStringLiteral("[!!Game!!]"));
}

// The walk's own yardstick: what counts as translated and what not.
void PseudoLanguageTest::bareTextIsFound_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bare");
    QTest::newRow("wrapped") << "[!!Game over!!]" << false;
    QTest::newRow("nested") << "[!!Column 2: [!!closed!!]; total 3!!]" << false;
    QTest::newRow("numbers and a name") << "12 Ann 2,0" << false;
    QTest::newRow("pieces joined") << "[!!Game:!!]\r\n[!!Drop!!]" << false;
    QTest::newRow("bare") << "Start" << true;
    QTest::newRow("bare after a wrapped one") << "[!!Score!!] total" << true;
    QTest::newRow("bare non-ASCII word") << "Übersicht" << true;
}

void PseudoLanguageTest::bareTextIsFound() {
    QFETCH(QString, text);
    QTEST(!Bare(text).isEmpty(), "bare");
}

void PseudoLanguageTest::mainWindowInEveryPhase() {
    GameFixture game;
    TfKeldro& w = game.w();
    ShowAndActivate(w);
    EXPECT_TRANSLATED(UntranslatedIn(&w));
    w.btStartClick(Form(w).btStart);
    game.tick();  // the first draw marks a column
    EXPECT_TRANSLATED(UntranslatedIn(&w));
    QCOMPARE(Form(w).btStart->text(), QStringLiteral("[!!Pause!!]"));
    w.btStartClick(Form(w).btStart);
    QCOMPARE(Form(w).btStart->text(), QStringLiteral("[!!Resume!!]"));
    for (int v : {9, 4, 7}) {
        game.drop(v, 1);
    }
    game.setStrikes(2, 3);
    Parts(w).mHelpHint->trigger();  // the hint's star, with its name
    EXPECT_TRANSLATED(UntranslatedIn(&w));
    // The demo's window title keeps the program's name beside its own word.
    Parts(w).mGameDemo->trigger();
    QVERIFY(Parts(w).DemoPlays);
    EXPECT_TRANSLATED(UntranslatedIn(&w));
    w.StopDemo();
}

void PseudoLanguageTest::highScoreDialog() {
    GameFixture game("last,Ann\r\nAnn,30\r\nBob,12\r\n");
    ShowAndActivate(game.w());
    QStringList found;
    QVERIFY(OpenDialog([&](TfHighScores& d) {
        found = UntranslatedIn(&d);
        d.hide();
    }));
    EXPECT_TRANSLATED(found);
}

// About, Keys, a refused name, the game's end with a full table, and the exit question.
void PseudoLanguageTest::boxesOfThePlay() {
    QByteArray players = "last,Ann\r\n";
    for (int i = 1; i <= 25; ++i) {
        players += "P" + QByteArray::number(i) + "," + QByteArray::number(i) + "\r\n";
    }
    GameFixture game(players);
    TfKeldro& w = game.w();
    ShowAndActivate(w);
    game.boxes.answerAll(mbOK);
    Form(w).mHelpAbout->trigger();
    Form(w).mHelpKeys->trigger();
    Form(w).edName->setText(QStringLiteral("a,b"));
    w.edNameEditingDone(Form(w).edName);
    QCOMPARE(game.boxes.boxes.size(), 3);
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
    QVERIFY(w.Game().Phase() == TPhase::Over);
    QCOMPARE(game.boxes.boxes.size(), 5);  // the game over, and the table full
    EXPECT_TRANSLATED(UntranslatedIn(&w));
    SessionOf(w).ScoreSaved = false;
    Form(w).mGameExit->trigger();
    QCOMPARE(game.boxes.boxes.size(), 6);
    QCOMPARE(game.boxes.unexpected, 0);
    EXPECT_TRANSLATED(UntranslatedBoxes(game.boxes));
}

// The dialog's refusals and its "changed" box.
void PseudoLanguageTest::boxesOfTheDialog() {
    GameFixture game("last,Ann\r\nAnn,30\r\nBlib,0\r\n");
    ShowAndActivate(game.w());
    game.boxes.answerAll(mbOK);
    QVERIFY(OpenDialog([&](TfHighScores& d) {
        for (const char* name : {"Blib", "Zed", "Ann"}) {
            d.edName->setText(QString::fromLatin1(name));
            QTest::mouseClick(d.btDelete, Qt::LeftButton);
        }
        QTest::mouseClick(d.btReset, Qt::LeftButton);
        QTest::mouseClick(d.btClose, Qt::LeftButton);
    }));
    QCOMPARE(game.boxes.boxes.size(), 3);
    EXPECT_TRANSLATED(UntranslatedBoxes(game.boxes));
}

// The standard error report and the run time's messages in it.
void PseudoLanguageTest::errorReports_data() {
    QTest::addColumn<bool>("writeTable");
    QTest::addColumn<QByteArray>("table");
    QTest::newRow("File not found") << false << QByteArray();
    QTest::newRow("invalid integer") << true << QByteArray("last,Ann\r\nAnn,xx\r\n");
    QTest::newRow("Not a text file") << true << QByteArray("last,Ann\r\n\0", 11);
}

void PseudoLanguageTest::errorReports() {
    QFETCH(bool, writeTable);
    QFETCH(QByteArray, table);
    GameFixture game(table, writeTable);
    QCOMPARE(game.boxes.boxes.size(), 1);
    QVERIFY(game.boxes.last().text.startsWith(QStringLiteral("[!!")));
    EXPECT_TRANSLATED(UntranslatedBoxes(game.boxes));
    EXPECT_TRANSLATED(UntranslatedIn(&game.w()));
}

// What the screen reader is told, F5's board and the keys included, in each of its forms.
void PseudoLanguageTest::screenReaderMessages() {
    GameFixture game;
    using namespace board_text;
    DropOutcome closed{};
    closed.closed = true;
    DropOutcome scored{};
    scored.scored = true;
    DropOutcome strike{};
    strike.emptied = true;
    strike.strikes = 1;
    const QStringList said{
        Column(0, {}, 0, 0),
        Column(1, {"9", "4"}, 13, 1),
        Column(2, {}, 20, 3),
        StrikeBar(0, 1),
        StrikeBar(3, 3),
        NextBlib(0, -1),
        NextBlib(7, 2),
        Marker(-1),
        Marker(1),
        HintStar(2),
        Hint(0),
        Arrow(0),
        ArrowDescription(3),
        Blib(5),
        BlibPlace(2, 4),
        Draw(8, 2),
        DropResult(1, closed, 3),
        DropResult(1, scored, 3),
        DropResult(1, strike, 3),
        StateName(State::SetUp),
        StateName(State::Running),
        StateName(State::Paused),
        GameOver(12, "30"),
        GameOver(40, "30"),
        WhatNext(),
        NameBox("Ann"),
        TooLate(7, 2),
        Keys(),
        KeysHelp(),
        LongTurns(4),
        Player("Ann", 30),
        ColumnState(0, 14, 1, 0),
        ColumnState(1, 14, 3, 2),
        ColumnState(2, 0, 0, 3),
        Board({BoardColumn(14, 3, 0), BoardColumn(0, 0, 1), BoardColumn(5, 1, 3)}, 1000),
        Board({BoardColumn(14, 3, 0)}, 4000)};
    EXPECT_TRANSLATED(Untranslated(QStringLiteral("said"), said));
}

QTEST_MAIN(PseudoLanguageTest)
#include "tst_pseudo_language.moc"
