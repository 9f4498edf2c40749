// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The drop rules: what one blib does to a column, its blibs on screen, and the end of a game.
#include <QLabel>
#include <QtTest>

#include "support/game.h"

// Drives a whole game window through scripted drops and compares the rules' results with what the
// window shows. Each test builds its own GameFixture, feeds numbers to columns through it, then
// reads the game state, the widgets, the message boxes and the score table. Drops go straight to
// the column, so most tests never run the clock. Tests that reach the end of a game must queue an
// answer for each expected box before the drop that opens it.
Q_DECLARE_METATYPE(TColor)

class BoardTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test does not run a slot ending in _data as a test of its own. It calls it to fill the
    // table for the slot of the same name without the suffix, which then runs once per row, so the
    // two names must stay in step.
    void dropOutcomes_data();
    void dropOutcomes();
    void blibsStackFromTheBottom();
    void blibColoursOnScreen_data();
    void blibColoursOnScreen();
    void pointKeepsStrikes();
    void markerMovesButStaysHidden();
    void newGameResetsBoard();
    void lastColumnEndsGame();
    void scoreOfZeroIsSaved();
    void fullTableRefusesNewPlayer();
    void failedSaveStillEndsGame();
};

// Blibs dropped one after another into one column, and what the column shows afterwards.
struct DropCase {
    const char* label;
    QList<int> values;
    // Strikes given to the column before the first drop, so a row can reach the second or third
    // strike with a single run of blibs.
    int strikesBefore;
    // The bar's colour counts strikes: clLime for none, clYellow for one, clOrange for two and
    // clRed for the third, which closes the column.
    TColor barAfter;
    // Text of the column's total box. It is "0" again after a point or an early strike, but a
    // column closed by its third strike keeps its last total.
    QString totalBox;
    int count;       // blibs the column holds
    bool available;  // the column is still in play
    int score;
    int visible;  // blibs shown, with their numbers
};
// Lets a DropCase travel through QTest::addColumn and QFETCH, which store values by their
// metatype.
Q_DECLARE_METATYPE(DropCase)

void BoardTest::dropOutcomes_data() {
    // The rows sit on both sides of each limit. Four blibs making 19 stay, while five making 19
    // are a strike, since a fifth blib must bring the total to exactly 20. 9, 9, 2 makes 20 and
    // scores, 9, 9, 3 makes 21 and strikes. Only a third strike leaves its blibs lying, hence the
    // counts of 3 and 5 in those rows.
    const DropCase cases[] = {
        {"blib stays", {7}, 0, clLime, "7", 1, true, 0, 1},
        {"four blibs of 19 stay", {9, 1, 5, 4}, 0, clLime, "19", 4, true, 0, 4},
        {"five fours make 20", {4, 4, 4, 4, 4}, 0, clLime, "0", 0, true, 1, 0},
        {"9 9 2 score with three", {9, 9, 2}, 0, clLime, "0", 0, true, 1, 0},
        {"9 9 3 overshoot", {9, 9, 3}, 0, clYellow, "0", 0, true, 0, 0},
        {"five blibs short of 20", {1, 2, 3, 4, 9}, 0, clYellow, "0", 0, true, 0, 0},
        {"second strike", {9, 9, 3}, 1, clOrange, "0", 0, true, 0, 0},
        {"third strike closes", {9, 9, 3}, 2, clRed, "21", 3, false, 0, 0},
        {"third strike with five short", {1, 2, 3, 4, 7}, 2, clRed, "17", 5, false, 0, 0},
        {"five blibs of 0 are a strike", {0, 0, 0, 0, 0}, 0, clYellow, "0", 0, true, 0, 0},
    };
    QTest::addColumn<DropCase>("drop");
    for (const DropCase& drop : cases) {
        QTest::newRow(drop.label) << drop;
    }
}

void BoardTest::dropOutcomes() {
    QFETCH(DropCase, drop);
    GameFixture game;
    TfKeldro& w = game.w();
    const int c = 1;
    // Must come before the drops, because the last blib of the row is judged against the strikes
    // already there.
    game.setStrikes(c, drop.strikesBefore);
    for (int v : drop.values) {
        game.drop(v, c);
    }
    QCOMPARE(Parts(w).BustBars[c]->brushColor(), drop.barAfter);
    QCOMPARE(Parts(w).TotalEdits[c]->text(), drop.totalBox);
    QCOMPARE(w.Game().Columns()[c].Count, drop.count);
    QCOMPARE(w.Game().Columns()[c].Available, drop.available);
    QCOMPARE(Form(w).edScore->text().toInt(), drop.score);
    QCOMPARE(game.visibleBlibs(c), drop.visible);
    // Only one column is played, so at most one of the four can have closed.
    QCOMPARE(w.Game().ColumnsLeft(), drop.available ? 4 : 3);
    // A score of 0 counts as saved, and the first point makes the score unsaved.
    QCOMPARE(w.Session().ScoreSaved, drop.score == 0);
    // A drop gives the next turn its full time, even with the clock never started.
    QCOMPARE(w.Game().TimeLeft(), w.Game().Interval());
    // Losing one column is not the end of the game, so no box may open, not even after a third
    // strike.
    QCOMPARE(game.boxes.boxes.size(), 0);
}

