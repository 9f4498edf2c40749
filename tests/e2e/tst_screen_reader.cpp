// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// Whether a screen reader runs, as the game learns it from the accessibility bus: the desktop's
// screen reader switch, or a screen reader's process among the programs listening on the bus.
// Any other client of the tree (an on-screen keyboard, a test tool) is no screen reader. Runs on
// a virtual display with the accessibility bus, the switch off (with_bus.sh).
#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "mainwindow/accessible_board.h"
#include "platform/screen_reader.h"
#include "support/covering.h"
#include "support/game.h"
#include "support/windows.h"

namespace {

void SetStatus(const QString& property, bool on) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    call << QStringLiteral("org.a11y.Status") << property << QVariant::fromValue(QDBusVariant(on));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
    QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
}

// A program listening to the tree's events, as screen readers and test tools do, whose process
// calls itself `name`: Python with pyatspi, started through a link of that name.
class Listener {
public:
    explicit Listener(const QString& name) {
        const QString program = dir_.filePath(name);
        QFile::link(QStringLiteral("/usr/bin/python3"), program);
        process_.start(program, {QStringLiteral("-c"), QStringLiteral(R"(
import pyatspi
pyatspi.Registry.registerEventListener(lambda event: None, "object:state-changed:focused",
                                       "window:activate", "object:property-change:accessible-name")
print("listening", flush=True)
pyatspi.Registry.start()
)")});
    }
    ~Listener() {
        process_.kill();
        process_.waitForFinished();
    }
    bool listening() {
        process_.waitForReadyRead(10000);
        return process_.readAllStandardOutput().contains("listening");
    }
    void stop() {
        process_.kill();
        process_.waitForFinished();
    }

private:
    QTemporaryDir dir_;
    QProcess process_;
};

// What the system says; the game asks it through ScreenReaderRuns().
bool Runs() {
    return TScreenReader::Instance().runs();
}

// Long enough for the bus to have answered every question the game asked of it.
void Settle() {
    QTest::qWait(1000);
}

}  // namespace

class ScreenReaderTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void noClientNoScreenReader();
    void screenReaderSwitchIsFollowed();
    void listenerIsAScreenReaderByItsName_data();
    void listenerIsAScreenReaderByItsName();
    void screenReaderThatEndsIsNoticed();
    void treeReadByAnotherClientPlaysTheRules();
    void screenReaderStartedBeforeTheGameGetsLongTurns();
    void screenReaderStoppedMidGameStopsThePauses();
};

void ScreenReaderTest::initTestCase() {
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 20000);
    TScreenReader::Instance();
}

void ScreenReaderTest::init() {
    SetStatus(QStringLiteral("ScreenReaderEnabled"), false);
    SetStatus(QStringLiteral("IsEnabled"), false);
    QTRY_VERIFY(!Runs());
}

void ScreenReaderTest::cleanup() {
    init();
}

// Qt's bridge is on (any client turns it on); the system says no screen reader runs.
void ScreenReaderTest::noClientNoScreenReader() {
    Settle();
    QVERIFY(QAccessible::isActive());
    QVERIFY(!Runs());
}

void ScreenReaderTest::screenReaderSwitchIsFollowed() {
    QSignalSpy changed(&TScreenReader::Instance(), &TScreenReader::runsChanged);
    SetStatus(QStringLiteral("ScreenReaderEnabled"), true);
    QTRY_VERIFY(Runs());
    SetStatus(QStringLiteral("ScreenReaderEnabled"), false);
    QTRY_VERIFY(!Runs());
    QCOMPARE(changed.size(), 2);
    QCOMPARE(changed.at(0).at(0).toBool(), true);
    QCOMPARE(changed.at(1).at(0).toBool(), false);
}

void ScreenReaderTest::listenerIsAScreenReaderByItsName_data() {
    QTest::addColumn<QString>("process");
    QTest::addColumn<bool>("reader");
    QTest::newRow("Orca") << "orca" << true;
    QTest::newRow("Odilia") << "odilia" << true;
    QTest::newRow("an on-screen keyboard") << "onboard" << false;
    QTest::newRow("a test tool") << "python3" << false;
    QTest::newRow("a name that starts as Orca's") << "orcaview" << false;
}

// Orca started by hand sets IsEnabled and listens; it leaves the switch off. So does any other
// client.
void ScreenReaderTest::listenerIsAScreenReaderByItsName() {
    QFETCH(QString, process);
    QFETCH(bool, reader);
    SetStatus(QStringLiteral("IsEnabled"), true);
    Listener listener(process);
    QVERIFY(listener.listening());
    if (reader) {
        QTRY_VERIFY_WITH_TIMEOUT(Runs(), 10000);
    } else {
        Settle();
        QVERIFY(!Runs());
    }
}

