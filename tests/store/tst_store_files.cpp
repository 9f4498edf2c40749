// The hi.txt operations over real files, each case in a fresh directory.
#include <gtest/gtest.h>

#include <functional>

#include "highscores/store.h"
#include "platform/rtl.h"
#include "platform/textfile.h"
#include "temp_dir.h"

namespace {

using namespace std::string_literals;

using Lines = std::vector<std::string>;

#ifdef _WIN32
const char* const kMissingDirMessage = "Path not found";
#else
const char* const kMissingDirMessage = "File not found";
#endif

class StoreFiles : public ::testing::Test {
protected:
    std::string File() const { return Utf8(file_); }
    std::string Tmp() const { return Utf8(tmp_); }

    std::int32_t Read(std::string& name) { return hs::ReadHighscoreFile(File(), name); }
    hs::SaveResult Save(const std::string& name, std::int32_t score) {
        return hs::SaveHighscoreFile(File(), Tmp(), name, score);
    }
    hs::StoreResult StoreRows(const std::vector<hs::Row>& rows, const Lines& loaded,
                              const std::string& player) {
        return hs::StoreTableFile(File(), Tmp(), rows, loaded, player);
    }
    using Operation = std::pair<const char*, std::function<void()>>;
    // The operations that write hi.txt, for the failures they share.
    std::vector<Operation> WritingOperations() {
        return {
            {"save", [this] { Save("Bob", 5); }},
            {"store", [this] { StoreRows(Grid(), {}, "Bob"); }},
        };
    }
    // Every operation in turn, the read included.
    std::vector<Operation> Operations() {
        std::vector<Operation> all = WritingOperations();
        all.insert(all.begin(), {"read", [this] {
                                     std::string name;
                                     Read(name);
                                 }});
        return all;
    }
    static std::vector<hs::Row> Grid() { return std::vector<hs::Row>(hs::kMaxPlayers); }

    TempDir dir_;
    fs::path file_ = dir_ / "hi.txt";
    fs::path tmp_ = dir_ / "hi.tmp";
    const std::string annBob_ = "last,Ann\r\nBob,12\nAnn,30";
};

TEST_F(StoreFiles, ReadFindsScoresInAFileWithMixedLineEnds) {
    WriteBytes(file_, annBob_);
    std::string name;
    EXPECT_EQ(Read(name), 30);
    EXPECT_EQ(name, "Ann");
    name = "Bob";
    EXPECT_EQ(Read(name), 12);
    EXPECT_EQ(ReadBytes(file_), annBob_);
    EXPECT_EQ(dir_.Entries(), Lines{"hi.txt"});
}

TEST_F(StoreFiles, SaveRewritesTheWholeFileWithCrLfAndLeavesNoScratchFile) {
    WriteBytes(file_, annBob_);
    const hs::SaveResult result = Save("Bob", 20);
    EXPECT_EQ(ReadBytes(file_), "last,Bob\r\nBob,20\r\nAnn,30\r\n");
    EXPECT_EQ(result.highscore, 20);
    EXPECT_EQ(dir_.Entries(), Lines{"hi.txt"});
}

TEST_F(StoreFiles, SaveKeepsOtherLinesByteForByte) {
    const std::string bytes =
        "  last,Ann\r\n\r\nJ\xf6rg,12\n\xff\xfe,3\r\nZo\0e,4\r\nA\rB,1\r\n\t\r\n"s;
    WriteBytes(file_, bytes);
    Save("Cid", 5);
    EXPECT_EQ(ReadBytes(file_),
              "last,Cid\r\nJ\xf6rg,12\r\n\xff\xfe,3\r\nZo\0e,4\r\nA\rB,1\r\nCid,5\r\n"s);
}

TEST_F(StoreFiles, ScratchFileLeftByACrashIsReplaced) {
    WriteBytes(file_, annBob_);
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
    EXPECT_TRUE(Save("new", 99).tableFull);
    EXPECT_EQ(ReadBytes(file_), "last,new" + bytes.substr(7));
}

TEST_F(StoreFiles, MissingFileFailsAndCreatesNothing) {
    for (auto& [label, operation] : Operations()) {
        SCOPED_TRACE(label);
        EXPECT_EQ(ErrorMessage<rtl::InOutError>(operation), "File not found");
        EXPECT_TRUE(dir_.Entries().empty());
    }
}

TEST_F(StoreFiles, BadScoreInTheSaveLeavesTheFileAlone) {
    const std::string bytes = "last,Ann\r\nBob,1x\r\n";
    WriteBytes(file_, bytes);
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
        EXPECT_TRUE(fs::is_empty(file_));
    }
}

