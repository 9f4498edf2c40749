// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The high-score dialog: its form, loading the table, Delete and Reset, storing on Close, the
// ways it closes, and what a failure leaves behind.
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>
#include <functional>
#include <optional>

#include "highscores/highscores_dialog.h"
#include "platform/textfile.h"
#include "support/game.h"
#include "support/windows.h"
#include "support/typing.h"

namespace {

// Players stand in falling score order with CRLF ends, so a store after one deletion gives this
// text minus one line, and a test can spot a needless rewrite by its bytes.
const QByteArray kThree = "last,Ann\r\nAnn,30\r\nBob,12\r\nCid,3\r\n";

// Names Notepad saved as "ANSI", an 8-bit letter last, as the grid shows them: Windows reads them
// in its ANSI code page, elsewhere the letter is a replacement mark.
const QByteArray kAnsiNames = "last,Ann\r\nAnn,30\r\nZo\xEB,5\r\nJos\xE9,3\r\n";
#ifdef Q_OS_WIN
// C3 AB is the UTF-8 form of U+00EB, the letter that the single byte EB stands for in the Western
// code page.
const QString kZoe = QString::fromUtf8("Zo\xC3\xAB");
const QString kJose = QString::fromUtf8("Jos\xC3\xA9");
#else
// EF BF BD is U+FFFD in UTF-8. The one byte EB becomes one mark, so the shown name keeps its three
// characters.
const QString kZoe = QString::fromUtf8("Zo\xEF\xBF\xBD");
const QString kJose = QString::fromUtf8("Jos\xEF\xBF\xBD");
#endif

// The rows as shown, "name|score" each, up to the last filled one.
QStringList Shown(const TfHighScores& d) {
    // Reads the model and not the pixels, so rows scrolled out of view count too. Since only the
    // tail is trimmed, a row emptied in the middle stays as "|": with Bob deleted from kThree the
    // list is Ann, "|", Cid, while with Cid deleted it is just Ann and Bob.
    QStringList rows;
    const QAbstractItemModel& grid = *d.sgHighScores->model();
    for (int r = 0; r < grid.rowCount(); ++r) {
        rows << grid.index(r, 0).data().toString() + '|' + grid.index(r, 1).data().toString();
    }
    // The grid has at least 25 rows, so without this trim every expected list would need its blank
    // rows spelled out. A grid with no players gives an empty list.
    while (!rows.isEmpty() && rows.last() == "|") {
        rows.removeLast();
    }
    return rows;
}

void ClickButton(QPushButton* button) {
    // A real mouse event and not a call of the button's slot, so the click takes the path of the
    // player's own and a disabled button would not react.
    QTest::mouseClick(button, Qt::LeftButton);
}

void TypeName(TfHighScores& d, const QString& name) {
    // Emptied first, so that a second name in the same showing replaces the first instead of being
    // added to it.
    d.edName->clear();
    TypeText(d.edName, name);
}

// Goes through the name box and the button as a player would. The name stays in the box
// afterwards, which deleteCases checks and several other tests use.
void Delete(TfHighScores& d, const QString& name) {
    TypeName(d, name);
    ClickButton(d.btDelete);
}

// Looks only at the last box, so it also fits tests where an error or a "Game over" came before;
// those count the boxes themselves. A failed check here leaves just this helper: the calling test
// runs on, though it is marked as failed.
void ExpectStoredBox(const BoxRecorder& boxes) {
    QVERIFY(!boxes.boxes.isEmpty());
    QCOMPARE(BoxLook(boxes.last()), BoxLook(MsgKind::Information, "Highscores",
                                            "Highscore table has been changed!", mbOK));
}

// For failures that reach the application's general report, with OK and Abort under the
// application's title. A refused name is different: the dialog reports that itself with OK alone.
// Exactly one box may have been recorded, so a test that had others before must clear the list
// first.
void ExpectErrorReport(const BoxRecorder& boxes, const QString& message) {
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(BoxLook(boxes.last()),
             BoxLook(MsgKind::Error, ApplicationTitle(), ErrorReportText(message), mbOK | mbAbort));
}

// Ends the running game from the arrows: every column scores once, then takes three strikes.
void PlayToTheEnd(TfKeldro& w) {
    // The value is set by hand before each draw and the arrow is pressed after it, so the game
    // follows a fixed script and ends with the same score on every run.
    auto drop = [&w](int v, int c) {
        StateOf(w).NextValue = v;
        DrawNextBlib(w);
        w.ArrowDown(c);
    };
    for (int c = 0; c < kColumns; ++c) {
        // 9, 9 and 2 give the column its one score; each 9, 9, 9 below is a strike. Scoring has to
        // come first, as the strikes finish the column. The test that plays this through finds a
        // final score of 4.
        for (int v : {9, 9, 2}) {
            drop(v, c);
        }
        for (int strike = 0; strike < 3; ++strike) {
            for (int v : {9, 9, 9}) {
                drop(v, c);
            }
        }
    }
}

// Names are padded to two digits and the score equals the number, so player 7 is "P07,7". The
// lines run from the lowest score up, which means a load has to turn the whole table round.
QByteArray Players(int count) {
    QByteArray table = "last,P01\r\n";
    for (int i = 1; i <= count; ++i) {
        table += QStringLiteral("P%1,%2\r\n").arg(i, 2, 10, QLatin1Char('0')).arg(i).toLatin1();
    }
    return table;
}

}  // namespace

// Qt Test runs the slots in the order declared here and calls a slot's "_data" partner first to
// get its rows. Each test makes its own GameFixture, so none depends on what an earlier one left
// in the table file.
class HighScoresDialogTest : public QObject {
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void windowAndGrid();
    void madeOnFirstOpeningAndKept();
    void editsReachTheScreen();
    void shownAtItsPlaceWithCloseFocused();
    void tabOrder();
    void loadOrderAndPadding_data();
    void loadOrderAndPadding();
    void deleteCases_data();
    void deleteCases();
    void storeWrites_data();
    void storeWrites();
    void resetThenClose();
    void closeWithoutChangeWritesNothing();
    void cancelDropsEdits();
    void storedChangeIsForgottenAtTheNextShowing();
    void titleBarCloseAfterDeletionStores();
    void escapeAndEnterDoNothing_data();
    void escapeAndEnterDoNothing();
    void f5GoesToTheRowLastRead();
    void failedDeleteAfterGoodOneKeepsState();
    void failedDeleteInRealBoxKeepsState();
    void restoredFromMinimisedKeepsNameAndChange();
    void missingFileAtOpen();
    void badScoreAmongPlayers_data();
    void badScoreAmongPlayers();
    void missingFileAtClose();
    void gameEndingWhileOpenKeepsItsScore();
    void thirtyPlayersSurvive();
    void markupShowsAsTyped();
    void nameThatIsNotUtf8GoesBackByteForByte();
    void aLongNameIsShownCutAndStoredWhole();
};

