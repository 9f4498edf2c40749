// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// What a blind player hears and can ask while a screen reader runs: each message on a node of
// its own, read as Orca reads it; the longer first turns; the game paused behind what covers it;
// the key that came too late; the keys that tell the board. Needs Qt's bridge to be active, so
// it runs on a virtual display with the accessibility bus and the screen reader switch on
// (with_bus.sh --screen-reader).
#include <QAccessible>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "mainwindow/accessible_board.h"
#include "platform/announcer.h"
#include "platform/screen_reader.h"
#include "support/covering.h"
#include "support/game.h"
#include "support/typing.h"
#include "support/windows.h"

namespace {

// Each notification shown, in order.
QList<QPointer<QObject>>& Shown() {
    static QList<QPointer<QObject>> shown;
    return shown;
}

void Record(QAccessibleEvent* event) {
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(event->object());
    if (event->type() == QAccessible::ObjectShow && node != nullptr &&
        node->role() == QAccessible::Notification) {
        Shown().append(event->object());
    }
}

bool InStatusBar(QAccessibleInterface* node) {
    for (QAccessibleInterface* up = node->parent(); up != nullptr; up = up->parent()) {
        if (up->role() == QAccessible::StatusBar) {
            return true;
        }
    }
    return false;
}

// What Orca 43 says of a notification when it gets to its event, which may be well after the
// event: its role word unless a status bar holds it, its name, then the labels inside it that
// the name does not already say. The labels alone are what its braille line shows.
struct Read {
    QString speech;
    QString braille;
};
Read OrcaReads(QObject* object) {
    Read read;
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(object);
    if (node == nullptr) {
        return read;
    }
    const QString name = node->text(QAccessible::Name);
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        const QString label = child->text(QAccessible::Name);
        if (child->role() == QAccessible::StaticText && !label.isEmpty() && !name.contains(label)) {
            read.braille += label;
        }
    }
    QStringList words;
    if (!InStatusBar(node)) {
        words << QStringLiteral("notification");
    }
    for (const QString& part : {name, read.braille}) {
        if (!part.isEmpty()) {
            words << part;
        }
    }
    read.speech = words.join(QLatin1Char(' '));
    return read;
}

// What was heard of the notifications shown since the last clear, read when asked.
QStringList Heard() {
    QStringList heard;
    for (const QPointer<QObject>& object : Shown()) {
        heard << (object ? OrcaReads(object).speech : QStringLiteral("(gone)"));
    }
    return heard;
}

const QString kKeys = QStringLiteral(
    "Keys Space starts and pauses, 1 to 4 drop the blib, F5 tells the board, F1 all keys");
const QString kLongTurns = QStringLiteral(
    "Turns of 4 seconds for a screen reader, Settings, Time interval changes them. ");

void ShowIntroduced(TfKeldro& w) {
    ShowAndActivate(w);
    QTRY_VERIFY(!Heard().isEmpty() && Heard().last().endsWith(kKeys));
    Shown().clear();
}

// Seconds of speech from espeak-ng at speech-dispatcher's normal rate, which Orca's default
// rate asks for; the silence around it not counted.
double SpokenSeconds(const QString& text) {
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("said.wav"));
    const int code = QProcess::execute(
        QStringLiteral("espeak-ng"),
        {QStringLiteral("-s"), QStringLiteral("170"), QStringLiteral("-w"), wav, text});
    if (code != 0) {
        qWarning("espeak-ng failed (%d)", code);
        return -1;
    }
    QFile file(wav);
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray bytes = file.readAll();
    const int data = bytes.indexOf("data");
    if (data < 0 || bytes.size() < 44) {
        return -1;
    }
    const quint32 rate = qFromLittleEndian<quint32>(bytes.constData() + 24);
    const auto* samples = reinterpret_cast<const qint16*>(bytes.constData() + data + 8);
    const qsizetype count = (bytes.size() - data - 8) / 2;
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < count; ++i) {
        if (qAbs(int(samples[i])) > 200) {
            last = i;
            first = first < 0 ? i : first;
        }
    }
    return first < 0 ? 0 : double(last - first) / rate;
}

}  // namespace

class HeardTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void eachMessageKeepsItsNodeUntilRead();
    void firstTurnsFitSpeech();
    void windowsOverTheGamePauseIt_data();
    void windowsOverTheGamePauseIt();
    void keyTooLateSaysWhatFell();
    void keysTellTheBoard();
    void boardIsSaidInUnderSixSeconds();
    void nameBoxSaysThePlayer_data();
    void nameBoxSaysThePlayer();
    void tableEditsAreSaid();
};

