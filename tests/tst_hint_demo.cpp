// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// Help > Hint and Game > Demo: the strategy's column marked on the board, and a game that plays
// itself, stops at the first key or click, and leaves the table alone.
#include <QAccessible>
#include <QtTest>

#include "game/strategy.h"
#include "mainwindow/board_scale.h"
#include "platform/random.h"
#include "support/game.h"
#include "support/windows.h"

// Drives the main window through a GameFixture and checks the hint star and the self-playing demo.
// Tests write the game's state directly through StateOf and SessionOf, redraw what they changed,
// then trigger menu actions, send input or advance the clock with tick, and read back the window's
// widgets and game. ChooseColumn, run on the same state, says where the star or the demo's blib
// belongs. Tests that send real keys or clicks, or minimise or close the window, first show and
// activate it. The fixture's table and message boxes show whether a demo left a trace in the
// scores.
class HintDemoTest : public QObject {
    Q_OBJECT

private slots:
    void hintMarksTheStrategysColumn_data();
    void hintMarksTheStrategysColumn();
    void hintLastsUntilTheNextDrop();
    void lettersAreTypedInTheNameBox_data();
    void lettersAreTypedInTheNameBox();
    void demoDropsIntoTheStrategysColumnOnTheClock();
    void demoStopsAtAnyKeyOrClick_data();
    void demoStopsAtAnyKeyOrClick();
    void demoEndsWhenTheGameIsPausedAnotherWay();
    void demoAfterAGameOverStartsANewOne();
    void demoScoreIsNobodys();
    void demoPlayedGameAsksNothingAtExit();
};

namespace {

// Column c with blibs `values` from the bottom, drawn.
void Fill(GameFixture& game, int c, std::initializer_list<int> values) {
    // The drop takes the value first and the column second, the reverse of this function's own
    // order.
    for (int v : values) {
        game.drop(v, c);
    }
}

// Gives a piece's position in the layout's own units, so that it can be compared with MarkerX
// whatever size the board is shown at.
QPoint Designed(TfKeldro& w, QWidget* piece) {
    return Parts(w).Scale->Designed(piece).topLeft();
}

}  // namespace

void HintDemoTest::hintMarksTheStrategysColumn_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("column");  // the clear move
    // Columns 1 to 4 hold 11, 15, 4 + 4 + 4 + 4 and nothing.
    QTest::newRow("9 makes 20 on 11") << 9 << 0;
    // The column holds 6 + 9 = 15, and 15 + 5 = 20.
    QTest::newRow("5 makes 20 on 15") << 5 << 1;
    // Four blibs of 4 make 16, so the fifth brings the column to 20.
    QTest::newRow("4 makes 20 with the fifth blib") << 4 << 2;
}

void HintDemoTest::hintMarksTheStrategysColumn() {
    QFETCH(int, value);
    QFETCH(int, column);
    GameFixture game;
    TfKeldro& w = game.w();
    Fill(game, 0, {2, 9});
    Fill(game, 1, {6, 9});
    Fill(game, 2, {4, 4, 4, 4});
    // The value is written into the state in place of a random draw, so the window has to be told
    // to redraw the next blib.
    StateOf(w).NextValue = value;
    DrawNextBlib(w);
    // A copy taken before the hint, so that the checks at the end can show that asking for one
    // changes nothing.
    const TGame before = w.Game();
    QVERIFY(Parts(w).shHint->isHidden());
    Parts(w).mHelpHint->trigger();
    // The strategy itself is held to the row's column first; a failure here is the strategy's, one
    // further down is the star's.
    QCOMPARE(ChooseColumn(ViewOf(w.Game())), column);
    QVERIFY(!Parts(w).shHint->isHidden());
    // Over its column as the marker is, just above it, in a colour of its own.
    QCOMPARE(Designed(w, Parts(w).shHint).x(), MarkerX(column));
    QCOMPARE(Parts(w).shHint->shape(), TShape::stStar);
    QVERIFY(Parts(w).shHint->brushColor() != Form(w).shNextCol->brushColor());
    // The star's bottom edge may touch the marker's top edge but not cross it.
    QVERIFY(Designed(w, Parts(w).shHint).y() + Parts(w).shHint->height() <= Designed(w, Form(w).shNextCol).y());
    // Columns count from 0 in the code and from 1 for the player: column 0 is read out as "Hint:
    // column 1".
    QCOMPARE(QAccessible::queryAccessibleInterface(Parts(w).shHint)->text(QAccessible::Name),
             QString("Hint: column %1").arg(column + 1));
    // Nothing dropped, nothing scored, the clock as it was.
    for (int c = 0; c < kColumns; ++c) {
        QCOMPARE(w.Game().Columns()[c].Count, before.Columns()[c].Count);
        QCOMPARE(w.Game().Columns()[c].Total, before.Columns()[c].Total);
    }
    QCOMPARE(w.Game().Score(), before.Score());
    QCOMPARE(Form(w).edScore->text(), "0");
    QCOMPARE(w.Game().Phase(), before.Phase());
    QCOMPARE(w.Game().NextColumn(), before.NextColumn());
    QCOMPARE(game.boxes.boxes.size(), 0);
}

