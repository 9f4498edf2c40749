// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// Saving where the game cannot write: a full disk, a read-only hi.txt, a read-only working
// folder, a folder in place of hi.txt. Each save shows the error report, leaves the table as it
// was, and the game plays on. Likewise what a user may put in the folder instead of a table (a
// FIFO, a socket, a device, a huge file, one that is no text, a planted hi.tmp, a link): start-up
// never blocks, and nothing planted receives the table. Root ignores file modes, so as root the
// places are made read-only by mounts; as another user by file modes.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <vector>

#include "mainwindow/board_layout.h"
#include "mainwindow/app.h"
#include "mainwindow/keldro.h"
#include "support/window_access.h"
#include "platform/textfile.h"
#include "support/boxes.h"

namespace {

// Runs the real game windows against a working folder that has been spoiled first. A case builds
// its folder, enters it, and only then creates the windows, since the table is found through the
// working directory. Blibs are dropped by mouse events on the arrows until a point is scored and
// the save is triggered. The recorded message boxes, the session state and the bytes left on disk
// are then compared, and a new game is started to show that play goes on. Folders and mounts
// outlive the windows, because the folder is declared before the game in each test.
const QByteArray kTable = "last,Ann\r\nAnn,0\r\nBob,12\r\n";

// Reads errno when it is called, so call it straight after the failing system call, before
// anything else can change errno.
QString SystemError(const char* what) {
    return QStringLiteral("%1: %2").arg(QString::fromUtf8(what),
                                        QString::fromUtf8(std::strerror(errno)));
}

// A folder of its own for one case, which becomes the working directory on enter(). It may be a
// small tmpfs; every mount made here is undone when the case ends, passed or failed.
class Place {
public:
    // mkdtemp replaces the X's in pattern's own buffer, which is why the name is read back from
    // it. On failure path_ stays empty and made() returns false, so check that before any other
    // use.
    Place() : previous_(QDir::currentPath()) {
        QByteArray pattern =
            QDir::temp().filePath(QStringLiteral("keldro-place-XXXXXX")).toLocal8Bit();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = QString::fromLocal8Bit(pattern);
        }
    }
    ~Place() {
        QDir::setCurrent(previous_);
        // Mounts go newest first, so one made inside another is undone before the one that holds
        // it. MNT_DETACH takes the mount out of the tree even if something still has a file open
        // there.
        for (auto it = mounts_.rbegin(); it != mounts_.rend(); ++it) {
            umount2(it->toLocal8Bit().constData(), MNT_DETACH);
        }
        // To QDir an empty path means the current directory, so going on without a folder would
        // turn the removal below on the directory the tests were started from.
        if (path_.isEmpty()) {
            return;
        }
        // The read-only folder case leaves mode 0555, under which an ordinary user cannot delete
        // the entries inside.
        chmod(path_.toLocal8Bit().constData(), 0755);
        chmod(file("hi.txt").toLocal8Bit().constData(), 0644);
        QDir(path_).removeRecursively();
    }
    Place(const Place&) = delete;
    Place& operator=(const Place&) = delete;

    bool made() const { return !path_.isEmpty(); }
    const QString& path() const { return path_; }
    QString file(const QString& name) const { return QDir(path_).filePath(name); }
    void enter() const { QDir::setCurrent(path_); }