void HeardTest::initTestCase() {
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(ScreenReaderRuns(), 20000);
    QAccessible::installUpdateHandler(&Record);
}

void HeardTest::init() {
    Shown().clear();
}

void HeardTest::cleanupTestCase() {
    QAccessible::installUpdateHandler(nullptr);
}

// Orca reads a message only when it gets to its event, after what it is saying: a run of
// messages said at once, each equal to the one before or not, is each heard once, in order,
// with no role word, and each reaches the braille line.
void HeardTest::eachMessageKeepsItsNodeUntilRead() {
    QWidget parent;
    TAnnouncer announcer(&parent);
    parent.show();
    const QStringList said = {"3 to 1", "3 to 1", "7 to 2. Strike 1 in column 2", "9 to 4",
                              "Paused", "3 to 1", "too late, 9 fell into 4",      "New game"};
    QCOMPARE(said.size(), TAnnouncer::kRing);
    for (const QString& text : said) {
        announcer.announce(text);
    }
    QCOMPARE(Heard(), said);
    for (const QPointer<QObject>& object : Shown()) {
        const Read read = OrcaReads(object);
        QCOMPARE(read.braille, read.speech);
    }
}

// A screen reader running as the game starts gets turns its speech fits in, told once with the
// keys that play the game.
void HeardTest::firstTurnsFitSpeech() {
    GameFixture game;
    TfKeldro& w = game.w();
    QCOMPARE(w.Game().Interval(), 4000);
    QVERIFY(Form(w).mSettingsTime4->isChecked());
    QVERIFY(!Form(w).mSettingsTime2->isChecked() && !Form(w).mSettingsTime1->isChecked());
    ShowAndActivate(w);
    const QString said = kLongTurns + kKeys;
    QTRY_COMPARE(Heard(), QStringList({said}));
    // Once only: coming back to the window says it no more.
    QWidget other;
    other.show();
    other.activateWindow();
    QTRY_VERIFY(other.isActiveWindow());
    w.activateWindow();
    QTRY_VERIFY(w.isActiveWindow());
    QTest::qWait(50);
    QCOMPARE(Heard(), QStringList({said}));
}

void HeardTest::windowsOverTheGamePauseIt_data() {
    AddCoveringWindowRows();
}

// Speech about what covers the board would keep the player from hearing the draws.
void HeardTest::windowsOverTheGamePauseIt() {
    QFETCH(QString, what);
    GameFixture game("last,Ann\r\nAnn,0\r\n");
    TfKeldro& w = game.w();
    ShowIntroduced(w);
    const SeenBehind seen = OpenOverRunningGame(game, what);
    QVERIFY(seen.opened);
    QCOMPARE(seen.caption, "Resume");
    QVERIFY(!seen.clock);
    QVERIFY2(Heard().contains("Paused"), qPrintable(Heard().join('|')));
}

void HeardTest::keyTooLateSaysWhatFell() {
    GameFixture game;
    TfKeldro& w = game.w();
    ShowIntroduced(w);
    Form(w).btStart->setFocus();
    w.btStartClick(Form(w).btStart);
    game.tick(w.Game().Interval() / 100);  // the clock drops the blib it drew
    const QString fell =
        QStringLiteral("too late, %1 fell into %2").arg(w.Game().NextValue()).arg(w.Game().NextColumn() + 1);
    const std::array<TColumnState, kColumns> columns = w.Game().Columns();
    Shown().clear();
    QTest::keyClick(Form(w).btStart, Qt::Key_2);
    QCOMPARE(Heard(), QStringList({fell}));
    for (int c = 0; c < kColumns; ++c) {
        QCOMPARE(w.Game().Columns()[c].Count, columns[c].Count);
    }
}