void BoardTest::blibsStackFromTheBottom() {
    GameFixture game;
    TfKeldro& w = game.w();
    // These add up to 18 in four blibs, so neither a point nor a strike clears the column while it
    // is being checked.
    const int values[] = {3, 8, 1, 6};
    for (int k = 1; k <= 4; ++k) {
        game.drop(values[k - 1], 2);
        // Slots run from 1 with five to a column, so column 2 owns 11 to 15 and its blib k sits in
        // slot 5 * 2 + k.
        TShape* blib = Parts(w).Blibs[10 + k];
        QLabel* label = Parts(w).BlibLabels[10 + k];
        // Each blib lies 40 pixels, its own height, above the one before: y is 596 - 40 - 5 = 551
        // for the first and 596 - 160 - 5 = 431 for the fourth.
        QCOMPARE(blib->pos(), QPoint(371, 596 - 40 * k - 5));
        QCOMPARE(blib->size(), QSize(40, 40));
        QCOMPARE(blib->brushColor(), BlibColor(values[k - 1]));
        QCOMPARE(blib->shape(), TShape::stCircle);
        QCOMPARE(label->text(), QString::number(values[k - 1]));
        QCOMPARE(label->pos(), blib->pos() + QPoint(15, 9));
        QVERIFY(!blib->isHidden() && !label->isHidden());
        QVERIFY(label->font().bold());
    }
    // Repeats the two ends as plain numbers, so a mistake in the formula above cannot hide.
    QCOMPARE(Parts(w).Blibs[11]->y(), 551);
    QCOMPARE(Parts(w).Blibs[14]->y(), 431);
    QCOMPARE(Parts(w).TotalEdits[2]->text(), "18");
}

// Each number's colour as the screen shows it, on the next blib and on the blib it drops, read
// against the rules' own table rather than the game's.
void BoardTest::blibColoursOnScreen_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("1 aqua") << 1 << QColor(0, 255, 255);
    QTest::newRow("2 light blue") << 2 << QColor(128, 128, 255);
    QTest::newRow("3 blue") << 3 << QColor(0, 0, 255);
    QTest::newRow("4 green") << 4 << QColor(0, 128, 0);
    QTest::newRow("5 lime") << 5 << QColor(0, 255, 0);
    QTest::newRow("6 yellow") << 6 << QColor(255, 255, 0);
    QTest::newRow("7 orange") << 7 << QColor(255, 128, 0);
    QTest::newRow("8 red") << 8 << QColor(255, 0, 0);
    QTest::newRow("9 fuchsia") << 9 << QColor(255, 0, 255);
}

void BoardTest::blibColoursOnScreen() {
    QFETCH(int, value);
    QFETCH(QColor, colour);
    GameFixture game;
    TfKeldro& w = game.w();
    w.show();
    // The pixels are read from a grab of the window, so it has to be on screen and laid out first.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    game.drop(value, 2);
    QWidget* board = w.centralWidget();
    const QImage image = board->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // On a scaled display the image has more pixels than the widget has units. Widget coordinates
    // are multiplied by this ratio before a pixel is read.
    const qreal density = image.devicePixelRatio();
    // Left of the number, inside the outline: the circle's own fill.
    for (QWidget* blib : std::initializer_list<QWidget*>{Form(w).shNextBlib, Parts(w).Blibs[FirstSlot(2)]}) {
        const QRect circle = blib->geometry();
        // A fifth of the width in, at mid height: for a blib 40 wide that is 8 pixels from its
        // left edge, while the number's label starts at 15.
        const QPoint inside(circle.left() + circle.width() / 5, circle.center().y());
        QCOMPARE(QColor(image.pixel((QPointF(inside) * density).toPoint())), colour);
    }
}

void BoardTest::pointKeepsStrikes() {
    GameFixture game;
    TfKeldro& w = game.w();
    // Strike, strike, point: 21, 21 and then 20. The point clears the blibs, but the bar must
    // still show two strikes.
    for (int v : {9, 9, 3, 9, 9, 3, 9, 9, 2}) {
        game.drop(v, 0);
    }
    QCOMPARE(Parts(w).BustBars[0]->brushColor(), clOrange);
    QCOMPARE(Form(w).edScore->text(), "1");
}