void HintDemoTest::hintLastsUntilTheNextDrop() {
    GameFixture game;
    TfKeldro& w = game.w();
    // At 1000 a turn is ten ticks: one for the draw, then the five and the four below, the last of
    // which drops the blib.
    StateOf(w).Interval = 1000;
    w.btStartClick(Form(w).btStart);
    game.tick();  // the draw
    Parts(w).mHelpHint->trigger();
    QVERIFY(!Parts(w).shHint->isHidden());
    game.tick(5);
    QVERIFY(!Parts(w).shHint->isHidden());
    game.tick(4);  // the clock drops the blib
    // The time is back at the full interval, which shows that the blib has dropped and a new turn
    // begins.
    QCOMPARE(w.Game().TimeLeft(), w.Game().Interval());
    QVERIFY(Parts(w).shHint->isHidden());
    // The next blib must be drawn before a hint is asked for again.
    game.tick();
    Parts(w).mHelpHint->trigger();
    QVERIFY(!Parts(w).shHint->isHidden());
    // The next column round, so that the drop misses the hinted one: with a hint on column 3 of
    // four, (3 + 1) % 4 gives column 0.
    w.ArrowDown((Parts(w).HintColumn + 1) % kColumns);  // a drop elsewhere ends it too
    QVERIFY(Parts(w).shHint->isHidden());
    // After the game no hint is given.
    for (int c = 0; c < kColumns; ++c) {
        // The game is ended by hand, so the columns, their count and the phase are changed
        // together to agree with each other.
        StateOf(w).Columns[c].Available = false;
    }
    StateOf(w).ColumnsLeft = 0;
    StateOf(w).Phase = TPhase::Over;
    Parts(w).mHelpHint->trigger();
    QVERIFY(Parts(w).shHint->isHidden());
}

void HintDemoTest::lettersAreTypedInTheNameBox_data() {
    QTest::addColumn<bool>("inNameBox");
    QTest::newRow("in the name box: typed") << true;
    QTest::newRow("elsewhere: the menu items") << false;
}

void HintDemoTest::lettersAreTypedInTheNameBox() {
    QFETCH(bool, inNameBox);
    GameFixture game;
    TfKeldro& w = game.w();
    // Qt gives a menu shortcut its key only in the active window.
    ShowAndActivate(w);
    // The cast gives both branches of the conditional one type, QWidget*.
    QWidget* focus = inNameBox ? static_cast<QWidget*>(Form(w).edName) : Form(w).btStart;
    focus->setFocus(Qt::MouseFocusReason);
    if (inNameBox) {
        // The box starts with the last player's name, which would stand beside the typed letters.
        Form(w).edName->clear();
    }
    // A focused line edit claims plain letters before Qt looks for a shortcut, so H is text there
    // and the Hint item elsewhere.
    QTest::keyClick(focus, Qt::Key_H);
    QCOMPARE(Parts(w).shHint->isHidden(), inNameBox);
    QTest::keyClick(focus, Qt::Key_D);
    QCOMPARE(Parts(w).DemoPlays, !inNameBox);
    QCOMPARE(w.Game().ClockRuns(), !inNameBox);
    if (inNameBox) {
        QCOMPARE(Form(w).edName->text(), "hd");
    }
}

