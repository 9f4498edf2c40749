// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The hi.txt operations over real files, each case in a fresh directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "highscores/store.h"
#include "platform/rtl.h"
#include "platform/textfile.h"
#include "platform/win32.h"
#include "temp_dir.h"

namespace {

using namespace std::string_literals;

using Lines = std::vector<std::string>;

#ifdef _WIN32
// Windows has separate error codes for a missing folder and a missing file. POSIX reports ENOENT
// for both, so there a missing folder reads as a missing file.
const char* const kMissingDirMessage = "Path not found";
#else
const char* const kMissingDirMessage = "File not found";
#endif

// GoogleTest builds a new fixture for each test, so each one starts in an empty folder of its own:
// hi.txt and hi.tmp are just paths until a test writes them. The wrappers hand the current paths
// to the hs functions, and the tests then compare the raw bytes and the folder listing, so a
// changed line end or a leftover file shows up.
class StoreFiles : public ::testing::Test {
protected:
    std::string File() const { return Utf8(file_); }
    std::string Tmp() const { return Utf8(tmp_); }

    // name goes both ways. Passed in empty, it is filled with the last player and that player's
    // score is returned; passed in as "Bob", it asks for Bob's score.
    std::int32_t Read(std::string& name) { return hs::ReadHighscoreFile(File(), name); }
    hs::SaveResult Save(const std::string& name, std::int32_t score) {
        return hs::SaveHighscoreFile(File(), Tmp(), name, score);
    }
    // rows is the grid as the dialog leaves it, and loaded holds the file's lines as they were
    // when the dialog opened. The store needs both to tell a player deleted in the dialog from a
    // score saved meanwhile.
    hs::StoreResult StoreRows(const std::vector<hs::Row>& rows, const Lines& loaded,
                              const std::string& player) {
        return hs::StoreTableFile(File(), Tmp(), rows, loaded, player);
    }
    using Operation = std::pair<const char*, std::function<void()>>;
    // The operations that write hi.txt, for the failures they share.
    std::vector<Operation> WritingOperations() {
        // The lambdas hold this, not copies of the paths, so they use file_ and tmp_ as they stand
        // when run. The list must not outlive the fixture.
        return {
            {"save", [this] { Save("Bob", 5); }},
            {"store", [this] { StoreRows(Grid(), {}, "Bob"); }},
        };
    }
    // Every operation in turn, the read included.
    std::vector<Operation> Operations() {
        std::vector<Operation> all = WritingOperations();
        // The read goes first, so it meets the files as the test set them up, before a save or
        // store has touched them. Its empty name asks for the last player.
        all.insert(all.begin(), {"read", [this] {
                                     std::string name;
                                     Read(name);
                                 }});
        return all;
    }
    static std::vector<hs::Row> Grid() { return std::vector<hs::Row>(hs::kMaxPlayers); }
    // Each write is refused as the run time refuses it, and the table stays as it was.
    void ExpectWritesDenied() {
        // The caller must have written annBob_ to hi.txt and taken the permission away beforehand.
        // The listing is compared whole, so a scratch or lock file left by a refused write fails
        // it too.
        for (auto& [label, operation] : WritingOperations()) {
            SCOPED_TRACE(label);
            EXPECT_EQ(ErrorMessage<rtl::InOutError>(operation), "Access denied");
            EXPECT_EQ(ReadBytes(file_), annBob_);
            EXPECT_EQ(dir_.Entries(), Lines{"hi.txt"});
        }
    }