void HighScoresDialogTest::layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    // Each rectangle is x, y, width, height within the dialog. For the three labels only the
    // position is compared, so their widths and heights here decide nothing.
    const struct {
        const char* name;
        QRect rect;
        const char* text;
    } rows[] = {
        {"Label1", {10, 10, 152, 23}, "Keldro highscores:"},
        {"sgHighScores", {10, 48, 244, 301}, ""},
        {"Label2", {280, 78, 97, 23}, "Delete name"},
        {"edName", {392, 74, 100, 31}, ""},
        {"btDelete", {392, 120, 100, 31}, "Delete"},
        {"Label3", {280, 200, 146, 23}, "Reset highscore list"},
        {"btReset", {392, 232, 100, 31}, "Reset"},
        {"btCancel", {280, 318, 100, 31}, "Cancel"},
        {"btClose", {392, 318, 100, 31}, "Close"},
    };
    // The row's name doubles as the object name the test looks up, so a failure names the widget
    // at fault.
    for (const auto& row : rows) {
        QTest::newRow(row.name) << QString(row.name) << row.rect << QString(row.text);
    }
}

void HighScoresDialogTest::layout() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    GameFixture game;
    // HighScores() hands out the dialog even though nothing has opened it yet. It is shown before
    // measuring because fonts and label sizes are settled only when a widget is shown.
    HighScores().show();  // the look as the player sees it
    auto* widget = HighScores().findChild<QWidget*>(name);
    QVERIFY(widget != nullptr);
    // Geometry is relative to the parent, so the numbers in the table hold only while the widget
    // sits directly on the dialog and not in a panel or group box.
    QCOMPARE(widget->parentWidget(), static_cast<QWidget*>(&HighScores()));
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        // A label takes the size of its caption in the font at hand.
        QCOMPARE(label->pos(), geometry.topLeft());
        QCOMPARE(label->size(), label->sizeHint());
        QCOMPARE(label->text(), text);
        QCOMPARE(label->textFormat(), Qt::PlainText);
    } else {
        QCOMPARE(widget->geometry(), geometry);
    }
    // In a dialog Enter would press a default or auto-default button, so both must be off for
    // escapeAndEnterDoNothing to hold.
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QCOMPARE(button->text(), text);
        QVERIFY(!button->autoDefault());
        QVERIFY(!button->isDefault());
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        QCOMPARE(edit->text(), text);
    }
}

void HighScoresDialogTest::windowAndGrid() {
    GameFixture game;
    TfHighScores& d = HighScores();
    QCOMPARE(d.parentWidget(), static_cast<QWidget*>(&game.w()));
    // Asking for the dialog must not put it on the screen; only an opening does that.
    QVERIFY(d.isHidden());
    QCOMPARE(d.windowTitle(), "Keldro HighScores");
    const Qt::WindowFlags flags = d.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(flags & Qt::WindowContextHelpButtonHint));
    d.show();  // the look as the player sees it
    QCOMPARE(d.font().pixelSize(), 17);
    QCOMPARE(d.edName->font().pixelSize(), 17);
    QCOMPARE(d.Label1->font().pixelSize(), 17);
    QVERIFY(d.Label1->font().bold());
    QVERIFY(!d.Label2->font().bold());

    QTableView& grid = *d.sgHighScores;
    QCOMPARE(grid.model()->columnCount(), 2);
    // The grid keeps 25 rows even with few players. A longer table makes it grow, as
    // thirtyPlayersSurvive shows.
    QCOMPARE(grid.model()->rowCount(), 25);
    // The two columns take 240 of the grid's 244 pixels, so the vertical scroll bar covers part of
    // the score column. The padded scores end well to the left of it.
    QCOMPARE(grid.columnWidth(0), 120);
    QCOMPARE(grid.columnWidth(1), 120);
    QCOMPARE(grid.model()->headerData(0, Qt::Horizontal).toString(), "Name");
    QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(), "Highscore");
    QVERIFY(!grid.horizontalHeader()->isHidden());
    QVERIFY(grid.verticalHeader()->isHidden());
    QCOMPARE(grid.font().pixelSize(), 17);
    // font() gives the family that was asked for, not the one the system found, so this passes on
    // a machine without Consolas. The widths measured below are those of the font really in use.
    QCOMPARE(grid.font().family(), "Consolas");
    // Then the fixed-pitch family every Windows desktop has, and a fixed-pitch fallback anywhere.
    QCOMPARE(grid.font().families().mid(0, 2), QStringList({"Consolas", "Courier New"}));
    QCOMPARE(grid.font().styleHint(), QFont::Monospace);
    // Every character as wide as the next, so the padded scores line up on the right.
    const QFontMetrics metrics(grid.font());
    // Wide, blank, digit and dot are each held against the narrow "i". A proportional fallback
    // font would fail here, and the blanks in front of "    30" would no longer line it up with
    // "123456".
    for (const char* text : {"W", " ", "0", "."}) {
        QCOMPARE(metrics.horizontalAdvance(text), metrics.horizontalAdvance("i"));
    }
    QCOMPARE(grid.horizontalHeader()->font().pixelSize(), 17);
    QCOMPARE(grid.horizontalHeader()->font(), grid.font());
    QCOMPARE(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
    // Two separate matters: Tab must not stop at the grid on its way round the dialog, and once
    // the focus is in the grid, Tab must leave it instead of stepping from cell to cell.
    QVERIFY(!(grid.focusPolicy() & Qt::TabFocus));
    QVERIFY(!grid.tabKeyNavigation());
    // The columns are wider than what the vertical scroll bar leaves free, so on demand a
    // horizontal bar would appear and take away a row's height.
    QCOMPARE(grid.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(grid.verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff);
    // Names and scores are never cut short with an ellipsis nor wrapped.
    QCOMPARE(grid.textElideMode(), Qt::ElideNone);
    QVERIFY(!grid.wordWrap());
}

// Start-up builds no dialog; the first opening makes it, and every later one shows that same
// dialog, hidden in between with the grid as it was left. A new main window starts without one.
void HighScoresDialogTest::madeOnFirstOpeningAndKept() {
    GameFixture game(kThree);
    // Searches the application's top-level windows instead of calling HighScores(), because that
    // call would make the dialog whose absence is being checked.
    const auto dialogs = [] {
        QList<TfHighScores*> found;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* d = qobject_cast<TfHighScores*>(top)) {
                found << d;
            }
        }
        return found;
    };
    QVERIFY(dialogs().isEmpty());

    // A first opening that cannot load the table shows the error and no dialog.
    QFile::remove(game.dir.file("hi.txt"));
    game.boxes.queue(mbOK);
    // OpenDialog gives false when the dialog never came up. The click on Close is there only so
    // that an unexpected opening would not leave the test hanging in a modal dialog.
    QVERIFY(!OpenDialog([](TfHighScores& d) { ClickButton(d.btClose); }));
    ExpectErrorReport(game.boxes, "File not found");
    // Cleared because the report is already checked and the count further down must show that the
    // later openings raised no box at all.
    game.boxes.boxes.clear();
    game.dir.write("hi.txt", kThree);

    const TfHighScores* first = nullptr;
    QVERIFY(OpenDialog([&](TfHighScores& d) {
        first = &d;
        Delete(d, "Bob");
        ClickButton(d.btCancel);
    }));
    // Still exactly one dialog after a failed opening and a good one; the failed attempt left no
    // second one behind.
    QCOMPARE(dialogs(), QList<TfHighScores*>{&HighScores()});
    QCOMPARE(&HighScores(), first);
    QCOMPARE(HighScores().parentWidget(), static_cast<QWidget*>(&game.w()));
    QVERIFY(HighScores().isHidden());
    // Cancel leaves the file alone but does not put the grid back, so Bob's row is still empty
    // while the dialog is hidden. The next opening reads the file, and Bob is there again.
    QCOMPARE(Shown(HighScores()), (QStringList{"Ann|    30", "|", "Cid|     3"}));

    QVERIFY(OpenDialog([&](TfHighScores& d) {
        QCOMPARE(&d, first);
        QCOMPARE(d.geometry(), QRect(234, 143, 502, 355));
        QCOMPARE(d.windowTitle(), "Keldro HighScores");
        QCOMPARE(Shown(d), (QStringList{"Ann|    30", "Bob|    12", "Cid|     3"}));
        QCOMPARE(d.edName->text(), "");
        ClickButton(d.btClose);
    }));
    QCOMPARE(dialogs().size(), 1);
    QCOMPARE(game.boxes.boxes.size(), 0);
    QCOMPARE(game.table(), kThree);

    // The dialog belongs to the main window and goes with it. From here on "first" points at a
    // dead object, so the new dialog is only counted, never compared with it.
    DestroyWindows();
    QVERIFY(dialogs().isEmpty());
    CreateWindows();
    QVERIFY(dialogs().isEmpty());
    QVERIFY(OpenDialog([&](TfHighScores& d) {
        // game.w() is asked afresh, as a reference taken before DestroyWindows would refer to the
        // old window.
        QCOMPARE(d.parentWidget(), static_cast<QWidget*>(&game.w()));
        ClickButton(d.btClose);
    }));
    QCOMPARE(dialogs().size(), 1);
}

