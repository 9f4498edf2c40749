// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
//
// The moments between two steps of a save that a race would need luck to hit: this program is
// linked with the system calls wrapped (see CMakeLists.txt), and a wrapper, once armed, acts at
// exactly the moment under test: a file that grows while it is read, a table swapped for a FIFO
// between its check and its open, a scratch file that comes back each time it is removed, a
// second saver that finds the folder locked, a rename that fails, a signal that cuts a read or a
// write short, a wait for a lock measured on a clock of the test's own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "highscores/store.h"
#include "platform/rtl.h"
#include "platform/textfile.h"
#include "temp_dir.h"

namespace {

using Lines = std::vector<std::string>;

// What the armed wrappers do; each acts on the named file only.
std::function<void(int fd)> g_onRead;                       // before a read of a table
std::function<void(int dir, const char* name)> g_onOpen;    // before a table is opened
std::function<void(int dir, const char* name)> g_onUnlink;  // after a removal
std::function<void()> g_onBusy;                             // a lock found taken
std::function<void(int fd)> g_onLock;                       // before a lock is taken
std::function<bool(const char* name)> g_onFolder;  // before a folder on the way is opened: done?
std::function<int()> g_onRename;  // before the rename over the table: the errno to fail with
int g_readInterruptions = 0;      // reads to cut short by a signal before any byte came
int g_writeInterruptions = 0;     // likewise writes

// The clock the lock's wait reads, and its naps: while `g_fakeClock` is set, time moves only by
// the naps, which return at once and are noted.
bool g_fakeClock = false;
std::int64_t g_fakeNanoseconds = 0;
std::vector<std::int64_t> g_napsMicroseconds;

bool IsLockCommand(int command) {
    return command == F_SETLK || command == F_SETLKW
#ifdef F_OFD_SETLK
           || command == F_OFD_SETLK || command == F_OFD_SETLKW
#endif
        ;
}

bool IsTable(const char* name) {
    const char* slash = std::strrchr(name, '/');
    return std::strcmp(slash != nullptr ? slash + 1 : name, "hi.txt") == 0;
}

}  // namespace

extern "C" {
ssize_t __real_read(int fd, void* buffer, size_t size);
ssize_t __real_write(int fd, const void* buffer, size_t size);
int __real_renameat(int fromDir, const char* from, int toDir, const char* to);
int __real_openat(int dir, const char* name, int flags, ...);
int __real___openat_2(int dir, const char* name, int flags);
int __real_unlinkat(int dir, const char* name, int flags);
int __real_fcntl(int fd, int command, ...);
int __real_clock_gettime(clockid_t clock, struct timespec* now);
int __real_nanosleep(const struct timespec* wanted, struct timespec* left);

ssize_t __wrap_read(int fd, void* buffer, size_t size) {
    if (g_onRead) {
        const auto action = std::move(g_onRead);
        g_onRead = nullptr;
        action(fd);
    }
    if (g_readInterruptions > 0) {
        --g_readInterruptions;
        errno = EINTR;
        return -1;
    }
    return __real_read(fd, buffer, size);
}

ssize_t __wrap_write(int fd, const void* buffer, size_t size) {
    if (g_writeInterruptions > 0) {
        --g_writeInterruptions;
        errno = EINTR;
        return -1;
    }
    return __real_write(fd, buffer, size);
}

int __wrap_renameat(int fromDir, const char* from, int toDir, const char* to) {
    if (g_onRename && IsTable(to)) {
        const auto action = std::move(g_onRename);
        g_onRename = nullptr;
        if (const int error = action(); error != 0) {
            errno = error;
            return -1;
        }
    }
    return __real_renameat(fromDir, from, toDir, to);
}

static void BeforeOpen(int dir, const char* name, int flags) {
    if (g_onFolder && (flags & O_DIRECTORY) != 0 && (flags & O_PATH) != 0 && g_onFolder(name)) {
        g_onFolder = nullptr;
    }
    // A walk's look at a name (O_PATH) is no open of the table's content.
    if (g_onOpen && (flags & O_PATH) == 0 && IsTable(name)) {
        const auto action = std::move(g_onOpen);
        g_onOpen = nullptr;
        action(dir, name);
    }
}

int __wrap_openat(int dir, const char* name, int flags, ...) {
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0) {
        va_list args;
        va_start(args, flags);
        mode = mode_t(va_arg(args, int));
        va_end(args);
    }
    BeforeOpen(dir, name, flags);
    return __real_openat(dir, name, flags, mode);
}

