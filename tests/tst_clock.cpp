// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The turn clock: time shown, draws, drops by time and by arrow, Start/Pause/Resume, intervals.
#include <QLabel>
#include <QMessageBox>
#include <QtTest>
#include <random>

#include "platform/random.h"
#include "platform/rtl.h"
#include "support/game.h"

// Checks the turn clock by calling its ticks by hand, so that most tests need no real waiting, and
// by letting the real timer run where the event loop matters. A tick stands for 100 ms. The first
// tick of a turn draws a number and a column, later ones count down, and the last one drops the
// blib and restores the full time. Draws are predicted by running a second generator from the same
// seed, which works only while both consume the same outputs in the same order.
Q_DECLARE_METATYPE(Qt::MouseButton)
Q_DECLARE_METATYPE(TPhase)

namespace {

// A draw from n as the game makes it, from a reference generator.
int ReferenceDraw(std::mt19937& reference, int n) {
    // Scales a 32-bit output to 0 to n - 1 by keeping the upper half of a 64-bit product. An
    // output of 2147483648, half the range, with n = 9 gives 9 / 2 rounded down, 4. Both factors
    // are widened before the multiplication, since the product does not fit in 32 bits.
    return int((std::uint64_t(reference()) * std::uint64_t(n)) >> 32);
}

// The decimal separator the time display should use. A run under another locale passes it in the
// environment, and a point is assumed otherwise.
QString Sep() {
    return qEnvironmentVariable("KELDRO_EXPECT_SEPARATOR", QStringLiteral("."));
}

}  // namespace

class ClockTest : public QObject {
    Q_OBJECT

private slots:
    void drawsFollowMersenneTwister();
    void columnDrawSkipsClosedColumns();
    void eachStartSeedsItsOwnDraws();
    void wholeTurnOfTwoSeconds();
    void timeTextFollowsLocale();
    void shorterIntervalMidTurnDrawsAgain();
    void longerIntervalMidTurnKeepsTurn();
    void intervalWhilePausedAppliesOnResume();
    void startPauseResume_data();
    void startPauseResume();
    void arrowDropsWithAnyButton_data();
    void arrowDropsWithAnyButton();
    void arrowBeforeFirstDrawDropsZero();
    void arrowOnClosedColumnDoesNothing();
    void twoArrowsBeforeTickDropSameNumber();
    void clockRunsBehindModalBox();
    void fullGameWithRealTicks();
    void failureInTickIsReported();
};

void ClockTest::drawsFollowMersenneTwister() {
    GameFixture game;
    TfKeldro& w = game.w();
    std::mt19937 reference(20261222u);
    // Seeds after the fixture is built, because starting the game seeds the generator itself and
    // would overwrite this.
    Randomize(20261222u);
    w.btStartClick(Form(w).btStart);
    for (int turn = 0; turn < 50; ++turn) {
        game.tick();  // the draw
        // The number is drawn before the column, so the reference must draw in that order too. The
        // + 1 turns 0 to 8 into 1 to 9.
        const int value = ReferenceDraw(reference, 9) + 1;
        const int column = ReferenceDraw(reference, 4);
        QCOMPARE(w.Game().NextValue(), value);
        QCOMPARE(Form(w).laNextBlib->text(), QString::number(value));
        QCOMPARE(Form(w).shNextBlib->brushColor(), BlibColor(value));
        QCOMPARE(w.Game().NextColumn(), column);
        QCOMPARE(Form(w).shNextCol->x(), 175 * column + 29);
        QVERIFY(!Form(w).shNextCol->isHidden());
        w.ArrowDown((column + 1) % 4);  // keep every column open by spreading the blibs
        // A column that closed would make the game redraw and consume extra outputs, which this
        // simple reference does not follow.
        if (w.Game().ColumnsLeft() < 4) {
            break;
        }
        // A new game and a new start must not reseed: the reference runs on through all the turns
        // without a restart.
        Form(w).mGameNew->trigger();
        w.btStartClick(Form(w).btStart);
    }
    // The generator itself is the standard one: its first output for the default seed.
    std::mt19937 standard;
    QCOMPARE(standard(), 3499211612u);
}