// What Delete and Reset change is what the screen then shows: the dialog's pixels as sent to
// the window system, not a fresh rendering of the grid.
void HighScoresDialogTest::editsReachTheScreen() {
    GameFixture game(kThree);
    game.boxes.queue(mbOK);
    QVERIFY(OpenDialog([&](TfHighScores& d) {
        // Active, and the repaint that activation makes done: it would hide a missed update.
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QTRY_VERIFY(d.isActiveWindow());
        QCoreApplication::processEvents();
        QTableView& grid = *d.sgHighScores;
        // Takes a row's pixels from the window system. The cell positions are relative to the
        // viewport, so they are mapped to the dialog first, because grabWindow counts from the
        // window's corner.
        const auto onScreen = [&](int row) {
            // The row's cells as far as the view shows them, the scroll bar left out.
            const QRect cells = grid.visualRect(grid.model()->index(row, 0))
                                    .united(grid.visualRect(grid.model()->index(row, 1)))
                                    .intersected(grid.viewport()->rect());
            const QRect inWindow(grid.viewport()->mapTo(&d, cells.topLeft()), cells.size());
            return d.screen()
                ->grabWindow(d.winId(), inWindow.x(), inWindow.y(), inWindow.width(),
                             inWindow.height())
                .toImage();
        };
        // kThree fills rows 0 to 2, and neither Delete nor Reset touches row 5, so its picture
        // serves throughout as the look of an empty row.
        const int emptyRow = 5;  // on screen without scrolling
        // Waits until the first paint has arrived. The null check matters because two failed grabs
        // are equal to each other, and every later comparison with an empty row would then pass
        // without having seen anything.
        QTRY_VERIFY(!onScreen(emptyRow).isNull() && onScreen(0) != onScreen(emptyRow));
        QVERIFY(onScreen(1) != onScreen(emptyRow));
        const QImage ann = onScreen(0);

        Delete(d, "Bob");
        // The repaint is only posted by the click and comes with the event loop, hence the waiting
        // form. The plain checks after it can look at once, since that repaint is done by then.
        QTRY_COMPARE(onScreen(1), onScreen(emptyRow));
        QCOMPARE(onScreen(0), ann);
        QVERIFY(onScreen(2) != onScreen(emptyRow));

        ClickButton(d.btReset);
        // Reset puts Blib where Ann was, so row 0 must change without becoming empty, while Cid's
        // row must go blank. All three rows are accounted for this way.
        QTRY_VERIFY(onScreen(0) != ann);
        QVERIFY(onScreen(0) != onScreen(emptyRow));
        QTRY_COMPARE(onScreen(2), onScreen(emptyRow));
        QCOMPARE(Shown(d), QStringList{"Blib|     0"});
        ClickButton(d.btCancel);
    }));
}

void HighScoresDialogTest::shownAtItsPlaceWithCloseFocused() {
    GameFixture game;
    game.w().show();
    QVERIFY(QTest::qWaitForWindowExposed(&game.w()));
    // The second round shows the kept dialog again, so place and focus must be set at each showing
    // and not just when the dialog is made.
    for (int showing = 0; showing < 2; ++showing) {
        QVERIFY(OpenDialog([&](TfHighScores& d) {
            QVERIFY(d.isModal());
            QCOMPARE(d.geometry(), QRect(234, 143, 502, 355));
            // The window system reports activation by an event some time after the show, so it has
            // to be waited for.
            QTRY_VERIFY(d.isActiveWindow());
            QCOMPARE(d.focusWidget(), d.btClose);
            // The 25 rows do not fit into the grid's height of 301 pixels, so the bar is there
            // even with few players.
            QCOMPARE(d.sgHighScores->verticalScrollBar()->isVisible(), true);
            ClickButton(d.btClose);
        }));
    }
    QCOMPARE(game.boxes.boxes.size(), 0);
}

void HighScoresDialogTest::tabOrder() {
    GameFixture game;
    QVERIFY(OpenDialog([&](TfHighScores& d) {
        QTRY_VERIFY(d.isActiveWindow());
        // Starting from Close, five presses of Tab visit the other four and come back to Close,
        // which proves the ring is complete and the grid is not part of it.
        d.btClose->setFocus();
        const QWidget* expected[] = {d.edName, d.btDelete, d.btReset, d.btCancel, d.btClose};
        for (const QWidget* next : expected) {
            // The key goes to whichever widget holds the focus now, so each press starts where the
            // last one ended.
            QTest::keyClick(d.focusWidget(), Qt::Key_Tab);
            QCOMPARE(d.focusWidget(), next);
        }
        ClickButton(d.btClose);
    }));
}

