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
    for (int v : values) {
        game.drop(v, c);
    }
}

QPoint Designed(TfKeldro& w, QWidget* piece) {
    return w.Scale->Designed(piece).topLeft();
}

}  // namespace

void HintDemoTest::hintMarksTheStrategysColumn_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("column");  // the clear move
    // Columns 1 to 4 hold 11, 15, 4 + 4 + 4 + 4 and nothing.
    QTest::newRow("9 makes 20 on 11") << 9 << 0;
    QTest::newRow("5 makes 20 on 15") << 5 << 1;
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
    w.Game.NextValue = value;
    w.DrawNextBlib();
    const TGame before = w.Game;
    QVERIFY(w.shHint->isHidden());
    w.mHelpHint->trigger();
    QCOMPARE(ChooseColumn(ViewOf(w.Game)), column);
    QVERIFY(!w.shHint->isHidden());
    // Over its column as the marker is, just above it, in a colour of its own.
    QCOMPARE(Designed(w, w.shHint).x(), MarkerX(column));
    QCOMPARE(w.shHint->shape(), TShape::stStar);
    QVERIFY(w.shHint->brushColor() != w.shNextCol->brushColor());
    QVERIFY(Designed(w, w.shHint).y() + w.shHint->height() <= Designed(w, w.shNextCol).y());
    QCOMPARE(QAccessible::queryAccessibleInterface(w.shHint)->text(QAccessible::Name),
             QString("Hint: column %1").arg(column + 1));
    // Nothing dropped, nothing scored, the clock as it was.
    for (int c = 0; c < kColumns; ++c) {
        QCOMPARE(w.Game.Columns[c].Count, before.Columns[c].Count);
        QCOMPARE(w.Game.Columns[c].Total, before.Columns[c].Total);
    }
    QCOMPARE(w.Game.Score, before.Score);
    QCOMPARE(w.edScore->text(), "0");
    QCOMPARE(w.Game.Phase, before.Phase);
    QCOMPARE(w.Game.NextColumn, before.NextColumn);
    QCOMPARE(game.boxes.boxes.size(), 0);
}

void HintDemoTest::hintLastsUntilTheNextDrop() {
    GameFixture game;
    TfKeldro& w = game.w();
    w.Game.Interval = 1000;
    w.btStartClick(w.btStart);
    game.tick();  // the draw
    w.mHelpHint->trigger();
    QVERIFY(!w.shHint->isHidden());
    game.tick(5);
    QVERIFY(!w.shHint->isHidden());
    game.tick(4);  // the clock drops the blib
    QCOMPARE(w.Game.TimeLeft, w.Game.Interval);
    QVERIFY(w.shHint->isHidden());
    game.tick();
    w.mHelpHint->trigger();
    QVERIFY(!w.shHint->isHidden());
    w.ArrowDown((w.HintColumn + 1) % kColumns);  // a drop elsewhere ends it too
    QVERIFY(w.shHint->isHidden());
    // After the game no hint is given.
    for (int c = 0; c < kColumns; ++c) {
        w.Game.Columns[c].Available = false;
    }
    w.Game.ColumnsLeft = 0;
    w.Game.Phase = TPhase::Over;
    w.mHelpHint->trigger();
    QVERIFY(w.shHint->isHidden());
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
    ShowAndActivate(w);
    QWidget* focus = inNameBox ? static_cast<QWidget*>(w.edName) : w.btStart;
    focus->setFocus(Qt::MouseFocusReason);
    if (inNameBox) {
        w.edName->clear();
    }
    QTest::keyClick(focus, Qt::Key_H);
    QCOMPARE(w.shHint->isHidden(), inNameBox);
    QTest::keyClick(focus, Qt::Key_D);
    QCOMPARE(w.DemoPlays, !inNameBox);
    QCOMPARE(w.Game.ClockRuns(), !inNameBox);
    if (inNameBox) {
        QCOMPARE(w.edName->text(), "hd");
    }
}

