// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The sounds that answer the game's drops, heard through a recording output in place of the
// system's, and Settings > Sounds with the file that remembers it.
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>
#include <QSettings>
#include <vector>
#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "mainwindow/drop_sounds.h"
#include "support/game.h"

Q_DECLARE_METATYPE(TSound)

namespace {

std::vector<TSound> heard;

class RecordingOutput : public TSoundOutput {
public:
    void Play(TSound sound) override { heard.push_back(sound); }
};

std::unique_ptr<TSoundOutput> MakeRecordingOutput() {
    return std::make_unique<RecordingOutput>();
}

const char* Name(TSound s) {
    static const char* const kNames[] = {"drop", "point", "strike", "closed", "end"};
    return kNames[static_cast<int>(s)];
}

QString Names(const std::vector<TSound>& sounds) {
    QStringList names;
    for (TSound s : sounds) {
        names << Name(s);
    }
    return names.join(' ');
}

#ifndef Q_OS_WIN
bool IsRoot() {
    return geteuid() == 0;
}
#endif

}  // namespace

class SoundsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void oneSoundForEachDrop_data();
    void oneSoundForEachDrop();
    void zeroBlibsToTheGamesEnd();
    void pointsOfAGame();
    void firstStartHasSoundsOn();
    void offIsSilentAndRemembered();
    void onAgainIsRemembered();
    void menuItem();
    void settingsFileTheGameCannotUse_data();
    void settingsFileTheGameCannotUse();
    void settingsByMode_data();
    void settingsByMode();
    void systemOutputPlaysOnSilently();

private:
    QString confFolder() const { return config_->filePath(QStringLiteral("Keldro")); }
    QString confFile() const { return config_->filePath(QStringLiteral("Keldro/keldro.conf")); }
    void writeConf(const QByteArray& text) const {
        QDir().mkpath(confFolder());
        QFile f(confFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QByteArray readConf() const {
        QFile f(confFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The remembered choice as the system keeps it: "true", "false", or "" for none.
    QString stored() const {
#ifdef Q_OS_WIN
        return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Keldro"),
                         QStringLiteral("keldro"))
            .value(QStringLiteral("Sounds"))
            .toString();
#else
        for (const QByteArray& line : readConf().split('\n')) {
            if (line.startsWith("Sounds=")) {
                return QString::fromLatin1(line.mid(7));
            }
        }
        return QString();
#endif
    }
    void store(bool on) const {
#ifdef Q_OS_WIN
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Keldro"),
                  QStringLiteral("keldro"))
            .setValue(QStringLiteral("Sounds"), on);
#else
        writeConf(on ? "[General]\nSounds=true\n" : "[General]\nSounds=false\n");
#endif
    }

    std::unique_ptr<QTemporaryDir> config_;
};

void SoundsTest::init() {
    config_ = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", config_->path().toLocal8Bit());
#ifdef Q_OS_WIN
    // The registry holds the setting: each case starts without it.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Keldro"),
              QStringLiteral("keldro"))
        .clear();
#endif
    SetSoundOutputMaker(&MakeRecordingOutput);
    heard.clear();
}

void SoundsTest::cleanup() {
    SetSoundOutputMaker(nullptr);
#ifndef Q_OS_WIN
    // Modes a case set must not keep the temporary folder from going.
    chmod(QFile::encodeName(confFolder()).constData(), 0700);
    chmod(QFile::encodeName(confFile()).constData(), 0600);
#endif
    config_.reset();
}

// What each kind of drop sounds like: one sound, the one that tells the most.
void SoundsTest::oneSoundForEachDrop_data() {
    QTest::addColumn<int>("strikes");  // the column's before the drop
    QTest::addColumn<QList<int>>("blibs");  // already in the column
    QTest::addColumn<int>("columnsLeft");
    QTest::addColumn<int>("value");
    QTest::addColumn<TSound>("sound");

    QTest::newRow("adds up") << 0 << QList<int>{9} << 4 << 5 << TSound::Drop;
    QTest::newRow("a zero blib") << 0 << QList<int>{} << 4 << 0 << TSound::Drop;
    QTest::newRow("makes 20") << 0 << QList<int>{9, 6} << 4 << 5 << TSound::Point;
    QTest::newRow("20 with the fifth") << 0 << QList<int>{4, 4, 4, 4} << 4 << 4 << TSound::Point;
    QTest::newRow("20 after two strikes") << 2 << QList<int>{9, 6} << 4 << 5 << TSound::Point;
    QTest::newRow("over 20") << 0 << QList<int>{9, 9} << 4 << 3 << TSound::Strike;
    QTest::newRow("five short of 20") << 1 << QList<int>{1, 1, 1, 1} << 4 << 1 << TSound::Strike;
    QTest::newRow("third strike closes") << 2 << QList<int>{9, 9} << 4 << 3 << TSound::Closed;
    QTest::newRow("third strike, five short") << 2 << QList<int>{0, 0, 0, 0} << 2 << 0
                                              << TSound::Closed;
    QTest::newRow("last column closes") << 2 << QList<int>{9, 9} << 1 << 3 << TSound::End;
}