void HintDemoTest::demoDropsIntoTheStrategysColumnOnTheClock() {
    GameFixture game;
    TfKeldro& w = game.w();
    StateOf(w).Interval = 1000;
    Parts(w).mGameDemo->trigger();
    QVERIFY(Parts(w).DemoPlays);
    QVERIFY(w.Game().ClockRuns());
    QCOMPARE(w.windowTitle(), "Keldro - demo");
    // A fixed seed repeats the same draws on each run, so a failing turn can be found again.
    Randomize(1);
    int drops = 0;
    for (int turn = 0; turn < 200; ++turn) {
        game.tick();  // the draw
        // Asked after the draw and before the drop, so the strategy sees the same board and blib
        // as the demo.
        const int chosen = ChooseColumn(ViewOf(w.Game()));
        QCOMPARE(w.Game().NextColumn(), chosen);
        QCOMPARE(Designed(w, Form(w).shNextCol).x(), MarkerX(chosen));
        // The outcome is worked out on a copy with the game's own rule, since a drop that clears
        // or busts the column does not simply add one blib.
        TColumnState expected = w.Game().Columns()[chosen];
        ApplyDrop(expected, chosen, w.Game().NextValue(), w.Game().Strikes()[chosen]);
        // One tick for the draw and eight here use 900 of the 1000, so 100 are left and the blib
        // has not dropped yet.
        game.tick(8);
        QCOMPARE(w.Game().TimeLeft(), 100);  // one drop a turn, at its end
        game.tick();
        QCOMPARE(w.Game().TimeLeft(), w.Game().Interval());
        QCOMPARE(w.Game().MarkerColumn(), chosen);
        QCOMPARE(w.Game().Columns()[chosen].Count, expected.Count);
        QCOMPARE(w.Game().Columns()[chosen].Total, expected.Total);
        ++drops;
    }
    QCOMPARE(drops, 200);
    QVERIFY2(w.Game().Score() >= 20, qPrintable(QString::number(w.Game().Score())));
    QCOMPARE(Form(w).edScore->text(), QString::number(w.Game().Score()));
}

void HintDemoTest::demoStopsAtAnyKeyOrClick_data() {
    QTest::addColumn<QString>("event");
    QTest::newRow("a letter") << "x";
    QTest::newRow("a digit") << "1";
    QTest::newRow("the demo's own key") << "D";
    QTest::newRow("a click on an arrow") << "arrow";
    QTest::newRow("a click on the board") << "board";
}

void HintDemoTest::demoStopsAtAnyKeyOrClick() {
    QFETCH(QString, event);
    GameFixture game;
    TfKeldro& w = game.w();
    ShowAndActivate(w);
    // Away from the name box, so that the keys reach the window and not the text.
    Form(w).btStart->setFocus();
    Parts(w).mGameDemo->trigger();
    // At the starting interval of 2000 a turn is twenty ticks: the demo has made one drop and is
    // five ticks into its second turn, with a blib drawn.
    game.tick(25);
    QVERIFY(Parts(w).DemoPlays);
    const TGame before = w.Game();
    if (event == "arrow") {
        QTest::mouseClick(Parts(w).Arrows[1], Qt::LeftButton);
    } else if (event == "board") {
        // The right button, on a column's frame, counts as a click too.
        QTest::mouseClick(Parts(w).ColumnFrames[2], Qt::RightButton);
    } else {
        // Turns the row's text into a key code: "1" becomes Qt::Key_1.
        QTest::keyClick(Form(w).btStart, QKeySequence(event)[0].key());
    }
    QVERIFY(!Parts(w).DemoPlays);
    QCOMPARE(w.Game().Phase(), TPhase::Paused);
    QCOMPARE(Form(w).btStart->text(), "Resume");
    QCOMPARE(w.windowTitle(), "Keldro");
    // The key or click did nothing else: no drop, no new demo.
    for (int c = 0; c < kColumns; ++c) {
        QCOMPARE(w.Game().Columns()[c].Count, before.Columns()[c].Count);
    }
    QVERIFY(!Parts(w).tiKeldro->isActive());
    // The player takes over: the next key does what it always does.
    TColumnState expected = w.Game().Columns()[1];
    ApplyDrop(expected, 1, w.Game().NextValue(), w.Game().Strikes()[1]);
    // Key 2 stands for column 1, and it drops straight from the pause, without Resume.
    QTest::keyClick(Form(w).btStart, Qt::Key_2);
    QCOMPARE(w.Game().MarkerColumn(), 1);
    QCOMPARE(w.Game().Columns()[1].Count, expected.Count);
    QCOMPARE(w.Game().Columns()[1].Total, expected.Total);
    QVERIFY(!Parts(w).DemoPlays);
}