TEST_F(StoreFiles, UnwritableScratchFileLeavesTheFileAlone) {
    fs::create_directory(tmp_);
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
    tmp_ = dir_ / "gone" / "hi.tmp";
    for (auto& [label, operation] : WritingOperations()) {
        SCOPED_TRACE(label);
        EXPECT_EQ(ErrorMessage<rtl::InOutError>(operation), kMissingDirMessage);
        EXPECT_EQ(ReadBytes(file_), annBob_);
        EXPECT_EQ(dir_.Entries(), Lines{"hi.txt"});
    }
}

TEST_F(StoreFiles, ReadOnlyFileIsAccessDeniedAndUnchanged) {
    if (RunningAsRoot()) {
        GTEST_SKIP() << "root may write any file whatever its mode";
    }
    WriteBytes(file_, annBob_);
    RemoveWritePermission(file_);
    std::string name;
    EXPECT_EQ(Read(name), 30);  // reading still works
    for (auto& [label, operation] : WritingOperations()) {
        SCOPED_TRACE(label);
        EXPECT_EQ(ErrorMessage<rtl::InOutError>(operation), "Access denied");
        EXPECT_EQ(ReadBytes(file_), annBob_);
        EXPECT_EQ(dir_.Entries(), Lines{"hi.txt"});
    }
}

TEST_F(StoreFiles, ReadOnlyDirectoryIsAccessDeniedAndUnchanged) {
#ifdef _WIN32
    GTEST_SKIP() << "a read-only directory on Windows still takes new files";
#else
    if (RunningAsRoot()) {
        GTEST_SKIP() << "root may create files in any directory whatever its mode";
    }
    WriteBytes(file_, annBob_);
    RemoveWritePermission(dir_.path());
    for (auto& [label, operation] : WritingOperations()) {
        SCOPED_TRACE(label);
        EXPECT_EQ(ErrorMessage<rtl::InOutError>(operation), "Access denied");
        EXPECT_EQ(ReadBytes(file_), annBob_);
        EXPECT_EQ(dir_.Entries(), Lines{"hi.txt"});
    }
#endif
}

TEST_F(StoreFiles, UnreadableFileIsAccessDenied) {
#ifdef _WIN32
    GTEST_SKIP() << "file modes do not forbid reading on Windows";
#else
    if (RunningAsRoot()) {
        GTEST_SKIP() << "root reads files whatever their mode";
    }
    WriteBytes(file_, annBob_);
    fs::permissions(file_, fs::perms::none);
    for (auto& [label, operation] : Operations()) {
        SCOPED_TRACE(label);
        EXPECT_EQ(ErrorMessage<rtl::InOutError>(operation), "Access denied");
        EXPECT_EQ(dir_.Entries(), Lines{"hi.txt"});
    }
#endif
}

TEST_F(StoreFiles, ResetThenStoreLeavesBlibAlone) {
    WriteBytes(file_, annBob_);
    std::vector<hs::Row> rows = Grid();
    rows[0] = {"Blib", "     0"};
    const hs::StoreResult result = StoreRows(rows, {"last,Ann", "Bob,12", "Ann,30"}, "Ann");
    EXPECT_EQ(ReadBytes(file_), "last,Blib\r\nBlib,0\r\n");
    EXPECT_EQ(result.highscore, "0");
    EXPECT_EQ(dir_.Entries(), Lines{"hi.txt"});
}

TEST_F(StoreFiles, ScoreSavedWhileTheDialogIsOpenSurvivesTheStore) {
    WriteBytes(file_, annBob_);
    const Lines loaded = {"last,Ann", "Bob,12", "Ann,30"};
    std::vector<hs::Row> rows = hs::LoadTable(loaded);
    rows.resize(hs::kMaxPlayers);
    rows[1] = hs::Row{};  // Bob deleted in the dialog
    Save("Ann", 45);      // a game ends behind the dialog
    Save("Cid", 7);
    const hs::StoreResult result = StoreRows(rows, loaded, "Ann");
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
    ASSERT_EQ(rows.size(), 30u);
    rows[0] = hs::Row{};  // p30
    StoreRows(rows, loaded, "p3");
    std::string expected = "last,p3\r\n";
    for (int i = 29; i >= 1; --i) {
        expected += "p" + std::to_string(i) + "," + std::to_string(i) + "\r\n";
    }
    EXPECT_EQ(ReadBytes(file_), expected);
}

}  // namespace
