// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// What a screen reader is told about the main window, read through Qt's accessible interfaces
// as the bridge reads them, and the arrows pressed through their action.
#include <QAccessible>
#include <QDialog>
#include <QLabel>
#include <QtTest>

#include "mainwindow/accessible_board.h"
#include "platform/announcer.h"
#include "support/covering.h"
#include "support/game.h"
#include "support/typing.h"
#include "support/windows.h"

namespace {

QAccessibleInterface* Node(QObject* object) {
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(object);
    if (node == nullptr) {
        qFatal("no accessible interface for %s", qPrintable(object->objectName()));
    }
    return node;
}

QString Name(QObject* object) {
    return Node(object)->text(QAccessible::Name);
}

QWidget* Child(TfKeldro& w, const QString& name) {
    return w.centralWidget()->findChild<QWidget*>(name);
}

void PressAction(QObject* object) {
    QAccessibleActionInterface* action = Node(object)->actionInterface();
    QVERIFY(action != nullptr);
    QVERIFY(action->actionNames().contains(QAccessibleActionInterface::pressAction()));
    action->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void startUpTellsWhatIsShown_data();
    void startUpTellsWhatIsShown();
    void columnTellsBlibsTotalAndStrikes_data();
    void columnTellsBlibsTotalAndStrikes();
    void nextBlibFollowsTheDisplay();
    void blibsTellNumberAndPlace();
    void buttonIsNamedByItsCaption();
    void arrowsArePressableButtons();
    void arrowPressActsAsClick_data();
    void arrowPressActsAsClick();
    void arrowPressAnswersBeforeTheBoxOpens();
    void nothingIsSaidWithoutScreenReader();
    void minimisingPauses_data();
    void minimisingPauses();
    void windowsOverTheGameKeepTheClock_data();
    void windowsOverTheGameKeepTheClock();
    void keysForTheEarMakeNoNode();
    void treeClientIsNoScreenReader();
};

void AccessibilityTest::startUpTellsWhatIsShown_data() {
    QTest::addColumn<QString>("object");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    const int text = QAccessible::EditableText, graphic = QAccessible::Graphic;
    QTest::newRow("button") << "btStart" << int(QAccessible::Button) << "Start"
                            << "";
    QTest::newRow("next blib") << "shNextBlib" << graphic << "Next blib 0, not drawn yet"
                               << "";
    QTest::newRow("its number") << "laNextBlib" << int(QAccessible::StaticText) << "0"
                                << "";
    QTest::newRow("marker, hidden") << "shNextCol" << graphic << "Column marker"
                                    << "";
    QTest::newRow("column 1") << "shCol1" << graphic << "Column 1: empty; total 0; strikes 0 of 3"
                              << "";
    QTest::newRow("column 4") << "shCol4" << graphic << "Column 4: empty; total 0; strikes 0 of 3"
                              << "";
    QTest::newRow("bar 3") << "shColBust3" << graphic << "Column 3 strikes: 0 of 3"
                           << "";
    QTest::newRow("arrow 2") << "shArrow2" << int(QAccessible::Button) << "Drop into column 2"
                             << "";
    // Boxes are named by the label beside them and tell what they show as their value.
    QTest::newRow("name box") << "edName" << text << "Name"
                              << "Ann";
    QTest::newRow("best score") << "edHighscore" << text << "Highscore"
                                << "30";
    QTest::newRow("score") << "edScore" << text << "Score"
                           << "0";
    QTest::newRow("time") << "edTime" << text << "Time"
                          << "2,0";
    QTest::newRow("total 1") << "edTotal1" << text << "Column 1 total"
                             << "0";
    QTest::newRow("title") << "StaticText1" << int(QAccessible::StaticText) << "Game:  KELDRO"
                           << "";
}

void AccessibilityTest::startUpTellsWhatIsShown() {
    QFETCH(QString, object);
    GameFixture game;
    QWidget* widget = Child(game.w(), object);
    QVERIFY(widget != nullptr);
    QAccessibleInterface* node = Node(widget);
    QTEST(int(node->role()), "role");
    QTEST(node->text(QAccessible::Name), "name");
    QFETCH(QString, value);
    if (!value.isEmpty()) {
        QCOMPARE(node->text(QAccessible::Value), value);
    }
}

void AccessibilityTest::columnTellsBlibsTotalAndStrikes_data() {
    QTest::addColumn<QList<int>>("blibs");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("bar");
    QTest::addColumn<QString>("score");
    QTest::newRow("two blibs") << QList<int>{9, 4} << "Column 2: 9, 4; total 13; strikes 0 of 3"
                               << "Column 2 strikes: 0 of 3"
                               << "0";
    QTest::newRow("bottom to top")
        << QList<int>{1, 2, 3, 4} << "Column 2: 1, 2, 3, 4; total 10; strikes 0 of 3"
        << "Column 2 strikes: 0 of 3"
        << "0";
    QTest::newRow("twenty empties")
        << QList<int>{9, 9, 2} << "Column 2: empty; total 0; strikes 0 of 3"
        << "Column 2 strikes: 0 of 3"
        << "1";
    QTest::newRow("over twenty") << QList<int>{9, 9, 3}
                                 << "Column 2: empty; total 0; strikes 1 of 3"
                                 << "Column 2 strikes: 1 of 3"
                                 << "0";
    QTest::newRow("five short") << QList<int>{1, 2, 3, 4, 9}
                                << "Column 2: empty; total 0; strikes 1 of 3"
                                << "Column 2 strikes: 1 of 3"
                                << "0";
    QTest::newRow("strike, then a blib")
        << QList<int>{9, 9, 3, 7} << "Column 2: 7; total 7; strikes 1 of 3"
        << "Column 2 strikes: 1 of 3"
        << "0";
    QTest::newRow("two strikes, a point")
        << QList<int>{9, 9, 3, 9, 9, 3, 5, 5, 5, 5} << "Column 2: empty; total 0; strikes 2 of 3"
        << "Column 2 strikes: 2 of 3"
        << "1";
    // A closed column shows no blibs; its box keeps the total that closed it.
    QTest::newRow("closed") << QList<int>{9, 9, 3, 9, 9, 3, 9, 9, 6}
                            << "Column 2: closed; total 24; strikes 3 of 3"
                            << "Column 2 strikes: 3 of 3, closed"
                            << "0";
    QTest::newRow("closed short") << QList<int>{9, 9, 3, 9, 9, 3, 1, 2, 3, 4, 7}
                                  << "Column 2: closed; total 17; strikes 3 of 3"
                                  << "Column 2 strikes: 3 of 3, closed"
                                  << "0";
    QTest::newRow("noughts") << QList<int>{0, 0, 0} << "Column 2: 0, 0, 0; total 0; strikes 0 of 3"
                             << "Column 2 strikes: 0 of 3"
                             << "0";
}

void AccessibilityTest::columnTellsBlibsTotalAndStrikes() {
    QFETCH(QList<int>, blibs);
    GameFixture game;
    TfKeldro& w = game.w();
    for (int v : blibs) {
        game.drop(v, 1);
    }
    QTEST(Name(Parts(w).ColumnFrames[1]), "column");
    QTEST(Name(Parts(w).BustBars[1]), "bar");
    QTEST(Form(w).edScore->text(), "score");
    QTEST(Node(Form(w).edScore)->text(QAccessible::Value), "score");
    // What the column tells is what its total box shows.
    QVERIFY(Name(Parts(w).ColumnFrames[1]).contains("total " + Parts(w).TotalEdits[1]->text() + ";"));
    // The other columns are untouched.
    QCOMPARE(Name(Parts(w).ColumnFrames[0]), "Column 1: empty; total 0; strikes 0 of 3");
}

void AccessibilityTest::nextBlibFollowsTheDisplay() {
    GameFixture game;
    TfKeldro& w = game.w();
    // An arrow before the first draw drops the aqua 0 on display; still no column is marked.
    w.ArrowDown(2);
    QCOMPARE(Name(Form(w).shNextBlib), "Next blib 0, not drawn yet");
    QCOMPARE(Name(Parts(w).ColumnFrames[2]), "Column 3: 0; total 0; strikes 0 of 3");

    w.btStartClick(Form(w).btStart);
    game.tick();
    const QString drawn = QString::number(w.Game().NextValue());
    QCOMPARE(Form(w).laNextBlib->text(), drawn);
    QCOMPARE(Name(Form(w).laNextBlib), drawn);
    const QString told =
        QStringLiteral("Next blib %1, to column %2").arg(drawn).arg(w.Game().NextColumn() + 1);
    QCOMPARE(Name(Form(w).shNextBlib), told);
    QCOMPARE(Name(Form(w).shNextCol),
             QStringLiteral("Column marker over column %1").arg(w.Game().NextColumn() + 1));

    // A drop moves the marker to the column it went to; the number stays until the next draw.
    const int other = (w.Game().NextColumn() + 1) % kColumns;
    w.ArrowDown(other);
    QCOMPARE(Name(Form(w).shNextBlib),
             QStringLiteral("Next blib %1, to column %2").arg(drawn).arg(other + 1));

    // New game leaves the display as it was, and so does what it tells.
    Form(w).mGameNew->trigger();
    QCOMPARE(Name(Form(w).shNextBlib),
             QStringLiteral("Next blib %1, to column %2").arg(drawn).arg(other + 1));
}

void AccessibilityTest::blibsTellNumberAndPlace() {
    GameFixture game;
    TfKeldro& w = game.w();
    game.drop(7, 3);
    game.drop(2, 3);
    QCOMPARE(Name(Parts(w).Blibs[16]), "Blib 7");
    QCOMPARE(Node(Parts(w).Blibs[16])->text(QAccessible::Description),
             "Column 4, place 1 from the bottom");
    QCOMPARE(Name(Parts(w).Blibs[17]), "Blib 2");
    QCOMPARE(Node(Parts(w).Blibs[17])->text(QAccessible::Description),
             "Column 4, place 2 from the bottom");
    QCOMPARE(Name(Parts(w).BlibLabels[17]), "2");
    // A point empties the column: its hidden blibs tell no number that is no longer shown.
    game.drop(9, 3);
    game.drop(2, 3);
    QVERIFY(Parts(w).Blibs[16]->isHidden());
    QCOMPARE(Name(Parts(w).Blibs[16]), "");
    QCOMPARE(Node(Parts(w).Blibs[16])->text(QAccessible::Description), "");
}

void AccessibilityTest::buttonIsNamedByItsCaption() {
    GameFixture game;
    TfKeldro& w = game.w();
    QAccessibleInterface* button = Node(Form(w).btStart);
    const QStringList captions = {"Pause", "Resume", "Pause"};
    for (const QString& caption : captions) {
        PressAction(Form(w).btStart);
        QTRY_COMPARE(Form(w).btStart->text(), caption);
        QCOMPARE(button->text(QAccessible::Name), caption);
    }
    QVERIFY(Parts(w).tiKeldro->isActive());
    // The game over leaves "Start" on a button that cannot be pressed.
    game.boxes.queue(mbOK);
    for (int i = 0; i < 4 * 9; ++i) {
        game.drop(9, i / 9);  // three strikes of 9, 9, 9 in each column
    }
    QCOMPARE(button->text(QAccessible::Name), "Start");
    QVERIFY(button->state().disabled);
}

void AccessibilityTest::arrowsArePressableButtons() {
    GameFixture game;
    TfKeldro& w = game.w();
    TShape* const arrows[] = {Parts(w).Arrows[0], Parts(w).Arrows[1], Parts(w).Arrows[2], Parts(w).Arrows[3]};
    for (int c = 0; c < kColumns; ++c) {
        QAccessibleInterface* node = Node(arrows[c]);
        QCOMPARE(node->role(), QAccessible::Button);
        const QString n = QString::number(c + 1);
        QCOMPARE(node->text(QAccessible::Name), "Drop into column " + n);
        QCOMPARE(node->text(QAccessible::Description),
                 "Drops the next blib into column " + n + " at once; key " + n + " does the same");
        QAccessibleActionInterface* action = node->actionInterface();
        QCOMPARE(action->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        QCOMPARE(action->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
                 QStringList{n});
    }
    // The pictures offer nothing to press.
    QVERIFY(Node(Parts(w).ColumnFrames[0])->actionInterface()->actionNames().isEmpty());
    QVERIFY(Node(Form(w).shNextBlib)->actionInterface()->actionNames().isEmpty());
}

void AccessibilityTest::arrowPressActsAsClick_data() {
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("nameBoxActive");
    QTest::addColumn<bool>("modalDialog");
    QTest::addColumn<bool>("arrowHidden");
    QTest::addColumn<int>("blibs");        // in column 3 afterwards
    QTest::addColumn<QString>("caption");  // of btStart afterwards
    QTest::newRow("set up") << false << false << false << false << 1 << "Start";
    QTest::newRow("running") << true << false << false << false << 1 << "Pause";
    // The name box's editing is done first: a new game, into which the blib then drops.
    QTest::newRow("running, name box active") << true << true << false << false << 1 << "Start";
    // A modal window keeps the mouse from the board, and so the press.
    QTest::newRow("modal dialog open") << true << false << true << false << 0 << "Pause";
    // An arrow nobody sees cannot be clicked, and so cannot be pressed.
    QTest::newRow("arrow hidden") << true << false << false << true << 0 << "Pause";
}

void AccessibilityTest::arrowPressActsAsClick() {
    QFETCH(bool, running);
    QFETCH(bool, nameBoxActive);
    QFETCH(bool, modalDialog);
    QFETCH(bool, arrowHidden);
    GameFixture game;
    TfKeldro& w = game.w();
    ShowAndActivate(w);
    game.drop(5, 0);  // a blib that a new game would take away
    if (running) {
        w.btStartClick(Form(w).btStart);
        game.tick();
    }
    if (nameBoxActive) {
        Form(w).edName->setFocus(Qt::MouseFocusReason);
        QCOMPARE(w.focusWidget(), Form(w).edName);
    }
    QDialog dialog(&w);
    if (modalDialog) {
        dialog.setModal(true);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    }
    Parts(w).Arrows[2]->setHidden(arrowHidden);
    PressAction(Parts(w).Arrows[2]);
    QFETCH(int, blibs);
    QCOMPARE(game.visibleBlibs(2), blibs);
    QTEST(Form(w).btStart->text(), "caption");
    QCOMPARE(game.visibleBlibs(0), nameBoxActive ? 0 : 1);
    if (blibs == 1) {
        QCOMPARE(w.Game().NextColumn(), 2);
        QCOMPARE(Parts(w).BlibLabels[11]->text(), Form(w).laNextBlib->text());
    }
    QCOMPARE(game.boxes.boxes.size(), 0);
}

// The press that ends the game opens the game-over box, whose loop waits for the player: the
// screen reader's call returns first, or the screen reader stalls until the box is closed.
void AccessibilityTest::arrowPressAnswersBeforeTheBoxOpens() {
    GameFixture game;
    TfKeldro& w = game.w();
    ShowAndActivate(w);
    for (int i = 0; i < 3 * 9 + 8; ++i) {
        game.drop(9, i / 9);  // every column closed but the last, which needs one more blib
    }
    QCOMPARE(w.Game().ColumnsLeft(), 1);
    int columnsLeftWhileOpen = -1;
    game.boxes.queue(mbOK);
    game.boxes.whileOpen = [&](const MessageRequest&) { columnsLeftWhileOpen = w.Game().ColumnsLeft(); };
    Node(Parts(w).Arrows[3])->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(game.boxes.boxes.size(), 0);
    QCOMPARE(w.Game().ColumnsLeft(), 1);
    QTRY_COMPARE(game.boxes.boxes.size(), 1);
    QCOMPARE(game.boxes.last().caption, "Game over");
    QCOMPARE(columnsLeftWhileOpen, 0);
}

// While no screen reader runs, a whole game says nothing and makes nothing to say it with.
void AccessibilityTest::nothingIsSaidWithoutScreenReader() {
    QVERIFY(!QAccessible::isActive());
    GameFixture game;
    TfKeldro& w = game.w();
    ShowAndActivate(w);
    w.btStartClick(Form(w).btStart);
    game.tick();
    game.boxes.queue(mbOK);
    for (int i = 0; i < 4 * 9; ++i) {
        game.drop(9, i / 9);
    }
    QTest::keyClick(&w, Qt::Key_F5);
    QTest::keyClick(&w, Qt::Key_F2);
    QTest::keyClick(&w, Qt::Key_F2);
    QCOMPARE(game.boxes.boxes.size(), 1);
    QVERIFY(w.findChildren<TAnnouncer*>().isEmpty());
    QCOMPARE(Parts(w).Accessible->LastSaid(), "");
}

void AccessibilityTest::minimisingPauses_data() {
    QTest::addColumn<int>("clicks");  // on btStart before: 0 set up, 1 running, 2 paused
    QTest::addColumn<QString>("away");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("clock");
    QTest::newRow("running, minimised") << 1 << "minimise"
                                        << "Resume" << false;
    QTest::newRow("set up, minimised") << 0 << "minimise"
                                       << "Start" << false;
    QTest::newRow("paused, minimised") << 2 << "minimise"
                                       << "Resume" << false;
    // The rules keep the clock running behind other windows.
    QTest::newRow("running, another window") << 1 << "other window"
                                             << "Pause" << true;
}

void AccessibilityTest::minimisingPauses() {
    QFETCH(int, clicks);
    QFETCH(QString, away);
    GameFixture game;
    TfKeldro& w = game.w();
    ShowAndActivate(w);
    for (int i = 0; i < clicks; ++i) {
        QTest::mouseClick(Form(w).btStart, Qt::LeftButton);
    }
    const std::int32_t timeLeft = w.Game().TimeLeft();
    QWidget other;
    if (away == "minimise") {
        w.showMinimized();
        QTRY_VERIFY(w.isMinimized());
    } else {
        other.show();
        other.activateWindow();
        QTRY_VERIFY(other.isActiveWindow());
        QVERIFY(!w.isActiveWindow());
    }
    QTEST(Form(w).btStart->text(), "caption");
    QTEST(Parts(w).tiKeldro->isActive(), "clock");
    // Coming back does not resume by itself.
    w.showNormal();
    w.activateWindow();
    QTRY_VERIFY(w.isActiveWindow());
    QTEST(Form(w).btStart->text(), "caption");
    QTEST(Parts(w).tiKeldro->isActive(), "clock");
    if (clicks == 1 && away == "minimise") {
        // Exactly what the button does: Resume then starts a fresh turn.
        QCOMPARE(w.Game().TimeLeft(), timeLeft);
        QTest::mouseClick(Form(w).btStart, Qt::LeftButton);
        QCOMPARE(Form(w).btStart->text(), "Pause");
        QCOMPARE(w.Game().TimeLeft(), w.Game().Interval());
    }
    QCOMPARE(game.boxes.boxes.size(), 0);
}

void AccessibilityTest::windowsOverTheGameKeepTheClock_data() {
    AddCoveringWindowRows();
}

// With no screen reader the rules hold: the game goes on behind them.
void AccessibilityTest::windowsOverTheGameKeepTheClock() {
    QFETCH(QString, what);
    GameFixture game("last,Ann\r\nAnn,0\r\n");
    TfKeldro& w = game.w();
    ShowAndActivate(w);
    QCOMPARE(w.Game().Interval(), 2000);
    QVERIFY(Form(w).mSettingsTime2->isChecked() && !Form(w).mSettingsTime4->isChecked());
    const SeenBehind seen = OpenOverRunningGame(game, what);
    QVERIFY(seen.opened);
    QCOMPARE(seen.caption, "Pause");
    QVERIFY(seen.clock);
}

// The keys and edits that speak to a blind player make nothing while no screen reader runs.
void AccessibilityTest::keysForTheEarMakeNoNode() {
    QVERIFY(!QAccessible::isActive());
    GameFixture game("last,Ann\r\nAnn,30\r\nBob,4\r\n");
    TfKeldro& w = game.w();
    ShowAndActivate(w);
    game.boxes.queue(mbOK);
    QTest::keyClick(&w, Qt::Key_F1);
    QCOMPARE(game.boxes.last().caption, "Keys");
    QTest::keyClick(&w, Qt::Key_F6);
    QTest::keyClick(&w, Qt::Key_2, Qt::ControlModifier);
    QCOMPARE(w.Game().Columns()[1].Count, 0);  // Ctrl with a digit drops nothing
    Form(w).edName->setFocus();
    Form(w).edName->clear();
    TypeText(Form(w).edName, "Zoe");
    QTest::keyClick(Form(w).edName, Qt::Key_Return);
    QCOMPARE(Form(w).edHighscore->text(), "0");
    OpenDialog([](TfHighScores& dialog) {
        TypeText(dialog.edName, "Bob");
        dialog.btDelete->click();
        dialog.btReset->click();
        dialog.btCancel->click();
    });
    QVERIFY(w.findChildren<TAnnouncer*>().isEmpty());
    QVERIFY(HighScores().findChildren<TAnnouncer*>().isEmpty());
}

// Any program may read the tree (a test tool, an on-screen keyboard) and so turn Qt's bridge on:
// the game stays the rules' game and says nothing. (The offscreen platform has no bridge; the
// bridge's news alone reaches the board. tst_screen_reader and the blind game over AT-SPI try a
// real one.)
void AccessibilityTest::treeClientIsNoScreenReader() {
    GameFixture game("last,Ann\r\nAnn,0\r\n");
    TfKeldro& w = game.w();
    ShowAndActivate(w);
    QAccessible::setActive(true);
    auto restore = qScopeGuard([] { QAccessible::setActive(false); });
    QCOMPARE(w.Game().Interval(), 2000);
    QVERIFY(Form(w).mSettingsTime2->isChecked() && !Form(w).mSettingsTime4->isChecked());
    game.drop(9, 1);
    QCOMPARE(Name(Parts(w).ColumnFrames[1]), "Column 2: 9; total 9; strikes 0 of 3");
    for (const QString what : {"Game menu", "About", "high-score dialog"}) {
        Form(w).mGameNew->trigger();
        const SeenBehind seen = OpenOverRunningGame(game, what);
        QVERIFY2(seen.opened && seen.caption == "Pause" && seen.clock, qPrintable(what));
    }
    QTest::keyClick(&w, Qt::Key_F5);
    QVERIFY(w.findChildren<TAnnouncer*>().isEmpty());
    QCOMPARE(Parts(w).Accessible->LastSaid(), "");
}

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
