// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The player's controls: exit with its save question, change of player, keys 1 to 4.
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "support/game.h"
#include "support/windows.h"

// Drives the game's window through the controls a player uses and checks what follows: captions,
// columns, clock, focus, message boxes and the highscore file. Each test builds its own
// GameFixture, so no game, file or queued answer carries over to the next. Tests set up a
// situation by writing into the window's state through SessionOf and StateOf, act by click, key or
// menu, and read the result back through the widgets and the fixture. An answer to a message box
// has to be queued before the action that opens the box, because the action returns only after the
// box is answered.
Q_DECLARE_METATYPE(MsgButton)

class ControlsTest : public QObject {
    Q_OBJECT

private slots:
    void exitQuestion_data();
    void exitQuestion();
    void exitSavesScoreShownAtTheAnswer();
    void exitSaveFailureKeepsWindowOpen();
    void closeBoxNeverAsks();
    void enterWithUnknownName();
    void enterWithEmptyName();
    void nameReadFailureKeepsGame();
    void unstorableNameIsRefused_data();
    void unstorableNameIsRefused();
    void enterThatClosesTheRefusalDoesNothingElse();
    void focusToButtonSetsUpThenStarts();
    void pressOnArrowWhileEditingResetsFirst();
    void pressOnLabelWhileEditingIsDone();
    void focusToMenuIsNotDone();
    void focusToOtherWindowIsNotDone();
    void onlyStartTakesTab();
    void keysPressArrows_data();
    void keysPressArrows();
    void digitInAnEditBoxDropsNothing_data();
    void digitInAnEditBoxDropsNothing();
    void heldDigitKeyDropsOnce();
    void dropJustAfterTheClocksDrop_data();
    void dropJustAfterTheClocksDrop();
    void keysOfAKeyboardPlayer_data();
    void keysOfAKeyboardPlayer();
    void nextGameByKeysAlone_data();
    void nextGameByKeysAlone();
};

// Session score, stored best and answer go in; whether the question appears and what the file
// holds afterwards come out. In the rows that expect no question, mbNone is only a filler, since
// exitQuestion queues an answer just when asked is true.
void ControlsTest::exitQuestion_data() {
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("best");
    QTest::addColumn<MsgButton>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QByteArray>("table");

    const QByteArray kept = "last,Ann\r\nAnn,30\r\n";
    // 40 beats 30, so only the saved flag can keep the question away here.
    QTest::newRow("saved score") << true << "40"
                                 << "30" << mbNone << false << kept;
    // The score has to exceed the best: 30 against 30 asks nothing.
    QTest::newRow("equal to best") << false << "30"
                                   << "30" << mbNone << false << kept;
    QTest::newRow("below best") << false << "3"
                                << "30" << mbNone << false << kept;
    QTest::newRow("above best, Yes")
        << false << "41"
        << "30" << mbYes << true << QByteArray("last,Ann\r\nAnn,41\r\n");
    QTest::newRow("above best, No") << false << "41"
                                    << "30" << mbNo << true << kept;
    // mbNone is the answer of a box closed without a button. It counts like No: nothing is written
    // and the program still exits.
    QTest::newRow("above best, Escape") << false << "41"
                                        << "30" << mbNone << true << kept;
    // 0 is above -5, so the question must come; read as unsigned, -5 would be a huge number and
    // nothing would be asked. The file still has 30 for Ann, and saving 0 must not lower it.
    QTest::newRow("signed comparison")
        << false << "0"
        << "-5" << mbYes << true << QByteArray("last,Ann\r\nAnn,30\r\n");
}