void HighScoresDialogTest::loadOrderAndPadding_data() {
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QStringList>("rows");

    // Equal scores need not keep their file order. C with 7 changes places with A at the top,
    // which leaves C, B, A; a stable sort would give C, A, B and fail this row.
    QTest::newRow("equal scores after a better one")
        << QByteArray("A,5\r\nB,5\r\nC,7\r\n") << QStringList{"C|     7", "B|     5", "A|     5"};
    // Here C changes places with A right at the start and A ends up next to B, so the equal pair
    // keeps its order. Together the two rows pin down how ties come out.
    QTest::newRow("equal scores around a better one")
        << QByteArray("A,5\r\nC,7\r\nB,5\r\n") << QStringList{"C|     7", "A|     5", "B|     5"};
    // Shorter scores get blanks in front up to six characters, so "12" has four. The seven digits
    // of 1234567 are shown in full and simply stick out.
    QTest::newRow("padding to six")
        << QByteArray("last,a\r\na,0\r\nb,12\r\nc,123456\r\nd,1234567\r\n")
        << QStringList{"d|1234567", "c|123456", "b|    12", "a|     0"};
    // A "last" line is recognised wherever it stands and never becomes a row of the grid.
    QTest::newRow("last-player line in the middle and at the end")
        << QByteArray("Ann,30\r\nlast,Ann\r\nBob,40\r\nlast,Bob\r\n")
        << QStringList{"Bob|    40", "Ann|    30"};
    QTest::newRow("no player lines") << QByteArray("last,Ann\r\n") << QStringList{};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    // A score is turned into a number only to be compared with another, so "x" passes when there
    // is a single player. With two players the same text stops the dialog from opening, as
    // badScoreAmongPlayers shows.
    QTest::newRow("one player is never converted")
        << QByteArray("last,Ann\r\nBob,x\r\n") << QStringList{"Bob|     x"};
    QTest::newRow("blanks, blank lines and LF ends")
        << QByteArray("\r\n  Ann, 30  \n\t\r\nBob,12\n") << QStringList{"Ann|    30", "Bob|    12"};
    // "$10" is hexadecimal in the Pascal manner, which makes it 16 and puts it above 12; read as
    // decimal 10 it would come second. The sort uses the value, but the grid shows the text as it
    // stands in the file.
    QTest::newRow("signed and prefixed scores") << QByteArray("a,-5\r\nb,$10\r\nc,12\r\n")
                                                << QStringList{"b|   $10", "c|    12", "a|    -5"};
    // The line is split at its first comma only, which leaves "1,2" as the score. It loads because
    // one player's score is never converted.
    QTest::newRow("further commas belong to the score")
        << QByteArray("Ann,1,2\r\n") << QStringList{"Ann|   1,2"};
    QTest::newRow("ANSI names ending in an 8-bit letter")
        << kAnsiNames << QStringList{"Ann|    30", kZoe + "|     5", kJose + "|     3"};
}

void HighScoresDialogTest::loadOrderAndPadding() {
    QFETCH(QByteArray, table);
    GameFixture game(table);
    QStringList shown;
    int rowCount = 0;
    QVERIFY(OpenDialog([&](TfHighScores& d) {
        shown = Shown(d);
        rowCount = d.sgHighScores->model()->rowCount();
        ClickButton(d.btClose);
    }));
    QTEST(shown, "rows");
    QCOMPARE(rowCount, 25);
    QCOMPARE(game.boxes.boxes.size(), 0);
    // Loading sorts and pads only what is shown. With nothing changed, Close leaves even an
    // unsorted file with blank lines exactly as it was.
    QCOMPARE(game.table(), table);
}

void HighScoresDialogTest::deleteCases_data() {
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("changed");

    // Already in falling order, so the grid rows match the lines one for one. Ann is there twice
    // to show that a deletion takes more than the first match.
    const QByteArray table = "last,Ann\r\nAnn,30\r\nBob,12\r\nAnn,7\r\nBlib,0\r\n";
    const QStringList all{"Ann|    30", "Bob|    12", "Ann|     7", "Blib|     0"};
    const QString invalid = "Invalid user name \"%1\"!";
    const QString blib = "You cannot delete the default user \"Blib\"!";

    // An empty box is passed over in silence, although the grid's spare rows have empty names that
    // would match it.
    QTest::newRow("empty box") << table << ""
                               << "" << all << false;
    QTest::newRow("one row, emptied in place")
        << table << "Bob"
        << "" << QStringList{"Ann|    30", "|", "Ann|     7", "Blib|     0"} << true;
    // Both rows of Ann are emptied where they stand and the others do not move up.
    QTest::newRow("every row of the name")
        << table << "Ann"
        << "" << QStringList{"|", "Bob|    12", "|", "Blib|     0"} << true;
    // Blib is refused here and in the next row, where the table has no such player. The name is
    // therefore judged before the rows are searched, or the second case would give the "Invalid
    // user name" message.
    QTest::newRow("default player in the table") << table << "Blib" << blib << all << false;
    QTest::newRow("default player not in the table")
        << QByteArray("last,Ann\r\nAnn,30\r\n") << "Blib" << blib << QStringList{"Ann|    30"}
        << false;
    // Names must match exactly: neither case nor blanks at either end are evened out, and the
    // message quotes the name just as typed.
    QTest::newRow("other case") << table << "bob" << invalid.arg("bob") << all << false;
    QTest::newRow("trailing blank") << table << "Bob " << invalid.arg("Bob ") << all << false;
    QTest::newRow("leading blank") << table << " Bob" << invalid.arg(" Bob") << all << false;
    // The file's "last" line is no player, so its keyword cannot be used to delete it.
    QTest::newRow("the last-player word") << table << "last" << invalid.arg("last") << all << false;
    QTest::newRow("ANSI name, by its shown text")
        << kAnsiNames << kZoe << ""
        << QStringList{"Ann|    30", "|", kJose + "|     3"} << true;
    // The byte that could not be read as UTF-8 still counts as a character of the name. If it were
    // dropped before comparing, "Zo" would wrongly hit this row.
    QTest::newRow("ANSI name, by its letters cut off")
        << kAnsiNames << "Zo" << invalid.arg("Zo")
        << QStringList{"Ann|    30", kZoe + "|     5", kJose + "|     3"} << false;
}

void HighScoresDialogTest::deleteCases() {
    QFETCH(QByteArray, table);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    GameFixture game(table);
    // An answer is queued only where a box is due. A box nobody queued for is counted in
    // "unexpected", which must stay 0 below.
    if (!message.isEmpty()) {
        game.boxes.queue(mbOK);
    }
    QStringList shown;
    bool changed = false;
    QString left;
    QVERIFY(OpenDialog([&](TfHighScores& d) {
        Delete(d, typed);
        shown = Shown(d);
        // Read before the dialog closes, since the line below clears the flag.
        changed = d.Changed;
        left = d.edName->text();
        d.Changed = false;  // what Store does is checked elsewhere
        ClickButton(d.btCancel);
    }));
    QTEST(shown, "rows");
    QTEST(changed, "changed");
    // The typed name stays in the box after a deletion and after a refusal alike, so a player can
    // correct a slip instead of typing it all again.
    QCOMPARE(left, typed);
    if (message.isEmpty()) {
        QCOMPARE(game.boxes.boxes.size(), 0);
    } else {
        QCOMPARE(game.boxes.boxes.size(), 1);
        QCOMPARE(BoxLook(game.boxes.last()),
                 BoxLook(MsgKind::Error, "Keldro highscores", message, mbOK));
    }
    QCOMPARE(game.boxes.unexpected, 0);
    QCOMPARE(game.table(), table);
}

