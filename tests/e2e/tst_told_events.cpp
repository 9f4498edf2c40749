// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The events a screen reader hears while a game goes on: each change told once, by the node that
// changed, and nothing told that did not change. Needs Qt's bridge to be active and a screen
// reader to run, so it runs on a virtual display with the accessibility bus and the screen reader
// switch on (with_bus.sh --screen-reader).
#include <QAccessible>
#include <QLabel>
#include <QtTest>

#include "game/strategy.h"
#include "mainwindow/accessible_board.h"
#include "platform/announcer.h"
#include "platform/screen_reader.h"
#include "support/game.h"
#include "support/windows.h"

namespace {

struct Heard {
    QObject* object;
    QAccessible::Event type;
    QString said;  // an announcement's text when it went out
};
QList<Heard>& Log() {
    static QList<Heard> log;
    return log;
}
// A notification's message, read as the screen reader reads it: the labels inside it.
QString NoticeText(QObject* object) {
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(object);
    if (node == nullptr || node->role() != QAccessible::Notification) {
        return {};
    }
    QStringList labels;
    for (int i = 0; i < node->childCount(); ++i) {
        labels << node->child(i)->text(QAccessible::Name);
    }
    return node->text(QAccessible::Name) + labels.join(QString());
}

void Record(QAccessibleEvent* event) {
    const bool shown = event->type() == QAccessible::ObjectShow;
    Log().append({event->object(), event->type(), shown ? NoticeText(event->object()) : QString()});
}

// What the screen reader was given to say, in order: each showing of an announcement node, with
// the message it held then.
QStringList Said() {
    QStringList said;
    for (const Heard& h : Log()) {
        if (!h.said.isEmpty()) {
            said << h.said;
        }
    }
    return said;
}

QString DrawText(TfKeldro& w) {
    return QStringLiteral("%1 to %2").arg(w.Game().NextValue()).arg(w.Game().NextColumn() + 1);
}

// The name and description changes told by shapes, as "object:type" with the slot for a blib.
QStringList ShapeTexts(TfKeldro& w) {
    QStringList told;
    for (const Heard& h : Log()) {
        auto* shape = qobject_cast<TShape*>(h.object);
        if (shape == nullptr ||
            (h.type != QAccessible::NameChanged && h.type != QAccessible::DescriptionChanged)) {
            continue;
        }
        QString name = shape->objectName();
        for (int s = 1; s <= kSlots; ++s) {
            if (Parts(w).Blibs[s] == shape) {
                name = QStringLiteral("blib%1").arg(s);
            }
        }
        told << name + (h.type == QAccessible::NameChanged ? ":name" : ":description");
    }
    return told;
}

bool Told(QObject* object, QAccessible::Event type) {
    for (const Heard& h : Log()) {
        if (h.object == object && h.type == type) {
            return true;
        }
    }
    return false;
}

// The window shown and active, once the keys it tells at start have been said.
void ShowIntroduced(TfKeldro& w) {
    ShowAndActivate(w);
    QTRY_VERIFY(!Said().isEmpty() && Said().last().contains(board_text::Keys()));
    Log().clear();
}

}  // namespace

class ToldEventsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void dropTellsItsColumnAndBlib();
    void strikeTellsBarAndColumn();
    void drawTellsNextBlibAndMarker();
    void tickWithoutDrawTellsOnlyTheTime();
    void captionIsTold();
    void screenReaderStartedMidGame();
    void announcementRepeatsAnEqualText();
    void dropResultIsSaid_data();
    void dropResultIsSaid();
    void turnsAndStatesAreSaid();
    void gameOverSaysScoreOnceTheBoxIsGone_data();
    void gameOverSaysScoreOnceTheBoxIsGone();
    void gameOverWaitsForTheWindow_data();
    void gameOverWaitsForTheWindow();
    void keysSayTheStateAndReachTheNameBox();
    void hintIsToldAndSaid();
    void demoDrawsAreSaidAsInAGame();
};

void ToldEventsTest::initTestCase() {
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(ScreenReaderRuns(), 20000);
    QAccessible::installUpdateHandler(&Record);
}