void ClockTest::columnDrawSkipsClosedColumns() {
    GameFixture game;
    TfKeldro& w = game.w();
    for (int c : {0, 1, 3}) {
        StateOf(w).Columns[c].Available = false;
    }
    // ColumnsLeft is kept apart from the Available flags, so a state set by hand has to change
    // both.
    StateOf(w).ColumnsLeft = 1;
    Randomize(7u);
    std::mt19937 reference(7u);
    w.btStartClick(Form(w).btStart);
    game.tick();
    // Discards the output used for the number, so that the next one is the first column draw.
    ReferenceDraw(reference, 9);
    // The game draws again from all four columns until it hits an open one. The loop body is empty
    // because each test of the condition already takes an output.
    while (ReferenceDraw(reference, 4) != 2) {
    }
    QCOMPARE(w.Game().NextColumn(), 2);
    // The next output of both generators agrees: the redraws consumed the same outputs.
    QCOMPARE(Random(1000), ReferenceDraw(reference, 1000));
}

// Two starts of the game, one after the other, draw different blibs and columns: each start seeds
// the generator from the milliseconds the system has been up. Both find the generator in the same
// state, so only the start's own seeding can tell their draws apart.
void ClockTest::eachStartSeedsItsOwnDraws() {
    const int kDraws = 12;
    // A draw as the screen shows it: the next blib's number and the column its marker is over.
    const auto drawsFrom = [](std::uint32_t seed) {
        std::mt19937 reference(seed);
        QList<int> draws;
        for (int i = 0; i < kDraws; ++i) {
            const int value = ReferenceDraw(reference, 9) + 1;
            // Packs one draw into an int, the number in the tens and the column in the units: 7
            // over column 2 becomes 72. The column is at most 3, so no two draws share a value.
            draws << value * 10 + ReferenceDraw(reference, 4);
        }
        return draws;
    };
    QList<int> shown[2];
    std::uint32_t seededBy = 0;
    for (QList<int>& draws : shown) {
        // Waits for the tick count to move on from the previous seed, since two starts within the
        // same millisecond would seed alike.
        while (rtl::TickCount() == seededBy) {
            QTest::qSleep(1);
        }
        Randomize(1u);
        // The seeding happens somewhere in the fixture's constructor. Reading the count before and
        // after it brackets the seed.
        const std::uint32_t before = rtl::TickCount();
        GameFixture game;
        seededBy = rtl::TickCount();
        TfKeldro& w = game.w();
        for (int i = 0; i < kDraws; ++i) {
            w.btStartClick(Form(w).btStart);  // Start, or Resume: the next tick draws
            game.tick();
            // Reads the column back from the marker's position: x = 379 gives (379 - 29) / 175 =
            // 2.
            draws << Form(w).laNextBlib->text().toInt() * 10 + (Form(w).shNextCol->x() - 29) / 175;
            w.btStartClick(Form(w).btStart);  // Pause
        }
        bool seeded = false;
        // Tries each count in the bracket as the seed. Comparing distances from before, and not
        // the counts themselves, keeps the unsigned arithmetic right if the count wraps to 0 in
        // between.
        for (std::uint32_t t = before; t - before <= seededBy - before && !seeded; ++t) {
            seeded = drawsFrom(t) == draws;
        }
        QVERIFY2(seeded, "no tick count of the start gives its draws");
    }
    QVERIFY(shown[0] != shown[1]);
}