void ControlsTest::exitQuestion() {
    QFETCH(bool, saved);
    QFETCH(bool, asked);
    QFETCH(MsgButton, answer);
    GameFixture game;
    TfKeldro& w = game.w();
    w.show();
    // Score and best are written straight into the state, with no game played. The score is a
    // number and the best is text, so the exit has to convert before it compares.
    SessionOf(w).ScoreSaved = saved;
    QFETCH(QString, score);
    QFETCH(QString, best);
    StateOf(w).Score = score.toInt();
    SessionOf(w).Best = best.toStdString();
    if (asked) {
        game.boxes.queue(answer);
    }
    // The trigger runs the whole exit, question and save included, before it returns, so the
    // checks below can follow at once.
    Form(w).mGameExit->trigger();
    QCOMPARE(game.boxes.boxes.size(), asked ? 1 : 0);
    // The whole look of the box is compared: kind, title, text and the set of buttons. The default
    // button is checked on its own.
    if (asked) {
        QCOMPARE(
            BoxLook(game.boxes.last()),
            BoxLook(MsgKind::Warning, "Keldro highscores",
                    "Do you want to save your score before exiting the program ?", mbYes | mbNo));
        QCOMPARE(game.boxes.last().defaultButton, mbYes);
    }
    // QTEST compares with the current row's value in the named column, so no QFETCH is needed for
    // it.
    QTEST(game.table(), "table");
    // The window closes in each row, after No and Escape too: those decline the save, not the
    // exit.
    QVERIFY(!w.isVisible());
    QCOMPARE(game.boxes.unexpected, 0);
}

// The clock runs under the question, so a column can score before the player answers: Yes saves
// the score shown then, not the one the question was asked for.
void ControlsTest::exitSavesScoreShownAtTheAnswer() {
    GameFixture game;
    TfKeldro& w = game.w();
    w.show();
    w.btStartClick(Form(w).btStart);
    SessionOf(w).ScoreSaved = false;
    StateOf(w).Score = 41;
    // The callback only records the clock's state. A QVERIFY inside it would leave just the lambda
    // on failure, and the test would go on.
    bool clockWhileOpen = false;
    game.boxes.whileOpen = [&](const MessageRequest&) {
        clockWhileOpen = Parts(w).tiKeldro->isActive();
        // 9 + 9 + 2 makes 20 in the third column, which earns one point: the score goes from 41 to
        // 42 while the question is open. A save that used the score from before the question would
        // write 41.
        for (int v : {9, 9, 2}) {
            game.drop(v, 2);
        }
    };
    game.boxes.queue(mbYes);
    Form(w).mGameExit->trigger();
    QVERIFY(clockWhileOpen);
    QCOMPARE(Form(w).edScore->text(), "42");
    QCOMPARE(game.table(), QByteArray("last,Ann\r\nAnn,42\r\n"));
    // A successful save also brings the best on display up to date, from 30 to 42, and marks the
    // score as saved.
    QCOMPARE(Form(w).edHighscore->text(), "42");
    QVERIFY(w.Session().ScoreSaved);
    QCOMPARE(game.boxes.unexpected, 0);
}

void ControlsTest::exitSaveFailureKeepsWindowOpen() {
    GameFixture game;
    TfKeldro& w = game.w();
    w.show();
    SessionOf(w).ScoreSaved = false;
    StateOf(w).Score = 50;
    // With the table gone, the save that follows the Yes has to fail.
    QFile::remove(game.dir.file("hi.txt"));
    // The answers are used in the order queued: Yes goes to the question, OK to the error report
    // that comes after it.
    game.boxes.queue(mbYes);
    game.boxes.queue(mbOK);
    Form(w).mGameExit->trigger();
    QCOMPARE(game.boxes.boxes.size(), 2);
    QCOMPARE(game.boxes.last().text, ErrorReportText("File not found"));
    // A failed save calls off the exit, so the 50 points are not lost. The flag stays false, which
    // lets a later exit ask again, and no temporary file may be left in the directory.
    QVERIFY(w.isVisible());
    QVERIFY(!w.Session().ScoreSaved);
    QVERIFY(!game.dir.exists("hi.tmp"));
}

// Closing the window directly takes another path than the menu's exit: even with 99 unsaved
// against a best of 30 and the clock running, it asks nothing and writes nothing.
void ControlsTest::closeBoxNeverAsks() {
    GameFixture game;
    TfKeldro& w = game.w();
    w.show();
    w.btStartClick(Form(w).btStart);
    SessionOf(w).ScoreSaved = false;
    StateOf(w).Score = 99;
    QVERIFY(w.close());
    QCOMPARE(game.boxes.boxes.size(), 0);
    QCOMPARE(game.table(), kAnnTable);
}

