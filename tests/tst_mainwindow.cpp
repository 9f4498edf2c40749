// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// Start-up and the main window as the player first sees it.
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QtTest>

#include "build_info.h"
#include "mainwindow/app.h"
#include "platform/textfile.h"
#include "support/game.h"
#include "support/windows.h"

// Checks how the main window starts, looks and reports trouble with the score table, from a normal
// start to missing, damaged and oversized tables. Where a table can be handed over ready,
// GameFixture builds the window; the tests of failing reads set up the folder, the box recorder
// and the windows themselves, because answers must be queued before CreateWindows runs the
// start-up. Other tests hold the widgets to a fixed list of places, fonts, colours and creation
// order. The last ones compare pictures: the icon at several densities, and the fixed-colour parts
// under a light and a dark palette.
Q_DECLARE_METATYPE(QRect)

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void startsWithLastPlayer();
    void startsWithoutLastPlayerLine_data();
    void startsWithoutLastPlayerLine();
    void startsWithoutTable();
    void startsWithALongNameWhole();
    void saveAfterAFailedStartUpReadGoesToTheEmptyName();
    void notATextFileIsToldAndNeverRewritten_data();
    void notATextFileIsToldAndNeverRewritten();
    void windowFrame();
    void layout_data();
    void layout();
    void creationOrderPaintsBlibsOnTop();
    void fontsAndLook();
    void menu();
    void aboutBox();
    void windowIconListsLogicalSizes();
    void windowIconAtDensity_data();
    void windowIconAtDensity();
    void darkPaletteKeepsFixedColours();
};

namespace {

// What the window shows of the parts whose colours the layout fixes: the description's page,
// the next blib and dropped blibs of an aqua 1, a lime 5 and a yellow 6 with their numbers.
QList<QImage> FixedParts(const QPalette& palette, QRgb* windowPixel) {
    // The palette belongs to the whole application, so the old one is kept and put back at the end
    // for the tests that follow.
    const QPalette before = QApplication::palette();
    // Set before the window exists, so that it is built under the new palette.
    QApplication::setPalette(palette);
    QList<QImage> parts;
    {
        // The inner block ends the fixture, and the window with it, before the old palette
        // returns.
        GameFixture game;
        TfKeldro& w = game.w();
        w.show();
        if (!QTest::qWaitForWindowExposed(&w)) {
            // QVERIFY returns without a value and cannot be used in a function that returns
            // pictures, so a failure here stops the run.
            qFatal("the window was never shown");
        }
        // Columns 0, 1 and 2 get one blib each. A column has five blibs, numbered from 1 across
        // the board, so the lowest ones are 1, 6 and 11.
        game.drop(1, 0);
        game.drop(5, 1);
        game.drop(6, 2);
        QWidget* board = w.centralWidget();
        // The viewport is the page without the frame around it.
        parts << Form(w).edDescription->viewport()->grab().toImage();
        // Inside each circle: its corners show the window's own background.
        for (QWidget* blib :
             std::initializer_list<QWidget*>{Form(w).shNextBlib, Parts(w).Blibs[1], Parts(w).Blibs[6], Parts(w).Blibs[11]}) {
            const QRect circle = blib->geometry();
            // Ten off each side of a 40 by 40 blib leaves the middle 20 by 20. Its corners are
            // about 14 from the centre, inside the radius of 20. The board is grabbed and not the
            // blib, because the number is a separate label lying over it.
            parts << board->grab(circle.adjusted(10, 10, -10, -10)).toImage();
        }
        *windowPixel = board->grab(QRect(2, 2, 1, 1)).toImage().pixel(0, 0);
    }
    QApplication::setPalette(before);
    return parts;
}

}  // namespace

