// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The player's own folder, as the Windows Start menu's entry enters it: made when missing, seeded
// once with the default table, and a table already there is never replaced.
#include <QtTest>

#include "mainwindow/player_folder.h"
#include "support/workdir.h"

#ifndef Q_OS_WIN
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstring>
#include <functional>
#endif

namespace {
const QByteArray kDefault = "last,\r\nAnn,30\r\n";
const QByteArray kPlayers = "last,Bob\r\nBob,12\r\n";

#ifndef Q_OS_WIN
// Armed, it runs once when the file it names is opened, before the open: the moment a copy
// starts reading its source, after every check of the target.
QByteArray g_openedPath;
std::function<void()> g_onOpen;

using OpenFunction = int (*)(const char*, int, ...);
OpenFunction RealOpen() {
    static const auto real = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, "open64"));
    return real;
}
#endif
}  // namespace

#ifndef Q_OS_WIN
// Qt opens files through the C library's open64; this program's own comes first.
extern "C" int open64(const char* path, int flags, ...) {
    mode_t mode = 0;
    if ((flags & (O_CREAT | O_TMPFILE)) != 0) {
        va_list args;
        va_start(args, flags);
        mode = mode_t(va_arg(args, int));
        va_end(args);
    }
    if (g_onOpen && path != nullptr && g_openedPath == path) {
        const auto action = std::move(g_onOpen);
        g_onOpen = nullptr;
        action();
    }
    return RealOpen()(path, flags, mode);
}
#endif

class PlayerFolderTest : public QObject {
    Q_OBJECT
private slots:
    void entersAndSeeds_data();
    void entersAndSeeds();
    void danglingLinkIsNotReplaced();
    void tableThatAppearsDuringTheCopyIsKept();
    void folderThatCannotBeMadeIsReported();
    void folderIsInLocalApplicationData();
};

void PlayerFolderTest::entersAndSeeds_data() {
    QTest::addColumn<QString>("folder");  // below the temporary place
    QTest::addColumn<bool>("folderThere");
    QTest::addColumn<QByteArray>("tableThere");  // null: none
    QTest::addColumn<bool>("defaultThere");
    QTest::addColumn<QByteArray>("expected");  // null: no hi.txt afterwards
    QTest::newRow("first start, parents made")
        << "a/b/Keldro" << false << QByteArray() << true << kDefault;
    QTest::newRow("empty folder") << "Keldro" << true << QByteArray() << true << kDefault;
    QTest::newRow("player's table kept") << "Keldro" << true << kPlayers << true << kPlayers;
    QTest::newRow("empty table kept")
        << "Keldro" << true << QByteArray("") << true << QByteArray("");
    QTest::newRow("no default table") << "Keldro" << false << QByteArray() << false << QByteArray();
}

void PlayerFolderTest::entersAndSeeds() {
    QFETCH(QString, folder);
    QFETCH(bool, folderThere);
    QFETCH(QByteArray, tableThere);
    QFETCH(bool, defaultThere);
    QFETCH(QByteArray, expected);
    TempWorkDir place;
    const QString start = QDir::currentPath();
    const QString dir = place.file(folder);
    if (folderThere) {
        QVERIFY(QDir().mkpath(dir));
    }
    if (!tableThere.isNull()) {
        place.write(folder + "/hi.txt", tableThere);
    }
    QVERIFY(QDir().mkpath(place.file("program")));
    if (defaultThere) {
        place.write("program/hi.txt", kDefault);
    }

    QCOMPARE(EnterPlayerFolder(dir, place.file("program/hi.txt")), QString());

    QCOMPARE(QFileInfo(QDir::currentPath()).canonicalFilePath(),
             QFileInfo(dir).canonicalFilePath());
    QCOMPARE(QFile::exists("hi.txt"), !expected.isNull());
    if (!expected.isNull()) {
        QFile table("hi.txt");
        QVERIFY(table.open(QIODevice::ReadOnly));
        QCOMPARE(table.readAll(), expected);
    }
    QVERIFY(start != QDir::currentPath());
}

// A link at hi.txt whose file is gone is the player's business (a table on a drive not mounted):
// nothing is written through it or in its place.
void PlayerFolderTest::danglingLinkIsNotReplaced() {
#ifdef Q_OS_WIN
    QSKIP("making a symbolic link needs a privilege a player does not have");
#else
    TempWorkDir place;
    QVERIFY(QDir().mkpath(place.file("Keldro")));
    place.write("hi.txt", kDefault);
    QVERIFY(QFile::link(place.file("elsewhere/hi.txt"), place.file("Keldro/hi.txt")));
    QCOMPARE(EnterPlayerFolder(place.file("Keldro"), place.file("hi.txt")), QString());
    QVERIFY(QFileInfo("hi.txt").isSymLink());
    QVERIFY(!QFileInfo::exists(place.file("elsewhere/hi.txt")));
#endif
}

// Another start of the game, or the player, puts a table there while the default is copied.
void PlayerFolderTest::tableThatAppearsDuringTheCopyIsKept() {
#ifdef Q_OS_WIN
    QSKIP("the moment between the check and the copy is reached through the C library's open64");
#else
    TempWorkDir place;
    QVERIFY(QDir().mkpath(place.file("Keldro")));
    QVERIFY(QDir().mkpath(place.file("program")));
    place.write("program/hi.txt", kDefault);
    g_openedPath = QFile::encodeName(place.file("program/hi.txt"));
    g_onOpen = [&] { place.write("Keldro/hi.txt", kPlayers); };
    const QString problem = EnterPlayerFolder(place.file("Keldro"), place.file("program/hi.txt"));
    const bool reached = !g_onOpen;
    g_onOpen = nullptr;
    QVERIFY2(reached, "the default table was never opened");
    QCOMPARE(problem, QString());
    QCOMPARE(place.read("Keldro/hi.txt"), kPlayers);
    QCOMPARE(QDir(place.file("Keldro"))
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"hi.txt"});
    QCOMPARE(QFileInfo(QDir::currentPath()).canonicalFilePath(),
             QFileInfo(place.file("Keldro")).canonicalFilePath());
#endif
}

void PlayerFolderTest::folderThatCannotBeMadeIsReported() {
    TempWorkDir place;
    place.write("Keldro", "a file, not a folder");
    place.write("hi.txt", kDefault);
    const QString start = QDir::currentPath();
    const QString problem = EnterPlayerFolder(place.file("Keldro"), place.file("hi.txt"));
    QVERIFY2(problem.startsWith("Cannot create the folder "), qPrintable(problem));
    QVERIFY(problem.endsWith(QDir::toNativeSeparators(place.file("Keldro"))));
    QCOMPARE(QDir::currentPath(), start);
    QCOMPARE(place.read("Keldro"), QByteArray("a file, not a folder"));
}

void PlayerFolderTest::folderIsInLocalApplicationData() {
    QCOMPARE(QFileInfo(PlayerFolder()).fileName(), QString("Keldro"));
#ifdef Q_OS_WIN
    const QString local = qEnvironmentVariable("LOCALAPPDATA");
    QVERIFY(!local.isEmpty());
    QCOMPARE(QDir::toNativeSeparators(PlayerFolder()).toLower(), (local + "\\Keldro").toLower());
#endif
}

QTEST_MAIN(PlayerFolderTest)
#include "tst_player_folder.moc"