    // Must stay above file_ and tmp_: members are initialised in the order of declaration, and
    // both paths are built from it.
    TempDir dir_;
    fs::path file_ = dir_ / "hi.txt";
    // Not const, because a test points it into a folder that does not exist.
    fs::path tmp_ = dir_ / "hi.tmp";
    // CR LF ends the first line, a bare LF the second and nothing the third. Ann is the last
    // player but stands below Bob, so taking the first score line by mistake would give 12, not
    // 30.
    const std::string annBob_ = "last,Ann\r\nBob,12\nAnn,30";
};

TEST_F(StoreFiles, ReadFindsScoresInAFileWithMixedLineEnds) {
    WriteBytes(file_, annBob_);
    std::string name;
    // The empty name is resolved through the first line: last,Ann leads to Ann,30.
    EXPECT_EQ(Read(name), 30);
    EXPECT_EQ(name, "Ann");
    name = "Bob";
    EXPECT_EQ(Read(name), 12);
    // A save would turn the mixed line ends into CR LF, so equal bytes show that reading did not
    // rewrite the file.
    EXPECT_EQ(ReadBytes(file_), annBob_);
    EXPECT_EQ(dir_.Entries(), Lines{"hi.txt"});
}

TEST_F(StoreFiles, SaveRewritesTheWholeFileWithCrLfAndLeavesNoScratchFile) {
    WriteBytes(file_, annBob_);
    const hs::SaveResult result = Save("Bob", 20);
    // Bob's line is changed where it stands, 12 to 20, and the order is kept. Ann,30 gains the
    // line end it lacked.
    EXPECT_EQ(ReadBytes(file_), "last,Bob\r\nBob,20\r\nAnn,30\r\n");
    EXPECT_EQ(result.highscore, 20);
    EXPECT_EQ(dir_.Entries(), Lines{"hi.txt"});
}

TEST_F(StoreFiles, SaveKeepsOtherLinesByteForByte) {
    // The literal is split after \x01 because e is a hex digit and would be taken into the escape.
    // The bytes mix names that are not valid UTF-8, a control character inside a name, a lone CR,
    // and lines that are empty or hold just a tab.
    const std::string bytes =
        "  last,Ann\r\n\r\nJ\xf6rg,12\n\xff\xfe,3\r\nZo\x01"
        "e,4\r\nA\rB,1\r\n\t\r\n"s;
    WriteBytes(file_, bytes);
    Save("Cid", 5);
    // The indented last line is still recognised and replaced, and the blank lines are dropped.
    // The lone CR splits A from B,1, and A is kept although it has no score. Cid is new, so he
    // goes at the end.
    EXPECT_EQ(ReadBytes(file_),
              "last,Cid\r\nJ\xf6rg,12\r\n\xff\xfe,3\r\nZo\x01"
              "e,4\r\nA\r\nB,1\r\nCid,5\r\n"s);
}

TEST_F(StoreFiles, ATableWithCrAloneKeepsItsPlayers) {
    // As old Mac editors save it: every CR ends a line, and the save writes CR LF.
    WriteBytes(file_, "last,Ann\rAnn,30\rBob,12\r");
    std::string name;
    EXPECT_EQ(hs::ReadHighscoreFile(Utf8(file_), name), 30);
    EXPECT_EQ(name, "Ann");
    Save("Zed", 7);
    EXPECT_EQ(ReadBytes(file_), "last,Zed\r\nAnn,30\r\nBob,12\r\nZed,7\r\n");
}

TEST_F(StoreFiles, ScratchFileLeftByACrashIsReplaced) {
    WriteBytes(file_, annBob_);
    // Longer-lived content than a clean run leaves: if the save appended to it or gave up on
    // finding it, the bytes below would differ.
    WriteBytes(tmp_, "half a table");
    Save("Cid", 5);
    EXPECT_EQ(ReadBytes(file_), "last,Cid\r\nBob,12\r\nAnn,30\r\nCid,5\r\n");
    EXPECT_EQ(dir_.Entries(), Lines{"hi.txt"});
}

TEST_F(StoreFiles, FullTableStillNamesTheNewLastPlayer) {
    std::string bytes = "last,p1\r\n";
    for (int i = 1; i <= 25; ++i) {
        bytes += "p" + std::to_string(i) + "," + std::to_string(i) + "\r\n";
    }
    WriteBytes(file_, bytes);
    // With 25 players there is no room for another, so a score of 99 is not stored, although it
    // beats them all.
    EXPECT_TRUE(Save("new", 99).tableFull);
    // "last,p1" is 7 characters, so substr(7) starts at its CR LF. The rest of the file must be as
    // before, with no line for the new player.
    EXPECT_EQ(ReadBytes(file_), "last,new" + bytes.substr(7));
}

TEST_F(StoreFiles, MissingFileFailsAndCreatesNothing) {
    // No hi.txt is written first. A save does not start a new table, and the empty listing shows
    // that no scratch or lock file stays behind.
    for (auto& [label, operation] : Operations()) {
        SCOPED_TRACE(label);
        EXPECT_EQ(ErrorMessage<rtl::InOutError>(operation), "File not found");
        EXPECT_TRUE(dir_.Entries().empty());
    }
}

TEST_F(StoreFiles, BadScoreInTheSaveLeavesTheFileAlone) {
    const std::string bytes = "last,Ann\r\nBob,1x\r\n";
    WriteBytes(file_, bytes);
    // The score at fault belongs to the player being saved, so it must be parsed for the
    // comparison. A parser that stopped at the first non-digit would accept 1x as 1 and overwrite
    // the line.
    EXPECT_EQ(ErrorMessage<rtl::ConvertError>([this] { Save("Bob", 5); }),
              "\"1x\" is an invalid integer");
    EXPECT_EQ(ReadBytes(file_), bytes);
    EXPECT_EQ(dir_.Entries(), Lines{"hi.txt"});
}

TEST_F(StoreFiles, DirectoryInPlaceOfTheFileIsAccessDenied) {
    // Meaningful for root too, who ignores file modes.
    fs::create_directory(file_);
    for (auto& [label, operation] : Operations()) {
        SCOPED_TRACE(label);
        EXPECT_EQ(ErrorMessage<rtl::InOutError>(operation), "Access denied");
        EXPECT_EQ(dir_.Entries(), Lines{"hi.txt"});
        // A scratch file moved to this path must not end up inside the directory.
        EXPECT_TRUE(fs::is_empty(file_));
    }
}

TEST_F(StoreFiles, UnwritableScratchFileLeavesTheFileAlone) {
    fs::create_directory(tmp_);
    // An entry inside keeps the directory from being removed as if it were a stale scratch file:
    // neither unlink nor rmdir takes a directory that is not empty.
    WriteBytes(tmp_ / "keep", "k");
    WriteBytes(file_, annBob_);
    for (auto& [label, operation] : WritingOperations()) {
        SCOPED_TRACE(label);
        EXPECT_EQ(ErrorMessage<rtl::InOutError>(operation), "Access denied");
        EXPECT_EQ(ReadBytes(file_), annBob_);
        EXPECT_EQ(ReadBytes(tmp_ / "keep"), "k");
    }
}

TEST_F(StoreFiles, ScratchFileInAMissingDirectoryLeavesTheFileAlone) {
    WriteBytes(file_, annBob_);
    // The operations read tmp_ when they run, so they get this path. The folder is not created
    // here, and the listing below shows that they do not create it either.
    tmp_ = dir_ / "gone" / "hi.tmp";
    for (auto& [label, operation] : WritingOperations()) {
        SCOPED_TRACE(label);
        EXPECT_EQ(ErrorMessage<rtl::InOutError>(operation), kMissingDirMessage);
        EXPECT_EQ(ReadBytes(file_), annBob_);
        EXPECT_EQ(dir_.Entries(), Lines{"hi.txt"});
    }
}

TEST_F(StoreFiles, ReadOnlyFileIsAccessDeniedAndUnchanged) {
    // Root is not bound by file modes, so the body has to run without that privilege for the
    // missing permission to count.
    AsUnprivileged(dir_.path(), [&] {
        WriteBytes(file_, annBob_);
        // On POSIX, renaming a new file over this one needs write permission on the folder, not on
        // the file. The refusal therefore has to come from the file's own mode being looked at.
        RemoveWritePermission(file_);
        std::string name;
        EXPECT_EQ(Read(name), 30);  // reading still works
        ExpectWritesDenied();
    });
}

TEST_F(StoreFiles, ReadOnlyDirectoryIsAccessDeniedAndUnchanged) {
#ifdef _WIN32
    GTEST_SKIP() << "a read-only directory on Windows still takes new files";
#else
    AsUnprivileged(dir_.path(), [&] {
        WriteBytes(file_, annBob_);
        // hi.txt itself stays writable here, but no scratch file can be made beside it. Falling
        // back to writing in place would succeed and be caught by the byte comparison.
        RemoveWritePermission(dir_.path());
        ExpectWritesDenied();
    });
#endif
}

TEST_F(StoreFiles, UnreadableFileIsAccessDenied) {
#ifdef _WIN32
    GTEST_SKIP() << "file modes do not forbid reading on Windows";
#else
    AsUnprivileged(dir_.path(), [&] {
        WriteBytes(file_, annBob_);
        // The writing operations read the table before they write, so all three fail alike. The
        // bytes are not compared below, as the test could not read them either.
        fs::permissions(file_, fs::perms::none);
        for (auto& [label, operation] : Operations()) {
            SCOPED_TRACE(label);
            EXPECT_EQ(ErrorMessage<rtl::InOutError>(operation), "Access denied");
            EXPECT_EQ(dir_.Entries(), Lines{"hi.txt"});
        }
    });
#endif
}

TEST_F(StoreFiles, ResetThenStoreLeavesBlibAlone) {
    WriteBytes(file_, annBob_);
    std::vector<hs::Row> rows = Grid();
    // The grid pads its scores on the left; the padding must be gone in the file and in the
    // returned text.
    rows[0] = {"Blib", "     0"};
    const hs::StoreResult result = StoreRows(rows, {"last,Ann", "Bob,12", "Ann,30"}, "Ann");
    // Ann and Bob are in the loaded lines but not in the rows, so both count as deleted. The
    // player passed in is Ann, who is gone, so the last line and the returned score fall to Blib.
    EXPECT_EQ(ReadBytes(file_), "last,Blib\r\nBlib,0\r\n");
    EXPECT_EQ(result.highscore, "0");
    EXPECT_EQ(dir_.Entries(), Lines{"hi.txt"});
}

TEST_F(StoreFiles, ScoreSavedWhileTheDialogIsOpenSurvivesTheStore) {
    WriteBytes(file_, annBob_);
    const Lines loaded = {"last,Ann", "Bob,12", "Ann,30"};
    std::vector<hs::Row> rows = hs::LoadTable(loaded);
    // LoadTable gives one row per player, highest score first: Ann in row 0, Bob in row 1. The
    // grid has a fixed number of rows, so blank ones fill it up.
    rows.resize(hs::kMaxPlayers);
    rows[1] = hs::Row{};  // Bob deleted in the dialog
    Save("Ann", 45);      // a game ends behind the dialog
    Save("Cid", 7);
    const hs::StoreResult result = StoreRows(rows, loaded, "Ann");
    // The store merges with the file as it is now. Ann's row still shows the loaded 30, so the
    // newer 45 stays; Bob was deleted and has not played since, so he goes; Cid is not in the
    // loaded lines, so he is kept, and so is the last line that names him.
    EXPECT_EQ(ReadBytes(file_), "last,Cid\r\nAnn,45\r\nCid,7\r\n");
    EXPECT_EQ(result.highscore, "45");
}

TEST_F(StoreFiles, ThirtyPlayersSurviveLoadDeleteAndStore) {
    std::string bytes = "last,p3\r\n";
    for (int i = 1; i <= 30; ++i) {
        bytes += "p" + std::to_string(i) + "," + std::to_string(i) + "\r\n";
    }
    WriteBytes(file_, bytes);
    const Lines loaded = rtl::ReadTextLines(File());
    std::vector<hs::Row> rows = hs::LoadTable(loaded);
    // ASSERT rather than EXPECT, since the next line indexes the rows. A save counts 25 players as
    // full, yet a file that already holds 30 must load whole.
    ASSERT_EQ(rows.size(), 30u);
    rows[0] = hs::Row{};  // p30
    StoreRows(rows, loaded, "p3");
    std::string expected = "last,p3\r\n";
    // The file listed the players from 1 up to 30; a store writes them highest score first, so the
    // order turns round, whereas a save keeps the file's order.
    for (int i = 29; i >= 1; --i) {
        expected += "p" + std::to_string(i) + "," + std::to_string(i) + "\r\n";
    }
    EXPECT_EQ(ReadBytes(file_), expected);
}

TEST_F(StoreFiles, ByteOrderMarkIsSkippedAndNeverWritten) {
    WriteBytes(file_, "\xef\xbb\xbflast,Ann\r\nBob,12\r\nAnn,30\r\n");
    std::string name;
    EXPECT_EQ(Read(name), 30);
    // With the mark left on, the first line would not begin with last, and an empty name would
    // find no player.
    EXPECT_EQ(name, "Ann");
    const std::vector<hs::Row> rows = hs::LoadTable(rtl::ReadTextLines(File()));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "Ann");
    Save("Bob", 5);
    // Bob's 5 does not beat his 12, so his score stays and he just becomes the last player.
    EXPECT_EQ(ReadBytes(file_), "last,Bob\r\nBob,12\r\nAnn,30\r\n");
}