void ControlsTest::enterWithUnknownName() {
    GameFixture game;
    TfKeldro& w = game.w();
    // The window must be active, not just visible, before the click and the keys: keyboard focus
    // exists only in an active window.
    ShowAndActivate(w);
    w.btStartClick(Form(w).btStart);
    game.drop(5, 0);
    QTest::mouseClick(Form(w).edName, Qt::LeftButton);
    Form(w).edName->clear();
    QTest::keyClicks(Form(w).edName, "Cid");
    // Enter accepts the name and sets up a new game: the clock stops, the button goes back to
    // Start and the 5 leaves the first column. Cid has no line in the table, so the best becomes 0
    // and no box appears.
    QTest::keyClick(Form(w).edName, Qt::Key_Return);
    QCOMPARE(Form(w).edHighscore->text(), "0");
    QCOMPARE(Form(w).edName->text(), "Cid");
    QCOMPARE(Form(w).btStart->text(), "Start");
    QVERIFY(!Parts(w).tiKeldro->isActive());
    QCOMPARE(w.Game().Columns()[0].Count, 0);
    QCOMPARE(game.boxes.boxes.size(), 0);
}

void ControlsTest::enterWithEmptyName() {
    GameFixture game("last,Ann\r\nBob,12\r\nAnn,30\r\n");
    TfKeldro& w = game.w();
    ShowAndActivate(w);
    // The best is put to 12 first, so the 30 expected below can only come from a fresh look at the
    // table, not from what was loaded at the start. In this table 30 is Ann's score, and she is
    // both the last player and the highest.
    SessionOf(w).Best = "12";
    QTest::mouseClick(Form(w).edName, Qt::LeftButton);
    Form(w).edName->clear();
    // Key_Enter is the keypad's key; the other tests press Key_Return. Both must end the editing.
    QTest::keyClick(Form(w).edName, Qt::Key_Enter);
    QCOMPARE(Form(w).edHighscore->text(), "30");
    QCOMPARE(Form(w).edName->text(), "");
}

// The table must be read before the running game is touched. If the reset came first, a failed
// read would cost the player the board.
void ControlsTest::nameReadFailureKeepsGame() {
    GameFixture game;
    TfKeldro& w = game.w();
    w.btStartClick(Form(w).btStart);
    game.drop(5, 2);
    QFile::remove(game.dir.file("hi.txt"));
    Form(w).edName->setText("Bob");
    game.boxes.queue(mbOK);
    // doneEditing is called directly, so this test needs neither focus nor a visible window.
    Form(w).edName->doneEditing();
    QCOMPARE(game.boxes.boxes.size(), 1);
    QCOMPARE(game.boxes.last().text, ErrorReportText("File not found"));
    QCOMPARE(Form(w).edHighscore->text(), "30");
    // The clock still runs and the dropped blib is still in its column: the game went on as if no
    // name had been entered.
    QVERIFY(Parts(w).tiKeldro->isActive());
    QCOMPARE(w.Game().Columns()[2].Count, 1);
}

// Each row gives a name that would damage a table made of lines of the form name,score, with the
// reason the warning must show. The NUL row joins its name from pieces, because a plain string
// literal would be read only up to the NUL.
void ControlsTest::unstorableNameIsRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("comma") << "Ann,B"
                           << "it contains a comma, which separates a name from its score";
    QTest::newRow("last") << "last"
                          << "\"last\" is the word that marks the last player";
    QTest::newRow("leading blank") << " Ann"
                                   << "it begins or ends with a blank or a control character";
    QTest::newRow("trailing blank") << "Ann "
                                    << "it begins or ends with a blank or a control character";
    QTest::newRow("tab") << "\tAnn"
                         << "it begins or ends with a blank or a control character";
    QTest::newRow("line break") << "two\nlines"
                                << "it contains a line break, which would split its line in two";
    QTest::newRow("carriage return")
        << "two\rlines"
        << "it contains a line break, which would split its line in two";
    // A table with a NUL is no text: the save would be refused and the score lost.
    QTest::newRow("NUL") << QString("A") + QChar(0) + "nn"
                         << "it contains a NUL, which no text file holds";
}