void ToldEventsTest::init() {
    Log().clear();
}

void ToldEventsTest::cleanupTestCase() {
    QAccessible::installUpdateHandler(nullptr);
}

void ToldEventsTest::dropTellsItsColumnAndBlib() {
    GameFixture game;
    TfKeldro& w = game.w();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    game.drop(2, 1);
    Log().clear();
    game.drop(2, 1);
    QCOMPARE(ShapeTexts(w), QStringList({"shCol2:name", "blib7:name", "blib7:description"}));
    QVERIFY(Told(Parts(w).TotalEdits[1], QAccessible::TextUpdated));
    QVERIFY(Told(Parts(w).BlibLabels[7], QAccessible::NameChanged));
    QVERIFY(Told(Parts(w).Blibs[7], QAccessible::ObjectShow));
}

void ToldEventsTest::strikeTellsBarAndColumn() {
    GameFixture game;
    TfKeldro& w = game.w();
    game.drop(7, 3);
    game.drop(7, 3);
    Log().clear();
    game.drop(7, 3);  // 21: a strike empties the column
    QCOMPARE(ShapeTexts(w),
             QStringList({"shCol4:name", "shColBust4:name", "blib16:name", "blib16:description",
                          "blib17:name", "blib17:description"}));
    QCOMPARE(QAccessible::queryAccessibleInterface(Parts(w).BustBars[3])->text(QAccessible::Name),
             "Column 4 strikes: 1 of 3");
}

void ToldEventsTest::drawTellsNextBlibAndMarker() {
    GameFixture game;
    TfKeldro& w = game.w();
    game.tick();  // with the clock stopped, as a stray tick would: tells what is new
    Log().clear();
    w.btStartClick(Form(w).btStart);
    game.tick();
    const QStringList told = ShapeTexts(w);
    QVERIFY2(told.contains("shNextBlib:name"), qPrintable(told.join(' ')));
    QVERIFY2(told.contains("shNextCol:name"), qPrintable(told.join(' ')));
    QCOMPARE(told.size(), 2);
    QVERIFY(Told(Form(w).edTime, QAccessible::TextUpdated));
}

void ToldEventsTest::tickWithoutDrawTellsOnlyTheTime() {
    GameFixture game;
    TfKeldro& w = game.w();
    w.btStartClick(Form(w).btStart);
    game.tick();
    Log().clear();
    game.tick(5);
    QCOMPARE(ShapeTexts(w), QStringList());
    QVERIFY(Told(Form(w).edTime, QAccessible::TextUpdated));
}

void ToldEventsTest::captionIsTold() {
    GameFixture game;
    TfKeldro& w = game.w();
    QTest::mouseClick(Form(w).btStart, Qt::LeftButton);
    QCOMPARE(Form(w).btStart->text(), "Pause");
    QVERIFY(Told(Form(w).btStart, QAccessible::NameChanged));
    QCOMPARE(ShapeTexts(w), QStringList());
}

// A screen reader that starts in mid-game hears only what changes from then on, not every text
// that changed while none ran.
void ToldEventsTest::screenReaderStartedMidGame() {
    GameFixture game;
    TfKeldro& w = game.w();
    QAccessible::setActive(false);
    game.drop(4, 0);
    game.drop(9, 1);
    game.drop(9, 1);
    game.drop(3, 1);  // a strike in column 2
    QAccessible::setActive(true);
    Log().clear();
    game.drop(6, 2);
    QCOMPARE(ShapeTexts(w),
             QStringList({"shNextBlib:name", "shCol3:name", "blib11:name", "blib11:description"}));
}

// Each message is shown again, so that a draw equal to the last one is said again.
void ToldEventsTest::announcementRepeatsAnEqualText() {
    QWidget parent;
    TAnnouncer announcer(&parent);
    parent.show();
    announcer.announce("8 to 3");
    announcer.announce("8 to 3");
    QCOMPARE(Said(), QStringList({"8 to 3", "8 to 3"}));
    QCOMPARE(announcer.text(), "8 to 3");
}