    // Covers the folder with an empty file system, hiding whatever was written there before, so
    // mount first and write the table afterwards. The path is recorded only once the mount has
    // succeeded, which leaves the destructor nothing false to undo.
    bool mountTmpfs(const char* options, QString& why) {
        if (mount("tmpfs", path_.toLocal8Bit().constData(), "tmpfs", 0, options) != 0) {
            why = SystemError("mount -t tmpfs");
            return false;
        }
        mounts_.append(path_);
        return true;
    }
    // Changes the mount made by mountTmpfs rather than adding one, so nothing is appended to
    // mounts_. Files the case needs must be written before this.
    bool remountReadOnly(QString& why) const {
        if (mount(nullptr, path_.toLocal8Bit().constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                  nullptr) != 0) {
            why = SystemError("mount -o remount,ro");
            return false;
        }
        return true;
    }
    // The file, mounted over itself read-only: no write, no rename over it, root included.
    bool bindReadOnly(const QString& name, QString& why) {
        const QByteArray target = file(name).toLocal8Bit();
        if (mount(target.constData(), target.constData(), nullptr, MS_BIND, nullptr) != 0) {
            why = SystemError("mount --bind");
            return false;
        }
        // Recorded between the two mount calls: if the remount below fails, the bind mount already
        // exists and still has to be undone. Two calls are needed because Linux does not apply the
        // read-only flag while making a plain bind mount.
        mounts_.append(file(name));
        if (mount(nullptr, target.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                  nullptr) != 0) {
            why = SystemError("mount -o remount,bind,ro");
            return false;
        }
        return true;
    }

    // The QtTest macros return from this function only. A failed write marks the test as failed,
    // but the caller carries on with its next line.
    void write(const QString& name, const QByteArray& bytes) const {
        QFile f(file(name));
        QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(f.errorString()));
        QCOMPARE(f.write(bytes), bytes.size());
    }
    // A file that cannot be opened reads as empty, the same as an empty file. Comparing with a
    // non-empty table therefore also fails when the file is gone.
    QByteArray read(const QString& name) const {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Follows links: a link whose target is missing counts as absent.
    bool exists(const QString& name) const { return QFile::exists(file(name)); }

    // Writes a filler until the file system has no room left.
    bool fill(QString& why) const {
        const int fd = open(file(QStringLiteral("filler")).toLocal8Bit().constData(),
                            O_WRONLY | O_CREAT, 0644);
        if (fd < 0) {
            why = SystemError("open filler");
            return false;
        }
        const std::vector<char> block(512, 'x');
        for (;;) {
            const ssize_t n = ::write(fd, block.data(), block.size());
            if (n > 0) {
                continue;
            }
            const bool full = errno == ENOSPC;
            why = full ? QString() : SystemError("write filler");
            close(fd);
            return full;
        }
    }

private:
    QString previous_;
    QString path_;
    QList<QString> mounts_;
};

// Both windows as at start-up, in the current working directory; every box answered OK.
struct Game {
    BoxRecorder boxes;
    Game() {
        boxes.answerAll(mbOK);
        CreateWindows();
        fKeldro->show();
    }
    ~Game() { DestroyWindows(); }
    TfKeldro& w() const { return *fKeldro; }
};

// c must be 0 to 3; it is not checked.
TShape* Arrow(TfKeldro& w, int c) {
    TShape* arrows[] = {Parts(w).Arrows[0], Parts(w).Arrows[1], Parts(w).Arrows[2], Parts(w).Arrows[3]};
    return arrows[c];
}

// Drops blib v into column c by pressing the column's arrow, v being on display.
void DropByArrow(TfKeldro& w, int v, int c) {
    StateOf(w).NextValue = v;
    DrawNextBlib(w);
    QTest::mousePress(Arrow(w, c), Qt::LeftButton);
    QTest::mouseRelease(Arrow(w, c), Qt::LeftButton);
}

// One point in column 0 (9 + 9 + 2).
void ScoreAPoint(TfKeldro& w) {
    for (int v : {9, 9, 2}) {
        DropByArrow(w, v, 0);
    }
}

// Three strikes in every column (9 + 9 + 9 overshoots): the last drop ends the game.
void CloseAllColumns(TfKeldro& w) {
    for (int c = 0; c < kColumns; ++c) {
        for (int i = 0; i < 9; ++i) {
            DropByArrow(w, 9, c);
        }
    }
}