void ClockTest::wholeTurnOfTwoSeconds() {
    GameFixture game;
    TfKeldro& w = game.w();
    QCOMPARE(Form(w).edTime->text(), "2,0");  // as designed, until the first tick
    w.btStartClick(Form(w).btStart);
    // Start grants the full interval but draws nothing yet; that is left to the first tick.
    QCOMPARE(w.Game().TimeLeft(), 2000);
    game.tick();
    QCOMPARE(Form(w).edTime->text(), "2" + Sep() + "0");
    const int first = w.Game().NextValue();
    const int column = w.Game().NextColumn();
    // The draw tick showed 2.0 and left 1900 ms, so 19 more ticks show 1.9 down to 0.1 and use up
    // the rest. A turn is 20 ticks in all.
    for (int tenths = 19; tenths >= 1; --tenths) {
        // Checked before each tick, so a drop that comes even one tick early is caught.
        QCOMPARE(w.Game().Columns()[column].Count, 0);
        game.tick();
        QCOMPARE(Form(w).edTime->text(),
                 QString::number(tenths / 10) + Sep() + QString::number(tenths % 10));
    }
    // The tick that shows 0.1 drops the blib; the display keeps showing it until the next draw.
    QCOMPARE(w.Game().Columns()[column].Count, 1);
    QCOMPARE(w.Game().Columns()[column].Total, first);
    QVERIFY(!Parts(w).Blibs[5 * column + 1]->isHidden());
    QCOMPARE(w.Game().TimeLeft(), 2000);
    QCOMPARE(Form(w).laNextBlib->text(), QString::number(first));
    game.tick();
    QCOMPARE(Form(w).edTime->text(), "2" + Sep() + "0");
    // The display shows the time as it was before the tick took its 100 ms, so 2.0 is on screen
    // with 1900 left.
    QCOMPARE(w.Game().TimeLeft(), 1900);
}

void ClockTest::timeTextFollowsLocale() {
    GameFixture game;
    TfKeldro& w = game.w();
    w.mSettingsTime4Click(Form(w).mSettingsTime4);
    w.btStartClick(Form(w).btStart);
    // The first tick shows 4.0 and each later one 0.1 less, so the sixteenth shows 4.0 - 1.5 =
    // 2.5.
    game.tick(16);
    QCOMPARE(Form(w).edTime->text(), "2" + Sep() + "5");
}

void ClockTest::shorterIntervalMidTurnDrawsAgain() {
    GameFixture game;
    TfKeldro& w = game.w();
    w.mSettingsTime4Click(Form(w).mSettingsTime4);
    w.btStartClick(Form(w).btStart);
    game.tick(5);  // drawn at 4.0, now 3.5 s left
    QCOMPARE(w.Game().TimeLeft(), 3500);
    w.mSettingsTime1Click(Form(w).mSettingsTime1);
    QCOMPARE(w.Game().TimeLeft(), 3500);  // the turn runs on
    const int firstValue = w.Game().NextValue();
    // 25 ticks bring 3500 ms down to 1000, the new interval, with the first number still waiting
    // to be dropped.
    game.tick(25);
    QCOMPARE(w.Game().TimeLeft(), 1000);
    QCOMPARE(w.Game().NextValue(), firstValue);
    // Reseeds just before the tick that draws, so the number after it can be predicted and a new
    // draw is told apart from the old number being kept.
    Randomize(99u);
    std::mt19937 reference(99u);
    game.tick();  // 1.0 s left: the second draw
    QCOMPARE(Form(w).edTime->text(), "1" + Sep() + "0");
    QCOMPARE(w.Game().NextValue(), ReferenceDraw(reference, 9) + 1);
    const int column = w.Game().NextColumn();
    // The draw tick left 900 ms and eight more leave 100, so the blib must still be waiting. The
    // ninth reaches 0 and drops it.
    game.tick(8);
    QCOMPARE(w.Game().Columns()[column].Count, 0);
    game.tick();  // 1 s after the second draw
    QCOMPARE(w.Game().TimeLeft(), 1000);
    QCOMPARE(w.Game().Columns()[column].Count, 1);
    game.tick(10);  // the next turn lasts 1 s
    QCOMPARE(w.Game().TimeLeft(), 1000);
}

void ClockTest::longerIntervalMidTurnKeepsTurn() {
    GameFixture game;
    TfKeldro& w = game.w();
    w.mSettingsTime1Click(Form(w).mSettingsTime1);
    w.btStartClick(Form(w).btStart);
    game.tick(3);
    w.mSettingsTime4Click(Form(w).mSettingsTime4);
    const int value = w.Game().NextValue();
    // 700 ms were left when the interval changed. They run out unchanged, and only then does the
    // longer time take effect.
    game.tick(7);  // the old turn ends after 1 s
    QCOMPARE(w.Game().TimeLeft(), 4000);
    QCOMPARE(w.Game().NextValue(), value);
    // A full turn at the new length: 40 ticks of 100 ms.
    game.tick(40);
    QCOMPARE(w.Game().TimeLeft(), 4000);
}