// Stripping can bring a line that begins with the mark's bytes to the start of the file.
TEST_F(StoreFiles, AFirstLineThatBeginsWithTheMarkReadsBackWhole) {
    // The save strips the control character at the start, which leaves the line beginning with the
    // three bytes of a byte order mark. Written as it is, the next read would take them for a mark
    // and drop them.
    WriteBytes(file_, "\x02\xef\xbb\xbflast,Zed\r\nBob,1\r\n");
    const Lines before = {"\xef\xbb\xbflast,Zed", "Bob,5"};
    Save("Bob", 5);
    EXPECT_EQ(rtl::ReadTextLines(File()), before);
    std::string name;
    EXPECT_EQ(Read(name), 0);
    EXPECT_EQ(name, "");  // still no last-player line
    Save("Bob", 6);
    // One mark is added in front for the reader to skip and the other belongs to the line. A
    // second save must not add or lose another. No last line is made where the file has none.
    EXPECT_EQ(ReadBytes(file_), "\xef\xbb\xbf\xef\xbb\xbflast,Zed\r\nBob,6\r\n");
}

TEST_F(StoreFiles, NulInsideAScoreIsNotATextFileAndNothingIsWritten) {
    // The s suffix keeps the bytes after the NUL; a plain literal would end there. A parser that
    // stops at a NUL would read this score as 3.
    const std::string bytes = "last,Ann\r\nAnn,3\0 0\r\n"s;
    WriteBytes(file_, bytes);
    for (auto& [label, operation] : Operations()) {
        SCOPED_TRACE(label);
        EXPECT_EQ(ErrorMessage<rtl::InOutError>(operation), "Not a text file");
        EXPECT_EQ(ReadBytes(file_), bytes);
        EXPECT_EQ(dir_.Entries(), Lines{"hi.txt"});
    }
}