void ToldEventsTest::dropResultIsSaid_data() {
    QTest::addColumn<QList<int>>("blibs");  // into column 2, the clock stopped
    QTest::addColumn<QStringList>("said");
    QTest::newRow("no result") << QList<int>{9, 4} << QStringList();
    QTest::newRow("twenty") << QList<int>{9, 9, 2} << QStringList({"Point in column 2, score 1"});
    QTest::newRow("over twenty") << QList<int>{9, 9, 3} << QStringList({"Strike 1 in column 2"});
    QTest::newRow("five short") << QList<int>{1, 2, 3, 4, 9}
                                << QStringList({"Strike 1 in column 2"});
    QTest::newRow("closed") << QList<int>{9, 9, 3, 5, 5, 5, 5, 9, 9, 3, 9, 9, 6}
                            << QStringList({"Strike 1 in column 2", "Point in column 2, score 1",
                                            "Strike 2 in column 2", "Column 2 closed"});
}

void ToldEventsTest::dropResultIsSaid() {
    QFETCH(QList<int>, blibs);
    GameFixture game;
    ShowIntroduced(game.w());
    for (int v : blibs) {
        game.drop(v, 1);
    }
    QTEST(Said(), "said");
}

// Each draw is said, with what happened since the last one: a start, a resumption, a drop's
// result, which a draw a tick later would otherwise cut off.
void ToldEventsTest::turnsAndStatesAreSaid() {
    GameFixture game;
    TfKeldro& w = game.w();
    ShowIntroduced(w);
    // The clock drops random blibs: the results are made in a column it left empty, whose
    // number they give.
    auto drops = [&w](std::initializer_list<int> blibs) {
        int c = 0;
        while (w.Game().Columns()[c].Count != 0) {
            ++c;
        }
        for (int v : blibs) {
            StateOf(w).NextValue = v;
            w.ArrowDown(c);
        }
        return QString::number(c + 1);
    };
    w.btStartClick(Form(w).btStart);
    QCOMPARE(Said(), QStringList());
    game.tick();
    QCOMPARE(Said(), QStringList({DrawText(w) + ". Running"}));

    Log().clear();
    game.tick(w.Game().Interval() / 100);  // the turn runs out; the next tick draws again
    QCOMPARE(Said(), QStringList({DrawText(w)}));

    Log().clear();
    QString c = drops({9, 9, 3});
    QCOMPARE(Said(), QStringList());
    game.tick();
    QCOMPARE(Said(), QStringList({DrawText(w) + ". Strike 1 in column " + c}));

    // A pause before the tick that would say a drop's result says it.
    Log().clear();
    c = drops({9, 9, 2});
    w.btStartClick(Form(w).btStart);
    const QString paused = "Point in column " + c + ", score 1. Paused";
    QCOMPARE(Said(), QStringList({paused}));
    w.btStartClick(Form(w).btStart);
    game.tick();
    QCOMPARE(Said(), QStringList({paused, DrawText(w) + ". Running"}));

    Log().clear();
    w.btStartClick(Form(w).btStart);
    QCOMPARE(Said(), QStringList({"Paused"}));
    w.btStartClick(Form(w).btStart);
    game.tick();
    QCOMPARE(Said(), QStringList({"Paused", DrawText(w) + ". Running"}));

    Log().clear();
    Form(w).mGameNew->trigger();
    QCOMPARE(Said(), QStringList({"New game"}));
}

void ToldEventsTest::gameOverSaysScoreOnceTheBoxIsGone_data() {
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QString>("stored");  // a best the table dialog stored, or none
    QTest::addColumn<QString>("said");
    const QString next = ". For a new game, Game, New, or Control N";
    QTest::newRow("a new best") << QByteArray("last,Eve\r\nEve,0\r\n") << QString()
                                << "Column 4 closed. Game over, score 1, a new best" + next;
    QTest::newRow("below the best")
        << kAnnTable << QString() << "Column 4 closed. Game over, score 1, best 30" + next;
    QTest::newRow("equal to the best") << QByteArray("last,Eve\r\nEve,1\r\n") << QString()
                                       << "Column 4 closed. Game over, score 1, best 1" + next;
    // The dialog stores a lone score text as it stands, and the best box shows it.
    QTest::newRow("a best that is no number")
        << kAnnTable << "x1" << "Column 4 closed. Game over, score 1, best x1" + next;
}