void ClockTest::intervalWhilePausedAppliesOnResume() {
    GameFixture game;
    TfKeldro& w = game.w();
    w.btStartClick(Form(w).btStart);
    game.tick(5);
    w.btStartClick(Form(w).btStart);  // pause
    const QString shown = Form(w).edTime->text();
    w.mSettingsTime4Click(Form(w).mSettingsTime4);
    // Choosing an interval while paused leaves the displayed time alone until the clock runs
    // again.
    QCOMPARE(Form(w).edTime->text(), shown);
    QVERIFY(!Form(w).mSettingsTime1->isChecked() && !Form(w).mSettingsTime2->isChecked() &&
            Form(w).mSettingsTime4->isChecked());
    w.btStartClick(Form(w).btStart);  // resume
    // Resume begins a full turn at the new interval and does not finish the 1.5 s that were left.
    // The next tick therefore draws again.
    QCOMPARE(w.Game().TimeLeft(), 4000);
    game.tick();
    QCOMPARE(Form(w).edTime->text(), "4" + Sep() + "0");
}

void ClockTest::startPauseResume_data() {
    QTest::addColumn<TPhase>("phase");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("running");
    QTest::newRow("Start") << TPhase::SetUp << "Pause" << true;
    QTest::newRow("Resume") << TPhase::Paused << "Pause" << true;
    QTest::newRow("Pause") << TPhase::Running << "Resume" << false;
    // The button is disabled then; a clock started anyway stops at its draw.
    QTest::newRow("Start after a game over, by hand") << TPhase::Over << "Pause" << true;
}

void ClockTest::startPauseResume() {
    QFETCH(TPhase, phase);
    GameFixture game;
    TfKeldro& w = game.w();
    // A value that differs from the interval, so the check below can tell a reset clock from an
    // untouched one.
    StateOf(w).TimeLeft = 700;
    StateOf(w).Phase = phase;
    w.btStartClick(Form(w).btStart);
    QTEST(Form(w).btStart->text(), "after");
    QTEST(Parts(w).tiKeldro->isActive(), "running");
    QFETCH(bool, running);
    // Start and Resume refill the time; Pause keeps the 700 ms as they were.
    QCOMPARE(w.Game().TimeLeft(), running ? w.Game().Interval() : 700);
    QCOMPARE(Parts(w).tiKeldro->interval(), 100);
    QCOMPARE(Parts(w).tiKeldro->timerType(), Qt::PreciseTimer);
}

void ClockTest::arrowDropsWithAnyButton_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("column");
    QTest::newRow("left, column 1") << Qt::LeftButton << 0;
    QTest::newRow("right, column 2") << Qt::RightButton << 1;
    QTest::newRow("middle, column 3") << Qt::MiddleButton << 2;
    QTest::newRow("left, column 4") << Qt::LeftButton << 3;
}

void ClockTest::arrowDropsWithAnyButton() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, column);
    GameFixture game;
    TfKeldro& w = game.w();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.btStartClick(Form(w).btStart);
    game.tick(3);
    const int value = w.Game().NextValue();
    TShape* arrows[] = {Parts(w).Arrows[0], Parts(w).Arrows[1], Parts(w).Arrows[2], Parts(w).Arrows[3]};
    // Sends real mouse events to the widget, where other tests emit the signal directly. The
    // release follows so that the count of 1 below also proves it drops nothing more.
    QTest::mousePress(arrows[column], button, {}, QPoint(20, 10));
    QTest::mouseRelease(arrows[column], button, {}, QPoint(20, 10));
    // The pressed arrow replaces the column that was drawn.
    QCOMPARE(w.Game().NextColumn(), column);
    QCOMPARE(w.Game().Columns()[column].Count, 1);
    QCOMPARE(w.Game().Columns()[column].Total, value);
    QCOMPARE(w.Game().TimeLeft(), w.Game().Interval());
    game.tick();
    QCOMPARE(w.Game().TimeLeft(), w.Game().Interval() - 100);  // a fresh turn and draw
}