void HighScoresDialogTest::storeWrites_data() {
    // "player" is the name in the main window and "deleted" the one removed in the dialog.
    // "highscore" is what the main window shows for the player once the table is stored.
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QString>("player");
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("highscore");

    QTest::newRow("last player kept")
        << kThree << "Bob"
        << "Cid" << QByteArray("last,Ann\r\nAnn,30\r\nBob,12\r\n") << "12";
    // The last player must not be someone who was just removed, so the line falls back to Blib. No
    // row for Blib is added along with it.
    QTest::newRow("last player deleted: Blib")
        << kThree << "Bob"
        << "Ann" << QByteArray("last,Blib\r\nBob,12\r\nCid,3\r\n") << "12";
    // Without a name, or with one the table does not have as in the next row, there is nothing to
    // look up, and the main window shows 0.
    QTest::newRow("empty current player")
        << kThree << ""
        << "Cid" << QByteArray("last,Ann\r\nAnn,30\r\nBob,12\r\n") << "0";
    QTest::newRow("current player absent")
        << kThree << "Dan"
        << "Cid" << QByteArray("last,Ann\r\nAnn,30\r\nBob,12\r\n") << "0";
    QTest::newRow("current player deleted")
        << kThree << "Bob"
        << "Bob" << QByteArray("last,Ann\r\nAnn,30\r\nCid,3\r\n") << "0";
    // A store writes the "last" line first and then the rows, trimmed, whatever order the file
    // had. The content is the same apart from Cid.
    QTest::newRow("last player line below the players, blanks gone")
        << QByteArray("  Ann,30 \r\n\r\nBob, 12\r\nCid,3\r\nlast,Bob\r\n") << "Ann"
        << "Cid" << QByteArray("last,Bob\r\nAnn,30\r\nBob,12\r\n") << "30";
    // Without a "last" line the last player is the empty name. It is written as "last," and not
    // replaced by Blib, and the emptied row gives no line of its own.
    QTest::newRow("no last-player line, an empty row stands")
        << QByteArray("Ann,30\r\nBob,12\r\n") << "Ann"
        << "Bob" << QByteArray("last,\r\nAnn,30\r\n") << "30";
}

void HighScoresDialogTest::storeWrites() {
    QFETCH(QByteArray, table);
    QFETCH(QString, player);
    QFETCH(QString, deleted);
    GameFixture game(table);
    // Set before the opening, because Close looks this name up in the stored table to refresh the
    // high score beside it.
    Form(game.w()).edName->setText(player);
    game.boxes.queue(mbOK);
    QVERIFY(OpenDialog([&](TfHighScores& d) {
        Delete(d, deleted);
        ClickButton(d.btClose);
    }));
    QTEST(game.table(), "stored");
    QTEST(Form(game.w()).edHighscore->text(), "highscore");
    QCOMPARE(game.boxes.boxes.size(), 1);
    ExpectStoredBox(game.boxes);
    // No temporary file may be left next to the table after a good store.
    QVERIFY(!game.dir.exists("hi.tmp"));
}

void HighScoresDialogTest::resetThenClose() {
    GameFixture game(kThree);
    Form(game.w()).edName->setText("Ann");
    game.boxes.queue(mbOK);
    QStringList shown;
    QVERIFY(OpenDialog([&](TfHighScores& d) {
        ClickButton(d.btReset);
        shown = Shown(d);
        QVERIFY(d.Changed);
        ClickButton(d.btClose);
    }));
    QCOMPARE(shown, QStringList{"Blib|     0"});
    // Ann was the last player and is gone with the reset, so Blib takes both the "last" line and
    // the only row. Ann's own high score in the main window falls to 0.
    QCOMPARE(game.table(), "last,Blib\r\nBlib,0\r\n");
    QCOMPARE(Form(game.w()).edHighscore->text(), "0");
    QCOMPARE(game.boxes.boxes.size(), 1);
    ExpectStoredBox(game.boxes);
}

void HighScoresDialogTest::closeWithoutChangeWritesNothing() {
    // Blanks and a blank line would not survive a rewrite.
    const QByteArray table = " last,Ann\r\n\r\nAnn,30 \n";
    GameFixture game(table);
    QVERIFY(OpenDialog([&](TfHighScores& d) {
        // Typing a name that exists is not yet a change; only pressing Delete or Reset makes Close
        // write.
        TypeName(d, "Ann");
        ClickButton(d.btClose);
    }));
    QCOMPARE(game.table(), table);
    QCOMPARE(game.boxes.boxes.size(), 0);
    QVERIFY(!game.dir.exists("hi.tmp"));
}

void HighScoresDialogTest::cancelDropsEdits() {
    GameFixture game(kThree);
    QVERIFY(OpenDialog([&](TfHighScores& d) {
        Delete(d, "Bob");
        // Two kinds of edit in a row, so that Cancel is seen to drop a reset as well as a
        // deletion.
        ClickButton(d.btReset);
        ClickButton(d.btCancel);
    }));
    QCOMPARE(game.table(), kThree);
    QCOMPARE(game.boxes.boxes.size(), 0);

    // The next showing loads the file afresh, with an empty name box and nothing changed.
    QStringList shown;
    QVERIFY(OpenDialog([&](TfHighScores& d) {
        shown = Shown(d);
        QVERIFY(d.edName->text().isEmpty());
        QVERIFY(!d.Changed);
        ClickButton(d.btClose);
    }));
    QCOMPARE(shown, (QStringList{"Ann|    30", "Bob|    12", "Cid|     3"}));
    QCOMPARE(game.boxes.boxes.size(), 0);
}

void HighScoresDialogTest::storedChangeIsForgottenAtTheNextShowing() {
    // Blanks and a blank line that only a rewrite would lose show whether the second Close wrote.
    GameFixture game(kThree);
    game.boxes.queue(mbOK);
    QVERIFY(OpenDialog([&](TfHighScores& d) {
        Delete(d, "Cid");
        ClickButton(d.btClose);
    }));
    QCOMPARE(game.boxes.boxes.size(), 1);
    ExpectStoredBox(game.boxes);
    const QByteArray edited = " last,Ann\r\n\r\nAnn,30 \nBob,12\n";
    // Written while the dialog is hidden. Had the change mark survived from the first showing, the
    // second Close would turn these bytes into "last,Ann", "Ann,30", "Bob,12" with CRLF ends and
    // raise a second box.
    game.dir.write("hi.txt", edited);

    QVERIFY(OpenDialog([&](TfHighScores& d) { ClickButton(d.btClose); }));
    QCOMPARE(game.table(), edited);
    QCOMPARE(game.boxes.boxes.size(), 1);
}