// Whether this process may write the file, or create it when it does not exist.
bool CanWrite(const QString& path) {
    const QByteArray name = path.toLocal8Bit();
    const bool existed = QFileInfo::exists(path);
    const int fd = open(name.constData(), O_WRONLY | O_CREAT, 0644);
    if (fd < 0) {
        return false;
    }
    close(fd);
    if (!existed) {
        unlink(name.constData());
    }
    return true;
}

// The button pair is compared as well as caption and kind, so the other boxes the game shows are
// not counted as reports.
bool IsErrorReport(const MessageRequest& box) {
    return box.caption == ApplicationTitle() && box.kind == MsgKind::Error &&
           box.buttons == (mbOK | mbAbort);
}

QList<MessageRequest> ReportsIn(const QList<MessageRequest>& boxes) {
    QList<MessageRequest> reports;
    for (const MessageRequest& box : boxes) {
        if (IsErrorReport(box)) {
            reports.append(box);
        }
    }
    return reports;
}

enum class Unwritable { ReadOnlyTable, ReadOnlyFolder, FolderAsTable };

// What stands in the folder instead of a plain table.
enum class Planted {
    FifoTable,
    SocketTable,
    DeviceTable,
    HugeTable,
    NulInScore,
    Utf16WithoutMark,
    HugeBadScore,
    LinkedScratch,
    LinkedTable,
    ByteOrderMark,
};

// bind() creates the socket's name in the folder, and close() does not remove it, so the entry
// stays for the game to find. The path has to fit sun_path with at least one byte to spare; the
// zeroed address then supplies the terminator. A longer path returns false and the caller skips
// the row.
bool MakeSocket(const QString& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = path.toLocal8Bit();
    if (std::size_t(name.size()) >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound =
        fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) {
        close(fd);
    }
    return bound;
}
// What triggers the save: the drop that ends the game, or the Exit menu item with its question
// answered Yes.
enum class SavePath { GameOver, Exit };

}  // namespace

// QFETCH and addColumn carry these enums in a QVariant, which needs them declared as metatypes.
// The macro specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Unwritable)
Q_DECLARE_METATYPE(Planted)
Q_DECLARE_METATYPE(SavePath)

class UnwritableTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fullDiskKeepsTableAndGame();
    void unwritablePlace_data();
    void unwritablePlace();
    void plantedFile_data();
    void plantedFile();
};

// By default Qt quits the application when its last window closes, and here window after window is
// opened and closed in one process.
void UnwritableTest::initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
}