// What a build with _FORTIFY_SOURCE calls for an openat whose flags are not known when compiled.
int __wrap___openat_2(int dir, const char* name, int flags) {
    BeforeOpen(dir, name, flags);
    return __real___openat_2(dir, name, flags);
}

int __wrap_unlinkat(int dir, const char* name, int flags) {
    const int result = __real_unlinkat(dir, name, flags);
    if (result == 0) {
        if (g_onUnlink) {
            g_onUnlink(dir, name);
        }
    }
    return result;
}

int __wrap_fcntl(int fd, int command, ...) {
    va_list args;
    va_start(args, command);
    void* argument = va_arg(args, void*);
    va_end(args);
    if (IsLockCommand(command) && g_onLock) {
        const auto action = std::move(g_onLock);
        g_onLock = nullptr;
        action(fd);
    }
    const int result = __real_fcntl(fd, command, argument);
    if (IsLockCommand(command) && result != 0 && (errno == EAGAIN || errno == EACCES) && g_onBusy) {
        const int busy = errno;
        const auto action = std::move(g_onBusy);
        g_onBusy = nullptr;
        action();
        errno = busy;
    }
    return result;
}

int __wrap_clock_gettime(clockid_t clock, struct timespec* now) {
    if (g_fakeClock && clock == CLOCK_MONOTONIC) {
        now->tv_sec = time_t(g_fakeNanoseconds / 1000000000);
        now->tv_nsec = long(g_fakeNanoseconds % 1000000000);
        return 0;
    }
    return __real_clock_gettime(clock, now);
}

int __wrap_nanosleep(const struct timespec* wanted, struct timespec* left) {
    if (g_fakeClock) {
        const std::int64_t nanoseconds =
            std::int64_t(wanted->tv_sec) * 1000000000 + wanted->tv_nsec;
        g_napsMicroseconds.push_back(nanoseconds / 1000);
        g_fakeNanoseconds += nanoseconds;
        return 0;
    }
    return __real_nanosleep(wanted, left);
}
}

// Takes an fcntl write lock on `fd` as a game does; whether it came.
bool LockAsAGame(int fd) {
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    return __real_fcntl(fd, F_OFD_SETLK, &whole) == 0;
}