void HighScoresDialogTest::titleBarCloseAfterDeletionStores() {
    GameFixture game(kThree);
    game.boxes.queue(mbOK);
    QVERIFY(OpenDialog([&](TfHighScores& d) {
        Delete(d, "Cid");
        // The window system's close request, as the title bar's button sends it.
        QCloseEvent close;
        // Sent to the native window and not to the widget, so it takes Qt's own path for a close
        // request. The outcome must equal a click on Close, with the deletion stored, and not that
        // of Cancel.
        QApplication::sendEvent(d.windowHandle(), &close);
    }));
    QCOMPARE(game.table(), "last,Ann\r\nAnn,30\r\nBob,12\r\n");
    QCOMPARE(game.boxes.boxes.size(), 1);
    ExpectStoredBox(game.boxes);
}

void HighScoresDialogTest::escapeAndEnterDoNothing_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focus");
    for (const auto& [key, keyName] : {std::pair{Qt::Key_Escape, "Escape"},
                                       {Qt::Key_Return, "Return"},
                                       {Qt::Key_Enter, "Enter"}}) {
        // Three keys on five widgets give fifteen rows. The grid is among them because it handles
        // keys itself before the dialog gets to see them.
        for (const char* focus : {"btClose", "edName", "btDelete", "btCancel", "sgHighScores"}) {
            QTest::addRow("%s on %s", keyName, focus) << int(key) << QString(focus);
        }
    }
}

void HighScoresDialogTest::escapeAndEnterDoNothing() {
    QFETCH(int, key);
    QFETCH(QString, focus);
    GameFixture game(kThree);
    game.boxes.queue(mbOK);
    QVERIFY(OpenDialog([&](TfHighScores& d) {
        QTRY_VERIFY(d.isActiveWindow());
        // This deletion makes Changed true beforehand, so the check after the key press would
        // notice a key that reset the dialog's state.
        Delete(d, "Cid");
        // Bob stays typed: a press of Delete would empty his row.
        TypeName(d, "Bob");
        auto* target = d.findChild<QWidget*>(focus);
        target->setFocus();
        // Makes sure the widget really took the focus; otherwise the key would be tried on the
        // wrong one and the row would prove nothing.
        QCOMPARE(d.focusWidget(), target);
        QTest::keyClick(target, Qt::Key(key));
        QVERIFY(d.isVisible());
        QVERIFY(d.Changed);
        QCOMPARE(d.edName->text(), "Bob");
        QCOMPARE(Shown(d), (QStringList{"Ann|    30", "Bob|    12"}));
        // The dialog must still work after the ignored key. The stored table lacks Cid but has
        // Bob, so the key did not trigger a deletion either.
        ClickButton(d.btClose);
    }));
    QCOMPARE(game.table(), "last,Ann\r\nAnn,30\r\nBob,12\r\n");
    QCOMPARE(game.boxes.boxes.size(), 1);
    ExpectStoredBox(game.boxes);
}

// F5 takes the focus into the table, which the tab order leaves out: at its first row the first
// time, and afterwards at the row the player last read there.
void HighScoresDialogTest::f5GoesToTheRowLastRead() {
    GameFixture game(kThree);
    QVERIFY(OpenDialog([&](TfHighScores& d) {
        QTRY_VERIFY(d.isActiveWindow());
        QTableView& grid = *d.sgHighScores;
        // The current cell is what the arrow keys move and a screen reader follows, so its text
        // tells which row the player is on.
        const auto current = [&grid] { return grid.currentIndex().data().toString(); };
        QTest::keyClick(d.focusWidget(), Qt::Key_F5);
        QCOMPARE(d.focusWidget(), &grid);
        QCOMPARE(current(), "Ann");
        QTest::keyClick(&grid, Qt::Key_Down);
        QTest::keyClick(&grid, Qt::Key_Down);
        QCOMPARE(current(), "Cid");
        // Leaves the grid without touching its current cell. The second F5 must then come back to
        // Cid, two rows down, and not to the top again.
        d.edName->setFocus();
        QTest::keyClick(d.edName, Qt::Key_F5);
        QCOMPARE(d.focusWidget(), &grid);
        QCOMPARE(current(), "Cid");
        QCOMPARE(grid.currentIndex().column(), 0);
        ClickButton(d.btCancel);
    }));
    QCOMPARE(game.table(), kThree);
}

void HighScoresDialogTest::failedDeleteAfterGoodOneKeepsState() {
    GameFixture game(kThree);
    // One answer for the refusal of "Zed" and one for the box after the store, in that order.
    game.boxes.queue(mbOK);
    game.boxes.queue(mbOK);
    QVERIFY(OpenDialog([&](TfHighScores& d) {
        Delete(d, "Bob");
        // A real box hands the activation back to the dialog as it closes.
        game.boxes.whileOpen = [&d](const MessageRequest&) {
            QEvent deactivate(QEvent::WindowDeactivate);
            QApplication::sendEvent(&d, &deactivate);
            QEvent activate(QEvent::WindowActivate);
            QApplication::sendEvent(&d, &activate);
            QEvent change(QEvent::ActivationChange);
            QApplication::sendEvent(&d, &change);
        };
        Delete(d, "Zed");
        // Taken off before Close, so that the box after the store does not send the same events
        // once more.
        game.boxes.whileOpen = {};
        QVERIFY(d.Changed);
        QCOMPARE(d.edName->text(), "Zed");
        ClickButton(d.btClose);
    }));
    QCOMPARE(game.boxes.boxes.size(), 2);
    QCOMPARE(game.boxes.boxes[0].text, "Invalid user name \"Zed\"!");
    ExpectStoredBox(game.boxes);
    QCOMPARE(game.table(), "last,Ann\r\nAnn,30\r\nCid,3\r\n");
}

void HighScoresDialogTest::failedDeleteInRealBoxKeepsState() {
    GameFixture game(kThree);
    game.w().show();
    QTRY_VERIFY(game.w().isActiveWindow());
    // Declared outside the lambda because its boxes are examined after the dialog has closed, and
    // left empty because a recorder made now would catch the box that has to be real.
    std::optional<BoxRecorder> afterwards;
    int activations = 0;
    QString boxText;
    QVERIFY(OpenDialog([&](TfHighScores& d) {
        QTRY_VERIFY(d.isActiveWindow());
        Delete(d, "Bob");
        // Takes away the hook through which the fixture answers boxes, so the refusal of "Zed"
        // opens a true QMessageBox.
        SetMessageSeam({});
        QObject scope;
        // Delete does not return until the box is answered, so the answer must be arranged
        // beforehand. The timer fires in the box's own event loop; tied to "scope", it cannot fire
        // after this lambda has ended.
        QTimer::singleShot(0, &scope, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            QTRY_VERIFY(box->isActiveWindow());
            boxText = box->text();
            // Counting starts again once the box is active, so only an activation that follows the
            // box can satisfy the check at the end.
            activations = 0;
            box->button(QMessageBox::Ok)->click();
        });
        // Watches the dialog's events and returns false for each, so the dialog still handles them
        // as usual.
        struct Counter : QObject {
            int& count;
            explicit Counter(int& c) : count(c) {}
            bool eventFilter(QObject*, QEvent* e) override {
                count += e->type() == QEvent::WindowActivate ? 1 : 0;
                return false;
            }
        } counter(activations);
        d.installEventFilter(&counter);
        Delete(d, "Zed");
        // A window manager hands the activation back to the dialog once the box is gone; the
        // offscreen platform leaves that to the caller.
        if (!d.isActiveWindow()) {
            d.activateWindow();
        }
        QTRY_VERIFY(d.isActiveWindow());
        d.removeEventFilter(&counter);
        // From here boxes are recorded again. It has to happen before Close, whose box would
        // otherwise be a real one with nobody to answer it.
        afterwards.emplace();
        afterwards->queue(mbOK);
        QVERIFY(d.Changed);
        QCOMPARE(d.edName->text(), "Zed");
        ClickButton(d.btClose);
    }));
    QCOMPARE(boxText, "Invalid user name \"Zed\"!");
    // Without this the test could pass although the dialog was never activated again, which is the
    // very case it is about.
    QVERIFY2(activations > 0, "the dialog was not activated again");
    QVERIFY(afterwards.has_value());
    QCOMPARE(afterwards->boxes.size(), 1);
    ExpectStoredBox(*afterwards);
    QCOMPARE(game.table(), "last,Ann\r\nAnn,30\r\nCid,3\r\n");
}