void ToldEventsTest::gameOverSaysScoreOnceTheBoxIsGone() {
    QFETCH(QByteArray, table);
    GameFixture game(table);
    TfKeldro& w = game.w();
    QFETCH(QString, stored);
    if (!stored.isEmpty()) {
        SessionOf(w).Best = stored.toStdString();
        DrawBest(w);
    }
    ShowIntroduced(w);
    for (int v : {9, 9, 2}) {
        game.drop(v, 0);
    }
    QStringList saidWhileOpen;
    game.boxes.queue(mbOK);
    game.boxes.whileOpen = [&](const MessageRequest&) { saidWhileOpen = Said(); };
    Log().clear();
    for (int c = 0; c < kColumns; ++c) {
        for (int i = 0; i < 9; ++i) {
            game.drop(9, c);
        }
    }
    QCOMPARE(game.boxes.boxes.size(), 1);
    QCOMPARE(game.boxes.last().text, "No more column available: End of game!");
    // While the box is open only the strikes before the last drop have been said.
    QVERIFY2(!saidWhileOpen.join(' ').contains("Game over"), qPrintable(saidWhileOpen.join('|')));
    // Then the score, once the focus is back in the window, and nothing after it.
    QFETCH(QString, said);
    QTRY_VERIFY(!Said().isEmpty() && Said().last() == said);
    QCOMPARE(Said().count(said), 1);
    // The game is over whatever was said.
    QCOMPARE(Form(w).btStart->text(), "Start");
    QVERIFY(!Form(w).btStart->isEnabled());
}

void ToldEventsTest::gameOverWaitsForTheWindow_data() {
    QTest::addColumn<bool>("newer");  // something else is said as the window comes back
    QTest::newRow("said once the window is back") << false;
    QTest::newRow("dropped for newer text") << true;
}

// The player went to another window while the game-over box was open: the summary waits until
// the game's window is active again, and a text said meanwhile makes it stale.
void ToldEventsTest::gameOverWaitsForTheWindow() {
    QFETCH(bool, newer);
    GameFixture game(kAnnTable);
    TfKeldro& w = game.w();
    ShowIntroduced(w);
    QWidget other;
    other.setWindowTitle("Another program");
    other.resize(200, 100);
    game.boxes.queue(mbOK);
    game.boxes.whileOpen = [&](const MessageRequest&) { ShowAndActivate(other); };
    Log().clear();
    for (int c = 0; c < kColumns; ++c) {
        for (int i = 0; i < 9; ++i) {
            game.drop(9, c);
        }
    }
    QCOMPARE(game.boxes.boxes.size(), 1);
    QVERIFY(!w.isActiveWindow());
    QTest::qWait(200);
    const QString over =
        "Column 4 closed. Game over, score 0, best 30. For a new game, Game, New, or Control N";
    QVERIFY2(!Said().contains(over), qPrintable(Said().join('|')));

    // F5 as the window comes back: after the activation, before the summary's turn.
    struct Pressed : QObject {
        TfKeldro& w;
        explicit Pressed(TfKeldro& window) : w(window) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::ActivationChange && w.isActiveWindow()) {
                QTimer::singleShot(0, &w, [this] { QTest::keyClick(&w, Qt::Key_F5); });
                w.removeEventFilter(this);
            }
            return false;
        }
    } pressed(w);
    if (newer) {
        w.installEventFilter(&pressed);
    }
    Log().clear();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    if (newer) {
        QTRY_COMPARE(Said().size(), 1);
        QTest::qWait(200);
        QCOMPARE(Said().size(), 1);
        QCOMPARE(Said().first(),
                 board_text::Board({"closed", "closed", "closed", "closed"}, w.Game().Interval()));
    } else {
        QTRY_COMPARE(Said(), QStringList{over});
        QTest::qWait(200);
        QCOMPARE(Said(), QStringList{over});
    }
}