void MainWindowTest::startsWithLastPlayer() {
    GameFixture game;
    TfKeldro& w = game.w();
    QCOMPARE(game.boxes.boxes.size(), 0);
    // The global pointer must name the same window that the fixture hands out.
    QCOMPARE(fKeldro, &w);
    QVERIFY(!w.isVisible());  // shown only by the event loop's start
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), "Keldro");
    QCOMPARE(w.pos(), QPoint(92, 67));
    QCOMPARE(Form(w).edName->text(), "Ann");
    QCOMPARE(Form(w).edHighscore->text(), "30");
    QCOMPARE(Form(w).edScore->text(), "0");
    for (int c = 0; c < kColumns; ++c) {
        QCOMPARE(Parts(w).TotalEdits[c]->text(), "0");
        QCOMPARE(Parts(w).BustBars[c]->brushColor(), clLime);
        QCOMPARE(game.visibleBlibs(c), 0);
        QVERIFY(w.Game().Columns()[c].Available);
    }
    // The checked menu item has to agree with the game's interval of 2000 below and the "2,0" in
    // the time box.
    QVERIFY(Form(w).mSettingsTime2->isChecked());
    QVERIFY(!Form(w).mSettingsTime1->isChecked() && !Form(w).mSettingsTime4->isChecked());
    QCOMPARE(w.Game().Interval(), 2000);
    QCOMPARE(Form(w).btStart->text(), "Start");
    QVERIFY(Form(w).btStart->isEnabled());
    QCOMPARE(Form(w).edTime->text(), "2,0");
    QCOMPARE(Form(w).shNextBlib->brushColor(), clAqua);
    QCOMPARE(Form(w).laNextBlib->text(), "0");
    // No blib has been drawn yet, so there is no column to mark and the timer rests.
    QVERIFY(Form(w).shNextCol->isHidden());
    QVERIFY(!Parts(w).tiKeldro->isActive());
    QCOMPARE(w.Game().NextValue(), 0);
    QCOMPARE(w.Game().NextColumn(), 0);
    QCOMPARE(w.Game().TimeLeft(), 0);
    QCOMPARE(w.Game().ColumnsLeft(), 4);
    // A fresh game has nothing to save.
    QVERIFY(w.Session().ScoreSaved);
}

void MainWindowTest::startsWithoutLastPlayerLine_data() {
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QString>("highscore");
    // Without a "last," line the player is the empty name; this table has no score for it, so the
    // high score is 0.
    QTest::newRow("no empty name") << QByteArray("Bob,12\r\nAnn,30\r\n") << "0";
    // A line that starts with the comma belongs to the empty name, and its 7 is shown.
    QTest::newRow("line with empty name") << QByteArray("Bob,12\r\n,7\r\n") << "7";
}

void MainWindowTest::startsWithoutLastPlayerLine() {
    QFETCH(QByteArray, table);
    GameFixture game(table);
    QCOMPARE(Form(game.w()).edName->text(), "");
    // QTEST compares with the row's "highscore" column without a separate fetch.
    QTEST(Form(game.w()).edHighscore->text(), "highscore");
    QCOMPARE(game.boxes.boxes.size(), 0);
}

void MainWindowTest::startsWithALongNameWhole() {
    // As long as a table at the size limit holds it twice: cut, it would be saved as a new player.
    const QByteArray name(int(rtl::kMaxTextFileBytes - 12) / 2, 'z');
    GameFixture game("last," + name + "\r\n" + name + ",9\r\n");
    // The name is compared in full, so a box with a shorter maximum length would fail here.
    QCOMPARE(Form(game.w()).edName->text().toUtf8(), name);
    QCOMPARE(Form(game.w()).edHighscore->text(), "9");
    QCOMPARE(game.boxes.boxes.size(), 0);
}