// The limit as the players' guide gives it, 8 KiB, not as the code's constant says it.
TEST_F(StoreFiles, FileAtTheSizeLimitIsReadAndOneByteMoreIsTooLarge) {
    const std::size_t kEightKiB = 8192;
    std::string bytes = "last,Ann\r\nAnn,30\r\n";
    // Blank lines hold no players, so they bring the file to the exact size without changing the
    // table.
    bytes.resize(kEightKiB, '\n');
    WriteBytes(file_, bytes);
    std::string name;
    EXPECT_EQ(Read(name), 30);
    WriteBytes(file_, bytes + "\n");
    for (auto& [label, operation] : Operations()) {
        SCOPED_TRACE(label);
        EXPECT_EQ(ErrorMessage<rtl::InOutError>(operation), "File too large");
        EXPECT_EQ(ReadBytes(file_).size(), kEightKiB + 1);
        EXPECT_EQ(dir_.Entries(), Lines{"hi.txt"});
    }
}

#ifdef _WIN32
TEST_F(StoreFiles, ALockHeldTooLongIsFileInUseAndNothingIsWritten) {
    // Another game holds the lock beside the table and never lets go, as a hung one would.
    WriteBytes(file_, "last,Ann\r\nAnn,30\r\n");
    const fs::path lockFile = dir_ / "hi.lck";
    // The handle shares read, write and delete, so others can still open hi.lck. What stops them
    // is the byte lock taken below, not the open.
    const HANDLE held = CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // Zeroed, so the locked range starts at offset 0; the call below locks one byte there.
    OVERLAPPED whole{};
    ASSERT_TRUE(LockFileEx(held, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &whole));
    std::string ann;
    EXPECT_EQ(Read(ann), 30);  // reading needs no lock: a save replaces the table whole
    for (auto& [label, operation] : WritingOperations()) {
        SCOPED_TRACE(label);
        EXPECT_EQ(ErrorMessage<rtl::InOutError>(operation), "File in use");
        EXPECT_EQ(ReadBytes(file_), "last,Ann\r\nAnn,30\r\n");
        EXPECT_EQ(dir_.Entries(), (Lines{"hi.lck", "hi.txt"}));
    }
    CloseHandle(held);  // the lock goes with the handle, as it does when a game dies
    std::string name = "Bob";
    Save("Bob", 5);
    EXPECT_EQ(Read(name), 5);
    // With the lock free again, the save goes through and takes hi.lck away after itself.
    EXPECT_EQ(dir_.Entries(), Lines{"hi.txt"});
}
#endif