void UnwritableTest::fullDiskKeepsTableAndGame() {
    if (geteuid() != 0) {
        QSKIP("a full disk needs a small tmpfs, and mounting one needs root");
    }
    Place place;
    QVERIFY(place.made());
    QString why;
    if (!place.mountTmpfs("size=16k,mode=0755", why)) {
        QSKIP(qPrintable(QStringLiteral("cannot mount a small tmpfs (%1)").arg(why)));
    }
    // The table goes in before the filler, so it is whole on a disk that then has no room for a
    // second copy.
    place.write(QStringLiteral("hi.txt"), kTable);
    QVERIFY2(place.fill(why), qPrintable(why));
    place.enter();

    Game game;
    TfKeldro& w = game.w();
    QCOMPARE(ReportsIn(game.boxes.boxes).size(), 0);
    QCOMPARE(Form(w).edName->text(), QStringLiteral("Ann"));
    ScoreAPoint(w);
    CloseAllColumns(w);

    // Start-up showed no report, so the boxes are those of the game's end, in order: first the
    // game-over box, then the failed save's report.
    QCOMPARE(game.boxes.boxes.size(), 2);
    QCOMPARE(game.boxes.boxes[0].caption, QStringLiteral("Game over"));
    QVERIFY(IsErrorReport(game.boxes.boxes[1]));
    QCOMPARE(game.boxes.boxes[1].text, ErrorReportText(QStringLiteral("Disk Full")));
    QCOMPARE(place.read(QStringLiteral("hi.txt")), kTable);
    QVERIFY(!place.exists(QStringLiteral("hi.tmp")));
    QVERIFY(!w.Session().ScoreSaved);
    QVERIFY(!Form(w).btStart->isEnabled());
    QVERIFY(!Parts(w).tiKeldro->isActive());

    // The game plays on: a new game starts, the clock runs, the arrows drop.
    Form(w).mGameNew->trigger();
    QVERIFY(Form(w).btStart->isEnabled());
    QTest::mouseClick(Form(w).btStart, Qt::LeftButton);
    QVERIFY(Parts(w).tiKeldro->isActive());
    QCOMPARE(Form(w).btStart->text(), QStringLiteral("Pause"));
    // The timer's handler is called directly, so three ticks pass without waiting for real time.
    for (int i = 0; i < 3; ++i) {
        w.tiKeldroTimer(Parts(w).tiKeldro);
    }
    DropByArrow(w, 5, 2);
    QCOMPARE(w.Game().Columns()[2].Count, 1);
    QVERIFY(!Parts(w).Blibs[11]->isHidden());

    // With room again, the next game's save lands.
    QVERIFY(QFile::remove(place.file(QStringLiteral("filler"))));
    Form(w).mGameNew->trigger();
    ScoreAPoint(w);
    CloseAllColumns(w);
    // The one report is still the first game's, so this save added none. Ann's 0 is beaten by the
    // single point scored, giving 1, and Bob's line stays as it was.
    QCOMPARE(ReportsIn(game.boxes.boxes).size(), 1);
    QCOMPARE(place.read(QStringLiteral("hi.txt")), QByteArray("last,Ann\r\nAnn,1\r\nBob,12\r\n"));
    QVERIFY(w.Session().ScoreSaved);
}

void UnwritableTest::unwritablePlace_data() {
    QTest::addColumn<Unwritable>("place");
    QTest::addColumn<SavePath>("path");
    const std::pair<const char*, Unwritable> places[] = {
        {"read-only hi.txt", Unwritable::ReadOnlyTable},
        {"read-only folder", Unwritable::ReadOnlyFolder},
        {"hi.txt is a folder", Unwritable::FolderAsTable},
    };
    const std::pair<const char*, SavePath> paths[] = {
        {"game over", SavePath::GameOver},
        {"exit", SavePath::Exit},
    };
    // Each place is paired with each way of saving, 3 x 2 = 6 rows, named for example "read-only
    // folder, exit".
    for (const auto& [placeName, unwritable] : places) {
        for (const auto& [pathName, path] : paths) {
            QTest::addRow("%s, %s", placeName, pathName) << unwritable << path;
        }
    }
}