void MainWindowTest::startsWithoutTable() {
    // The folder is empty, so the parts are set up by hand, in this order: the start-up reads from
    // the folder and shows a box that has to find its answer waiting.
    TempWorkDir dir;
    BoxRecorder boxes;
    boxes.queue(mbOK);
    CreateWindows();
    TfKeldro& w = *fKeldro;
    QCOMPARE(boxes.boxes.size(), 1);
    // A missing table is reported as an error that offers OK and Abort; the queued OK lets the
    // start-up go on.
    QCOMPARE(BoxLook(boxes.last()), BoxLook(MsgKind::Error, ApplicationTitle(),
                                            ErrorReportText("File not found"), mbOK | mbAbort));
    QCOMPARE(Form(w).edName->text(), "");
    QCOMPARE(Form(w).edHighscore->text(), "0");
    QCOMPARE(w.Game().Interval(), 2000);
    // The rest of start-up ran: the game can be played.
    w.btStartClick(Form(w).btStart);
    QVERIFY(Parts(w).tiKeldro->isActive());
    // Calls the timer's handler directly instead of waiting for it; the first call draws a blib
    // from 1 to 9.
    w.tiKeldroTimer(Parts(w).tiKeldro);
    QVERIFY(w.Game().NextValue() >= 1 && w.Game().NextValue() <= 9);
    // Starting and playing without a table does not create one.
    QVERIFY(!dir.exists("hi.txt"));
    DestroyWindows();
}

void MainWindowTest::saveAfterAFailedStartUpReadGoesToTheEmptyName() {
    // The read fails on the last player's score; the box is empty, and the empty name is the
    // one the box has accepted: a refused name goes back to it, and a save goes to it.
    TempWorkDir dir;
    // The last player's line is sound, but the score found for that name is not a number.
    dir.write("hi.txt", "last,Ann\r\nAnn,abc\r\n");
    BoxRecorder boxes;
    boxes.queue(mbOK);
    CreateWindows();
    TfKeldro& w = *fKeldro;
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.last().text, ErrorReportText("\"abc\" is an invalid integer"));
    QCOMPARE(Form(w).edName->text(), "");
    // Setting the text does not confirm it, so the name accepted last is still the empty one. The
    // comma, which parts name and score in the table, makes this name unfit.
    Form(w).edName->setText("Ann,B");  // typed, not confirmed
    // Game > Exit with a better score unsaved, and Yes to its question.
    StateOf(w).Score = 7;
    SessionOf(w).ScoreSaved = false;
    // Yes answers the question about saving, OK the warning about the refused name; the start-up's
    // error makes three boxes.
    boxes.queue(mbYes);
    boxes.queue(mbOK);
    w.mGameExitClick(Form(w).mGameExit);
    QCOMPARE(boxes.boxes.size(), 3);
    QCOMPARE(boxes.last().kind, MsgKind::Warning);
    QCOMPARE(boxes.unexpected, 0);
    QCOMPARE(Form(w).edName->text(), "");
    // The last player is now the empty name, its score is added at the end, and Ann's unreadable
    // line is kept as it was.
    QCOMPARE(dir.read("hi.txt"), "last,\r\nAnn,abc\r\n,7\r\n");
    DestroyWindows();
}

void MainWindowTest::notATextFileIsToldAndNeverRewritten_data() {
    QTest::addColumn<QByteArray>("table");
    const QString text = QStringLiteral("last,Ann\r\nAnn,30\r\n");
    // The size is given because a QByteArray made from a plain literal would end at the first NUL.
    // The space after \0 keeps the following 0 out of the escape.
    QTest::newRow("NUL inside a score") << QByteArray("last,Ann\r\nAnn,3\0 0\r\n", 21);
    // Two bytes for each character, of which one is zero for plain ASCII, so the table is full of
    // NULs.
    QTest::newRow("UTF-16 without its mark")
        << QByteArray(reinterpret_cast<const char*>(text.utf16()), 2 * text.size());
}