namespace {

const std::string kTable = "last,Ann\r\nAnn,30\r\nBob,12\r\n";

// The three operations that read the table, and the two that write it, over one folder.
struct Operation {
    const char* label;
    std::function<void(const TempDir&)> run;
    bool writes;
};

std::vector<Operation> Operations() {
    const auto file = [](const TempDir& dir) { return Utf8(dir / "hi.txt"); };
    const auto tmp = [](const TempDir& dir) { return Utf8(dir / "hi.tmp"); };
    return {
        {"read",
         [=](const TempDir& dir) {
             std::string name;
             hs::ReadHighscoreFile(file(dir), name);
         },
         false},
        {"save", [=](const TempDir& dir) { hs::SaveHighscoreFile(file(dir), tmp(dir), "Cy", 5); },
         true},
        {"store",
         [=](const TempDir& dir) {
             hs::StoreTableFile(file(dir), tmp(dir), std::vector<hs::Row>(hs::kMaxPlayers), {},
                                "Cy");
         },
         true},
    };
}

TEST(Seams, AFileThatGrowsWhileReadIsHeldToTheLimit) {
    // The size seen at opening is small; the file grows once the reading has begun.
    const struct {
        std::size_t grownTo;
        const char* error;
    } cases[] = {
        {rtl::kMaxTextFileBytes, nullptr},
        {rtl::kMaxTextFileBytes + 1, "File too large"},
        {rtl::kMaxTextFileBytes + 70000, "File too large"},
    };
    for (const auto& c : cases) {
        for (const Operation& operation : Operations()) {
            SCOPED_TRACE(std::string(operation.label) + ", grown to " + std::to_string(c.grownTo));
            TempDir dir;
            WriteBytes(dir / "hi.txt", kTable);
            const std::string grown = kTable + std::string(c.grownTo - kTable.size(), '\n');
            g_onRead = [&](int) { WriteBytes(dir / "hi.txt", grown); };
            if (c.error != nullptr) {
                EXPECT_EQ(ErrorMessage<rtl::InOutError>([&] { operation.run(dir); }), c.error);
                EXPECT_EQ(ReadBytes(dir / "hi.txt"), grown);
            } else {
                operation.run(dir);
            }
            g_onRead = nullptr;
            EXPECT_EQ(dir.Entries(), Lines{"hi.txt"});
        }
    }
}

TEST(Seams, ATableSwappedAfterItsCheckIsRefusedOnceOpen) {
    // What another user may put at the name between the check and the open: the system's own
    // words for each ("No such device or address", "Too many levels of symbolic links") would
    // tell the player nothing.
    const struct {
        const char* kind;
        fs::file_type type;
        bool reads;  // a read follows a link: it is the folder owner's own
    } cases[] = {
        {"fifo", fs::file_type::fifo, true},
        {"socket", fs::file_type::socket, true},
        {"link", fs::file_type::symlink, false},
    };
    for (const auto& c : cases) {
        for (const Operation& operation : Operations()) {
            if (!operation.writes && !c.reads) {
                continue;
            }
            SCOPED_TRACE(std::string(operation.label) + ", " + c.kind);
            TempDir dir;
            WriteBytes(dir / "hi.txt", kTable);
            WriteBytes(dir / "other.txt", "not a table");
            g_onOpen = [&](int, const char*) {
                fs::remove(dir / "hi.txt");
                switch (c.type) {
                    case fs::file_type::fifo:
                        ASSERT_TRUE(MakeFifo(dir / "hi.txt"));
                        break;
                    case fs::file_type::socket:
                        ASSERT_TRUE(MakeSocket(dir / "hi.txt"));
                        break;
                    default:
                        fs::create_symlink("other.txt", dir / "hi.txt");
                }
            };
            EXPECT_EQ(ErrorMessage<rtl::InOutError>([&] { operation.run(dir); }), "Access denied");
            g_onOpen = nullptr;
            EXPECT_EQ(fs::symlink_status(dir / "hi.txt").type(), c.type);
            EXPECT_EQ(ReadBytes(dir / "other.txt"), "not a table");
            EXPECT_EQ(dir.Entries(), (Lines{"hi.txt", "other.txt"}));
        }
    }
}

TEST(Seams, AFolderSwappedOnTheWayIsAccessDenied) {
    // Between the look at a folder on the way and its opening, another user puts a file, or a
    // link to elsewhere, at its name: the system's "Not a directory" would tell the player
    // nothing, and nothing elsewhere is touched.
    for (const bool link : {false, true}) {
        for (const Operation& operation : Operations()) {
            SCOPED_TRACE(std::string(operation.label) + (link ? ", a link" : ", a file"));
            TempDir dir;
            fs::create_directory(dir / "game");
            fs::create_directory(dir / "elsewhere");
            WriteBytes(dir / "game" / "hi.txt", kTable);
            WriteBytes(dir / "elsewhere" / "hi.txt", "theirs");
            g_onFolder = [&](const char* name) {
                if (std::strcmp(name, "game") != 0) {
                    return false;
                }
                fs::rename(dir / "game", dir / "away");
                if (link) {
                    fs::create_directory_symlink("elsewhere", dir / "game");
                } else {
                    WriteBytes(dir / "game", "a file");
                }
                return true;
            };
            const std::string file = Utf8(dir / "game" / "hi.txt");
            const std::string tmp = Utf8(dir / "game" / "hi.tmp");
            const auto run = [&] {
                std::string name;
                operation.writes ? (void)hs::SaveHighscoreFile(file, tmp, "Bob", 5)
                                 : (void)hs::ReadHighscoreFile(file, name);
            };
            EXPECT_EQ(ErrorMessage<rtl::InOutError>(run), "Access denied");
            g_onFolder = nullptr;
            EXPECT_EQ(ReadBytes(dir / "away" / "hi.txt"), kTable);
            EXPECT_EQ(ReadBytes(dir / "elsewhere" / "hi.txt"), "theirs");
        }
    }
}

TEST(Seams, AFailedRenameIsReportedAndRemovesOnlyTheSavesOwnScratchFile) {
    // The rename fails (a full folder); or something else stood at the scratch name by then,
    // which the clean-up must leave alone: it is no file of this save's.
    const struct {
        const char* label;
        const char* swappedIn;  // what stands at hi.tmp when the rename fails; null: the save's
        bool removedFirst;      // the save's file removed before the other is made
        Lines left;
    } cases[] = {
        {"own scratch file", nullptr, false, {"hi.txt"}},
        {"another's file", "another's", false, {"hi.tmp", "hi.txt"}},
        // A file system may give a new file the number of one just removed.
        {"another's file made after the save's went", "another's", true, {"hi.tmp", "hi.txt"}},
    };
    for (const auto& c : cases) {
        for (const Operation& operation : Operations()) {
            if (!operation.writes) {
                continue;
            }
            SCOPED_TRACE(std::string(operation.label) + ", " + c.label);
            TempDir dir;
            WriteBytes(dir / "hi.txt", kTable);
            g_onRename = [&] {
                if (c.removedFirst) {
                    fs::remove(dir / "hi.tmp");
                }
                if (c.swappedIn != nullptr) {
                    WriteBytes(dir / "theirs", c.swappedIn);
                    fs::rename(dir / "theirs", dir / "hi.tmp");
                }
                return ENOSPC;
            };
            EXPECT_EQ(ErrorMessage<rtl::InOutError>([&] { operation.run(dir); }), "Disk Full");
            EXPECT_FALSE(g_onRename) << "no rename over the table";
            g_onRename = nullptr;
            EXPECT_EQ(ReadBytes(dir / "hi.txt"), kTable);
            EXPECT_EQ(dir.Entries(), c.left);
            if (c.swappedIn != nullptr) {
                EXPECT_EQ(ReadBytes(dir / "hi.tmp"), c.swappedIn);
            }
        }
    }
}

TEST(Seams, AReadOrWriteCutShortByASignalIsTriedAgain) {
    // A signal that arrives while the table is read or written (a timer, a resize, a debugger)
    // makes the call return EINTR with nothing done: no error of the file's, and the same table
    // as an uninterrupted save makes.
    for (const Operation& operation : Operations()) {
        SCOPED_TRACE(operation.label);
        TempDir plain;
        WriteBytes(plain / "hi.txt", kTable);
        operation.run(plain);
        TempDir dir;
        WriteBytes(dir / "hi.txt", kTable);
        g_readInterruptions = 2;
        g_writeInterruptions = operation.writes ? 2 : 0;
        EXPECT_NO_THROW(operation.run(dir));
        EXPECT_EQ(g_readInterruptions, 0) << "the table was not read";
        EXPECT_EQ(g_writeInterruptions, 0) << "the table was not written";
        g_readInterruptions = g_writeInterruptions = 0;
        EXPECT_EQ(ReadBytes(dir / "hi.txt"), ReadBytes(plain / "hi.txt"));
        EXPECT_EQ(dir.Entries(), Lines{"hi.txt"});
    }
    // What the read found, too: an interrupted read is no end of the file.
    TempDir dir;
    WriteBytes(dir / "hi.txt", kTable);
    g_readInterruptions = 2;
    std::string name = "Bob";
    std::int32_t score = 0;
    EXPECT_NO_THROW(score = hs::ReadHighscoreFile(Utf8(dir / "hi.txt"), name));
    EXPECT_EQ(score, 12);
    EXPECT_EQ(g_readInterruptions, 0);
    g_readInterruptions = 0;
}

TEST(Seams, AScratchFileThatComesBackEachTimeItIsRemovedRefusesTheSave) {
    // No game makes hi.tmp while another holds the lock; something else does, and is not fought.
    for (const Operation& operation : Operations()) {
        if (!operation.writes) {
            continue;
        }
        SCOPED_TRACE(operation.label);
        TempDir dir;
        WriteBytes(dir / "hi.txt", kTable);
        WriteBytes(dir / "hi.tmp", "left");
        int removals = 0;
        g_onUnlink = [&](int, const char* name) {
            if (std::strcmp(name, "hi.tmp") == 0 && ++removals < 1000) {
                WriteBytes(dir / "hi.tmp", "again");
            }
        };
        EXPECT_EQ(ErrorMessage<rtl::InOutError>([&] { operation.run(dir); }), "Access denied");
        g_onUnlink = nullptr;
        EXPECT_EQ(removals, 1);
        EXPECT_EQ(ReadBytes(dir / "hi.txt"), kTable);
        EXPECT_EQ(ReadBytes(dir / "hi.tmp"), "again");
    }
}

// A second process saves while the first is between its read and its write. It is started at
// that moment and let go only once it has found the folder locked, or has ended: so without the
// lock its save lands in the middle every time, and is lost to the first one's write.
TEST(Seams, ASaveInTheMiddleOfAnotherWaitsForItAndBothScoresLand) {
    for (const Operation& operation : Operations()) {
        if (!operation.writes) {
            continue;
        }
        SCOPED_TRACE(operation.label);
        TempDir dir;
        WriteBytes(dir / "hi.txt", kTable);
        pid_t child = -1;
        g_onRead = [&](int) {
            int ready[2];
            ASSERT_EQ(::pipe(ready), 0);
            child = ::fork();
            if (child == 0) {
                // Only what a game started afresh would hold: the parent's handles (its locked
                // folder among them) are closed at exec in a real second game.
                for (int fd = 3; fd < 1024; ++fd) {
                    if (fd != ready[1]) {
                        ::close(fd);
                    }
                }
                g_onBusy = [&] {
                    const char busy = 'b';
                    (void)!::write(ready[1], &busy, 1);
                };
                try {
                    hs::SaveHighscoreFile(Utf8(dir / "hi.txt"), Utf8(dir / "hi.tmp"), "Dee", 77);
                } catch (...) {
                    ::_exit(1);
                }
                ::_exit(0);
            }
            ::close(ready[1]);
            char said = 0;
            (void)!::read(ready[0], &said, 1);  // 'b', or nothing when it ended
            ::close(ready[0]);
        };
        operation.run(dir);
        g_onRead = nullptr;
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        std::string name = "Dee";
        EXPECT_EQ(hs::ReadHighscoreFile(Utf8(dir / "hi.txt"), name), 77);
        name = "Ann";
        EXPECT_EQ(hs::ReadHighscoreFile(Utf8(dir / "hi.txt"), name), 30);
        EXPECT_EQ(dir.Entries(), Lines{"hi.txt"});
    }
}

TEST(Seams, ALockHeldTooLongIsFileInUseAfterFiveSecondsOfShortNaps) {
    // Another game holds the lock beside the table and never lets go, as a hung one would. The
    // wait is read on the test's own clock, which only the naps move: five seconds of it, in
    // naps short enough that a save behind one that just ended hardly waits.
    TempDir dir;
    WriteBytes(dir / "hi.txt", kTable);
    int held[2];
    ASSERT_EQ(::pipe(held), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        const int lock = ::open((dir / "hi.lck").c_str(), O_RDWR | O_CREAT, 0600);
        const char locked = LockAsAGame(lock) ? 'l' : 'x';
        (void)!::write(held[1], &locked, 1);
        ::pause();
        ::_exit(0);
    }
    ::close(held[1]);
    char locked = 0;
    ASSERT_EQ(::read(held[0], &locked, 1), 1);
    ASSERT_EQ(locked, 'l');
    for (const Operation& operation : Operations()) {
        if (!operation.writes) {
            operation.run(dir);  // reading needs no lock: a save replaces the table whole
            continue;
        }
        SCOPED_TRACE(operation.label);
        g_fakeClock = true;
        g_fakeNanoseconds = 1000000000;
        g_napsMicroseconds.clear();
        EXPECT_EQ(ErrorMessage<rtl::InOutError>([&] { operation.run(dir); }), "File in use");
        g_fakeClock = false;
        std::int64_t waited = 0;
        for (const std::int64_t nap : g_napsMicroseconds) {
            waited += nap;
            EXPECT_LE(nap, 20000) << "a nap between two tries";
        }
        ASSERT_FALSE(g_napsMicroseconds.empty());
        EXPECT_LE(g_napsMicroseconds.front(), 1000) << "the first nap";
        EXPECT_GE(waited, 5000000) << "microseconds waited";
        EXPECT_LT(waited, 5000000 + 20000) << "microseconds waited";
        EXPECT_EQ(ReadBytes(dir / "hi.txt"), kTable);
        EXPECT_EQ(dir.Entries(), (Lines{"hi.lck", "hi.txt"}));
    }
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    // Its death lets go of the lock.
    hs::SaveHighscoreFile(Utf8(dir / "hi.txt"), Utf8(dir / "hi.tmp"), "Cy", 5);
    std::string name = "Cy";
    EXPECT_EQ(hs::ReadHighscoreFile(Utf8(dir / "hi.txt"), name), 5);
    EXPECT_EQ(dir.Entries(), Lines{"hi.txt"});  // the lock a dead game left went with the save
}

TEST(Seams, ALockTakenOnAFileRemovedMeanwhileIsTakenAgain) {
    // The save before removes its lock file as it ends; this save has just opened it, and a
    // third one has made the next and holds it. A lock on the removed file excludes nobody: this
    // save must see that and wait for the third.
    for (const Operation& operation : Operations()) {
        if (!operation.writes) {
            continue;
        }
        SCOPED_TRACE(operation.label);
        TempDir dir;
        WriteBytes(dir / "hi.txt", kTable);
        {
            const int left = ::open((dir / "hi.lck").c_str(), O_RDWR | O_CREAT, 0600);
            ASSERT_GE(left, 0);
            ::close(left);
        }
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        pid_t third = -1;
        bool waited = false;
        g_onLock = [&](int) {
            fs::remove(dir / "hi.lck");
            int ready[2];
            ASSERT_EQ(::pipe(ready), 0);
            third = ::fork();
            if (third == 0) {
                const int lock = ::open((dir / "hi.lck").c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
                const char locked = lock >= 0 && LockAsAGame(lock) ? 'l' : 'x';
                (void)!::write(ready[1], &locked, 1);
                char release = 0;
                (void)!::read(go[0], &release, 1);
                ::unlink((dir / "hi.lck").c_str());
                ::_exit(0);
            }
            char locked = 0;
            ASSERT_EQ(::read(ready[0], &locked, 1), 1);
            ASSERT_EQ(locked, 'l');
            ::close(ready[0]);
            ::close(ready[1]);
            g_onBusy = [&] {
                waited = true;
                const char release = 'r';
                (void)!::write(go[1], &release, 1);
            };
        };
        operation.run(dir);
        g_onLock = nullptr;
        g_onBusy = nullptr;
        ASSERT_GT(third, 0);
        if (!waited) {
            const char release = 'r';
            (void)!::write(go[1], &release, 1);
        }
        ::waitpid(third, nullptr, 0);
        ::close(go[0]);
        ::close(go[1]);
        EXPECT_TRUE(waited) << "the save ran beside the one holding the lock";
        EXPECT_EQ(dir.Entries(), Lines{"hi.txt"});
    }
}

TEST(Seams, WhatStandsAtTheLocksNameAndIsNoLockIsRemoved) {
    // A link, a FIFO, a file the saver may not open, a file others may open: no game makes
    // them, so they were planted or left by another program. The save removes them (never what
    // a link points to) and goes on; a folder there is "Access denied" and stays.
    enum class Kind { Link, Fifo, Unopenable, OpenToAll, Folder };
    const struct {
        const char* label;
        Kind kind;
        const char* error;
    } cases[] = {
        {"a link", Kind::Link, nullptr},
        {"a FIFO", Kind::Fifo, nullptr},
        {"a file of no use", Kind::Unopenable, nullptr},
        {"a file anyone may open", Kind::OpenToAll, nullptr},
        {"a folder", Kind::Folder, "Access denied"},
    };
    for (const auto& c : cases) {
        for (const Operation& operation : Operations()) {
            if (!operation.writes) {
                continue;
            }
            SCOPED_TRACE(std::string(operation.label) + ", " + c.label);
            TempDir dir;
            WriteBytes(dir / "hi.txt", kTable);
            WriteBytes(dir / "other.txt", "not a lock");
            const fs::path lock = dir / "hi.lck";
            pid_t opener = -1;
            switch (c.kind) {
                case Kind::Link:
                    fs::create_symlink("other.txt", lock);
                    break;
                case Kind::Fifo:
                    // The saver's own, with a lock's mode: only its kind tells it from a lock.
                    ASSERT_TRUE(MakeFifo(lock));
                    ASSERT_EQ(::chmod(lock.c_str(), 0600), 0);
                    // Whoever waits at the FIFO's other end learns of any open of it.
                    opener = ::fork();
                    if (opener == 0) {
                        ::close(::open(lock.c_str(), O_RDONLY));
                        ::_exit(0);
                    }
                    break;
                case Kind::Unopenable:
                    // Root may open any file: for root, one whose mode is no game's. A file this
                    // user may not open is waited for while it may be a lock a moment from
                    // getting its mode, then removed.
                    WriteBytes(lock, "");
                    ASSERT_EQ(::chmod(lock.c_str(), RunningAsRoot() ? 0644 : 0), 0);
                    break;
                case Kind::OpenToAll:
                    WriteBytes(lock, "");
                    ASSERT_EQ(::chmod(lock.c_str(), 0666), 0);
                    break;
                case Kind::Folder:
                    fs::create_directory(lock);
                    break;
            }
            if (c.error != nullptr) {
                EXPECT_EQ(ErrorMessage<rtl::InOutError>([&] { operation.run(dir); }), c.error);
                EXPECT_EQ(ReadBytes(dir / "hi.txt"), kTable);
                EXPECT_EQ(dir.Entries(), (Lines{"hi.lck", "hi.txt", "other.txt"}));
                continue;
            }
            TempDir plain;
            WriteBytes(plain / "hi.txt", kTable);
            operation.run(plain);
            EXPECT_NO_THROW(operation.run(dir));
            EXPECT_EQ(ReadBytes(dir / "hi.txt"), ReadBytes(plain / "hi.txt"));
            EXPECT_EQ(ReadBytes(dir / "other.txt"), "not a lock");
            EXPECT_EQ(dir.Entries(), (Lines{"hi.txt", "other.txt"}));
            if (opener > 0) {
                EXPECT_EQ(::waitpid(opener, nullptr, WNOHANG), 0) << "the FIFO was opened";
                ::kill(opener, SIGKILL);
                ::waitpid(opener, nullptr, 0);
            }
        }
    }
}

}  // namespace