void SoundsTest::oneSoundForEachDrop() {
    QFETCH(int, strikes);
    QFETCH(QList<int>, blibs);
    QFETCH(int, columnsLeft);
    QFETCH(int, value);
    QFETCH(TSound, sound);

    GameFixture game;
    TfKeldro& w = game.w();
    // The other columns closed, leaving columnsLeft, the one played in among them.
    for (int c = 3; c > 3 - (4 - columnsLeft); --c) {
        StateOf(w).Columns[c].Available = false;
        StateOf(w).Strikes[c] = kStrikesToClose;
    }
    StateOf(w).ColumnsLeft = columnsLeft;
    game.setStrikes(0, strikes);
    for (int v : blibs) {
        game.drop(v, 0);
    }
    heard.clear();
    game.drop(value, 0);
    QCOMPARE(Names(heard), QString(Name(sound)));
    if (sound == TSound::End) {
        QCOMPARE(game.boxes.boxes.size(), 1);  // Game over, and no word of the sounds
    }
}

// Sixty zero blibs before Start: four soft drops and a strike into each column three times; the
// third strike's sound replaces the strike's, and the game's end replaces the closed column's.
void SoundsTest::zeroBlibsToTheGamesEnd() {
    GameFixture game;
    std::vector<TSound> expected;
    for (int c = 0; c < kColumns; ++c) {
        for (int strike = 1; strike <= kStrikesToClose; ++strike) {
            for (int blib = 1; blib <= kSlotsPerColumn; ++blib) {
                game.w().ArrowDown(c);
                expected.push_back(blib < kSlotsPerColumn         ? TSound::Drop
                                   : strike < kStrikesToClose     ? TSound::Strike
                                   : c < kColumns - 1             ? TSound::Closed
                                                                  : TSound::End);
            }
        }
    }
    QCOMPARE(Names(heard), Names(expected));
    QCOMPARE(game.boxes.boxes.size(), 1);
    QCOMPARE(game.boxes.last().caption, QStringLiteral("Game over"));
    // After the end no arrow drops, and nothing sounds.
    heard.clear();
    game.w().ArrowDown(0);
    QVERIFY(heard.empty());
}

// A running game: the clock's drops sound as the arrows' do, and ticks without a drop are silent.
void SoundsTest::pointsOfAGame() {
    GameFixture game;
    TfKeldro& w = game.w();
    w.btStartClick(Form(w).btStart);
    game.tick();  // the draw
    QVERIFY(heard.empty());
    StateOf(w).NextValue = 5;
    for (int i = 0; i < 3; ++i) {
        w.ArrowDown(2);
    }
    QCOMPARE(Names(heard), QStringLiteral("drop drop drop"));
    game.tick();  // the next turn's draw
    StateOf(w).NextValue = 5;
    StateOf(w).NextColumn = 2;
    // The turn runs out and the clock drops the fourth 5: a point. The ticks before are silent.
    for (int i = 0; i < 25 && w.Game().Score() == 0; ++i) {
        QCOMPARE(heard.size(), size_t(3));
        game.tick();
    }
    QCOMPARE(w.Game().Score(), 1);
    QCOMPARE(Names(heard), QStringLiteral("drop drop drop point"));
    game.tick(5);
    QCOMPARE(heard.size(), size_t(4));
}

void SoundsTest::firstStartHasSoundsOn() {
    QCOMPARE(stored(), QString());
    GameFixture game;
    QVERIFY(Form(game.w()).mSettingsSounds->isChecked());
    game.w().ArrowDown(0);
    QCOMPARE(Names(heard), QStringLiteral("drop"));
    // Only a choice is written: a start writes nothing.
    QCOMPARE(stored(), QString());
#ifndef Q_OS_WIN
    QVERIFY(!QFile::exists(confFile()));
#endif
}

void SoundsTest::offIsSilentAndRemembered() {
    {
        GameFixture game;
        Form(game.w()).mSettingsSounds->trigger();
        QVERIFY(!Form(game.w()).mSettingsSounds->isChecked());
        for (int i = 0; i < 15; ++i) {
            game.w().ArrowDown(1);
        }
        QVERIFY2(heard.empty(), qPrintable(Names(heard)));
        QVERIFY(game.boxes.boxes.isEmpty());
    }
    QCOMPARE(stored(), QStringLiteral("false"));
    GameFixture again;
    QVERIFY(!Form(again.w()).mSettingsSounds->isChecked());
    again.w().ArrowDown(0);
    QVERIFY(heard.empty());
}

void SoundsTest::onAgainIsRemembered() {
    store(false);
    {
        GameFixture game;
        QVERIFY(!Form(game.w()).mSettingsSounds->isChecked());
        Form(game.w()).mSettingsSounds->trigger();
        game.w().ArrowDown(0);
        QCOMPARE(Names(heard), QStringLiteral("drop"));
    }
    QCOMPARE(stored(), QStringLiteral("true"));
    GameFixture again;
    QVERIFY(Form(again.w()).mSettingsSounds->isChecked());
}