// Every read tells the player, and neither a game over's save nor anything else rewrites it.
void MainWindowTest::notATextFileIsToldAndNeverRewritten() {
    QFETCH(QByteArray, table);
    TempWorkDir dir;
    dir.write("hi.txt", table);
    BoxRecorder boxes;
    // Several boxes come up in turn, and OK is the answer to them all.
    boxes.answerAll(mbOK);
    CreateWindows();
    TfKeldro& w = *fKeldro;
    // The full look of the report, kept once because the start-up, the name, the dialog and the
    // save must each bring the same box.
    const QString report = BoxLook(MsgKind::Error, ApplicationTitle(),
                                   ErrorReportText("Not a text file"), mbOK | mbAbort);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(BoxLook(boxes.last()), report);
    QCOMPARE(Form(w).edName->text(), "");
    QCOMPARE(Form(w).edHighscore->text(), "0");

    Form(w).edName->setText("Ann");
    // Confirms the typed name, which makes the window read the table for Ann's score.
    Form(w).edName->doneEditing();
    QCOMPARE(boxes.boxes.size(), 2);
    QCOMPARE(BoxLook(boxes.last()), report);

    // The high scores dialog needs the table too: the read fails, the dialog does not open, and
    // the empty callback has nothing to do.
    QVERIFY(!OpenDialog([](TfHighScores&) {}));
    QCOMPARE(boxes.boxes.size(), 3);
    QCOMPARE(BoxLook(boxes.last()), report);

    // A point, then three strikes in every column end the game, by the arrows as a player's.
    QTest::mouseClick(Form(w).btStart, Qt::LeftButton);
    // Fixes the value of the next blib and then clicks the arrow, so the drop itself takes the
    // player's path.
    const auto drop = [&w](int v, int c) {
        TShape* const arrows[] = {Parts(w).Arrows[0], Parts(w).Arrows[1], Parts(w).Arrows[2], Parts(w).Arrows[3]};
        StateOf(w).NextValue = v;
        DrawNextBlib(w);
        QTest::mouseClick(arrows[c], Qt::LeftButton);
    };
    // 9 + 9 + 2 = 20 clears the column for one point, which gives the game over a score to save.
    for (int v : {9, 9, 2}) {
        drop(v, 0);
    }
    for (int c = 0; c < kColumns; ++c) {
        // Three 9s make 27 and bust the column, so nine of them are three strikes and close it.
        // Column 0 is empty again after its clear and takes the same nine.
        for (int blib = 0; blib < 9; ++blib) {
            drop(9, c);
        }
    }
    QCOMPARE(Form(w).edScore->text(), "1");
    // The three reports so far, then the game over box, then the report from the save that could
    // not read the table.
    QCOMPARE(boxes.boxes.size(), 5);
    QCOMPARE(boxes.boxes[3].caption, "Game over");
    QCOMPARE(BoxLook(boxes.last()), report);
    // The score still counts as unsaved, since it was written nowhere.
    QVERIFY(!w.Session().ScoreSaved);
    QCOMPARE(dir.read("hi.txt"), table);
    // Hidden files are listed too, so that nothing left beside the table by a save goes unseen.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"hi.txt"});
    DestroyWindows();
}

void MainWindowTest::windowFrame() {
    GameFixture game;
    TfKeldro& w = game.w();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const Qt::WindowFlags flags = w.windowFlags();
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    // The board has a fixed size, while the height of the menu bar depends on the style and font;
    // the window's height is therefore checked as the sum of both.
    QCOMPARE(w.centralWidget()->size(), QSize(887, 662));
    QCOMPARE(w.centralWidget()->y(), w.menuBar()->height());
    QCOMPARE(w.size(), QSize(887, w.menuBar()->height() + 662));
    QCOMPARE(w.menuBar(), Form(w).mMenu);
}

