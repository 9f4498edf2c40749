// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// Text files as bytes: how lines are split, how a file is replaced, and the error messages.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "platform/rtl.h"
#include "platform/textfile.h"
#include "support/replace_text_file.h"
#include "temp_dir.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <grp.h>
#include <sys/xattr.h>

#include <cstdio>
#include <cstdlib>
#endif

namespace {

using namespace std::string_literals;

using Lines = std::vector<std::string>;

#ifdef _WIN32
// Windows has separate error codes for a missing file and a missing folder on the way to it, and
// the messages keep them apart.
const char* const kMissingDirMessage = "Path not found";
#else
// POSIX reports ENOENT for both a missing file and a missing folder, so the two share one message.
const char* const kMissingDirMessage = "File not found";
#endif

// A name of the characters at each edge of UTF-8's lengths, U+007F to U+10FFFF, in Notepad's
// UTF-16 LE without its mark, and as UTF-8.
const std::string kEdgesUtf16 =
    "\x7f\0"            // U+007F
    "\x80\0"            // U+0080
    "\xff\x07"          // U+07FF
    "\0\x08"            // U+0800
    "\0\xe0"            // U+E000, past the surrogates
    "\xff\xff"          // U+FFFF
    "\0\xd8\0\xdc"      // U+10000
    "\x3f\xd8\xff\xdf"  // U+1FFFF
    "\x40\xd8\0\xdc"    // U+20000
    "\xff\xdb\xff\xdf"  // U+10FFFF
    ",\0"
    "1\0"s;
// The same characters in the same order as kEdgesUtf16, one literal each: one byte, then the
// lowest and highest shown of two, three and four bytes. The pair D800 DC00 stands for U+10000,
// the first character that needs four bytes.
const std::string kEdgesUtf8 =
    "\x7f"
    "\xc2\x80"
    "\xdf\xbf"
    "\xe0\xa0\x80"
    "\xee\x80\x80"
    "\xef\xbf\xbf"
    "\xf0\x90\x80\x80"
    "\xf0\x9f\xbf\xbf"
    "\xf0\xa0\x80\x80"
    "\xf4\x8f\xbf\xbf"
    ",1";

struct Split {
    const char* label;
    // Literals with a NUL inside carry the s suffix; without it the string would be built from a
    // char pointer and end at the first NUL.
    std::string bytes;
    Lines lines;
};

// Each case is written as raw bytes and read back, so no text mode of the platform can alter the
// line ends on the way in.
TEST(ReadTextLines, SplitsOnLfCrLfAndLoneCrKeepingEveryOtherByte) {
    // A line end closes a line and does not open another, so "a\n" is one line and an empty file
    // none. In "a\r\r\n" the first CR closes "a", and the second, with its LF, closes one empty
    // line. In UTF-16, half a surrogate pair and a lone last byte each become U+FFFD, EF BF BD in
    // UTF-8. Literals are split where a following hex digit or octal digit would otherwise join
    // the escape before it.
    const Split cases[] = {
        {"empty file", "", {}},
        {"one line without end", "a", {"a"}},
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"mixed ends", "a\r\nb\nc\r\n", {"a", "b", "c"}},
        {"last line without end", "a\r\nb", {"a", "b"}},
        {"empty lines", "\n\r\n\n", {"", "", ""}},
        {"CR, then CR LF", "a\r\r\n", {"a", ""}},
        {"lone CR ends a line", "a\rb\n", {"a", "b"}},
        {"lone CR at the end", "a\r", {"a"}},
        {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
        {"a table saved with CR alone",
         "last,Ann\rAnn,30\rBob,12\r",
         {"last,Ann", "Ann,30", "Bob,12"}},
        {"Ctrl-Z is no end of file", "a\x1a\nb\n", {"a\x1a", "b"}},
        {"bytes that are not UTF-8", "J\xf6rg,1\n\xff\xfe,2\n", {"J\xf6rg,1", "\xff\xfe,2"}},
        {"byte-order mark at the start skipped", "\xef\xbb\xbflast,A\n", {"last,A"}},
        {"byte-order mark alone", "\xef\xbb\xbf", {}},
        {"only the first of two marks skipped", "\xef\xbb\xbf\xef\xbb\xbf,1", {"\xef\xbb\xbf,1"}},
        {"byte-order mark later kept",
         "a\n\xef\xbb\xbf"
         "b\n",
         {"a",
          "\xef\xbb\xbf"
          "b"}},
        {"half a mark kept", "\xef\xbbx\n", {"\xef\xbbx"}},
        // Notepad's "Unicode" and "Unicode big endian": read as text, whatever the script.
        {"UTF-16 LE",
         "\xff\xfel\0"
         "a\0s\0t\0,\0Z\0o\0\xeb\0\r\0\n\0Z\0o\0\xeb\0,\0"
         "7\0"s,
         {"last,Zo\xc3\xab", "Zo\xc3\xab,7"}},
        {"UTF-16 BE",
         "\xfe\xff\0J\0\xfc\x67\x4e\0,\0"
         "1\0\n"s,
         {"J\xc3\xbc\xe6\x9d\x8e,1"}},
        {"UTF-16 pair",
         "\xff\xfe\x3d\xd8\x00\xde,\0"
         "1\0"s,
         {"\xf0\x9f\x98\x80,1"}},
        {"UTF-16 at each length of UTF-8", "\xff\xfe" + kEdgesUtf16, {kEdgesUtf8}},
        {"UTF-16 half a pair and an odd byte",
         "\xff\xfe\x3d\xd8,\0"
         "1\0x"s,
         {"\xef\xbf\xbd,1\xef\xbf\xbd"}},
        {"UTF-16 mark alone", "\xff\xfe", {}},
    };
    TempDir dir;
    for (const Split& c : cases) {
        SCOPED_TRACE(c.label);
        WriteBytes(dir / "hi.txt", c.bytes);
        EXPECT_EQ(rtl::ReadTextLines(Utf8(dir / "hi.txt")), c.lines);
    }
}

// A NUL is no character: such a file is UTF-16 without its mark, or no text at all.
TEST(ReadTextLines, ANulWithoutAUtf16MarkIsNotATextFile) {
    // The last case has its mark, so the zero halves of its letters are fine, but the unit 0000
    // between A and B is itself a NUL character and the file is refused all the same.
    const std::pair<const char*, std::string> cases[] = {
        {"NUL bytes", "a\0b\n\0\n"s},
        {"one NUL at the end", "last,Ann\r\nAnn,30\r\n\0"s},
        {"UTF-16 LE without its mark", "l\0a\0s\0t\0,\0A\0n\0n\0\r\0\n\0"s},
        {"UTF-16 BE without its mark", "\0l\0a\0s\0t\0,\0A\0n\0n\0\r\0\n"s},
        {"after a UTF-8 mark",
         "\xef\xbb\xbf"
         "l\0a\0s\0t\0"s},
        {"a NUL character in UTF-16",
         "\xff\xfe"
         "A\0\0\0B\0"s},
    };
    TempDir dir;
    for (const auto& [label, bytes] : cases) {
        SCOPED_TRACE(label);
        WriteBytes(dir / "hi.txt", bytes);
        EXPECT_EQ(ErrorMessage<rtl::InOutError>([&] { rtl::ReadTextLines(Utf8(dir / "hi.txt")); }),
                  "Not a text file");
        // A refused file must keep its bytes, since it may be a text the player can still save in
        // another encoding.
        EXPECT_EQ(ReadBytes(dir / "hi.txt"), bytes);
    }
}

// The file is filled line by line until the next one would pass kMaxTextFileBytes, so it ends
// within one line of the limit and must still be read whole.
TEST(ReadTextLines, ReadsAFileFilledToTheSizeLimitWhole) {
    TempDir dir;
    std::string bytes;
    Lines lines;
    for (int i = 0;; ++i) {
        std::string line = "player" + std::to_string(i) + "," + std::to_string(i);
        // The 2 is for CR LF. "player10,10" needs 11 + 2 = 13 bytes, and the line that would cross
        // the limit is left out of both `bytes` and `lines`.
        if (bytes.size() + line.size() + 2 > rtl::kMaxTextFileBytes) {
            break;
        }
        // The bytes are appended before the move below, which leaves `line` without a defined
        // content.
        bytes += line + "\r\n";
        lines.push_back(std::move(line));
    }
    WriteBytes(dir / "hi.txt", bytes);
    EXPECT_EQ(rtl::ReadTextLines(Utf8(dir / "hi.txt")), lines);
}

TEST(ReadTextLines, MissingFileIsFileNotFound) {
    TempDir dir;
    EXPECT_EQ(ErrorMessage<rtl::InOutError>([&] { rtl::ReadTextLines(Utf8(dir / "hi.txt")); }),
              "File not found");
    // Here the folder is missing as well, the one case where the message depends on the platform.
    EXPECT_EQ(
        ErrorMessage<rtl::InOutError>([&] { rtl::ReadTextLines(Utf8(dir / "no" / "hi.txt")); }),
        kMissingDirMessage);
    // Reading must create neither the file nor the folder.
    EXPECT_TRUE(dir.Entries().empty());
}

// POSIX lets a directory be opened for reading and fails only at the read, with EISDIR, so the
// error has to be caught there as well as at the open.
TEST(ReadTextLines, DirectoryIsAccessDenied) {
    TempDir dir;
    fs::create_directory(dir / "hi.txt");
    EXPECT_EQ(ErrorMessage<rtl::InOutError>([&] { rtl::ReadTextLines(Utf8(dir / "hi.txt")); }),
              "Access denied");
}

TEST(ReadTextLines, UnreadableFileIsAccessDenied) {
#ifdef _WIN32
    GTEST_SKIP() << "file modes do not forbid reading on Windows";
#else
    TempDir dir;
    // Root reads a file whatever its mode, so the check means something only under an ordinary
    // user.
    AsUnprivileged(dir.path(), [&] {
        WriteBytes(dir / "hi.txt", "last,Ann\r\n");
        // With no mode bits left even the file's owner cannot open it.
        fs::permissions(dir / "hi.txt", fs::perms::none);
        EXPECT_EQ(ErrorMessage<rtl::InOutError>([&] { rtl::ReadTextLines(Utf8(dir / "hi.txt")); }),
                  "Access denied");
    });
#endif
}

TEST(ReadTextLines, NonAsciiPath) {
    TempDir dir;
    // The two accented letters take two bytes each in UTF-8. u8path and Utf8 convert in both
    // directions, so on Windows the name does not pass through the local code page.
    const fs::path path = dir.path() / fs::u8path("h\xc3\xb6\xc3\xa9.txt");
    WriteBytes(path, "x\r\n");
    EXPECT_EQ(rtl::ReadTextLines(Utf8(path)), Lines{"x"});
}

// Whether `text` is well-formed UTF-8: no stray continuation byte, no sequence cut short.
bool IsUtf8(const std::string& text) {
    // There is no step in the loop head: `i` moves on by the length of the sequence just checked,
    // so it stands on a lead byte each time round.
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The count of leading one bits gives the length: C3 >> 5 is 6, so two bytes; E2 >> 4 is
        // E, so three; F0 >> 3 is 1E, so four. A continuation byte such as 80 fits none of them
        // and gives 0.
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        // The length is checked against the end first, so the loop below cannot read past the
        // text.
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            // A continuation byte has 10 as its top two bits, which the mask C0 singles out.
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

TEST(FileErrorMessage, RunTimeMessagesForSystemCodes) {
#ifdef _WIN32
    // Windows has two codes for a full disk, and both must give the same message.
    const std::pair<int, std::string> cases[] = {
        {ERROR_FILE_NOT_FOUND, "File not found"}, {ERROR_PATH_NOT_FOUND, "Path not found"},
        {ERROR_ACCESS_DENIED, "Access denied"},   {ERROR_DISK_FULL, "Disk Full"},
        {ERROR_HANDLE_DISK_FULL, "Disk Full"},    {ERROR_LOCK_VIOLATION, "File in use"},
    };
    // A code outside the list above, so its message comes from the system.
    const int other = ERROR_SHARING_VIOLATION;
#else
    // EWOULDBLOCK is what a non-blocking lock request gives when another process holds the lock,
    // hence "File in use".
    const std::pair<int, std::string> cases[] = {
        {ENOENT, "File not found"}, {EACCES, "Access denied"},    {EPERM, "Access denied"},
        {EROFS, "Access denied"},   {EISDIR, "Access denied"},    {ENOSPC, "Disk Full"},
        {EDQUOT, "Disk Full"},      {EWOULDBLOCK, "File in use"},
    };
    const int other = EIO;
    // On POSIX the text for an unlisted code is exactly strerror's.
    EXPECT_EQ(rtl::FileErrorMessage(other), std::strerror(other));
#endif
    for (const auto& [code, message] : cases) {
        SCOPED_TRACE("code " + std::to_string(code));
        EXPECT_EQ(rtl::FileErrorMessage(code), message);
    }
    // Any other code: the system's own words, as one clean line of UTF-8, as the error report
    // reads every message (a German or French system's accents included).
    const std::string message = rtl::FileErrorMessage(other);
    EXPECT_FALSE(message.empty());
    // Windows ends its system messages with a line break, which has to be cut before the text goes
    // into a one-line report.
    EXPECT_EQ(message, rtl::Trim(message));
    EXPECT_EQ(message.find('\n'), std::string::npos);
    EXPECT_TRUE(IsUtf8(message)) << message;
}

// Each test gets a fresh folder with a target name and a scratch name in it, neither file existing
// yet. A save goes into the scratch file, which then takes the target's name, so most tests look
// at three things: the message, the target's bytes and what is left in the folder.
class ReplaceTextFile : public ::testing::Test {
protected:
    void Replace(const Lines& lines) { rtl::ReplaceTextFile(Utf8(file_), Utf8(tmp_), lines); }
    // For saves that must fail: hands back the text of the InOutError, for comparison with the
    // expected message.
    std::string ReplaceFailure(const Lines& lines) {
        return ErrorMessage<rtl::InOutError>([&] { Replace(lines); });
    }

    // Must stay above the two paths: members are initialised in the order they are declared, and
    // both paths are built from this folder.
    TempDir dir_;
    fs::path file_ = dir_ / "hi.txt";
    // Not const, so that a test can point the scratch file at a place where it cannot be made.
    fs::path tmp_ = dir_ / "hi.tmp";
    // What the target holds before a save; a refused save must leave exactly these bytes.
    const std::string old_ = "last,Ann\r\nAnn,30\r\n";
};

TEST_F(ReplaceTextFile, WritesEveryLineWithCrLf) {
    // No lines give an empty file, while one empty line gives a lone CR LF, so the two read back
    // differently. FF FE at the start of a file would be taken for UTF-16, so a UTF-8 mark goes
    // before it; the same bytes on the second line are no mark and get nothing.
    const std::pair<Lines, std::string> cases[] = {
        {{"last,Bob", "Bob,12"}, "last,Bob\r\nBob,12\r\n"},
        {{}, ""},
        {{""}, "\r\n"},
        {{"J\xf6rg,1", "a\x1b"}, "J\xf6rg,1\r\na\x1b\r\n"s},
        // A first line that begins as a mark does gets a UTF-8 mark in front, so it reads back.
        {{"\xef\xbb\xbfx,1"}, "\xef\xbb\xbf\xef\xbb\xbfx,1\r\n"},
        {{"\xff\xfe,3", "\xff\xfe,4"}, "\xef\xbb\xbf\xff\xfe,3\r\n\xff\xfe,4\r\n"},
        {{"\xfe\xff,3"}, "\xef\xbb\xbf\xfe\xff,3\r\n"},
    };
    for (const auto& [lines, bytes] : cases) {
        WriteBytes(file_, old_);
        Replace(lines);
        EXPECT_EQ(ReadBytes(file_), bytes);
        // The round trip is the reason for the added mark: the reader skips exactly one and
        // returns the first line as it was given.
        EXPECT_EQ(rtl::ReadTextLines(Utf8(file_)), lines);
        // The scratch file must be gone once the save is done.
        EXPECT_EQ(dir_.Entries(), Lines{"hi.txt"});
    }
}

TEST_F(ReplaceTextFile, CreatesAMissingTargetAndOverwritesAStaleScratchFile) {
    // The leftover is longer than the new text, so writing over it without cutting it would leave
    // its tail in the table.
    WriteBytes(tmp_, "left over from a crash, much longer than the new content\r\n");
    Replace({"x"});
    EXPECT_EQ(ReadBytes(file_), "x\r\n");
    EXPECT_EQ(dir_.Entries(), Lines{"hi.txt"});
}

TEST_F(ReplaceTextFile, ReplacesAnExistingTarget) {
    // Windows refuses a plain rename onto an existing file.
    WriteBytes(file_, old_);
    Replace({"new"});
    // The second save replaces a file that the first one put in place, not one the test wrote.
    Replace({"newer"});
    EXPECT_EQ(ReadBytes(file_), "newer\r\n");
    EXPECT_EQ(dir_.Entries(), Lines{"hi.txt"});
}

TEST_F(ReplaceTextFile, ScratchFileInMissingDirectoryLeavesTargetAlone) {
    WriteBytes(file_, old_);
    // Only the scratch path leads into a missing folder. The target is there and could be written,
    // so the save has to fail before touching it.
    tmp_ = dir_ / "gone" / "hi.tmp";
    EXPECT_EQ(ReplaceFailure({"new"}), kMissingDirMessage);
    EXPECT_EQ(ReadBytes(file_), old_);
    EXPECT_EQ(dir_.Entries(), Lines{"hi.txt"});
}

TEST_F(ReplaceTextFile, ScratchFileThatIsADirectoryLeavesTargetAlone) {
    WriteBytes(file_, old_);
    fs::create_directory(tmp_);
    // A file inside keeps the directory from being removed as if it were an ordinary leftover
    // scratch file.
    WriteBytes(tmp_ / "keep", "k");
    EXPECT_EQ(ReplaceFailure({"new"}), "Access denied");
    EXPECT_EQ(ReadBytes(file_), old_);
    EXPECT_EQ(ReadBytes(tmp_ / "keep"), "k");
}

TEST_F(ReplaceTextFile, TargetThatIsADirectoryIsAccessDenied) {
    fs::create_directory(file_);
    // With something inside, the directory cannot be replaced or removed by accident without the
    // loss showing up below.
    WriteBytes(file_ / "keep", "k");
    EXPECT_EQ(ReplaceFailure({"new"}), "Access denied");
    EXPECT_TRUE(fs::is_directory(file_));
    EXPECT_EQ(ReadBytes(file_ / "keep"), "k");
    // The names are those of the top folder only, so this shows that no scratch file was left
    // beside the directory.
    EXPECT_EQ(dir_.Entries(), Lines{"hi.txt"});
}

// On POSIX a rename asks for the right to write the folder, not the file it replaces. The rename
// alone would therefore replace a read-only table, and the save has to check the target itself.
TEST_F(ReplaceTextFile, ReadOnlyTargetIsAccessDenied) {
    AsUnprivileged(dir_.path(), [&] {
        // Read-only by mode on POSIX, by the read-only attribute on Windows.
        WriteBytes(file_, old_);
        RemoveWritePermission(file_);
        EXPECT_EQ(ReplaceFailure({"new"}), "Access denied");
        EXPECT_EQ(ReadBytes(file_), old_);
        EXPECT_EQ(dir_.Entries(), Lines{"hi.txt"});
    });
}

TEST_F(ReplaceTextFile, ReadOnlyDirectoryIsAccessDenied) {
#ifdef _WIN32
    GTEST_SKIP() << "a read-only directory on Windows still takes new files";
#else
    AsUnprivileged(dir_.path(), [&] {
        WriteBytes(file_, old_);
        // The table itself stays writable; without write permission on the folder no scratch file
        // can be made in it. This comes after WriteBytes, which needs that permission to create
        // the table.
        RemoveWritePermission(dir_.path());
        EXPECT_EQ(ReplaceFailure({"new"}), "Access denied");
        EXPECT_EQ(ReadBytes(file_), old_);
        EXPECT_EQ(dir_.Entries(), Lines{"hi.txt"});
    });
#endif
}

#ifdef _WIN32
TEST_F(ReplaceTextFile, ALinkedTableIsReplacedThroughTheLink) {
    // The file a link names is found from the link's handle (GetFinalPathNameByHandleW).
    fs::create_directory(dir_ / "synced");
    const fs::path table = dir_ / "synced" / "table.txt";
    WriteBytes(table, old_);
    const DWORD allowUnprivileged = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
    // The flag lets an ordinary user make a link in developer mode, but a Windows that does not
    // know it refuses the call, so a second try goes without it. The target is relative and is
    // looked up from the link's own folder.
    const BOOL made = CreateSymbolicLinkW(file_.c_str(), L"synced\\table.txt", allowUnprivileged) ||
                      CreateSymbolicLinkW(file_.c_str(), L"synced\\table.txt", 0);
    // The attributes are those of the link, not of the file it names, so the reparse bit tells
    // whether a link was really made.
    const DWORD attributes = GetFileAttributesW(file_.c_str());
    if (!made || attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        // Wine 8.0's CreateSymbolicLinkW is a stub: it reports success and makes nothing.
        GTEST_SKIP() << "this system made no symbolic link (CreateSymbolicLinkW returned " << made
                     << ", error " << GetLastError() << ")";
    }
    Replace({"new"});
    // Still a link: renaming onto hi.txt itself would have put a plain file in its place and left
    // the real table old.
    EXPECT_NE(GetFileAttributesW(file_.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
    EXPECT_EQ(ReadBytes(table), "new\r\n");
    EXPECT_EQ(dir_.Entries(), (Lines{"hi.txt", "synced"}));
}
#endif

// A table is read with LF ends and saved with CR LF, one byte more per line, so a file within the
// limit can grow past it without any change to its text.
TEST_F(ReplaceTextFile, ASaveNeverWritesATableTheReaderWouldRefuse) {
    // CR LF makes a table read with LF alone grow: one that no longer fits is not written, one
    // that just fits is, and reads back.
    const auto table = [](const std::string& last, std::size_t lines) {
        // As read, this takes 6 + k + 4 n bytes for a last player of k letters and n lines.
        std::string bytes = "last," + last + "\n";
        for (std::size_t i = 0; i < lines; ++i) {
            bytes += "a,1\n";
        }
        return bytes;
    };
    // Saved, a last player of k letters and n lines "a,1" take 7 + k + 5 n bytes.
    const std::size_t limit = rtl::kMaxTextFileBytes;
    // The remainder makes the division in the case list come out even. With a limit of 1000, past
    // is 5 + 994 % 5 = 9 and n is (994 - 9) / 5 = 197, so the save makes 7 + 9 + 985 = 1001 bytes.
    const std::size_t past = 5 + (limit - 6) % 5;
    // With the same limit of 1000, exact is 5 + 993 % 5 = 8 and n is (993 - 8) / 5 = 197, so the
    // save makes 7 + 8 + 985 = 1000 bytes.
    const std::size_t exact = 5 + (limit - 7) % 5;
    const struct {
        const char* label;
        std::string last;
        std::size_t lines;
        bool fits;
        std::size_t saved;  // the bytes the save makes, where they matter
    } cases[] = {
        {"read at the limit, saved past it", "Ann", (limit - 9) / 4, false, 0},
        {"saved one byte past the limit", std::string(past, 'A'), (limit - 6 - past) / 5, false,
         limit + 1},
        {"saved exactly at the limit", std::string(exact, 'A'), (limit - 7 - exact) / 5, true,
         limit},
    };
    // Hands the lines back unchanged, so any growth comes from the line ends alone.
    const auto same = [](const Lines& lines) { return lines; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string bytes = table(c.last, c.lines);
        WriteBytes(file_, bytes);
        // One CR is added to each "a,1" line, and one more to the last-player line.
        const std::size_t written = bytes.size() + c.lines + 1;
        // These asserts check the test's own arithmetic: the file must be readable before the
        // save, and must fall on the side of the limit that the case claims.
        ASSERT_LE(bytes.size(), limit);
        ASSERT_EQ(written > limit, !c.fits) << written;
        if (c.saved != 0) {
            ASSERT_EQ(written, c.saved);
        }
        const auto save = [&] { rtl::UpdateTextFile(Utf8(file_), Utf8(tmp_), same); };
        if (c.fits) {
            EXPECT_NO_THROW(save());
        } else {
            EXPECT_EQ(ErrorMessage<rtl::InOutError>(save), "File too large");
        }
        // A refused save leaves the LF file at its old size; a save that fits leaves the CR LF
        // one.
        EXPECT_EQ(ReadBytes(file_).size(), c.fits ? written : bytes.size());
        EXPECT_EQ(rtl::ReadTextLines(Utf8(file_)).size(), c.lines + 1);
        EXPECT_EQ(dir_.Entries(), Lines{"hi.txt"});
    }
}

TEST_F(ReplaceTextFile, NeitherRewritesNorWritesATextWithANul) {
    // UTF-16 without its mark. Rewriting it as lines would spoil a file the game cannot read, so
    // the update must stop at the read.
    const std::string utf16 = "l\0a\0s\0t\0,\0A\0n\0n\0\r\0\n\0"s;
    WriteBytes(file_, utf16);
    const auto same = [](const Lines& lines) { return lines; };
    EXPECT_EQ(
        ErrorMessage<rtl::InOutError>([&] { rtl::UpdateTextFile(Utf8(file_), Utf8(tmp_), same); }),
        "Not a text file");
    EXPECT_EQ(ReadBytes(file_), utf16);
    EXPECT_EQ(dir_.Entries(), Lines{"hi.txt"});

    WriteBytes(file_, old_);
    // Here the NUL comes from the lines to be saved. Written out, it would make a table that
    // ReadTextLines refuses, so the save is refused and the old table stays.
    EXPECT_EQ(ReplaceFailure({"last,A\0b"s}), "Not a text file");
    EXPECT_EQ(ReadBytes(file_), old_);
    EXPECT_EQ(dir_.Entries(), Lines{"hi.txt"});
}

TEST_F(ReplaceTextFile, AUtf16TableIsSavedBackAsTheGamesOwnText) {
    // The last line, kEdgesUtf16, has no line end, so the save must add one before the line
    // appended below.
    WriteBytes(file_,
               "\xff\xfel\0"
               "a\0s\0t\0,\0"
               "A\0\r\0\n\0J\0\xfc\0,\0"
               "3\0\r\0\n\0"s +
                   kEdgesUtf16);
    // The lines are taken by value, so the function can add to them and return them. They are
    // already UTF-8 here, which is why the new name is given in UTF-8 too.
    rtl::UpdateTextFile(Utf8(file_), Utf8(tmp_), [](Lines lines) {
        lines.push_back("Zo\xc3\xab,1");
        return lines;
    });
    // The result is UTF-8 with CR LF and no mark, since its first line does not begin like one.
    EXPECT_EQ(ReadBytes(file_), "last,A\r\nJ\xc3\xbc,3\r\n" + kEdgesUtf8 + "\r\nZo\xc3\xab,1\r\n");
}

#ifndef _WIN32
TEST_F(ReplaceTextFile, KeepsTheTablesAccessListAndExtendedAttributes) {
    // A table shared with a third user through an access control list stays shared.
    WriteBytes(file_, old_);
    fs::permissions(file_, fs::perms(0640));
    // The path goes through a shell, so it is quoted.
    const std::string quoted = "'" + Utf8(file_) + "'";
    if (std::system(("setfacl -m u:4242:rw,g:4243:r " + quoted + " 2>/dev/null").c_str()) != 0) {
        GTEST_SKIP() << "no setfacl (Debian's acl), or no access lists on this file system";
    }
    // Not all file systems take user attributes, so they are checked below only if this one was
    // set.
    const bool userAttributes = ::setxattr(file_.c_str(), "user.keldro", "kept", 4, 0) == 0;
    // Reads the list back as text. -c leaves out the header with the file's name and owner, and -n
    // prints ids as numbers, so the result does not depend on which accounts exist.
    const auto acl = [&] {
        std::string text;
        if (FILE* out = ::popen(("getfacl -cn " + quoted + " 2>/dev/null").c_str(), "r")) {
            char buffer[256];
            while (std::fgets(buffer, sizeof buffer, out) != nullptr) {
                text += buffer;
            }
            ::pclose(out);
        }
        return text;
    };
    const std::string before = acl();
    // The entry must be there to begin with, or comparing two lists without it would prove
    // nothing.
    ASSERT_NE(before.find("user:4242:rw-"), std::string::npos) << before;
    rtl::UpdateTextFile(Utf8(file_), Utf8(tmp_), [](const Lines&) { return Lines{"new"}; });
    EXPECT_EQ(ReadBytes(file_), "new\r\n");
    EXPECT_EQ(acl(), before);
    if (userAttributes) {
        // The value is stored as four bytes without a NUL; the zeros here end the string for the
        // comparison.
        char value[8] = {};
        EXPECT_EQ(::getxattr(file_.c_str(), "user.keldro", value, sizeof value), 4);
        EXPECT_STREQ(value, "kept");
    }
}

TEST_F(ReplaceTextFile, KeepsTheTargetsMode) {
    // The rename puts a new file in place; a shared table must stay shared.
    WriteBytes(file_, old_);
    // Group write is the bit a usual umask takes from a new file, so the mode has to be set on the
    // scratch file and cannot be left to its creation.
    const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                           fs::perms::group_write;
    fs::permissions(file_, mode);
    Replace({"new"});
    EXPECT_EQ(fs::status(file_).permissions(), mode);
    EXPECT_EQ(ReadBytes(file_), "new\r\n");
}

TEST_F(ReplaceTextFile, KeepsTheTargetsOwnerAndGroup) {
    // A table shared by a group, or one saved by a game run with sudo, stays its owners'.
    if (!RunningAsRoot()) {
        GTEST_SKIP() << "only root may give a file to another user";
    }
    // A user and a group other than root's, a user whose file has root's group, and root's own
    // file. A new file made by root would match only the last pair by itself.
    const std::pair<uid_t, gid_t> owners[] = {{1001, 5000}, {4242, 0}, {0, 0}};
    for (const auto& [uid, gid] : owners) {
        SCOPED_TRACE("owner " + std::to_string(uid) + ":" + std::to_string(gid));
        WriteBytes(file_, old_);
        ASSERT_EQ(::chown(file_.c_str(), uid, gid), 0);
        fs::permissions(file_, fs::perms(0664));
        Replace({"new"});
        EXPECT_EQ(OwnerOf(file_), std::make_pair(uid, gid));
        EXPECT_EQ(fs::status(file_).permissions(), fs::perms(0664));
        EXPECT_EQ(ReadBytes(file_), "new\r\n");
    }
}

TEST_F(ReplaceTextFile, AGroupMembersSaveKeepsTheGroup) {
    // A table shared by a group: another member saves; the owner changes (only root may give a
    // file away), the group and its right to write stay, so the first owner can still save.
    if (!RunningAsRoot()) {
        GTEST_SKIP() << "becoming another member of a group needs root";
    }
    const uid_t member = 1002;
    const gid_t group = 5000;
    WriteBytes(file_, old_);
    ASSERT_EQ(::chown(file_.c_str(), 1001, group), 0);
    fs::permissions(file_, fs::perms(0664));
    // The member must be able to make the scratch file and rename it in a folder that belongs to
    // root.
    fs::permissions(dir_.path(), fs::perms(0777));
    const gid_t groups[] = {group};
    // The order matters: once the effective user is no longer root, the process may not change its
    // groups.
    ASSERT_EQ(::setgroups(1, groups), 0);
    // The member's main group is 1002, so a new file would normally get that group. Group 5000 is
    // held only as a supplementary one, which is what allows the file to be given to it.
    ASSERT_EQ(::setegid(member), 0);
    ASSERT_EQ(::seteuid(member), 0);
    // The error is kept and checked later: an exception leaving the test here would let the tests
    // that follow run as the member.
    std::string failure;
    try {
        Replace({"new"});
    } catch (const rtl::InOutError& error) {
        failure = error.what();
    }
    // The user goes back first, which works because the real user is still root; only then may the
    // groups be set.
    ASSERT_EQ(::seteuid(0), 0);
    ASSERT_EQ(::setegid(0), 0);
    ASSERT_EQ(::setgroups(0, nullptr), 0);
    EXPECT_EQ(failure, "");
    // The owner is now the member who saved, while the group is still the shared one and not the
    // member's own 1002.
    EXPECT_EQ(OwnerOf(file_), std::make_pair(member, group));
    EXPECT_EQ(fs::status(file_).permissions(), fs::perms(0664));
    EXPECT_EQ(ReadBytes(file_), "new\r\n");
}

TEST_F(ReplaceTextFile, ScratchLeftByAnotherUserGoesWhereTheFolderAllows) {
    // Another user's crash left hi.tmp in a folder both share. While the lock is held no game
    // is writing it, so it goes; a sticky folder lets only its owner remove it, and the save is
    // refused, writing nothing.
    if (!RunningAsRoot()) {
        GTEST_SKIP() << "playing two other users needs root";
    }
    const uid_t saver = 1001, crashed = 1002;
    // A null error means that the save must succeed.
    const struct {
        fs::perms folder;
        const char* error;
    } cases[] = {{fs::perms(0777), nullptr}, {fs::perms(01777), "Access denied"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error != nullptr ? "sticky folder" : "shared folder");
        // Clears what an earlier round may have left; removing a file that is not there is no
        // error.
        fs::remove(tmp_);
        WriteBytes(file_, old_);
        WriteBytes(tmp_, "theirs");
        // The table belongs to the saver, so only the scratch file can stand in the way.
        ASSERT_EQ(::chown(file_.c_str(), saver, saver), 0);
        ASSERT_EQ(::chown(tmp_.c_str(), crashed, crashed), 0);
        // The folder belongs to root, so with the sticky bit set the saver, who owns neither the
        // folder nor the scratch file, may not remove it, even though the folder is open to all
        // for writing.
        fs::permissions(dir_.path(), c.folder);
        ASSERT_EQ(::setegid(saver), 0);
        ASSERT_EQ(::seteuid(saver), 0);
        std::string failure;
        try {
            Replace({"new"});
        } catch (const rtl::InOutError& error) {
            failure = error.what();
        }
        // Root again before any check, and the user before the group, since an ordinary user may
        // not take root's group back.
        ASSERT_EQ(::seteuid(0), 0);
        ASSERT_EQ(::setegid(0), 0);
        if (c.error != nullptr) {
            EXPECT_EQ(failure, c.error);
            EXPECT_EQ(ReadBytes(file_), old_);
            // The refused save must not have written into the other user's file either.
            EXPECT_EQ(ReadBytes(tmp_), "theirs");
        } else {
            EXPECT_EQ(failure, "");
            EXPECT_EQ(ReadBytes(file_), "new\r\n");
            EXPECT_EQ(dir_.Entries(), Lines{"hi.txt"});
        }
    }
}
#endif

}  // namespace