void ClockTest::arrowBeforeFirstDrawDropsZero() {
    GameFixture game;
    TfKeldro& w = game.w();
    // The clock was never started, yet the arrow drops at once. No number has been drawn, so the
    // blib carries 0.
    emit Parts(w).Arrows[2]->mouseDown(Parts(w).Arrows[2], Qt::LeftButton, {}, 0, 0);
    QCOMPARE(w.Game().Columns()[2].Count, 1);
    QCOMPARE(w.Game().Columns()[2].Total, 0);
    // Slot 11 is the first of column 2, 5 * 2 + 1. A 0 is shown in aqua, the colour that 1 has.
    QCOMPARE(Parts(w).Blibs[11]->brushColor(), clAqua);
    QCOMPARE(Parts(w).BlibLabels[11]->text(), "0");
    QCOMPARE(Form(w).shNextCol->x(), 175 * 2 + 29);
    QVERIFY(Form(w).shNextCol->isHidden());
}

void ClockTest::arrowOnClosedColumnDoesNothing() {
    GameFixture game;
    TfKeldro& w = game.w();
    w.btStartClick(Form(w).btStart);
    game.tick();
    // Closed by hand after the draw, so whatever column was drawn, the press is the only thing
    // that could change the state.
    StateOf(w).Columns[1].Available = false;
    const int column = w.Game().NextColumn();
    const int x = Form(w).shNextCol->x();
    const int timeLeft = w.Game().TimeLeft();
    emit Parts(w).Arrows[1]->mouseDown(Parts(w).Arrows[1], Qt::LeftButton, {}, 0, 0);
    // A refused press must leave the turn as it was: same column, same marker and no fresh time.
    QCOMPARE(w.Game().NextColumn(), column);
    QCOMPARE(Form(w).shNextCol->x(), x);
    QCOMPARE(w.Game().TimeLeft(), timeLeft);
    QCOMPARE(w.Game().Columns()[1].Count, 0);
}

void ClockTest::twoArrowsBeforeTickDropSameNumber() {
    GameFixture game;
    TfKeldro& w = game.w();
    w.btStartClick(Form(w).btStart);
    w.btStartClick(Form(w).btStart);  // paused: no draws, every arrow drops the number on display
    StateOf(w).NextValue = 6;
    DrawNextBlib(w);
    // Three 6s make 18, which is below 20 and below five blibs, so they stay. The fourth press
    // brings the strike.
    for (int press = 0; press < 3; ++press) {
        w.ArrowDown(0);
    }
    QCOMPARE(w.Game().Columns()[0].Total, 18);
    w.ArrowDown(0);
    QCOMPARE(w.Game().Columns()[0].Count, 0);  // 24: a strike
    QCOMPARE(Form(w).laNextBlib->text(), "6");
    QCOMPARE(Parts(w).BustBars[0]->brushColor(), clYellow);
}

void ClockTest::clockRunsBehindModalBox() {
    GameFixture game;
    TfKeldro& w = game.w();
    // Without the seam, no prepared answer closes the box, so the timer below has to do it.
    SetMessageSeam({});  // a real box with its own event loop
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.btStartClick(Form(w).btStart);
    int ticksWhileOpen = 0;
    QTimer closer;
    closer.setInterval(50);
    int startLeft = -1;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // The timer fires from the box's own event loop. Until the box is up there is no active
        // modal widget, and that round is skipped.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        if (startLeft < 0) {
            // The time left when the box was first seen, to compare with the time after it has
            // closed.
            startLeft = w.Game().TimeLeft();
        }
        // Twelve rounds of 50 ms keep the box open for about 600 ms, enough for several clock
        // ticks of 100 ms.
        if (++ticksWhileOpen == 12) {
            box->button(QMessageBox::Ok)->click();
        }
    });
    closer.start();
    const QString before = Form(w).edTime->text();
    // Does not return until the timer has clicked OK.
    w.mHelpAboutClick(Form(w).mHelpAbout);
    closer.stop();
    QCOMPARE(ticksWhileOpen, 12);
    QVERIFY(Parts(w).tiKeldro->isActive());
    QVERIFY(w.Game().TimeLeft() != startLeft || Form(w).edTime->text() != before);
}