void HighScoresDialogTest::restoredFromMinimisedKeepsNameAndChange() {
    // Minimised and back: the window system shows the dialog again (a spontaneous show), which
    // is no new opening of it.
    GameFixture game(kThree);
    game.boxes.queue(mbOK);
    QVERIFY(OpenDialog([&](TfHighScores& d) {
        Delete(d, "Bob");
        d.edName->setText("Zed");
        // The name and the deletion are in place before the window goes down and must both be
        // there when it returns. A reload at this point would bring Bob back and empty the name
        // box.
        d.setWindowState(Qt::WindowMinimized);
        d.setWindowState(Qt::WindowNoState);
        QVERIFY(d.isVisible());
        QVERIFY(d.Changed);
        QCOMPARE(d.edName->text(), "Zed");
        ClickButton(d.btClose);
    }));
    ExpectStoredBox(game.boxes);
    QCOMPARE(game.table(), "last,Ann\r\nAnn,30\r\nCid,3\r\n");
}

void HighScoresDialogTest::missingFileAtOpen() {
    GameFixture game(kThree);
    QFile::remove(game.dir.file("hi.txt"));
    game.boxes.queue(mbOK);
    // The table is read before the dialog is shown, so a failure leaves no half-filled dialog on
    // the screen, just the report.
    QVERIFY(!OpenDialog([](TfHighScores& d) { ClickButton(d.btClose); }));
    ExpectErrorReport(game.boxes, "File not found");
    QVERIFY(HighScores().isHidden());
    // A failed load must not create an empty table in place of the missing one.
    QVERIFY(!game.dir.exists("hi.txt"));
    QVERIFY(!game.dir.exists("hi.tmp"));
}

void HighScoresDialogTest::badScoreAmongPlayers_data() {
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QString>("message");
    // Every table here has at least two player lines, since a lone score would never be converted.
    QTest::newRow("letters") << QByteArray("last,Ann\r\nAnn,30\r\nBob,x\r\n")
                             << "\"x\" is an invalid integer";
    // The whole field must be a number; the leading 12 is not accepted with the rest ignored.
    QTest::newRow("text after the digits, first line")
        << QByteArray("Bob,12ab\r\nAnn,30\r\n") << "\"12ab\" is an invalid integer";
    QTest::newRow("empty field") << QByteArray("Ann,30\r\nBob,\r\nCid,3\r\n")
                                 << "\"\" is an invalid integer";
    // Without a comma the whole line is taken as the score, which is why the message quotes the
    // name.
    QTest::newRow("line without a comma")
        << QByteArray("Ann,30\r\nBob\r\n") << "\"Bob\" is an invalid integer";
}

void HighScoresDialogTest::badScoreAmongPlayers() {
    QFETCH(QByteArray, table);
    QFETCH(QString, message);
    GameFixture game;
    // Written after start-up, whose own look-up of the last player would convert some of them.
    game.dir.write("hi.txt", table);
    game.boxes.queue(mbOK);
    // One score that cannot be read keeps the whole dialog from opening; the other players are not
    // shown without it.
    QVERIFY(!OpenDialog([](TfHighScores& d) { ClickButton(d.btClose); }));
    ExpectErrorReport(game.boxes, message);
    QVERIFY(HighScores().isHidden());
    QCOMPARE(game.table(), table);
    QVERIFY(!game.dir.exists("hi.tmp"));
}

void HighScoresDialogTest::missingFileAtClose() {
    GameFixture game(kThree);
    // A best score already on display, so the last check can tell a field left alone from one set
    // to 0.
    SessionOf(game.w()).Best = "30";
    game.boxes.queue(mbOK);
    QVERIFY(OpenDialog([&](TfHighScores& d) {
        Delete(d, "Bob");
        // Removed while the dialog is open. The store reads the file again, so it fails at this
        // point instead of writing a new table from the grid.
        QFile::remove(game.dir.file("hi.txt"));
        ClickButton(d.btClose);
    }));
    // The only box is the error; the message that the table has been changed must not follow a
    // failed store.
    ExpectErrorReport(game.boxes, "File not found");
    QVERIFY(!game.dir.exists("hi.txt"));
    QVERIFY(!game.dir.exists("hi.tmp"));
    QCOMPARE(Form(game.w()).edHighscore->text(), "30");
}

void HighScoresDialogTest::gameEndingWhileOpenKeepsItsScore() {
    GameFixture game(kThree);
    TfKeldro& w = game.w();
    Form(w).edName->setText("Dan");
    w.btStartClick(Form(w).btStart);
    game.boxes.queue(mbOK);  // game over
    game.boxes.queue(mbOK);  // stored
    QStringList shown;
    QVERIFY(OpenDialog([&](TfHighScores& d) {
        // The game is driven by direct calls, which the modal dialog does not block as it would
        // block mouse and keys in the main window.
        PlayToTheEnd(w);
        QCOMPARE(game.boxes.boxes.size(), 1);
        QCOMPARE(game.boxes.last().caption, "Game over");
        QVERIFY(w.Session().ScoreSaved);
        // The game's save appends Dan with 4 and makes him the last player, all behind the
        // dialog's back.
        QCOMPARE(game.table(), "last,Dan\r\nAnn,30\r\nBob,12\r\nCid,3\r\nDan,4\r\n");
        shown = Shown(d);
        Delete(d, "Bob");
        ClickButton(d.btClose);
    }));
    // The dialog shows the table as it was loaded; the store keeps the save made meanwhile.
    QCOMPARE(shown, (QStringList{"Ann|    30", "Bob|    12", "Cid|     3"}));
    // Close applies the deletion to the file as it is now instead of writing the grid over it. Bob
    // goes, Dan stays and is sorted in between Ann with 30 and Cid with 3.
    QCOMPARE(game.table(), "last,Dan\r\nAnn,30\r\nDan,4\r\nCid,3\r\n");
    QCOMPARE(Form(w).edHighscore->text(), "4");
    QCOMPARE(game.boxes.boxes.size(), 2);
    ExpectStoredBox(game.boxes);
    QCOMPARE(game.boxes.unexpected, 0);
}