#ifndef _WIN32
// What a user, or another user, may put where the table and its scratch file go. Every case is
// planted afresh in a folder of its own for each operation. Where an operation works, the table
// it writes is the one it writes in a plain folder, and it lands in hi.txt, or in the file
// hi.txt links to.
struct Planted {
    // One case of the table below. An error left null means that the operation is expected to
    // work.
    const char* label;
    // An empty string means that the case is in place.
    std::function<std::string(const TempDir&)> plant;  // a reason when it cannot be made here
    const char* readError;                             // every operation reads first
    // Looked at for the save and the store, and then just where readError is null.
    const char* writeError;
    // May be null. wrote is true after a save or store that was expected to work, and false after
    // a read or an expected error.
    std::function<void(const TempDir&, bool wrote)> check;
};

const std::string kTable = "last,Ann\r\nAnn,30\r\nBob,12\r\n";

// The operations of StoreFiles, over a given folder, with the file's table after each.
std::string RunOperation(int which, const fs::path& dir) {
    const std::string file = Utf8(dir / "hi.txt");
    const std::string tmp = Utf8(dir / "hi.tmp");
    std::string name;
    switch (which) {
        case 0:
            hs::ReadHighscoreFile(file, name);
            break;
        case 1:
            // Bob's 5 is below the 12 in kTable, so just the last line changes, from Ann to Bob.
            // That is enough to tell a save from one that wrote nothing.
            hs::SaveHighscoreFile(file, tmp, "Bob", 5);
            break;
        default:
            hs::StoreTableFile(file, tmp, std::vector<hs::Row>(hs::kMaxPlayers), {}, "Bob");
            break;
    }
    // Follows links, so for a linked hi.txt these are the bytes of the table behind it. Not
    // reached when the operation throws.
    return ReadBytes(dir / "hi.txt");
}
// In the order of the switch in RunOperation. The loop below also relies on 0 being the read and
// anything above it a write.
const char* const kOperationNames[] = {"read", "save", "store"};