void UnwritableTest::unwritablePlace() {
    QFETCH(Unwritable, place);
    QFETCH(SavePath, path);
    const bool root = geteuid() == 0;

    Place dir;
    QVERIFY(dir.made());
    QString why;
    const QString table = QStringLiteral("hi.txt");
    switch (place) {
        // For an ordinary user the folder stays writable here, so the system would allow a rename
        // over the 0444 file. The test still expects the save to be refused and the table kept.
        case Unwritable::ReadOnlyTable:
            dir.write(table, kTable);
            if (root ? !dir.bindReadOnly(table, why)
                     : chmod(dir.file(table).toLocal8Bit().constData(), 0444) != 0) {
                QSKIP(qPrintable(QStringLiteral("cannot make hi.txt read-only (%1)").arg(why)));
            }
            if (CanWrite(dir.file(table))) {
                QSKIP("hi.txt stays writable here");
            }
            break;
        // hi.txt keeps its own mode; what the folder refuses is new names, such as a scratch file.
        // That is why the probe below uses a name that does not exist yet.
        case Unwritable::ReadOnlyFolder:
            if (root) {
                if (!dir.mountTmpfs("size=64k,mode=0755", why)) {
                    QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs (%1)").arg(why)));
                }
                dir.write(table, kTable);
                if (!dir.remountReadOnly(why)) {
                    QSKIP(qPrintable(
                        QStringLiteral("cannot make the folder read-only (%1)").arg(why)));
                }
            } else {
                dir.write(table, kTable);
                chmod(dir.path().toLocal8Bit().constData(), 0555);
            }
            if (CanWrite(dir.file(QStringLiteral("probe")))) {
                QSKIP("the folder stays writable here");
            }
            break;
        // The file inside makes the folder non-empty and gives the end of the test something to
        // compare.
        case Unwritable::FolderAsTable:
            QVERIFY(QDir(dir.path()).mkdir(table));
            dir.write(QStringLiteral("hi.txt/keep"), kTable);
            break;
    }
    dir.enter();

    Game game;
    TfKeldro& w = game.w();
    // A folder cannot be read as a table: start-up already says so, and opens ready to play.
    const int atStart = place == Unwritable::FolderAsTable ? 1 : 0;
    QCOMPARE(ReportsIn(game.boxes.boxes).size(), atStart);
    QVERIFY(Form(w).btStart->isEnabled());

    ScoreAPoint(w);
    if (path == SavePath::GameOver) {
        CloseAllColumns(w);
        QCOMPARE(game.boxes.boxes[atStart].caption, QStringLiteral("Game over"));
        QVERIFY(!Form(w).btStart->isEnabled());  // the game stays over
    } else {
        // The queued Yes must be in place before Exit is triggered, and it serves the highscores
        // box. The report that follows gets the standing OK, after which the window must still be
        // open.
        game.boxes.queue(mbYes);
        Form(w).mGameExit->trigger();
        QCOMPARE(game.boxes.boxes[atStart].caption, QStringLiteral("Keldro highscores"));
        QVERIFY(w.isVisible());
        QVERIFY(Form(w).btStart->isEnabled());
    }
    const QList<MessageRequest> reports = ReportsIn(game.boxes.boxes);
    QCOMPARE(reports.size(), atStart + 1);
    QCOMPARE(reports.last().text, ErrorReportText(QStringLiteral("Access denied")));
    QCOMPARE(game.boxes.boxes.last().text, reports.last().text);  // nothing after the report
    QVERIFY(!w.Session().ScoreSaved);
    QVERIFY(!Parts(w).tiKeldro->isActive());

    // Nothing lost, nothing left behind.
    if (place == Unwritable::FolderAsTable) {
        QVERIFY(QFileInfo(dir.file(table)).isDir());
        QCOMPARE(dir.read(QStringLiteral("hi.txt/keep")), kTable);
    } else {
        QCOMPARE(dir.read(table), kTable);
    }
    QVERIFY(!dir.exists(QStringLiteral("hi.tmp")));

    // And play goes on.
    Form(w).mGameNew->trigger();
    QTest::mouseClick(Form(w).btStart, Qt::LeftButton);
    QVERIFY(Parts(w).tiKeldro->isActive());
    DropByArrow(w, 4, 3);
    QCOMPARE(w.Game().Columns()[3].Count, 1);
}