void BoardTest::markerMovesButStaysHidden() {
    GameFixture game;
    TfKeldro& w = game.w();
    game.drop(5, 3);
    // The marker is placed over the column, 175 * 3 + 29 = 554, although it is not yet visible.
    QCOMPARE(Form(w).shNextCol->x(), 175 * 3 + 29);
    QVERIFY(Form(w).shNextCol->isHidden());
    StateOf(w).MarkerShown = true;  // as the first draw does
    game.drop(5, 0);
    QCOMPARE(Form(w).shNextCol->x(), 29);
    QVERIFY(!Form(w).shNextCol->isHidden());
}

void BoardTest::newGameResetsBoard() {
    GameFixture game;
    TfKeldro& w = game.w();
    // With two strikes set, 9, 9, 3 closes column 0. The five 4s then score a point in column 1,
    // and the 7 below stays lying in column 2, so the reset has a closed column, a score and a
    // loose blib to undo.
    game.setStrikes(0, 2);
    for (int v : {9, 9, 3, 4, 4, 4, 4, 4}) {
        game.drop(v, v == 4 ? 1 : 0);
    }
    game.drop(7, 2);
    w.btStartClick(Form(w).btStart);
    // Set by hand and drawn, so that the number on display is known when the new game begins.
    StateOf(w).NextValue = 7;
    DrawNextBlib(w);
    Form(w).mGameNew->trigger();
    QVERIFY(!Parts(w).tiKeldro->isActive());
    QCOMPARE(w.Game().ColumnsLeft(), 4);
    QVERIFY(w.Session().ScoreSaved);
    for (int c = 0; c < kColumns; ++c) {
        QCOMPARE(w.Game().Columns()[c].Count, 0);
        QCOMPARE(w.Game().Columns()[c].Total, 0);
        QVERIFY(w.Game().Columns()[c].Available);
        QCOMPARE(Parts(w).TotalEdits[c]->text(), "0");
        QCOMPARE(Parts(w).BustBars[c]->brushColor(), clLime);
        QCOMPARE(game.visibleBlibs(c), 0);
    }
    QCOMPARE(Form(w).edScore->text(), "0");
    QCOMPARE(Form(w).btStart->text(), "Start");
    QVERIFY(Form(w).btStart->isEnabled());
    QCOMPARE(Form(w).laNextBlib->text(), "7");  // the next-blib display is left alone
    // The unsaved point is dropped without a question to the player.
    QCOMPARE(game.boxes.boxes.size(), 0);
}

// Closes every column with its third strike: 9, 9 and 5 make 23.
static void CloseAllColumns(GameFixture& game) {
    for (int c = 0; c < kColumns; ++c) {
        // All columns get their strikes before the first drop. The last drop of the loop below
        // closes the fourth column and so ends the game inside this call.
        game.setStrikes(c, 2);
    }
    for (int c = 0; c < kColumns; ++c) {
        game.drop(9, c);
        game.drop(9, c);
        game.drop(5, c);
    }
}

void BoardTest::lastColumnEndsGame() {
    GameFixture game("last,Ann\r\nBob,12\r\nAnn,1\r\n");
    TfKeldro& w = game.w();
    w.btStartClick(Form(w).btStart);
    // Two points by both routes: 9 + 9 + 2 with three blibs and 4 * 5 with five.
    for (int v : {9, 9, 2, 4, 4, 4, 4, 4}) {
        game.drop(v, 0);
    }
    QCOMPARE(Form(w).edScore->text(), "2");
    QByteArray tableWhileBoxOpen;
    // Starts as true so that the check below fails if the callback never runs.
    bool clockWhileBoxOpen = true;
    // Runs while the game-over box is open, which is the only moment that shows the order: clock
    // stopped first, table written after the box.
    game.boxes.whileOpen = [&](const MessageRequest&) {
        tableWhileBoxOpen = game.table();
        clockWhileBoxOpen = Parts(w).tiKeldro->isActive();
    };
    game.boxes.queue(mbOK);
    CloseAllColumns(game);

    QCOMPARE(game.boxes.boxes.size(), 1);
    QCOMPARE(BoxLook(game.boxes.last()),
             BoxLook(MsgKind::Error, "Game over", "No more column available: End of game!", mbOK));
    QVERIFY(!clockWhileBoxOpen);
    QCOMPARE(tableWhileBoxOpen, QByteArray("last,Ann\r\nBob,12\r\nAnn,1\r\n"));  // saved after
    QCOMPARE(game.table(), QByteArray("last,Ann\r\nBob,12\r\nAnn,2\r\n"));
    QCOMPARE(w.Game().ColumnsLeft(), 0);
    QVERIFY(w.Session().ScoreSaved);
    QVERIFY(!Parts(w).tiKeldro->isActive());
    QCOMPARE(Form(w).btStart->text(), "Start");
    QVERIFY(!Form(w).btStart->isEnabled());
    QCOMPARE(w.Game().TimeLeft(), w.Game().Interval());
    // The box shows the current player's own best, 2 for Ann, and not Bob's 12.
    QCOMPARE(Form(w).edHighscore->text(), "2");
    for (int c = 0; c < kColumns; ++c) {
        QCOMPARE(Parts(w).BustBars[c]->brushColor(), clRed);
        QCOMPARE(Parts(w).TotalEdits[c]->text(), "23");
    }
    QCOMPARE(Form(w).edScore->text(), "2");
    // No temporary file may be left beside the table after a save.
    QVERIFY(!QFile::exists(game.dir.file("hi.tmp")));

    // No arrow acts once the game is over.
    emit Parts(w).Arrows[0]->mouseDown(Parts(w).Arrows[0], Qt::LeftButton, {}, 1, 1);
    // Still the 9, 9 and 5 that closed the column.
    QCOMPARE(w.Game().Columns()[0].Count, 3);
    QCOMPARE(game.boxes.unexpected, 0);
}