// hi.txt, then links/1 to links/<count - 1>, each a link to the next, the last to
// links/table.txt.
std::function<std::string(const TempDir&)> Chain(int count) {
    // count is captured by value, because the returned function runs after Chain has returned.
    // With 5, hi.txt leads to links/1, then 2, 3 and 4, and 4 leads to table.txt: five links in
    // all.
    return [count](const TempDir& dir) {
        fs::create_directory(dir / "links");
        WriteBytes(dir / "links" / "table.txt", kTable);
        for (int link = 1; link < count; ++link) {
            // A relative target is resolved from the folder of the link itself, so "2" here means
            // links/2, while hi.txt needs the links/ prefix.
            fs::create_symlink(link + 1 < count ? std::to_string(link + 1) : "table.txt",
                               dir / "links" / std::to_string(link));
        }
        fs::create_symlink(count > 1 ? "links/1" : "links/table.txt", dir / "hi.txt");
        return std::string();
    };
}
// Needs a chain of at least two, or links/1 does not exist. symlink_status does not follow links,
// so table.txt itself must still be a plain file.
void ChainKept(const TempDir& dir, bool) {
    EXPECT_TRUE(fs::is_symlink(dir / "hi.txt"));
    EXPECT_TRUE(fs::is_symlink(dir / "links" / "1"));
    EXPECT_EQ(fs::symlink_status(dir / "links" / "table.txt").type(), fs::file_type::regular);
    EXPECT_FALSE(fs::exists(dir / "links" / "hi.tmp"));
}
const char* const kTooManyLinks = "Too many levels of symbolic links";