void HeardTest::keysTellTheBoard() {
    GameFixture game;
    TfKeldro& w = game.w();
    ShowIntroduced(w);
    QTest::keyClick(&w, Qt::Key_F6);
    QCOMPARE(Heard(), QStringList({"nothing drawn yet"}));
    for (int v : {9, 9, 3, 8, 6}) {  // a strike, then 14 in two blibs
        game.drop(v, 1);
    }
    for (int v : {9, 9, 3, 9, 9, 3, 9, 9, 3}) {
        game.drop(v, 2);
    }
    game.drop(5, 3);  // one blib, told as one
    w.btStartClick(Form(w).btStart);
    game.tick();
    w.btStartClick(Form(w).btStart);
    Shown().clear();
    QTest::keyClick(&w, Qt::Key_F6);
    QTest::keyClick(&w, Qt::Key_2, Qt::ControlModifier);
    QTest::keyClick(&w, Qt::Key_3, Qt::ControlModifier);
    QTest::keyClick(&w, Qt::Key_1, Qt::ControlModifier);
    QTest::keyClick(&w, Qt::Key_4, Qt::ControlModifier);
    QTest::keyClick(&w, Qt::Key_F5);
    QCOMPARE(Heard(),
             QStringList(
                 {QStringLiteral("%1 to %2").arg(w.Game().NextValue()).arg(w.Game().NextColumn() + 1),
                  "column 2, total 14, 2 blibs, strikes 1", "column 3 closed",
                  "column 1, total 0, 0 blibs, strikes 0", "column 4, total 5, 1 blib, strikes 0",
                  "empty, 14 in 2, closed, 5 in 1, 4 seconds"}));
    // F1 shows the keys, and the screen reader reads the box.
    game.boxes.queue(mbOK);
    QTest::keyClick(&w, Qt::Key_F1);
    QCOMPARE(game.boxes.boxes.size(), 1);
    QCOMPARE(game.boxes.last().caption, "Keys");
    QCOMPARE(game.boxes.last().kind, MsgKind::Information);
    for (const char* key : {"Space", "1 to 4", "F5", "F6", "Ctrl+1 to Ctrl+4", "F1"}) {
        QVERIFY2(game.boxes.last().text.contains(QLatin1String(key)), key);
    }
}

// The longest board F5 can tell: four open columns of four blibs, with the total whose name
// takes longest to say.
void HeardTest::boardIsSaidInUnderSixSeconds() {
    GameFixture game;
    TfKeldro& w = game.w();
    ShowIntroduced(w);
    double longest = 0;
    for (int total = 4; total <= 19; ++total) {
        Form(w).mGameNew->trigger();
        for (int c = 0; c < kColumns; ++c) {
            for (int v : {1, 1, 1, total - 3}) {
                game.drop(v, c);
            }
        }
        Shown().clear();
        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(Heard().size(), 1);
        const double seconds = SpokenSeconds(Heard().first());
        QVERIFY2(seconds > 0, qPrintable(Heard().first()));
        longest = qMax(longest, seconds);
        QVERIFY2(seconds < 6.0,
                 qPrintable(QStringLiteral("%1 s: %2").arg(seconds).arg(Heard().first())));
    }
    qInfo("the longest board takes %.2f s to say", longest);
}

void HeardTest::nameBoxSaysThePlayer_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("said");
    QTest::newRow("new player") << "Zoe"
                                << "playing as Zoe, best 0";
    QTest::newRow("known player") << "Ann"
                                  << "playing as Ann, best 30";
    QTest::newRow("empty box: the last player") << ""
                                                << "playing as Ann, best 30";
}

void HeardTest::nameBoxSaysThePlayer() {
    GameFixture game;
    TfKeldro& w = game.w();
    ShowIntroduced(w);
    QTest::mouseClick(Form(w).edName, Qt::LeftButton);
    Form(w).edName->clear();
    QFETCH(QString, typed);
    TypeText(Form(w).edName, typed);
    Shown().clear();
    QTest::keyClick(Form(w).edName, Qt::Key_Return);
    // Said in place of the new game it sets up.
    QFETCH(QString, said);
    QCOMPARE(Heard(), QStringList({said}));
}

void HeardTest::tableEditsAreSaid() {
    GameFixture game("last,Ann\r\nAnn,30\r\nBob,4\r\n");
    TfKeldro& w = game.w();
    ShowIntroduced(w);
    QStringList heard;
    QVERIFY(OpenDialog([&](TfHighScores& dialog) {
        Shown().clear();
        TypeText(dialog.edName, "Bob");
        dialog.btDelete->click();
        dialog.btReset->click();
        heard = Heard();
        dialog.btCancel->click();
    }));
    QCOMPARE(heard, QStringList({"Bob deleted", "table reset"}));
    QCOMPARE(game.table(), QByteArray("last,Ann\r\nAnn,30\r\nBob,4\r\n"));
}

QTEST_MAIN(HeardTest)
#include "tst_heard.moc"