// The name is checked before the file is opened. As the file is missing, a read would report an
// error instead, and the text compared below would differ.
void ControlsTest::unstorableNameIsRefused() {
    QFETCH(QString, name);
    GameFixture game;
    TfKeldro& w = game.w();
    w.btStartClick(Form(w).btStart);
    game.drop(5, 2);
    QFile::remove(game.dir.file("hi.txt"));  // a read would fail loudly
    Form(w).edName->setText(name);
    game.boxes.queue(mbOK);
    Form(w).edName->doneEditing();
    QCOMPARE(game.boxes.boxes.size(), 1);
    const MessageRequest& box = game.boxes.last();
    QCOMPARE(box.kind, MsgKind::Warning);
    QCOMPARE(box.buttons, int(mbOK));
    QFETCH(QString, reason);
    QCOMPARE(
        box.text,
        QString("The name \"%1\" cannot be kept in the highscore table: %2.").arg(name, reason));
    // The refused text is replaced by the last accepted name, while best, clock and board stay as
    // they were.
    QCOMPARE(Form(w).edName->text(), "Ann");
    QCOMPARE(Form(w).edHighscore->text(), "30");
    QVERIFY(Parts(w).tiKeldro->isActive());
    QCOMPARE(w.Game().Columns()[2].Count, 1);
    // The last accepted name still works, and "lastly" is an ordinary name.
    game.dir.write("hi.txt", kAnnTable);
    // Only the exact word is reserved, so a name that merely begins with it passes. The box count
    // stays at 1, and the best is 0 because the table has no line for this name.
    Form(w).edName->setText("lastly");
    Form(w).edName->doneEditing();
    QCOMPARE(game.boxes.boxes.size(), 1);
    QCOMPARE(Form(w).edHighscore->text(), "0");
}

void ControlsTest::enterThatClosesTheRefusalDoesNothingElse() {
    // The real warning, closed by Enter: the key's press closes the box, and its release reaches
    // the name box, which has the focus again, once the box is gone.
    GameFixture game;
    TfKeldro& w = game.w();
    ShowAndActivate(w);
    w.btStartClick(Form(w).btStart);
    game.drop(5, 2);
    Form(w).edName->setFocus();
    Form(w).edName->setText("Ann,B");
    SetMessageSeam({});
    QString warning;
    // The timer is tied to this object. If the test returns early, scope is destroyed first and
    // the lambda can no longer run on dead locals.
    QObject scope;
    // It has to be set before the key is sent: the open box blocks the call below, and only the
    // box's own event loop can run this lambda.
    QTimer::singleShot(0, &scope, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        warning = box->text();
        // Only a press, since a release sent here would reach the box and not the name box, which
        // is the case to be tested.
        QTest::keyPress(box, Qt::Key_Return);
    });
    QTest::keyClick(Form(w).edName, Qt::Key_Return);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    // This is the release that belongs to the press that closed the box. It must not be taken for
    // a second Enter, which would accept the restored name and clear the running game.
    QTest::keyRelease(Form(w).edName, Qt::Key_Return);
    QVERIFY(warning.startsWith("The name \"Ann,B\" cannot be kept"));
    QCOMPARE(Form(w).edName->text(), "Ann");
    QVERIFY(Parts(w).tiKeldro->isActive());
    QCOMPARE(w.Game().Columns()[2].Count, 1);  // no new game was set up
    QCOMPARE(Form(w).btStart->text(), "Pause");
    // Enter pressed and released in the box again is done, as ever.
    QTest::keyClick(Form(w).edName, Qt::Key_Return);
    QCOMPARE(w.Game().Columns()[2].Count, 0);
}

// One click has two effects, and their order matters. Losing the focus ends the editing and sets
// up a new game, then the click starts it. The other way round, the click would pause the old game
// and the set-up would leave the button at Start.
void ControlsTest::focusToButtonSetsUpThenStarts() {
    GameFixture game;
    TfKeldro& w = game.w();
    ShowAndActivate(w);
    QTest::mouseClick(Form(w).btStart, Qt::LeftButton);
    game.drop(5, 1);
    QTest::mouseClick(Form(w).edName, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), Form(w).edName);
    // The spy is made after the name box has the focus, so it counts only what the next click
    // causes.
    QSignalSpy done(Form(w).edName, &TEdit::editingDone);
    QTest::mouseClick(Form(w).btStart, Qt::LeftButton);
    QCOMPARE(done.count(), 1);
    QCOMPARE(w.Game().Columns()[1].Count, 0);       // a new game was set up first ...
    QCOMPARE(Form(w).btStart->text(), "Pause");  // ... and the click started it
    QVERIFY(Parts(w).tiKeldro->isActive());
}