void BoardTest::scoreOfZeroIsSaved() {
    GameFixture game;
    TfKeldro& w = game.w();
    Form(w).edName->setText("Zed");
    game.boxes.queue(mbOK);
    CloseAllColumns(game);
    // The end of a game writes the player's line even at 0, although a score of 0 already counts
    // as saved. The first line now names the new player.
    QCOMPARE(game.table(), QByteArray("last,Zed\r\nAnn,30\r\nZed,0\r\n"));
    QCOMPARE(Form(w).edHighscore->text(), "30");  // a new player's line leaves the box alone
    QCOMPARE(game.boxes.unexpected, 0);
}

// 25 players fill the table: a new player's score is refused with a box, the players' lines and
// the best-score box stay as they were, and the score counts as dealt with.
void BoardTest::fullTableRefusesNewPlayer() {
    QByteArray players = "Ann,30\r\n";
    // Ann and P2 to P25 make 25 lines.
    for (int i = 2; i <= 25; ++i) {
        players += "P" + QByteArray::number(i) + "," + QByteArray::number(i) + "\r\n";
    }
    GameFixture game("last,Ann\r\n" + players);
    TfKeldro& w = game.w();
    Form(w).edName->setText("Zed");
    for (int v : {9, 9, 2}) {
        game.drop(v, 0);
    }
    // One point is waiting to be saved, so the flag checked at the end really has to change.
    QVERIFY(!w.Session().ScoreSaved);
    game.boxes.queue(mbOK);  // game over
    game.boxes.queue(mbOK);  // table full
    CloseAllColumns(game);

    QCOMPARE(game.boxes.boxes.size(), 2);
    QCOMPARE(BoxLook(game.boxes.last()),
             BoxLook(MsgKind::Error, "Highscores", "Cannot add highscore: Table full!", mbOK));
    // Only the first line changes: it names Zed although his score found no room.
    QCOMPARE(game.table(), "last,Zed\r\n" + players);
    QCOMPARE(Form(w).edHighscore->text(), "30");
    QCOMPARE(Form(w).edScore->text(), "1");
    QVERIFY(w.Session().ScoreSaved);
    QVERIFY(!game.dir.exists("hi.tmp"));
    QCOMPARE(game.boxes.unexpected, 0);
}

void BoardTest::failedSaveStillEndsGame() {
    GameFixture game;
    TfKeldro& w = game.w();
    w.btStartClick(Form(w).btStart);
    for (int v : {9, 9, 2}) {
        game.drop(v, 0);
    }
    // Taking the table away makes the save at the end of the game fail.
    QFile::remove(game.dir.file("hi.txt"));
    game.boxes.queue(mbOK);  // game over
    game.boxes.queue(mbOK);  // the error report
    // Guarded turns the failure that comes out of the last drop into the second box, as the checks
    // below show.
    Guarded([&] { CloseAllColumns(game); });
    QCOMPARE(game.boxes.boxes.size(), 2);
    QCOMPARE(game.boxes.last().caption, ApplicationTitle());
    QCOMPARE(game.boxes.last().text, ErrorReportText("File not found"));
    QCOMPARE(game.boxes.last().buttons, int(mbOK | mbAbort));
    // The game is over in full despite the failure: the button is reset and disabled and the clock
    // stands. Only the score stays unsaved.
    QCOMPARE(Form(w).btStart->text(), "Start");
    QVERIFY(!Form(w).btStart->isEnabled());
    QVERIFY(!Parts(w).tiKeldro->isActive());
    QVERIFY(!w.Session().ScoreSaved);
    QVERIFY(!game.dir.exists("hi.txt"));
    QVERIFY(!game.dir.exists("hi.tmp"));
}

// Supplies main with the application object the widgets need. The .moc file included after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(BoardTest)
#include "tst_board.moc"