// An empty message means that no report is expected at that moment. The two columns differ for the
// overlong score: start-up fails to convert it and quotes its first 40 digits and an ellipsis,
// while the later save goes through.
void UnwritableTest::plantedFile_data() {
    QTest::addColumn<Planted>("planted");
    QTest::addColumn<QString>("atStart");  // the error report's message at start-up, or none
    QTest::addColumn<QString>("atSave");   // the same for the save at game over
    const QString denied = QStringLiteral("Access denied");
    const QString tooLarge = QStringLiteral("File too large");
    QTest::newRow("hi.txt is a FIFO") << Planted::FifoTable << denied << denied;
    QTest::newRow("hi.txt is a socket") << Planted::SocketTable << denied << denied;
    QTest::newRow("hi.txt links to /dev/zero") << Planted::DeviceTable << denied << denied;
    QTest::newRow("hi.txt over the size limit") << Planted::HugeTable << tooLarge << tooLarge;
    // A NUL is no character: the file is no text, and is neither read nor rewritten.
    const QString notText = QStringLiteral("Not a text file");
    QTest::newRow("NUL inside the score") << Planted::NulInScore << notText << notText;
    QTest::newRow("UTF-16 without its mark") << Planted::Utf16WithoutMark << notText << notText;
    // The player's own score is what start-up converts.
    QTest::newRow("a score as long as the file holds")
        << Planted::HugeBadScore
        << QStringLiteral("\"%1\u2026\" is an invalid integer").arg(QString(40, QLatin1Char('9')))
        << QString();
    QTest::newRow("hi.tmp links to another file")
        << Planted::LinkedScratch << QString() << QString();
    QTest::newRow("hi.txt links to a table elsewhere")
        << Planted::LinkedTable << QString() << QString();
    QTest::newRow("byte order mark") << Planted::ByteOrderMark << QString() << QString();
}