void ControlsTest::pressOnArrowWhileEditingResetsFirst() {
    GameFixture game;
    TfKeldro& w = game.w();
    ShowAndActivate(w);
    w.btStartClick(Form(w).btStart);
    // The first tick draws a value, so there is a blib on display for the arrow to drop later.
    game.tick();
    game.drop(5, 3);
    game.drop(5, 3);
    QTest::mouseClick(Form(w).edName, Qt::LeftButton);
    // The column holds two blibs. The press first ends the editing, which empties it, and then
    // drops the blib on display: 2 to 0 to 1. A drop without the reset would give 3. The right
    // button serves as well as the left.
    QTest::mouseClick(Parts(w).Arrows[3], Qt::RightButton, {}, QPoint(20, 5));
    QVERIFY(!Parts(w).tiKeldro->isActive());
    QCOMPARE(Form(w).btStart->text(), "Start");
    QCOMPARE(w.Game().Columns()[3].Count, 1);  // the emptied board took the blib on display
    // An arrow does not take the focus, so the name box stays active and the next press resets
    // again: 1 to 0 to 1, not 2.
    QCOMPARE(QApplication::focusWidget(), Form(w).edName);
    QTest::mouseClick(Parts(w).Arrows[3], Qt::LeftButton, {}, QPoint(20, 5));
    QCOMPARE(w.Game().Columns()[3].Count, 1);  // every press does the same while the box is active
}

// Labels and column frames take no focus, yet a press on them ends the editing while the name box
// is active, whichever button is used. Once the focus is on the button, the same press adds
// nothing to the count.
void ControlsTest::pressOnLabelWhileEditingIsDone() {
    GameFixture game;
    TfKeldro& w = game.w();
    ShowAndActivate(w);
    QTest::mouseClick(Form(w).edName, Qt::LeftButton);
    QSignalSpy done(Form(w).edName, &TEdit::editingDone);
    QTest::mouseClick(Form(w).Label5, Qt::LeftButton);
    QTest::mouseClick(Parts(w).ColumnFrames[1], Qt::MiddleButton, {}, QPoint(25, 100));
    QCOMPARE(done.count(), 2);
    Form(w).btStart->setFocus();
    QTest::mouseClick(Form(w).Label5, Qt::LeftButton);
    QCOMPARE(done.count(), 3);  // the focus left the box: that was the third
}

// A menu takes the keyboard only for a while, so opening it must not count as the end of editing;
// otherwise a look at the menu would reset the game.
void ControlsTest::focusToMenuIsNotDone() {
    GameFixture game;
    TfKeldro& w = game.w();
    ShowAndActivate(w);
    QTest::mouseClick(Form(w).edName, Qt::LeftButton);
    QSignalSpy done(Form(w).edName, &TEdit::editingDone);
    Form(w).mGame->popup(w.mapToGlobal(QPoint(10, 10)));
    // The popup may become visible only after some events are handled, so the check is repeated
    // until it does or the time runs out.
    QTRY_VERIFY(Form(w).mGame->isVisible());
    Form(w).mGame->close();
    QCOMPARE(done.count(), 0);
}

// Switching to another window takes the focus from the name box too, but the player may come back
// and type on, so the name is not accepted yet.
void ControlsTest::focusToOtherWindowIsNotDone() {
    GameFixture game;
    TfKeldro& w = game.w();
    ShowAndActivate(w);
    QTest::mouseClick(Form(w).edName, Qt::LeftButton);
    QSignalSpy done(Form(w).edName, &TEdit::editingDone);
    QWidget other;
    ShowAndActivate(other);
    QCOMPARE(done.count(), 0);
}

void ControlsTest::onlyStartTakesTab() {
    GameFixture game;
    TfKeldro& w = game.w();
    ShowAndActivate(w);
    QTest::mouseClick(Form(w).edName, Qt::LeftButton);
    QTest::keyClick(&w, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Form(w).btStart);
    // The second Tab finds no other stop and comes back to the button.
    QTest::keyClick(&w, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Form(w).btStart);
    for (QWidget* box : std::initializer_list<QWidget*>{Form(w).edName, Form(w).edHighscore, Form(w).edScore,
                                                        Form(w).edTime, Parts(w).TotalEdits[0], Form(w).edDescription}) {
        // The bit is tested rather than the whole value, because Qt::StrongFocus contains
        // Qt::TabFocus as well and must fail here too.
        QVERIFY(!(box->focusPolicy() & Qt::TabFocus));
    }
}