void SoundsTest::menuItem() {
    GameFixture game;
    QAction* item = Form(game.w()).mSettingsSounds;
    QCOMPARE(item->text(), QStringLiteral("Sounds"));
    QVERIFY(item->isCheckable() && item->actionGroup() == nullptr);
    QCOMPARE(Form(game.w()).mSettings->actions().last(), item);
    // New game and the time items leave it as it is.
    item->trigger();
    Form(game.w()).mGameNew->trigger();
    Form(game.w()).mSettingsTime4->trigger();
    QVERIFY(!item->isChecked());
    QVERIFY(!Parts(game.w()).Sounds->On());
}

// What stands where the settings file belongs, and whether the game can use it. None may hold
// up the start, show a box or turn the sounds off.
void SoundsTest::settingsFileTheGameCannotUse_data() {
    QTest::addColumn<QString>("what");
    QTest::newRow("a FIFO") << "fifo";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("a file in place of its folder") << "file for folder";
    QTest::newRow("larger than a settings file") << "huge";
    QTest::newRow("no settings text") << "garbage";
    QTest::newRow("neither yes nor no") << "maybe";
    QTest::newRow("a link to nowhere") << "dangling link";
}

void SoundsTest::settingsFileTheGameCannotUse() {
    QFETCH(QString, what);
#ifdef Q_OS_WIN
    QSKIP("the registry holds the setting on Windows, not a file");
#else
    if (what == "fifo") {
        QDir().mkpath(confFolder());
        QCOMPARE(mkfifo(QFile::encodeName(confFile()).constData(), 0600), 0);
    } else if (what == "folder") {
        QDir().mkpath(confFile());
    } else if (what == "file for folder") {
        QFile f(confFolder());
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else if (what == "huge") {
        writeConf("[General]\nSounds=false\n" + QByteArray(100 * 1024, '#'));
    } else if (what == "garbage") {
        writeConf(QByteArray("\0\xff\xfe[[[=\n\n", 10));
    } else if (what == "maybe") {
        writeConf("[General]\nSounds=maybe\n");
    } else if (what == "dangling link") {
        QDir().mkpath(confFolder());
        QVERIFY(QFile::link(config_->filePath("nowhere/keldro.conf"), confFile()));
    }
#endif
    GameFixture game;
    QVERIFY(Form(game.w()).mSettingsSounds->isChecked());
    game.w().ArrowDown(0);
    QCOMPARE(Names(heard), QStringLiteral("drop"));
    // Turned off, it stays off for the run, whether or not it can be kept.
    Form(game.w()).mSettingsSounds->trigger();
    game.w().ArrowDown(0);
    QCOMPARE(Names(heard), QStringLiteral("drop"));
    QVERIFY(game.boxes.boxes.isEmpty());
    if (what == "fifo") {
        QFileInfo fifo(confFile());
        QVERIFY(!fifo.isFile() && fifo.exists());  // left as it was
    }
}

// A file or folder whose modes bar the player: root is barred by none, so as root these rows
// run again as a user whom modes bind (tst_sounds_as_user).
void SoundsTest::settingsByMode_data() {
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<bool>("startsOn");
    QTest::newRow("unreadable file") << 0000 << 0700 << true;
    QTest::newRow("read-only file") << 0400 << 0700 << false;
    QTest::newRow("read-only folder") << 0600 << 0500 << false;
}

void SoundsTest::settingsByMode() {
    QFETCH(int, fileMode);
    QFETCH(int, folderMode);
    QFETCH(bool, startsOn);
#ifdef Q_OS_WIN
    Q_UNUSED(fileMode);
    Q_UNUSED(folderMode);
    QSKIP("the registry holds the setting on Windows, not a file");
#else
    if (IsRoot()) {
        QSKIP("root is bound by no file mode; tst_sounds_as_user runs this as another user");
    }
    writeConf("[General]\nSounds=false\n");
    QCOMPARE(chmod(QFile::encodeName(confFile()).constData(), mode_t(fileMode)), 0);
    QCOMPARE(chmod(QFile::encodeName(confFolder()).constData(), mode_t(folderMode)), 0);
#endif
    GameFixture game;
    // A file that can be read is read; one that cannot is none.
    QCOMPARE(Form(game.w()).mSettingsSounds->isChecked(), startsOn);
    Form(game.w()).mSettingsSounds->trigger();
    QCOMPARE(Parts(game.w()).Sounds->On(), !startsOn);
    game.w().ArrowDown(0);
    QCOMPARE(heard.size(), size_t(startsOn ? 0 : 1));
    QVERIFY(game.boxes.boxes.isEmpty());
}

// The system's own output where it cannot sound: on Linux the test program has no sound module
// beside it, as a broken install would have none; under Wine the suite's prefix has no sound
// server. Nothing waits, nothing is said, and the output ends with its thread.
void SoundsTest::systemOutputPlaysOnSilently() {
    std::unique_ptr<TSoundOutput> output = SystemSoundOutput();
    for (int i = 0; i < kSoundCount; ++i) {
        output->Play(static_cast<TSound>(i));
    }
    QTest::qWait(200);  // the thread finds no module
    output->Play(TSound::Drop);
    output.reset();  // ends its thread
}

QTEST_MAIN(SoundsTest)
#include "tst_sounds.moc"