void HintDemoTest::demoDropsIntoTheStrategysColumnOnTheClock() {
    GameFixture game;
    TfKeldro& w = game.w();
    w.Game.Interval = 1000;
    w.mGameDemo->trigger();
    QVERIFY(w.DemoPlays);
    QVERIFY(w.Game.ClockRuns());
    QCOMPARE(w.windowTitle(), "Keldro - demo");
    Randomize(1);
    int drops = 0;
    for (int turn = 0; turn < 200; ++turn) {
        game.tick();  // the draw
        const int chosen = ChooseColumn(ViewOf(w.Game));
        QCOMPARE(w.Game.NextColumn, chosen);
        QCOMPARE(Designed(w, w.shNextCol).x(), MarkerX(chosen));
        TColumnState expected = w.Game.Columns[chosen];
        ApplyDrop(expected, chosen, w.Game.NextValue, w.Game.Strikes[chosen]);
        game.tick(8);
        QCOMPARE(w.Game.TimeLeft, 100);  // one drop a turn, at its end
        game.tick();
        QCOMPARE(w.Game.TimeLeft, w.Game.Interval);
        QCOMPARE(w.Game.MarkerColumn, chosen);
        QCOMPARE(w.Game.Columns[chosen].Count, expected.Count);
        QCOMPARE(w.Game.Columns[chosen].Total, expected.Total);
        ++drops;
    }
    QCOMPARE(drops, 200);
    QVERIFY2(w.Game.Score >= 20, qPrintable(QString::number(w.Game.Score)));
    QCOMPARE(w.edScore->text(), QString::number(w.Game.Score));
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
    w.btStart->setFocus();
    w.mGameDemo->trigger();
    game.tick(25);
    QVERIFY(w.DemoPlays);
    const TGame before = w.Game;
    if (event == "arrow") {
        QTest::mouseClick(w.shArrow2, Qt::LeftButton);
    } else if (event == "board") {
        QTest::mouseClick(w.shCol3, Qt::RightButton);
    } else {
        QTest::keyClick(w.btStart, QKeySequence(event)[0].key());
    }
    QVERIFY(!w.DemoPlays);
    QCOMPARE(w.Game.Phase, TPhase::Paused);
    QCOMPARE(w.btStart->text(), "Resume");
    QCOMPARE(w.windowTitle(), "Keldro");
    // The key or click did nothing else: no drop, no new demo.
    for (int c = 0; c < kColumns; ++c) {
        QCOMPARE(w.Game.Columns[c].Count, before.Columns[c].Count);
    }
    QVERIFY(!w.tiKeldro->isActive());
    // The player takes over: the next key does what it always does.
    TColumnState expected = w.Game.Columns[1];
    ApplyDrop(expected, 1, w.Game.NextValue, w.Game.Strikes[1]);
    QTest::keyClick(w.btStart, Qt::Key_2);
    QCOMPARE(w.Game.MarkerColumn, 1);
    QCOMPARE(w.Game.Columns[1].Count, expected.Count);
    QCOMPARE(w.Game.Columns[1].Total, expected.Total);
    QVERIFY(!w.DemoPlays);
}

void HintDemoTest::demoEndsWhenTheGameIsPausedAnotherWay() {
    GameFixture game;
    TfKeldro& w = game.w();
    ShowAndActivate(w);
    w.mGameDemo->trigger();
    QVERIFY(w.DemoPlays);
    w.showMinimized();
    QTRY_VERIFY(w.isMinimized());
    QCOMPARE(w.Game.Phase, TPhase::Paused);
    QVERIFY(!w.DemoPlays);
    QCOMPARE(w.windowTitle(), "Keldro");
}

void HintDemoTest::demoAfterAGameOverStartsANewOne() {
    GameFixture game;
    TfKeldro& w = game.w();
    game.boxes.answerAll(mbOK);
    for (int c = 0; c < kColumns; ++c) {
        game.setStrikes(c, 2);
        Fill(game, c, {9, 9, 5});
    }
    QCOMPARE(w.Game.Phase, TPhase::Over);
    w.mGameDemo->trigger();
    QCOMPARE(w.Game.ColumnsLeft, 4);
    QVERIFY(w.Game.ClockRuns());
    QVERIFY(w.DemoPlays);
    for (int c = 0; c < kColumns; ++c) {
        QCOMPARE(w.Game.Strikes[c], 0);
    }
}

void HintDemoTest::demoScoreIsNobodys() {
    GameFixture game;
    TfKeldro& w = game.w();
    const QByteArray table = game.table();
    w.Game.Interval = 1000;
    w.mGameDemo->trigger();
    // Near the end: three columns closed, the last with two strikes.
    for (int c = 0; c < 3; ++c) {
        w.Game.Strikes[c] = 3;
        w.Game.Columns[c].Available = false;
        w.DrawColumn(c);
    }
    w.Game.ColumnsLeft = 1;
    w.Game.Strikes[3] = 2;
    w.Game.Score = 99;  // above Ann's 30
    w.Game.ScoreSaved = false;
    w.DrawScore();
    w.DrawColumn(3);
    game.boxes.queue(mbOK);
    for (int i = 0; i < 10000 && w.Game.Phase != TPhase::Over; ++i) {
        game.tick();
    }
    QCOMPARE(w.Game.Phase, TPhase::Over);
    QCOMPARE(game.boxes.boxes.size(), 1);
    QCOMPARE(game.boxes.last().caption, "Game over");
    QCOMPARE(game.boxes.unexpected, 0);
    QCOMPARE(game.table(), table);
    QVERIFY(!game.dir.exists("hi.tmp"));
    QCOMPARE(w.edHighscore->text(), "30");
    QCOMPARE(w.Game.Best, "30");
    QVERIFY(!w.DemoPlays);
    QCOMPARE(w.windowTitle(), "Keldro");
    QVERIFY(!w.btStart->isEnabled());
}

void HintDemoTest::demoPlayedGameAsksNothingAtExit() {
    GameFixture game;
    TfKeldro& w = game.w();
    const QByteArray table = game.table();
    ShowAndActivate(w);
    w.mGameDemo->trigger();
    w.Game.Score = 99;
    w.Game.ScoreSaved = false;
    QTest::keyClick(w.btStart, Qt::Key_Escape);  // stops it
    QVERIFY(!w.DemoPlays);
    w.mGameExit->trigger();
    QCOMPARE(game.boxes.boxes.size(), 0);
    QVERIFY(!w.isVisible());
    QCOMPARE(game.table(), table);
}

QTEST_MAIN(HintDemoTest)
#include "tst_hint_demo.moc"