// Keys count from 1 and columns from 0. A keypad digit has the same key code as the one in the top
// row and differs only by its modifier.
void ControlsTest::keysPressArrows_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<int>("column");
    QTest::newRow("1") << int(Qt::Key_1) << false << 0;
    QTest::newRow("2") << int(Qt::Key_2) << false << 1;
    QTest::newRow("3") << int(Qt::Key_3) << false << 2;
    QTest::newRow("4") << int(Qt::Key_4) << false << 3;
    QTest::newRow("keypad 1") << int(Qt::Key_1) << true << 0;
    QTest::newRow("keypad 4") << int(Qt::Key_4) << true << 3;
}

void ControlsTest::keysPressArrows() {
    QFETCH(int, key);
    QFETCH(bool, keypad);
    QFETCH(int, column);
    GameFixture game;
    TfKeldro& w = game.w();
    ShowAndActivate(w);
    Form(w).btStart->setFocus();
    const Qt::KeyboardModifiers mods = keypad ? Qt::KeypadModifier : Qt::NoModifier;
    // The game has not been started here: a digit drops during the set-up as well.
    QTest::keyClick(Form(w).btStart, Qt::Key(key), mods);
    QCOMPARE(w.Game().Columns()[column].Count, 1);
    QCOMPARE(w.Game().NextColumn(), column);
    // A closed column ignores its key.
    StateOf(w).Columns[column].Available = false;
    QTest::keyClick(Form(w).btStart, Qt::Key(key), mods);
    QCOMPARE(w.Game().Columns()[column].Count, 1);
    // There is no fifth column, so 5 does nothing. The loop then shows that the single drop is
    // still the only one on the board.
    QTest::keyClick(Form(w).btStart, Qt::Key_5);
    for (int c = 0; c < kColumns; ++c) {
        QCOMPARE(w.Game().Columns()[c].Count, c == column ? 1 : 0);
    }
}

// The digits used are the ones that drop blibs elsewhere, so a key that slipped past the focused
// box would show up in a column.
void ControlsTest::digitInAnEditBoxDropsNothing_data() {
    QTest::addColumn<QString>("box");  // its object name
    QTest::addColumn<bool>("typed");   // the digits go into the box
    QTest::newRow("name") << "edName" << true;
    // The read-only boxes take the focus by a click too, and take no digit.
    QTest::newRow("score") << "edScore" << false;
    QTest::newRow("best") << "edHighscore" << false;
    QTest::newRow("time") << "edTime" << false;
    QTest::newRow("a column's total") << "edTotal3" << false;
}

void ControlsTest::digitInAnEditBoxDropsNothing() {
    QFETCH(QString, box);
    QFETCH(bool, typed);
    GameFixture game;
    TfKeldro& w = game.w();
    ShowAndActivate(w);
    auto* edit = w.findChild<QLineEdit*>(box);
    QVERIFY(edit != nullptr);
    const QString before = edit->text();
    QTest::mouseClick(edit, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), edit);
    // Puts the cursor behind the text and drops any selection, so typed digits are appended and
    // the expected text is simply before + "1234".
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, "1234");
    QCOMPARE(edit->text(), typed ? before + "1234" : before);
    for (int c = 0; c < kColumns; ++c) {
        QCOMPARE(w.Game().Columns()[c].Count, 0);
    }
}

void ControlsTest::heldDigitKeyDropsOnce() {
    GameFixture game;
    TfKeldro& w = game.w();
    ShowAndActivate(w);
    Form(w).btStart->setFocus();
    QTest::keyPress(Form(w).btStart, Qt::Key_2);
    QCOMPARE(w.Game().Columns()[1].Count, 1);
    // A key held down repeats: each repeat is one more press, marked as a repeat.
    for (int i = 0; i < 3; ++i) {
        // The last argument marks the event as an automatic repeat. QTest::keyPress has no such
        // argument, so the event is built by hand and sent directly.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier, QStringLiteral("2"), true);
        QApplication::sendEvent(Form(w).btStart, &repeat);
    }
    QTest::keyRelease(Form(w).btStart, Qt::Key_2);
    QCOMPARE(w.Game().Columns()[1].Count, 1);
    // After the release a new press counts again, so it is the repeat that is ignored and not the
    // key.
    QTest::keyClick(Form(w).btStart, Qt::Key_2);
    QCOMPARE(w.Game().Columns()[1].Count, 2);
}