void HighScoresDialogTest::thirtyPlayersSurvive() {
    GameFixture game(Players(30));
    Form(game.w()).edName->setText("P07");
    game.boxes.queue(mbOK);
    int rowCount = 0;
    QStringList shown;
    QVERIFY(OpenDialog([&](TfHighScores& d) {
        rowCount = d.sgHighScores->model()->rowCount();
        shown = Shown(d);
        Delete(d, "P05");
        ClickButton(d.btClose);
    }));
    // Five more rows than the usual 25, so no player is cut off at the end of the grid.
    QCOMPARE(rowCount, 30);
    QCOMPARE(shown.size(), 30);
    QCOMPARE(shown.first(), "P30|    30");
    QCOMPARE(shown.last(), "P01|     1");

    QByteArray expected = "last,P01\r\n";
    // The stored table follows the grid's order, from the highest score down, with P05 missing.
    // P01 remains the last player because his row was not deleted.
    for (int i = 30; i >= 1; --i) {
        if (i != 5) {
            expected +=
                QStringLiteral("P%1,%2\r\n").arg(i, 2, 10, QLatin1Char('0')).arg(i).toLatin1();
        }
    }
    QCOMPARE(game.table(), expected);
    QCOMPARE(Form(game.w()).edHighscore->text(), "7");
    ExpectStoredBox(game.boxes);

    // A smaller table later gives the grid its 25 rows back.
    game.dir.write("hi.txt", kThree);
    QVERIFY(OpenDialog([&](TfHighScores& d) {
        rowCount = d.sgHighScores->model()->rowCount();
        shown = Shown(d);
        ClickButton(d.btClose);
    }));
    QCOMPARE(rowCount, 25);
    QCOMPARE(shown, (QStringList{"Ann|    30", "Bob|    12", "Cid|     3"}));
}

void HighScoresDialogTest::markupShowsAsTyped() {
    GameFixture game("last,Ann\r\nAnn,30\r\n<b>x</b>,5\r\n");
    Form(game.w()).edName->setText("<b>x</b>");
    game.boxes.queue(mbOK);
    game.boxes.queue(mbOK);
    QStringList shown;
    QVERIFY(OpenDialog([&](TfHighScores& d) {
        shown = Shown(d);
        // Matches nobody and brings up the message with the tags in it. It must stay plain text
        // there, or the tags would vanish and the name would show in italics.
        Delete(d, "<i>y</i>");
        Delete(d, "Ann");
        ClickButton(d.btClose);
    }));
    QCOMPARE(shown, (QStringList{"Ann|    30", "<b>x</b>|     5"}));
    QCOMPARE(game.boxes.boxes[0].text, "Invalid user name \"<i>y</i>\"!");
    // Ann was the last player, so the line goes to Blib, while the name in tags is written and
    // looked up unaltered.
    QCOMPARE(game.table(), "last,Blib\r\n<b>x</b>,5\r\n");
    QCOMPARE(Form(game.w()).edHighscore->text(), "5");
    ExpectStoredBox(game.boxes);
}

void HighScoresDialogTest::nameThatIsNotUtf8GoesBackByteForByte() {
    // A lone F6 is not valid UTF-8, and Jörg stands in front of Ann although he has fewer points,
    // so the store must both move his line and keep its bytes.
    GameFixture game("last,J\xF6rg\r\nJ\xF6rg,7\r\nAnn,30\r\nBob,12\r\n");
    game.boxes.queue(mbOK);
    QVERIFY(OpenDialog([&](TfHighScores& d) {
        Delete(d, "Bob");
        ClickButton(d.btClose);
    }));
    // Had the name been rebuilt from its shown text, F6 would have become a replacement mark or
    // the two bytes C3 B6. The "last" line still matches his row too, or Blib would stand there.
    QCOMPARE(game.table(), "last,J\xF6rg\r\nAnn,30\r\nJ\xF6rg,7\r\n");
    ExpectStoredBox(game.boxes);
}

void HighScoresDialogTest::aLongNameIsShownCutAndStoredWhole() {
    // A hand-made name of a letter under thousands of accents, as many as the file holds: shown
    // cut, with the mark that says so, the same to a screen reader; stored whole.
    const QByteArray pair = QByteArray(255, 'z') + "\xf0\x9f\x98\x80tail";  // cut inside U+1F600
    // The scores 9, 8, 3 and 1 fall from line to line, so the order stays put and the stored text
    // differs only by Bob's line.
    const QByteArray rest = ",9\r\n" + pair + ",8\r\nAnn,3\r\nBob,1\r\n";
    const QByteArray acute = "\xcc\x81";  // U+0301
    QByteArray accents = "a";
    // 10 is the length of "last,Ann" with its line end. An accent is added only while the complete
    // file still fits the size limit, so the table ends up as large as a load accepts.
    while (10 + accents.size() + acute.size() + rest.size() <= qsizetype(rtl::kMaxTextFileBytes)) {
        accents += acute;
    }
    GameFixture game("last,Ann\r\n" + accents + rest);
    game.boxes.queue(mbOK);
    QVERIFY(OpenDialog([&](TfHighScores& d) {
        const QAbstractItemModel& grid = *d.sgHighScores->model();
        const QString first = grid.index(0, 0).data().toString();
        // The cut counts UTF-16 units: the "a" and 255 accents make 256, followed by the ellipsis
        // U+2026.
        QCOMPARE(first, QString::fromUtf8(accents).left(256) + QChar(0x2026));
        // The emoji takes units 256 and 257, so a cut after 256 would leave half of it. The name
        // is cut one unit earlier, after the 255th "z".
        QCOMPARE(grid.index(1, 0).data().toString(), QString(255, 'z') + QChar(0x2026));
        QCOMPARE(grid.index(2, 0).data().toString(), "Ann");
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(d.sgHighScores);
        QVERIFY(table != nullptr && table->tableInterface() != nullptr);
        QAccessibleInterface* cell = table->tableInterface()->cellAt(0, 0);
        QVERIFY(cell != nullptr);
        // The text offered to a screen reader must be the shortened one as well, not thousands of
        // accents.
        QCOMPARE(cell->text(QAccessible::Name), first);
        Delete(d, "Bob");
        ClickButton(d.btClose);
    }));
    // Shortening is for display only: both long names come back byte for byte, including the
    // "tail" that the grid never showed.
    QCOMPARE(game.table(), "last,Ann\r\n" + accents + ",9\r\n" + pair + ",8\r\nAnn,3\r\n");
    ExpectStoredBox(game.boxes);
}

// Supplies main() with a QApplication, which widgets need. The generated moc code is included
// after it because the class is defined in this source file and not in a header.
QTEST_MAIN(HighScoresDialogTest)
#include "tst_highscores_dialog.moc"