void ClockTest::fullGameWithRealTicks() {
    GameFixture game;
    TfKeldro& w = game.w();
    // The moment at which the game ends depends on the draws, so every box gets the same answer in
    // advance.
    game.boxes.answerAll(mbOK);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.mSettingsTime1Click(Form(w).mSettingsTime1);
    QTest::mouseClick(Form(w).btStart, Qt::LeftButton);
    QVERIFY(Parts(w).tiKeldro->isActive());
    // The player presses an arrow a little after each draw; the clock does the rest.
    TShape* arrows[] = {Parts(w).Arrows[0], Parts(w).Arrows[1], Parts(w).Arrows[2], Parts(w).Arrows[3]};
    int presses = 0;
    QTimer player;
    player.setInterval(150);
    QObject::connect(&player, &QTimer::timeout, [&] {
        // Goes round the columns in order and passes over the closed ones, so that all of them
        // fill up and close in the end.
        const int c = presses++ % 4;
        if (w.Game().Columns()[c].Available) {
            QTest::mouseClick(arrows[c], Qt::LeftButton, {}, QPoint(20, 5));
        }
    });
    player.start();
    // The Start button is disabled only when the game is over, which makes it the signal to wait
    // for. The wait runs the event loop, so both timers keep firing.
    QTRY_VERIFY_WITH_TIMEOUT(!Form(w).btStart->isEnabled(), 120000);
    player.stop();
    QCOMPARE(w.Game().ColumnsLeft(), 0);
    QVERIFY(!Parts(w).tiKeldro->isActive());
    QCOMPARE(game.boxes.boxes.first().caption, "Game over");
    // The score depends on the draws, so only the start of the table can be compared.
    QVERIFY(game.table().startsWith("last,Ann\r\nAnn,"));
    QVERIFY(w.Session().ScoreSaved);
}

void ClockTest::failureInTickIsReported() {
    GameFixture game;
    TfKeldro& w = game.w();
    for (int c = 0; c < kColumns; ++c) {
        game.setStrikes(c, 2);
    }
    // Closes the first three columns with 23 each, leaving column 4 as the only one the clock can
    // draw.
    for (int c = 0; c < 3; ++c) {
        for (int v : {9, 9, 5}) {
            game.drop(v, c);
        }
    }
    // Four 0s leave the total at 0. Whatever number from 1 to 9 the clock adds, the fifth blib
    // ends short of 20 and the third strike closes the last column.
    for (int v : {0, 0, 0, 0}) {
        game.drop(v, 3);  // the clock's next drop into column 4 is its fifth blib: a strike
    }
    QCOMPARE(w.Game().ColumnsLeft(), 1);
    QFile::remove(game.dir.file("hi.txt"));
    game.boxes.queue(mbOK);  // game over
    game.boxes.queue(mbOK);  // the report of the failed save
    w.mSettingsTime1Click(Form(w).mSettingsTime1);
    w.btStartClick(Form(w).btStart);
    // Here the real timer makes the drop, so the failed save surfaces inside a timer event. It has
    // to be reported there, since Qt does not support exceptions passing through its event loop.
    QTRY_VERIFY_WITH_TIMEOUT(game.boxes.boxes.size() == 2, 10000);
    QCOMPARE(game.boxes.boxes[0].caption, "Game over");
    QCOMPARE(game.boxes.last().caption, ApplicationTitle());
    QCOMPARE(game.boxes.last().text, ErrorReportText("File not found"));
    // The clock stopped and the button was disabled before the save failed, so no further tick can
    // repeat the end of the game.
    QVERIFY(!Parts(w).tiKeldro->isActive());
    QVERIFY(!Form(w).btStart->isEnabled());
    QCOMPARE(game.boxes.unexpected, 0);
}

QTEST_MAIN(ClockTest)
#include "tst_clock.moc"