// The keys beside the menu's captions and the keys for a player who cannot see the board, from
// the button and from the name box.
void ControlsTest::keysOfAKeyboardPlayer_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("caption");  // of btStart afterwards; "closed": the window is gone
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("focus");
    QTest::newRow("Ctrl+N") << "btStart" << QKeySequence("Ctrl+N") << "Start"
                            << "0"
                            << "btStart";
    QTest::newRow("Ctrl+N in the name box") << "edName" << QKeySequence("Ctrl+N") << "Start"
                                            << "0"
                                            << "edName";
    QTest::newRow("Ctrl+Q asks, then exits") << "btStart" << QKeySequence("Ctrl+Q") << "closed"
                                             << "41"
                                             << "";
    QTest::newRow("Ctrl+Q in the name box") << "edName" << QKeySequence("Ctrl+Q") << "closed"
                                            << "41"
                                            << "";
    QTest::newRow("F2 reaches the name box") << "btStart" << QKeySequence("F2") << "Pause"
                                             << "41"
                                             << "edName";
    QTest::newRow("F5, no screen reader") << "btStart" << QKeySequence("F5") << "Pause"
                                          << "41"
                                          << "btStart";
}

void ControlsTest::keysOfAKeyboardPlayer() {
    QFETCH(QString, from);
    QFETCH(QKeySequence, key);
    QFETCH(QString, caption);
    GameFixture game;
    TfKeldro& w = game.w();
    ShowAndActivate(w);
    w.btStartClick(Form(w).btStart);
    SessionOf(w).ScoreSaved = false;
    // 41 is above the best of 30, so Ctrl+Q has something to ask about. DrawScore then puts the
    // number into the score box, which the rows for F2 and F5 expect to find unchanged.
    StateOf(w).Score = 41;
    DrawScore(w);
    QWidget* start = w.centralWidget()->findChild<QWidget*>(from);
    start->setFocus(Qt::MouseFocusReason);
    QCOMPARE(w.focusWidget(), start);
    if (caption == "closed") {
        // The answer is queued only where the question is due. In the other rows the box count at
        // the end must be 0.
        game.boxes.queue(mbNo);
    }
    QTest::keySequence(&w, key);
    if (caption == "closed") {
        QCOMPARE(game.boxes.boxes.size(), 1);
        QCOMPARE(game.boxes.last().text,
                 "Do you want to save your score before exiting the program ?");
        QVERIFY(!w.isVisible());
        return;
    }
    QTEST(Form(w).btStart->text(), "caption");
    // Caption and clock go together: Pause is on the button exactly while the clock runs.
    QCOMPARE(Parts(w).tiKeldro->isActive(), caption == "Pause");
    QTEST(Form(w).edScore->text(), "score");
    QFETCH(QString, focus);
    QCOMPARE(w.focusWidget()->objectName(), focus);
    QCOMPARE(game.boxes.boxes.size(), 0);
}

// The waits of 0 and 450 ms show that no pause after the clock's drop swallows a key.
void ControlsTest::dropJustAfterTheClocksDrop_data() {
    QTest::addColumn<QString>("by");  // what drops after the turn ran out
    QTest::addColumn<int>("waitMs");
    QTest::addColumn<int>("dropped");  // blibs added to the board by it
    QTest::newRow("key at once") << "key" << 0 << 1;
    QTest::newRow("key after 0.45 s") << "key" << 450 << 1;
    QTest::newRow("arrow at once") << "arrow" << 0 << 1;
    QTest::newRow("key after the player's own drop") << "own key" << 0 << 1;
}