// Whether a path, its links followed, is a regular file; false where the links do not end.
bool IsRegular(const fs::path& path) {
    // The overload with an error code returns false where the other would throw, as on the chain
    // of 41 links.
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// Runs the three operations on each case and compares them with the same operation in a plain
// folder, or with the expected error. A wrong open of a FIFO or an endless device would hang the
// test rather than fail it.
TEST(PlantedFiles, NothingPlantedReceivesTheTableAndNothingBlocks) {
    const auto table = [](const TempDir& dir) {
        WriteBytes(dir / "hi.txt", kTable);
        return std::string();
    };
    // lchown changes the link itself, where chown would follow it and give away the target.
    // Without the right to do so the case is skipped with this reason.
    const auto asStranger = [](const fs::path& path) {
        return ::lchown(path.c_str(), 4242, 4242) == 0 ? std::string()
                                                       : "cannot give a file away: not root";
    };
    const Planted cases[] = {
        {"hi.tmp links to another file",
         [&](const TempDir& dir) {
             WriteBytes(dir / "victim.txt", "victim");
             fs::create_symlink("victim.txt", dir / "hi.tmp");
             return table(dir);
         },
         nullptr, nullptr,
         [](const TempDir& dir, bool) {
             EXPECT_EQ(ReadBytes(dir / "victim.txt"), "victim");
             // Had the planted link been renamed into place as the scratch file, hi.txt would now
             // be a link to victim.txt.
             EXPECT_EQ(fs::symlink_status(dir / "hi.txt").type(), fs::file_type::regular);
         }},
        {"hi.tmp is a dangling link",
         [&](const TempDir& dir) {
             // Opening hi.tmp for creation through this link would make made.txt.
             fs::create_symlink("made.txt", dir / "hi.tmp");
             return table(dir);
         },
         nullptr, nullptr,
         [](const TempDir& dir, bool) { EXPECT_FALSE(fs::exists(dir / "made.txt")); }},
        {"hi.tmp is a FIFO",
         [&](const TempDir& dir) {
             return MakeFifo(dir / "hi.tmp") ? table(dir) : "cannot make a FIFO here";
         },
         nullptr, nullptr, nullptr},
        // Saves take turns, so what stands at hi.tmp during one is a crash's, whoever's it is:
        // removed where the folder allows it (see ScratchLeftByAnotherUser for one that does not).
        {"hi.tmp is another user's file",
         [&](const TempDir& dir) {
             WriteBytes(dir / "hi.tmp", "theirs");
             table(dir);
             // Comes last because its result is the one the plant returns; the string from table
             // is empty.
             return asStranger(dir / "hi.tmp");
         },
         nullptr, nullptr,
         [](const TempDir& dir, bool wrote) {
             if (!wrote) {
                 EXPECT_EQ(ReadBytes(dir / "hi.tmp"), "theirs");
             }
             EXPECT_EQ(fs::symlink_status(dir / "hi.txt").type(), fs::file_type::regular);
         }},
        {"hi.tmp is another user's link",
         [&](const TempDir& dir) {
             WriteBytes(dir / "victim.txt", "victim");
             fs::create_symlink("victim.txt", dir / "hi.tmp");
             table(dir);
             return asStranger(dir / "hi.tmp");
         },
         nullptr, nullptr,
         [](const TempDir& dir, bool wrote) {
             EXPECT_EQ(ReadBytes(dir / "victim.txt"), "victim");
             // A read leaves the link alone, while a save or store removes it without following
             // it.
             EXPECT_EQ(fs::is_symlink(dir / "hi.tmp"), !wrote);
         }},
        {"hi.txt is a FIFO",
         [](const TempDir& dir) {
             return MakeFifo(dir / "hi.txt") ? std::string() : "cannot make a FIFO here";
         },
         "Access denied", "Access denied",
         [](const TempDir& dir, bool) {
             EXPECT_EQ(fs::status(dir / "hi.txt").type(), fs::file_type::fifo);
         }},
        {"hi.txt is a socket",
         [](const TempDir& dir) {
             return MakeSocket(dir / "hi.txt") ? std::string() : "cannot make a socket here";
         },
         "Access denied", "Access denied", nullptr},
        {"hi.txt links to a device that never ends",
         [](const TempDir& dir) {
             // Reading to the end of /dev/zero does not finish, so it has to be refused for not
             // being a regular file.
             fs::create_symlink("/dev/zero", dir / "hi.txt");
             return std::string();
         },
         "Access denied", "Access denied", nullptr},
        {"hi.txt is a dangling link",
         [](const TempDir& dir) {
             fs::create_symlink("elsewhere/hi.txt", dir / "hi.txt");
             return std::string();
         },
         "File not found", "File not found",
         [](const TempDir& dir, bool) { EXPECT_FALSE(fs::exists(dir / "elsewhere")); }},
        {"hi.txt links to a table in another folder",
         [](const TempDir& dir) {
             fs::create_directory(dir / "synced");
             WriteBytes(dir / "synced" / "table.txt", kTable);
             fs::create_symlink("synced/table.txt", dir / "hi.txt");
             return std::string();
         },
         nullptr, nullptr,
         [](const TempDir& dir, bool) {
             // The link keeps its target text: the write goes to the table behind it and does not
             // replace hi.txt with a plain file.
             EXPECT_EQ(fs::read_symlink(dir / "hi.txt"), "synced/table.txt");
             EXPECT_EQ(fs::symlink_status(dir / "synced" / "table.txt").type(),
                       fs::file_type::regular);
             EXPECT_EQ(fs::directory_iterator(dir / "synced")->path().filename(), "table.txt");
         }},
        {"hi.txt is another user's link to a file",
         [&](const TempDir& dir) {
             WriteBytes(dir / "victim.txt", kTable);
             fs::create_symlink("victim.txt", dir / "hi.txt");
             // The table behind the link belongs to the user and could be read, so the owner of
             // the link is what causes the refusal.
             return asStranger(dir / "hi.txt");
         },
         "Access denied", "Access denied",
         [](const TempDir& dir, bool) {
             EXPECT_EQ(ReadBytes(dir / "victim.txt"), kTable);
             EXPECT_TRUE(fs::is_symlink(dir / "hi.txt"));
         }},
        {"hi.txt links to another user's link to a file",
         [&](const TempDir& dir) {
             WriteBytes(dir / "victim.txt", kTable);
             fs::create_symlink("victim.txt", dir / "theirs.txt");
             // The first link is the user's own and the second is not, so looking at the owner of
             // hi.txt alone would let this through.
             fs::create_symlink("theirs.txt", dir / "hi.txt");
             return asStranger(dir / "theirs.txt");
         },
         "Access denied", "Access denied",
         [](const TempDir& dir, bool) {
             EXPECT_EQ(ReadBytes(dir / "victim.txt"), kTable);
             EXPECT_TRUE(fs::is_symlink(dir / "hi.txt"));
             EXPECT_TRUE(fs::is_symlink(dir / "theirs.txt"));
         }},
        {"hi.txt links through another user's link to a folder",
         [&](const TempDir& dir) {
             fs::create_directory(dir / "home");
             WriteBytes(dir / "home" / "table.txt", kTable);
             // Here the foreign link is a folder in the middle of the target path, not its last
             // part, so the folders on the way have to be checked as well.
             fs::create_directory_symlink("home", dir / "theirs");
             fs::create_symlink("theirs/table.txt", dir / "hi.txt");
             return asStranger(dir / "theirs");
         },
         "Access denied", "Access denied",
         [](const TempDir& dir, bool) {
             EXPECT_EQ(ReadBytes(dir / "home" / "table.txt"), kTable);
             EXPECT_FALSE(fs::exists(dir / "home" / "hi.tmp"));
         }},
        {"hi.txt links to a link to a table",
         [](const TempDir& dir) {
             fs::create_directory(dir / "a");
             fs::create_directory(dir / "b");
             WriteBytes(dir / "b" / "table.txt", kTable);
             // Resolved from a, where this link stands. Taken from the folder of hi.txt, the ../b
             // would lead outside it.
             fs::create_symlink("../b/table.txt", dir / "a" / "link.txt");
             fs::create_symlink(dir / "a" / "link.txt", dir / "hi.txt");
             return std::string();
         },
         nullptr, nullptr,
         [](const TempDir& dir, bool) {
             EXPECT_TRUE(fs::is_symlink(dir / "hi.txt"));
             EXPECT_TRUE(fs::is_symlink(dir / "a" / "link.txt"));
             EXPECT_FALSE(fs::exists(dir / "a" / "hi.tmp"));
             EXPECT_FALSE(fs::exists(dir / "b" / "hi.tmp"));
         }},
        // As many links in a row as the system itself follows, and one more.
        {"hi.txt reaches its table through 5 links", Chain(5), nullptr, nullptr, ChainKept},
        {"hi.txt reaches its table through 40 links", Chain(40), nullptr, nullptr, ChainKept},
        {"hi.txt reaches its table through 41 links", Chain(41), kTooManyLinks, kTooManyLinks,
         ChainKept},
    };
    for (const Planted& c : cases) {
        for (int which = 0; which < 3; ++which) {
            SCOPED_TRACE(std::string(c.label) + ", " + kOperationNames[which]);
            TempDir plain;
            WriteBytes(plain / "hi.txt", kTable);
            const std::string expected = RunOperation(which, plain.path());

            TempDir dir;
            const std::string why = c.plant(dir);
            if (!why.empty()) {
                std::printf("  skipped \"%s\": %s\n", c.label, why.c_str());
                // Leaves the loop over operations: what cannot be planted for one cannot be
                // planted for the others.
                break;
            }
            const std::vector<std::string> before = dir.Entries();
            // Checked first, as reading a FIFO could block and reading /dev/zero would not end.
            const std::string bytesBefore =
                IsRegular(dir / "hi.txt") ? ReadBytes(dir / "hi.txt") : std::string();
            // An error in reading holds for all three operations, since the writes read first. For
            // example, a case with a null readError and a writeError would let the read pass and
            // expect the save and store to fail.
            const char* error = c.readError != nullptr ? c.readError
                                : which > 0            ? c.writeError
                                                       : nullptr;
            if (error != nullptr) {
                EXPECT_EQ(ErrorMessage<rtl::InOutError>([&] { RunOperation(which, dir.path()); }),
                          error);
                EXPECT_EQ(dir.Entries(), before);
                if (IsRegular(dir / "hi.txt")) {
                    EXPECT_EQ(ReadBytes(dir / "hi.txt"), bytesBefore);
                }
            } else {
                EXPECT_EQ(RunOperation(which, dir.path()), expected);
                std::vector<std::string> after = before;
                if (which > 0) {  // a stale scratch file of the user's own is gone
                    // Does nothing where no hi.tmp was planted. After a read the listing must
                    // match in full, a stale hi.tmp included.
                    after.erase(std::remove(after.begin(), after.end(), "hi.tmp"), after.end());
                }
                EXPECT_EQ(dir.Entries(), after);
            }
            if (c.check) {
                c.check(dir, error == nullptr && which > 0);
            }
        }
    }
}
#endif

}  // namespace