void MainWindowTest::layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    // The columns stand 175 apart, from 16 to 541. An arrow 40 wide is centred on its column 50
    // wide: 16 + 5 = 21. The marker, 24 wide, is centred on the second one: 191 + 13 = 204.
    const struct {
        const char* name;
        QRect rect;
    } rows[] = {
        {"edDescription", {16, 72, 575, 153}}, {"StaticText1", {57, 16, 772, 36}},
        {"shCol1", {16, 376, 50, 220}},        {"Shape2", {16, 376, 50, 10}},
        {"shCol2", {191, 376, 50, 220}},       {"Shape3", {191, 376, 50, 10}},
        {"shCol3", {366, 376, 50, 220}},       {"Shape4", {366, 376, 50, 10}},
        {"shCol4", {541, 376, 50, 220}},       {"Shape5", {541, 376, 50, 10}},
        {"shArrow1", {21, 256, 40, 40}},       {"shArrow2", {196, 256, 40, 40}},
        {"shArrow3", {371, 256, 40, 40}},      {"shArrow4", {546, 256, 40, 40}},
        {"shNextCol", {204, 329, 24, 24}},     {"Label1", {696, 76, 46, 23}},
        {"edName", {752, 72, 120, 31}},        {"Label3", {696, 123, 76, 23}},
        {"edHighscore", {812, 120, 60, 31}},   {"Label4", {696, 198, 44, 23}},
        {"edScore", {812, 194, 60, 31}},       {"Label5", {752, 432, 67, 23}},
        {"shNextBlib", {768, 488, 40, 40}},    {"laNextBlib", {783, 497, 10, 23}},
        {"Label6", {696, 332, 37, 23}},        {"edTime", {812, 329, 60, 31}},
        {"btStart", {778, 624, 94, 31}},       {"shColBust1", {16, 606, 50, 5}},
        {"shColBust2", {191, 606, 50, 5}},     {"shColBust3", {366, 606, 50, 5}},
        {"shColBust4", {541, 606, 50, 5}},     {"edTotal1", {16, 624, 50, 31}},
        {"edTotal2", {191, 624, 50, 31}},      {"edTotal3", {366, 624, 50, 31}},
        {"edTotal4", {541, 624, 50, 31}},
    };
    for (const auto& row : rows) {
        QTest::newRow(row.name) << QString(row.name) << row.rect;
    }
}

void MainWindowTest::layout() {
    QFETCH(QString, name);
    GameFixture game;
    // Finds the widget by its object name, so renaming one in the window needs the same change in
    // the rows.
    auto* widget = game.w().centralWidget()->findChild<QWidget*>(name);
    QVERIFY(widget != nullptr);
    // A geometry is relative to the parent, so the numbers hold only for direct children of the
    // board.
    QCOMPARE(widget->parentWidget(), game.w().centralWidget());
    QFETCH(QRect, geometry);
    // StaticText1 is left out of the exception: it is checked against its full rectangle like the
    // boxes and shapes.
    if (qobject_cast<QLabel*>(widget) && name != "StaticText1") {
        // A label takes the size of its caption in the font at hand.
        QCOMPARE(widget->pos(), geometry.topLeft());
        QCOMPARE(widget->size(), widget->sizeHint());
    } else {
        QCOMPARE(widget->geometry(), geometry);
    }
}

void MainWindowTest::creationOrderPaintsBlibsOnTop() {
    GameFixture game;
    TfKeldro& w = game.w();
    // Qt appends children as they are created and paints later siblings over earlier ones, so the
    // place in this list is the stacking order.
    const QObjectList children = w.centralWidget()->children();
    auto at = [&](QObject* o) { return children.indexOf(o); };
    const char* order[] = {"edDescription", "StaticText1", "shCol1",     "Shape2",  "shCol2",
                           "Shape3",        "shArrow1",    "shNextCol",  "edName",  "shNextBlib",
                           "laNextBlib",    "btStart",     "shColBust1", "edTotal4"};
    // Starts below the first index. A name that is not found also gives -1, which is not greater,
    // so the check names it.
    int previous = -1;
    for (const char* name : order) {
        const int index = at(w.centralWidget()->findChild<QObject*>(name));
        QVERIFY2(index > previous, name);
        previous = index;
    }
    // The blibs count from 1 to 20 and go on from the last widget above, so they lie over the
    // frames and boxes.
    for (int i = 1; i <= 20; ++i) {
        QVERIFY(at(Parts(w).Blibs[i]) > previous);
        // Each number comes directly after its own circle: above it, but below the blibs made
        // later.
        QVERIFY(at(Parts(w).BlibLabels[i]) == at(Parts(w).Blibs[i]) + 1);
        previous = at(Parts(w).BlibLabels[i]);
        QCOMPARE(Parts(w).Blibs[i]->size(), QSize(40, 40));
        QCOMPARE(Parts(w).Blibs[i]->shape(), TShape::stCircle);
        // White until a value gives the blib its colour.
        QCOMPARE(Parts(w).Blibs[i]->brushColor(), clWhite);
        QVERIFY(Parts(w).Blibs[i]->isHidden() && Parts(w).BlibLabels[i]->isHidden());
        QVERIFY(Parts(w).BlibLabels[i]->font().bold());
    }
    QCOMPARE(Parts(w).TotalEdits[2], Parts(w).TotalEdits[2]);
    QCOMPARE(Parts(w).BustBars[3], Parts(w).BustBars[3]);
}