// Without a screen reader a drop key just after the clock dropped a blib drops the next one, as
// the arrows do on every press: only a player who hears the board is late (see tst_heard).
void ControlsTest::dropJustAfterTheClocksDrop() {
    QFETCH(QString, by);
    QFETCH(int, waitMs);
    GameFixture game;
    TfKeldro& w = game.w();
    ShowAndActivate(w);
    Form(w).btStart->setFocus();
    w.btStartClick(Form(w).btStart);
    auto blibs = [&w] {
        int n = 0;
        // Slots are numbered from 1. isHidden looks only at the widget's own flag, so the count
        // does not depend on whether its parents are on screen.
        for (int s = 1; s <= kSlots; ++s) {
            n += Parts(w).Blibs[s]->isHidden() ? 0 : 1;
        }
        return n;
    };
    game.tick();  // the draw
    if (by == "own key") {
        QTest::keyClick(Form(w).btStart, Qt::Key_1);
    } else {
        // One tick is already spent on the draw, so one fewer is left in the turn: an interval of
        // 3000, for instance, would leave 29 ticks.
        game.tick(w.Game().Interval() / 100 - 1);  // runs out: the clock drops
    }
    const int before = blibs();
    // Exactly one blib must be down before the tested drop, whether the clock or the player put it
    // there.
    QCOMPARE(before, 1);
    QTest::qWait(waitMs);
    if (by == "arrow") {
        QTest::mouseClick(Parts(w).Arrows[3], Qt::LeftButton);
    } else {
        QTest::keyClick(Form(w).btStart, Qt::Key_4);
    }
    QTEST(blibs() - before, "dropped");
    QCOMPARE(game.boxes.boxes.size(), 0);
}

// Supplies main with a QApplication and runs the class. The generated code is included below
// because a class with Q_OBJECT is declared in this source file; members may still be defined
// after it.
QTEST_MAIN(ControlsTest)
#include "tst_controls.moc"

void ControlsTest::nextGameByKeysAlone_data() {
    // Both ways to a new game must leave the focus and the phase the same.
    QTest::addColumn<QString>("newGame");
    QTest::newRow("Ctrl+N") << "Ctrl+N";
    QTest::newRow("Game > New") << "menu";
}

// A keyboard player's games one after another: Space on the button starts, the digits drop, and
// after the game over the next keys, Ctrl+N and Space, start the next game; none types into the
// name box.
void ControlsTest::nextGameByKeysAlone() {
    QFETCH(QString, newGame);
    GameFixture game;
    TfKeldro& w = game.w();
    ShowAndActivate(w);
    Form(w).btStart->setFocus(Qt::TabFocusReason);
    // Where the keyboard's keys go: the focused control, or the window when none has the focus.
    const auto press = [&w](const QKeySequence& key) {
        // The target is looked up at each press, since the focus moves during the test: the button
        // loses it when the game ends and disables it.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
        QTest::keySequence(target, key);
    };
    press(QKeySequence(Qt::Key_Space));
    QCOMPARE(w.Game().Phase(), TPhase::Running);
    // Queued before the drops, because the last of them ends the game and opens its message at
    // once.
    game.boxes.queue(mbOK);
    for (int c = 0; c < kColumns; ++c) {
        game.setStrikes(c, 2);
        for (int i = 0; i < kSlotsPerColumn; ++i) {
            // The value is fixed before each press, so the result does not depend on what was
            // drawn.
            StateOf(w).NextValue = 0;
            // The key codes of the digits follow one another: c = 0 gives 1 and c = 3 gives 4.
            press(QKeySequence(Qt::Key_1 + c));
        }
    }
    QCOMPARE(w.Game().Phase(), TPhase::Over);
    QCOMPARE(game.boxes.boxes.size(), 1);
    QVERIFY(!Form(w).btStart->isEnabled());
    // Qt may pass the focus on when the focused button is disabled. If the name box got it, the
    // next Space would be typed into the name.
    QVERIFY(QApplication::focusWidget() != Form(w).edName);

    press(QKeySequence(Qt::Key_Space));  // nothing to start yet
    QCOMPARE(w.Game().Phase(), TPhase::Over);
    QCOMPARE(Form(w).edName->text(), "Ann");
    if (newGame == "menu") {
        Form(w).mGameNew->trigger();
    } else {
        press(QKeySequence("Ctrl+N"));
    }
    QCOMPARE(w.Game().Phase(), TPhase::SetUp);
    // The button must have the focus again by itself, or the Space below would not start the
    // second game.
    QCOMPARE(QApplication::focusWidget(), Form(w).btStart);
    press(QKeySequence(Qt::Key_Space));
    QCOMPARE(w.Game().Phase(), TPhase::Running);
    QVERIFY(Parts(w).tiKeldro->isActive());
    QCOMPARE(Form(w).edName->text(), "Ann");
}