void ToldEventsTest::keysSayTheStateAndReachTheNameBox() {
    GameFixture game;
    TfKeldro& w = game.w();
    ShowIntroduced(w);
    QTest::keyClick(&w, Qt::Key_F5);
    QCOMPARE(Said(), QStringList({"empty, empty, empty, empty, 4 seconds"}));
    game.drop(5, 0);
    for (int v : {9, 9, 3, 9, 9, 3, 9, 9, 3}) {
        game.drop(v, 2);
    }
    for (int v : {9, 9, 2}) {
        game.drop(v, 3);
    }
    w.btStartClick(Form(w).btStart);
    game.tick(3);
    w.btStartClick(Form(w).btStart);
    Log().clear();
    QTest::keyClick(&w, Qt::Key_F5);
    QCOMPARE(Said(), QStringList({"5 in 1, empty, closed, empty, 4 seconds"}));

    // F2 puts the focus in the name box, where the screen reader tells it; pressed there, the
    // key says where the focus is.
    Log().clear();
    QTest::keyClick(&w, Qt::Key_F2);
    QCOMPARE(w.focusWidget(), Form(w).edName);
    QVERIFY(Told(Form(w).edName, QAccessible::Focus));
    QCOMPARE(Said(), QStringList());
    QTest::keyClick(Form(w).edName, Qt::Key_F2);
    QCOMPARE(Said(), QStringList({"Name box, Ann"}));
    QTest::keyClick(Form(w).edName, Qt::Key_F5);
    QCOMPARE(Said().size(), 2);
    QCOMPARE(Form(w).edName->text(), "Ann");
}

// H marks the strategy's column with a star of its own: the tree tells the star, the screen
// reader hears the column, and the next drop takes the star away.
void ToldEventsTest::hintIsToldAndSaid() {
    GameFixture game;
    TfKeldro& w = game.w();
    ShowIntroduced(w);
    w.btStartClick(Form(w).btStart);
    game.tick();
    Log().clear();
    Form(w).btStart->setFocus();
    QTest::keyClick(Form(w).btStart, Qt::Key_H);
    const int c = ChooseColumn(ViewOf(w.Game()));
    QCOMPARE(ShapeTexts(w), QStringList({"shHint:name"}));
    QCOMPARE(QAccessible::queryAccessibleInterface(Parts(w).shHint)->text(QAccessible::Name),
             QStringLiteral("Hint: column %1").arg(c + 1));
    QCOMPARE(QAccessible::queryAccessibleInterface(Parts(w).shHint)->role(), QAccessible::Graphic);
    QVERIFY(Told(Parts(w).shHint, QAccessible::ObjectShow));
    QCOMPARE(Said(), QStringList({QStringLiteral("hint, column %1").arg(c + 1)}));
    QCOMPARE(Parts(w).Accessible->LastSaid(), QStringLiteral("hint, column %1").arg(c + 1));
    Log().clear();
    w.ArrowDown(c);
    QVERIFY(Told(Parts(w).shHint, QAccessible::ObjectHide));
    QVERIFY(ShapeTexts(w).contains("shHint:name"));
}

// The demo's draws are said as the clock's are, with the column the demo drops into.
void ToldEventsTest::demoDrawsAreSaidAsInAGame() {
    GameFixture game;
    TfKeldro& w = game.w();
    ShowIntroduced(w);
    StateOf(w).Interval = 1000;
    Parts(w).mGameDemo->trigger();
    for (int turn = 0; turn < 5; ++turn) {
        Log().clear();
        game.tick();
        QCOMPARE(w.Game().NextColumn(), ChooseColumn(ViewOf(w.Game())));
        QVERIFY2(!Said().isEmpty() && Said().last().startsWith(DrawText(w)),
                 qPrintable(Said().join(" | ")));
        game.tick(9);
    }
    QTest::keyClick(Form(w).btStart, Qt::Key_Space);
    QVERIFY(!Parts(w).DemoPlays);
    // After what the last drop did, if anything.
    QVERIFY2(Parts(w).Accessible->LastSaid().endsWith("Paused"), qPrintable(Parts(w).Accessible->LastSaid()));
}

QTEST_MAIN(ToldEventsTest)
#include "tst_told_events.moc"