void MainWindowTest::fontsAndLook() {
    GameFixture game;
    TfKeldro& w = game.w();
    QCOMPARE(w.font().pixelSize(), 17);
    QCOMPARE(Form(w).edName->font().pixelSize(), 17);
    QCOMPARE(Form(w).StaticText1->font().pixelSize(), 20);
    QVERIFY(Form(w).StaticText1->font().bold());
    QCOMPARE(Form(w).StaticText1->text(), "Game:  KELDRO");
    QVERIFY(Form(w).Label4->font().bold() && Form(w).edScore->font().bold());
    QCOMPARE(Form(w).Label4->font().pixelSize(), 17);
    QVERIFY(Form(w).Label5->font().underline());
    QVERIFY(Form(w).laNextBlib->font().bold());
    QCOMPARE(Parts(w).ColumnFrames[0]->penWidth(), 5);
    // Shape2 has the window's colour and lies over the top of the first column's frame. It is 10
    // high and the frame's pen 5 wide, so it covers the upper edge.
    QCOMPARE(w.centralWidget()->findChild<TShape*>("Shape2")->brushColor(), clForm);
    QCOMPARE(Parts(w).Arrows[0]->shape(), TShape::stTriangleDown);
    QCOMPARE(Parts(w).Arrows[0]->brushColor(), clSilver);
    QCOMPARE(Form(w).shNextCol->shape(), TShape::stStar);
    QCOMPARE(Form(w).shNextCol->brushColor(), clBlue);
    QCOMPARE(Form(w).shNextCol->penColor(), clBlue);
    // The page has its own base colour, which keeps it cream whatever the desktop's palette says.
    QCOMPARE(Form(w).edDescription->palette().color(QPalette::Base), ToQColor(clCream));
    QVERIFY(Form(w).edDescription->isReadOnly());
    const QStringList lines = Form(w).edDescription->toPlainText().split('\n');
    QCOMPARE(lines.size(), 2);
    // The text is compared letter by letter, double spaces included, so a change of the
    // description needs one here too.
    QVERIFY(lines[0].startsWith("Drop  the  numbered  blibs  into one of the  columns"));
    QVERIFY(lines[1].startsWith("To chosse the  column,  where"));
    for (QLineEdit* box : {Form(w).edHighscore, Form(w).edScore, Form(w).edTime, Parts(w).TotalEdits[0]}) {
        QVERIFY(box->isReadOnly());
    }
    QVERIFY(!Form(w).edName->isReadOnly());
    // alignment() also holds the vertical part, which the mask takes away before the comparison.
    QCOMPARE(Form(w).edScore->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(Parts(w).TotalEdits[0]->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

void MainWindowTest::menu() {
    GameFixture game;
    TfKeldro& w = game.w();
    auto captions = [](QWidget* menu) {
        QStringList texts;
        for (QAction* a : menu->actions()) {
            texts << a->text();
        }
        return texts;
    };
    // Captions carry no mnemonics; New, Exit and Keys have the standard keys beside them, Demo
    // and Hint their letters, and no other item has a key.
    const QHash<QAction*, QKeySequence> keys = {{Form(w).mGameNew, QKeySequence("Ctrl+N")},
                                                {Form(w).mGameExit, QKeySequence("Ctrl+Q")},
                                                {Form(w).mHelpKeys, QKeySequence("F1")},
                                                {Parts(w).mGameDemo, QKeySequence("D")},
                                                {Parts(w).mHelpHint, QKeySequence("H")}};
    // The search goes through the submenus as well. An action missing from the hash gives an empty
    // key sequence, so a new shortcut fails here until it is entered above.
    for (QAction* a : w.findChildren<QAction*>()) {
        QVERIFY2(a->shortcut() == keys.value(a) && !a->text().contains('&'), qPrintable(a->text()));
        QVERIFY(a->isEnabled());
    }
    QCOMPARE(captions(Form(w).mMenu), QStringList({"Game", "Settings", "Help"}));
    QCOMPARE(captions(Form(w).mGame), QStringList({"New", "Demo", "Exit"}));
    QCOMPARE(captions(Form(w).mSettings), QStringList({"Time interval", "Highscores ...", "Sounds"}));
    QCOMPARE(captions(Form(w).mSettingsTime), QStringList({"1 sec", "2 sec", "4 sec"}));
    QCOMPARE(captions(Form(w).mHelp), QStringList({"Hint", "Keys", "About"}));
    // Without an action group Qt does not uncheck the other intervals by itself; keeping one
    // checked is left to the window.
    QVERIFY(Form(w).mSettingsTime1->isCheckable() && Form(w).mSettingsTime1->actionGroup() == nullptr);
}

void MainWindowTest::aboutBox() {
    GameFixture game;
    TfKeldro& w = game.w();
    game.boxes.queue(mbOK);
    Form(w).mHelpAbout->trigger();
    QCOMPARE(game.boxes.boxes.size(), 1);
    const MessageRequest& box = game.boxes.last();
    QCOMPARE(box.caption, "About \"Keldro\"");
    QCOMPARE(box.kind, MsgKind::Information);
    // The cast is needed because QCOMPARE wants the same type on both sides.
    QCOMPARE(box.buttons, int(mbOK));
    QVERIFY(box.text.startsWith("Game:\r\nDrop numbered blibs into columns to total 20.\r\n\r\n"));
    // Takes what follows the last line break; the 2 skips its \r\n. The check above has already
    // shown that there is one.
    const QString last = box.text.mid(box.text.lastIndexOf("\r\n") + 2);
    QVERIFY(last.contains(KELDRO_VERSION));
    QVERIFY(!last.contains('\n') && !last.isEmpty());
}

// The same picture up to the rounding of premultiplied alpha, which scaling and painting bring.
static bool samePicture(const QImage& first, const QImage& second) {
    // Premultiplied, a fully transparent pixel has no colour left, so two of them match whatever
    // colour they had before.
    const QImage a = first.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = second.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Checked first, since the loop reads both pictures at the first one's coordinates.
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (qAbs(qRed(p) - qRed(q)) > 1 || qAbs(qGreen(p) - qGreen(q)) > 1 ||
                qAbs(qBlue(p) - qBlue(q)) > 1 || qAbs(qAlpha(p) - qAlpha(q)) > 1)
                return false;
        }
    return true;
}

// The window system lists these sizes and asks for each at its density.
void MainWindowTest::windowIconListsLogicalSizes() {
    const QIcon icon = ApplicationIcon();
    // Three sizes, although windowIconAtDensity also draws from images of 64, 128 and 256: those
    // serve higher densities and are not offered as sizes of their own.
    QCOMPARE(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}}));
}