void ScreenReaderTest::screenReaderThatEndsIsNoticed() {
    SetStatus(QStringLiteral("IsEnabled"), true);
    Listener tool(QStringLiteral("python3"));
    QVERIFY(tool.listening());
    {
        Listener orca(QStringLiteral("orca"));
        QVERIFY(orca.listening());
        QTRY_VERIFY_WITH_TIMEOUT(Runs(), 10000);
        orca.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!Runs(), 10000);
    }
    // And one that starts again is noticed again.
    Listener orca(QStringLiteral("orca"));
    QVERIFY(orca.listening());
    QTRY_VERIFY_WITH_TIMEOUT(Runs(), 10000);
}

// With the tree read by a tool that is no screen reader, the game is the rules' game: the 2 s
// turn, the clock running behind menus and dialogs, a drop key dropping at once, nothing said.
void ScreenReaderTest::treeReadByAnotherClientPlaysTheRules() {
    SetStatus(QStringLiteral("IsEnabled"), true);
    Listener tool(QStringLiteral("python3"));
    QVERIFY(tool.listening());
    Settle();
    GameFixture game("last,Ann\r\nAnn,0\r\n");
    TfKeldro& w = game.w();
    ShowAndActivate(w);
    Settle();
    QCOMPARE(w.Game().Interval(), 2000);
    QVERIFY(Form(w).mSettingsTime2->isChecked() && !Form(w).mSettingsTime4->isChecked());
    QCOMPARE(Parts(w).Accessible->LastSaid(), QString());
    // The clock's own drop, then a key at once: it drops one more blib.
    auto blibs = [&w] {
        int n = 0;
        for (const TColumnState& column : w.Game().Columns()) {
            n += column.Count;
        }
        return n;
    };
    Form(w).btStart->setFocus();
    w.btStartClick(Form(w).btStart);
    game.tick(w.Game().Interval() / 100);
    QCOMPARE(blibs(), 1);
    QTest::keyClick(Form(w).btStart, Qt::Key_4);
    QTRY_COMPARE(blibs(), 2);  // Qt's bridge hands each key to the bus's listeners first
    for (const QString& what :
         {QStringLiteral("Settings menu"), QStringLiteral("high-score dialog")}) {
        Form(w).mGameNew->trigger();
        const SeenBehind seen = OpenOverRunningGame(game, what);
        QVERIFY(seen.opened);
        QCOMPARE(seen.caption, "Pause");
        QVERIFY(seen.clock);
    }
    QCOMPARE(Parts(w).Accessible->LastSaid(), QString());
}

void ScreenReaderTest::screenReaderStartedBeforeTheGameGetsLongTurns() {
    GameFixture game;
    TfKeldro& w = game.w();
    ShowAndActivate(w);
    Settle();
    QCOMPARE(w.Game().Interval(), 2000);
    SetStatus(QStringLiteral("IsEnabled"), true);
    Listener orca(QStringLiteral("orca"));
    QVERIFY(orca.listening());
    QTRY_VERIFY_WITH_TIMEOUT(Runs(), 10000);
    QCOMPARE(w.Game().Interval(), 4000);
    QVERIFY(Form(w).mSettingsTime4->isChecked() && !Form(w).mSettingsTime2->isChecked());
    QTRY_VERIFY(Parts(w).Accessible->LastSaid().startsWith("Turns of 4 seconds for a screen reader"));
}

void ScreenReaderTest::screenReaderStoppedMidGameStopsThePauses() {
    SetStatus(QStringLiteral("ScreenReaderEnabled"), true);
    QTRY_VERIFY(Runs());
    GameFixture game("last,Ann\r\nAnn,0\r\n");
    TfKeldro& w = game.w();
    ShowAndActivate(w);
    QCOMPARE(w.Game().Interval(), 4000);
    SeenBehind seen = OpenOverRunningGame(game, QStringLiteral("About"));
    QVERIFY(seen.opened);
    QCOMPARE(seen.caption, "Resume");
    SetStatus(QStringLiteral("ScreenReaderEnabled"), false);
    QTRY_VERIFY(!Runs());
    Form(w).mGameNew->trigger();
    seen = OpenOverRunningGame(game, QStringLiteral("About"));
    QVERIFY(seen.opened);
    QCOMPARE(seen.caption, "Pause");
    QVERIFY(seen.clock);
    // The turn length the player has stays: it shows in the menu.
    QCOMPARE(w.Game().Interval(), 4000);
}

QTEST_MAIN(ScreenReaderTest)
#include "tst_screen_reader.moc"