void UnwritableTest::plantedFile() {
    QFETCH(Planted, planted);
    QFETCH(QString, atStart);
    QFETCH(QString, atSave);

    Place dir;
    QVERIFY(dir.made());
    const QString table = QStringLiteral("hi.txt");
    const QByteArray tablePath = dir.file(table).toLocal8Bit();
    switch (planted) {
        // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a
        // start-up that did so would hang.
        case Planted::FifoTable:
            QVERIFY(mkfifo(tablePath.constData(), 0644) == 0);
            break;
        case Planted::SocketTable:
            if (!MakeSocket(dir.file(table))) {
                QSKIP("cannot make a socket in the temporary folder");
            }
            break;
        // /dev/zero never reaches an end of file, so reading it to the end would not finish.
        case Planted::DeviceTable:
            QVERIFY(symlink("/dev/zero", tablePath.constData()) == 0);
            break;
        // The newlines alone fill the limit, and the 25 bytes of kTable put the file over it.
        case Planted::HugeTable:
            dir.write(table, kTable + QByteArray(int(rtl::kMaxTextFileBytes), '\n'));
            break;
        case Planted::NulInScore:
            // The length is given explicitly because a QByteArray built from the pointer alone
            // would stop at the first NUL, leaving just "Ann,3" on the last line.
            dir.write(table, QByteArray("last,Ann\r\nAnn,3\0 0\r\n", 21));
            break;
        // Each of the 17 characters takes two bytes, one of them zero, so the file is 34 bytes and
        // full of NULs.
        case Planted::Utf16WithoutMark: {
            const QString text = QStringLiteral("last,Ann\r\nAnn,3\r\n");
            dir.write(table,
                      QByteArray(reinterpret_cast<const char*>(text.utf16()), 2 * text.size()));
            break;
        }
        // The 17 taken off the limit are the 14 bytes before the digits and the 3 after them.
        case Planted::HugeBadScore:
            // "last,Ann\r\nAnn," and "x\r\n" around it: the file is at the limit.
            dir.write(table, "last,Ann\r\nAnn," +
                                 QByteArray(int(rtl::kMaxTextFileBytes) - 17, '9') + "x\r\n");
            break;
        case Planted::LinkedScratch:
            dir.write(table, kTable);
            dir.write(QStringLiteral("victim.txt"), "victim");
            // A relative target is resolved from the folder that holds the link, so this names the
            // victim.txt beside it. Opening hi.tmp for writing in the usual way would follow the
            // link and overwrite that file.
            QVERIFY(symlink("victim.txt", dir.file(QStringLiteral("hi.tmp")).toLocal8Bit()) == 0);
            break;
        case Planted::LinkedTable:
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("synced")));
            dir.write(QStringLiteral("synced/table.txt"), kTable);
            QVERIFY(symlink("synced/table.txt", tablePath.constData()) == 0);
            break;
        case Planted::ByteOrderMark:
            dir.write(table, "\xef\xbb\xbf" + kTable);
            break;
    }
    // These are the files that must come through byte for byte. The FIFO and the device are not
    // read here, since reading them would block or never end.
    const bool kept = planted == Planted::HugeTable || planted == Planted::NulInScore ||
                      planted == Planted::Utf16WithoutMark;
    const QByteArray before = kept ? dir.read(table) : QByteArray();
    dir.enter();

    Game game;
    TfKeldro& w = game.w();
    QCOMPARE(ReportsIn(game.boxes.boxes).size(), atStart.isEmpty() ? 0 : 1);
    if (!atStart.isEmpty()) {
        QCOMPARE(game.boxes.boxes.first().text, ErrorReportText(atStart));
    } else {
        QCOMPARE(Form(w).edName->text(), QStringLiteral("Ann"));  // the last player, mark or not
    }
    QVERIFY(Form(w).btStart->isEnabled());

    // Boxes already shown at start-up, and so the index of the first box that play brings up.
    const int shown = int(game.boxes.boxes.size());
    ScoreAPoint(w);
    CloseAllColumns(w);
    QCOMPARE(game.boxes.boxes[shown].caption, QStringLiteral("Game over"));
    if (!atSave.isEmpty()) {
        QCOMPARE(game.boxes.boxes.size(), shown + 2);
        QCOMPARE(game.boxes.boxes.last().text, ErrorReportText(atSave));
        QVERIFY(!w.Session().ScoreSaved);
    }
    // The planted link is left out here and checked in its own case below.
    QVERIFY(!dir.exists(QStringLiteral("hi.tmp")) || planted == Planted::LinkedScratch);

    switch (planted) {
        case Planted::FifoTable: {
            // lstat looks at the entry itself, so a link put in its place would not pass for the
            // FIFO.
            struct stat info {};
            QVERIFY(lstat(tablePath.constData(), &info) == 0 && S_ISFIFO(info.st_mode));
            break;
        }
        case Planted::HugeTable:
        case Planted::NulInScore:
        case Planted::Utf16WithoutMark:
            QCOMPARE(dir.read(table), before);
            break;
        // The link must be gone with its target untouched, and hi.txt must be a regular table
        // rather than the link renamed into place.
        case Planted::LinkedScratch:
            QCOMPARE(dir.read(QStringLiteral("victim.txt")), QByteArray("victim"));
            QVERIFY(!dir.exists(QStringLiteral("hi.tmp")));
            QVERIFY(!QFileInfo(dir.file(table)).isSymLink());
            QCOMPARE(dir.read(table), QByteArray("last,Ann\r\nAnn,1\r\nBob,12\r\n"));
            break;
        // Here the link has to survive: the new score lands in the file it points to, and no
        // scratch file stays beside that file.
        case Planted::LinkedTable:
            QVERIFY(QFileInfo(dir.file(table)).isSymLink());
            QCOMPARE(dir.read(QStringLiteral("synced/table.txt")),
                     QByteArray("last,Ann\r\nAnn,1\r\nBob,12\r\n"));
            QVERIFY(!dir.exists(QStringLiteral("synced/hi.tmp")));
            break;
        // The mark is not written back: the saved table starts directly with "last".
        case Planted::ByteOrderMark:
            QCOMPARE(dir.read(table), QByteArray("last,Ann\r\nAnn,1\r\nBob,12\r\n"));
            break;
        default:
            break;
    }

    // And play goes on.
    Form(w).mGameNew->trigger();
    QTest::mouseClick(Form(w).btStart, Qt::LeftButton);
    QVERIFY(Parts(w).tiKeldro->isActive());
    DropByArrow(w, 4, 3);
    QCOMPARE(w.Game().Columns()[3].Count, 1);
}

// Supplies main() with the QApplication that the windows need. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(UnwritableTest)
#include "tst_unwritable.moc"