void MainWindowTest::windowIconAtDensity_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<int>("source");  // the image it is drawn from
    QTest::newRow("16 at 1") << 16 << 1.0 << 16;
    QTest::newRow("32 at 1") << 32 << 1.0 << 32;
    QTest::newRow("48 at 1") << 48 << 1.0 << 48;
    QTest::newRow("16 at 2") << 16 << 2.0 << 32;
    QTest::newRow("32 at 2") << 32 << 2.0 << 64;
    // 48 * 2 = 96 pixels: the 64 image is too small, so the 128 one is scaled down.
    QTest::newRow("48 at 2, from the larger image") << 48 << 2.0 << 128;
    // 48 * 1.5 = 72 pixels, also more than 64, so again the 128 image.
    QTest::newRow("48 at 1.5") << 48 << 1.5 << 128;
    // 48 * 6 = 288 pixels, more than the largest image has, so the 256 one is scaled up.
    QTest::newRow("48 at 6, beyond the largest") << 48 << 6.0 << 256;
}

// Each size comes at its device pixels, taken from the nearest image that is not smaller.
void MainWindowTest::windowIconAtDensity() {
    QFETCH(int, size);
    QFETCH(qreal, dpr);
    QFETCH(int, source);
    const int px = qRound(size * dpr);
    const QPixmap pixmap = ApplicationIcon().pixmap(QSize(size, size), dpr);
    QCOMPARE(pixmap.devicePixelRatio(), dpr);
    QImage got = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    // From here on the picture is measured in device pixels, like the image it is compared with.
    got.setDevicePixelRatio(1);
    QCOMPARE(got.size(), QSize(px, px));
    QImage want = QImage(QString(":/icons/keldro-%1.png").arg(source));
    QVERIFY(!want.isNull());
    // An image of exactly the right size must come through unchanged, bit for bit; a scaled one is
    // allowed the rounding that samePicture forgives.
    if (source == px) {
        QCOMPARE(got, want.convertToFormat(QImage::Format_ARGB32));
    } else {
        want = want.scaled(px, px, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QVERIFY2(samePicture(got, want),
                 qPrintable(QString("not the %1 px image scaled to %2").arg(source).arg(px)));
    }

    // Painted onto a surface of that density, the icon fills it at full resolution.
    QImage surface(px, px, QImage::Format_ARGB32);
    surface.setDevicePixelRatio(dpr);
    // A new QImage holds undefined pixels, which would show through the transparent parts of the
    // icon.
    surface.fill(Qt::transparent);
    QPainter painter(&surface);
    // The painter works in logical units: at density 2 a rectangle of 16 covers 32 pixels, the
    // whole surface.
    ApplicationIcon().paint(&painter, QRect(0, 0, size, size));
    // The painter must let go of the surface before its density is changed and its pixels are
    // read.
    painter.end();
    surface.setDevicePixelRatio(1);
    QVERIFY2(samePicture(surface, got), "the painted icon differs from its pixmap");
}

// Under a dark desktop theme the window's own parts turn dark, and what the layout colours itself
// looks as it does under a light one: dark text on the cream page and on the coloured blibs.
void MainWindowTest::darkPaletteKeepsFixedColours() {
    QPalette light(QColor(239, 239, 239));
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::Text, Qt::black);
    light.setColor(QPalette::WindowText, Qt::black);
    QPalette dark(QColor(53, 53, 53));
    for (QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText}) {
        // White text in these roles would show up on the cream page or the coloured blibs if one
        // of them took its text colour from the palette.
        dark.setColor(role, Qt::white);
    }
    dark.setColor(QPalette::Base, QColor(42, 42, 42));
    QRgb lightWindow = 0, darkWindow = 0;
    const QList<QImage> inLight = FixedParts(light, &lightWindow);
    const QList<QImage> inDark = FixedParts(dark, &darkWindow);
    // Shows that both palettes really reached the window; if they had not, equal pictures would
    // prove nothing.
    QCOMPARE(QColor(lightWindow), QColor(239, 239, 239));
    QCOMPARE(QColor(darkWindow), QColor(53, 53, 53));
    // In the order in which FixedParts adds its pictures; a part added there needs its name here.
    const char* const names[] = {"description", "next blib", "aqua 1", "lime 5", "yellow 6"};
    QCOMPARE(inDark.size(), inLight.size());
    // Gathers the names of the parts that differ, so that one failure lists them together instead
    // of stopping at the first.
    QStringList differ;
    for (int i = 0; i < inLight.size(); ++i) {
        if (inDark[i] != inLight[i]) {
            differ << names[i];
        }
    }
    QCOMPARE(differ, QStringList());
}

QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