void HintDemoTest::demoEndsWhenTheGameIsPausedAnotherWay() {
    GameFixture game;
    TfKeldro& w = game.w();
    ShowAndActivate(w);
    Parts(w).mGameDemo->trigger();
    QVERIFY(Parts(w).DemoPlays);
    w.showMinimized();
    // The window system may report the new state later, so the test waits for it before looking at
    // the phase.
    QTRY_VERIFY(w.isMinimized());
    QCOMPARE(w.Game().Phase(), TPhase::Paused);
    QVERIFY(!Parts(w).DemoPlays);
    QCOMPARE(w.windowTitle(), "Keldro");
}

void HintDemoTest::demoAfterAGameOverStartsANewOne() {
    GameFixture game;
    TfKeldro& w = game.w();
    game.boxes.answerAll(mbOK);
    for (int c = 0; c < kColumns; ++c) {
        // With two strikes already there, 9 + 9 + 5 = 23 goes over 20 and the third strike closes
        // the column; four closed columns end the game.
        game.setStrikes(c, 2);
        Fill(game, c, {9, 9, 5});
    }
    QCOMPARE(w.Game().Phase(), TPhase::Over);
    Parts(w).mGameDemo->trigger();
    QCOMPARE(w.Game().ColumnsLeft(), 4);
    QVERIFY(w.Game().ClockRuns());
    QVERIFY(Parts(w).DemoPlays);
    for (int c = 0; c < kColumns; ++c) {
        QCOMPARE(w.Game().Strikes()[c], 0);
    }
}

void HintDemoTest::demoScoreIsNobodys() {
    GameFixture game;
    TfKeldro& w = game.w();
    const QByteArray table = game.table();
    StateOf(w).Interval = 1000;
    Parts(w).mGameDemo->trigger();
    // Near the end: three columns closed, the last with two strikes.
    for (int c = 0; c < 3; ++c) {
        StateOf(w).Strikes[c] = 3;
        StateOf(w).Columns[c].Available = false;
        DrawColumn(w, c);
    }
    StateOf(w).ColumnsLeft = 1;
    StateOf(w).Strikes[3] = 2;
    StateOf(w).Score = 99;  // above Ann's 30
    // Marks the score as unsaved, the state in which a player's own score would be written.
    SessionOf(w).ScoreSaved = false;
    DrawScore(w);
    DrawColumn(w, 3);
    // One answer for the one box expected; a further box, such as a report from a save, would
    // raise the count.
    game.boxes.queue(mbOK);
    // The blibs are random, so the end comes at no fixed tick; the bound of 1000 turns keeps a
    // demo that does not end from hanging the test.
    for (int i = 0; i < 10000 && w.Game().Phase() != TPhase::Over; ++i) {
        game.tick();
    }
    QCOMPARE(w.Game().Phase(), TPhase::Over);
    QCOMPARE(game.boxes.boxes.size(), 1);
    QCOMPARE(game.boxes.last().caption, "Game over");
    QCOMPARE(game.boxes.unexpected, 0);
    QCOMPARE(game.table(), table);
    QVERIFY(!game.dir.exists("hi.tmp"));
    QCOMPARE(Form(w).edHighscore->text(), "30");
    QCOMPARE(w.Session().Best, "30");
    QVERIFY(!Parts(w).DemoPlays);
    QCOMPARE(w.windowTitle(), "Keldro");
    QVERIFY(!Form(w).btStart->isEnabled());
}

void HintDemoTest::demoPlayedGameAsksNothingAtExit() {
    GameFixture game;
    TfKeldro& w = game.w();
    const QByteArray table = game.table();
    ShowAndActivate(w);
    Parts(w).mGameDemo->trigger();
    StateOf(w).Score = 99;
    // An unsaved score above the best is what makes Exit ask its question after a player's game;
    // stopping the demo must not turn its score into the player's.
    SessionOf(w).ScoreSaved = false;
    QTest::keyClick(Form(w).btStart, Qt::Key_Escape);  // stops it
    QVERIFY(!Parts(w).DemoPlays);
    Form(w).mGameExit->trigger();
    QCOMPARE(game.boxes.boxes.size(), 0);
    QVERIFY(!w.isVisible());
    QCOMPARE(game.table(), table);
}

QTEST_MAIN(HintDemoTest)
#include "tst_hint_demo.moc"
