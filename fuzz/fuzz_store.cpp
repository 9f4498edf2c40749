// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// libFuzzer target for the hi.txt store: arbitrary bytes as the file, run through every
// operation the game and the high-score dialog make on it, in memory and on disk. Whatever the
// operations write from a well-formed table is well formed again, and a table the dialog stores
// is best first.
//
// Input: the file's bytes, followed by eight bytes that choose the rest (read from the end):
// the score (4), the player's name, the dialog's current player, the name to delete, and which
// of the dialog's edits to make, whose upper bits choose what stands in the folder: hi.txt as a
// plain file or a link to a file elsewhere, or a link, FIFO or directory planted as hi.tmp, or a
// FIFO or directory as hi.txt. Each is made in the fuzzer's own folder only.
#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "highscores/store.h"
#include "highscores/table_edits.h"
#include "highscores/table_merge.h"
#include "platform/rtl.h"
#include "platform/textfile.h"
#include "support/table_problem.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail = std::string()) {
    std::fprintf(stderr, "store fault: %s\n", what);
    if (!detail.empty()) {
        std::fprintf(stderr, "  %s\n", detail.c_str());
    }
    std::abort();
}

// CHECK(condition, what[, detail])
#define CHECK(cond, ...)       \
    do {                       \
        if (!(cond)) {         \
            Fail(__VA_ARGS__); \
        }                      \
    } while (0)

std::string g_dir, g_file, g_tmp, g_sub, g_target, g_victim;

// What stands in the folder for one input.
enum class Kind {
    Plain,
    LinkedTable,
    LinkedScratch,
    FifoScratch,
    FolderScratch,
    FifoTable,
    FolderTable
};
Kind g_kind = Kind::Plain;

// Everything this target may have made in its folder, of whatever kind.
void ClearFolder() {
    for (const std::string* path : {&g_tmp, &g_file, &g_target, &g_victim}) {
        if (unlink(path->c_str()) != 0) {
            rmdir(path->c_str());
        }
    }
    const std::string strayTmp = g_sub + "/" + hs::kTmpName;
    unlink(strayTmp.c_str());
}

void RemoveDir() {
    ClearFolder();
    rmdir(g_sub.c_str());
    rmdir(g_dir.c_str());
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    if (!out) {
        Fail("cannot write the fuzzer's own copy of hi.txt");
    }
}

bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// The writer's join: CR LF after every line, and a UTF-8 byte order mark in front of a first line
// that begins with one, since the reader skips the first, or with a UTF-16 one, which would make
// the reader decode the file.
std::string Join(const std::vector<std::string>& lines) {
    std::string bytes;
    if (!lines.empty()) {
        const std::string& first = lines.front();
        if (first.rfind("\xEF\xBB\xBF", 0) == 0 || first.rfind("\xFF\xFE", 0) == 0 ||
            first.rfind("\xFE\xFF", 0) == 0) {
            bytes = "\xEF\xBB\xBF";
        }
    }
    for (const std::string& line : lines) {
        bytes += line + "\r\n";
    }
    return bytes;
}

// The reader's split: a line ends at LF, a CR just before it belongs to the end; a byte order
// mark at the start is no part of the first line.
// The text of a file that begins with a UTF-16 mark, as UTF-8: the code points first, a half of a
// pair or an odd last byte as U+FFFD, then each point encoded.
std::string Utf16AsUtf8(const std::string& bytes) {
    const bool big = bytes[0] == '\xFE';
    std::vector<std::uint32_t> units;
    for (std::size_t at = 2; at + 1 < bytes.size(); at += 2) {
        const std::uint32_t a = std::uint8_t(bytes[at]), b = std::uint8_t(bytes[at + 1]);
        units.push_back(big ? a * 256 + b : b * 256 + a);
    }
    std::vector<std::uint32_t> points;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const bool high = units[i] >= 0xD800 && units[i] <= 0xDBFF;
        const bool low = units[i] >= 0xDC00 && units[i] <= 0xDFFF;
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            points.push_back(0x10000 + (units[i] - 0xD800) * 0x400 + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            points.push_back(high || low ? 0xFFFD : units[i]);
        }
    }
    if (bytes.size() % 2 != 0) {
        points.push_back(0xFFFD);
    }
    std::string text;
    for (const std::uint32_t p : points) {
        const int extra = p < 0x80 ? 0 : p < 0x800 ? 1 : p < 0x10000 ? 2 : 3;
        const unsigned char lead[] = {0x00, 0xC0, 0xE0, 0xF0};
        text += char(lead[extra] | (p >> (6 * extra)));
        for (int k = extra - 1; k >= 0; --k) {
            text += char(0x80 | ((p >> (6 * k)) & 0x3F));
        }
    }
    return text;
}

bool Utf16(const std::string& file) {
    return file.compare(0, 2, "\xFF\xFE") == 0 || file.compare(0, 2, "\xFE\xFF") == 0;
}

// A file whose text holds a NUL (UTF-16 without its mark, or no text at all) is refused whole.
bool NotText(const std::string& file) {
    return (Utf16(file) ? Utf16AsUtf8(file) : file).find('\0') != std::string::npos;
}

std::vector<std::string> Split(const std::string& file) {
    const bool utf16 = Utf16(file);
    const std::string bytes = utf16 ? Utf16AsUtf8(file) : file;
    std::vector<std::string> lines;
    std::size_t start = !utf16 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    // LF, CR LF and a lone CR each end a line.
    while (start < bytes.size()) {
        const std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

int PlayersIn(const std::vector<std::string>& lines) {
    int players = 0;
    for (const std::string& raw : lines) {
        const auto line = hs::ParseLine(raw);
        players += line && !line->IsLastPlayer() ? 1 : 0;
    }
    return players;
}

// A name the game lets into the file: the store's own rules, which must say exactly which names
// read back as themselves from a player line and from the last-player line. A NUL reads back in
// its line, but makes the whole file no text.
bool Storable(const std::string& name) {
    const bool storable = !hs::NameProblem(name);
    bool readsBack = name.find_first_of("\r\n") == std::string::npos &&
                     name.find('\0') == std::string::npos;
    if (readsBack) {
        const auto player = hs::ParseLine(name + ",5");
        const auto last = hs::ParseLine(std::string(hs::kLastName) + "," + name);
        readsBack = player && player->name == name && !player->IsLastPlayer() && last &&
                    last->IsLastPlayer() && last->field == name;
    }
    CHECK(storable == readsBack, "the name rules disagree with the line rules", name);
    return storable;
}

// What every file the program writes looks like: lines ended by CR LF, each already stripped
// and not blank, and no more players than `maxPlayers`; from a well-formed table, a well-formed
// one.
void CheckWritten(const std::string& bytes, int maxPlayers, bool fromWellFormed) {
    if (fromWellFormed) {
        const auto problem = hs::TableProblem(bytes);
        CHECK(!problem, "a well-formed table was written as one that is not",
              problem.value_or("") + ": " + bytes);
    }
    CHECK(!bytes.empty(), "a write left an empty file");
    CHECK(bytes.size() >= 2 && bytes.compare(bytes.size() - 2, 2, "\r\n") == 0,
          "the last line does not end with CR LF");
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find('\n', start);
        CHECK(end != std::string::npos && end > start && bytes[end - 1] == '\r',
              "a line does not end with CR LF");
        start = end + 1;
    }
    const std::vector<std::string> lines = Split(bytes);
    for (const std::string& line : lines) {
        CHECK(!line.empty() && rtl::Trim(line) == line, "a written line is blank or not stripped",
              line);
        CHECK(hs::ParseLine(line).has_value(), "a written line does not parse", line);
    }
    CHECK(PlayersIn(lines) <= maxPlayers, "more players written than the table had, plus one");
}

// The line rules themselves: a stripped line splits at its first comma.
void CheckParse(const std::string& raw) {
    const auto line = hs::ParseLine(raw);
    const std::string stripped = rtl::Trim(raw);
    if (!line) {
        CHECK(stripped.empty(), "a non-blank line was skipped", raw);
        return;
    }
    if (stripped.find(',') == std::string::npos) {
        CHECK(line->name.empty() && line->field == stripped, "a line without a comma", raw);
    } else {
        CHECK(
            line->name.find(',') == std::string::npos && line->name + "," + line->field == stripped,
            "a line split elsewhere than at its first comma", raw);
    }
}

template <class F>
bool ConvertFails(F&& operation) {
    try {
        operation();
        return false;
    } catch (const rtl::ConvertError&) {
        return true;
    }
}

void CheckLookUp(const std::vector<std::string>& lines, const std::string& name) {
    std::string inMemory = name, onDisk = name;
    std::int32_t expected = 0, found = 0;
    const bool memoryFails = ConvertFails([&] { expected = hs::LookUpScore(lines, inMemory); });
    bool diskFails = false;
    try {
        diskFails = ConvertFails([&] { found = hs::ReadHighscoreFile(g_file, onDisk); });
    } catch (const rtl::InOutError& e) {
        Fail("reading a healthy hi.txt failed", e.what());
    }
    CHECK(memoryFails == diskFails, "the file's lookup and the lines' lookup disagree");
    if (!memoryFails) {
        CHECK(expected == found && inMemory == onDisk, "the file's lookup and the lines' disagree");
        CHECK(name.empty() || onDisk == name, "a lookup changed a given name");
    }
}

const char* const kVictim = "not the table";

// Puts the input's kind in place at hi.tmp again, before each write.
void PlantScratch() {
    switch (g_kind) {
        case Kind::LinkedScratch:
            unlink(g_tmp.c_str());
            WriteBytes(g_victim, kVictim);
            CHECK(symlink("victim.txt", g_tmp.c_str()) == 0, "cannot plant a link as hi.tmp");
            break;
        case Kind::FifoScratch:
            unlink(g_tmp.c_str());
            CHECK(mkfifo(g_tmp.c_str(), 0644) == 0, "cannot plant a FIFO as hi.tmp");
            break;
        default:
            break;
    }
}

// After a write: whatever was planted received nothing, and a linked table is still linked.
void CheckPlanted() {
    struct stat info {};
    if (g_kind == Kind::LinkedScratch) {
        CHECK(ReadBytes(g_victim) == kVictim, "a write went through a link planted as hi.tmp");
    }
    if (g_kind == Kind::LinkedTable) {
        CHECK(lstat(g_file.c_str(), &info) == 0 && S_ISLNK(info.st_mode),
              "a linked hi.txt is no longer a link");
        CHECK(!Exists(g_sub + "/" + hs::kTmpName), "hi.tmp left behind beside the linked table");
    }
}

// What refuses every operation: each fails with "Access denied" (a save may fail on a bad score
// before it writes, and a table that is no text is told so), and nothing in the folder changes.
void CheckRefused(const std::string& input, std::int32_t score) {
    ClearFolder();
    switch (g_kind) {
        case Kind::FolderScratch:
            WriteBytes(g_file, input);
            CHECK(mkdir(g_tmp.c_str(), 0755) == 0, "cannot plant a directory as hi.tmp");
            break;
        case Kind::FifoTable:
            CHECK(mkfifo(g_file.c_str(), 0644) == 0, "cannot plant a FIFO as hi.txt");
            break;
        default:
            CHECK(mkdir(g_file.c_str(), 0755) == 0, "cannot plant a directory as hi.txt");
            break;
    }
    const bool readable = g_kind == Kind::FolderScratch;
    // A table that is no text is refused as it is read, before the scratch file is made.
    const std::string refusal = readable && NotText(input) ? "Not a text file" : "Access denied";
    const auto refused = [&](const char* what, auto operation, bool mayConvert) {
        try {
            operation();
            Fail("an operation worked that must be refused", what);
        } catch (const rtl::InOutError& e) {
            CHECK(e.what() == refusal, ("another refusal than " + refusal).c_str(), e.what());
        } catch (const rtl::ConvertError&) {
            CHECK(mayConvert, "a refusal became a conversion error", what);
        }
        struct stat info {};
        CHECK(stat(g_file.c_str(), &info) == 0, "a refused operation removed hi.txt", what);
        CHECK(!readable || ReadBytes(g_file) == input, "a refused operation changed hi.txt", what);
        CHECK(stat(g_tmp.c_str(), &info) == 0 ? S_ISDIR(info.st_mode) : !readable,
              "a refused operation touched hi.tmp", what);
    };
    if (!readable) {
        refused(
            "read",
            [] {
                std::string name;
                hs::ReadHighscoreFile(g_file, name);
            },
            false);
    }
    refused(
        "save", [&] { hs::SaveHighscoreFile(g_file, g_tmp, "Ann", score); }, readable);
    refused(
        "store",
        [] { hs::StoreTableFile(g_file, g_tmp, std::vector<hs::Row>(hs::kMaxPlayers), {}, "Ann"); },
        false);
    ClearFolder();
}

// A file that is no text: every operation says so, and nothing in the folder changes, what was
// planted at hi.tmp included.
void CheckNotText(const std::string& input, std::int32_t score) {
    const auto refused = [&](const char* what, auto operation) {
        PlantScratch();
        try {
            operation();
            Fail("a file that is no text was taken", what);
        } catch (const rtl::InOutError& e) {
            CHECK(std::string(e.what()) == "Not a text file",
                  "another refusal than Not a text file", e.what());
        } catch (const rtl::ConvertError& e) {
            Fail("a file that is no text was converted", e.what());
        }
        CHECK(ReadBytes(g_file) == input, "a file that is no text was rewritten", what);
        if (g_kind != Kind::LinkedScratch && g_kind != Kind::FifoScratch) {
            CHECK(!Exists(g_tmp), "hi.tmp left behind", what);
        }
        CHECK(!Exists(g_dir + "/hi.lck") && !Exists(g_sub + "/hi.lck"), "hi.lck left behind", what);
        CheckPlanted();
    };
    refused("lines", [] { rtl::ReadTextLines(g_file); });
    refused("read", [] {
        std::string name;
        hs::ReadHighscoreFile(g_file, name);
    });
    refused("save", [&] { hs::SaveHighscoreFile(g_file, g_tmp, "Ann", score); });
    refused("store", [] {
        hs::StoreTableFile(g_file, g_tmp, std::vector<hs::Row>(hs::kMaxPlayers), {}, "Ann");
    });
}

// A save on disk: exactly the table the lines' save makes, or, when it fails, nothing changed.
bool CheckSave(const std::vector<std::string>& lines, const std::string& input,
               const std::string& name, std::int32_t score, bool wellFormed) {
    hs::SaveResult expected;
    const bool memoryFails = ConvertFails([&] { expected = hs::ApplyScore(lines, name, score); });
    hs::SaveResult saved;
    bool diskFails = false;
    PlantScratch();
    try {
        diskFails =
            ConvertFails([&] { saved = hs::SaveHighscoreFile(g_file, g_tmp, name, score); });
    } catch (const rtl::InOutError& e) {
        Fail("saving into a healthy folder failed", e.what());
    }
    // A save refused for a bad score writes nothing, so what was planted is still there.
    if (!diskFails || (g_kind != Kind::FifoScratch && g_kind != Kind::LinkedScratch)) {
        CHECK(!Exists(g_tmp), "hi.tmp left behind");
    }
    CheckPlanted();
    CHECK(memoryFails == diskFails, "the file's save and the lines' save disagree");
    const std::string bytes = ReadBytes(g_file);
    if (diskFails) {
        CHECK(bytes == input, "a failed save changed hi.txt");
        return false;
    }
    CHECK(bytes == Join(expected.lines), "the file holds another table than the save made");
    CHECK(saved.lines == expected.lines && saved.highscore == expected.highscore &&
              saved.tableFull == expected.tableFull,
          "the file's save reports another result");

    const int before = PlayersIn(lines);
    CheckWritten(bytes, before + 1, wellFormed);
    bool own = false;
    int lastLines = 0;
    for (const std::string& raw : Split(bytes)) {
        const auto line = hs::ParseLine(raw);
        if (line->IsLastPlayer()) {
            ++lastLines;
            CHECK(line->field == name, "a last-player line names someone else", raw);
        } else if (line->name == name) {
            own = true;
            std::int32_t best = 0;
            CHECK(rtl::TryStrToInt(line->field, best) && best >= score,
                  "the player's line lost the score", raw);
        }
    }
    int lastBefore = 0;
    for (const std::string& raw : lines) {
        const auto line = hs::ParseLine(raw);
        lastBefore += line && line->IsLastPlayer() ? 1 : 0;
    }
    CHECK(lastLines == lastBefore, "a save added or dropped a last-player line");
    CHECK(own != saved.tableFull, "the player has no line, yet the table was not full");
    CHECK(!saved.tableFull || before >= hs::kMaxPlayers, "a table with room refused a player");
    return true;
}

// The dialog: load, edit, and store over what the file holds by then.
void CheckDialog(const std::vector<std::string>& loaded, const std::string& player,
                 const std::string& deleted, unsigned edits, bool wellFormed) {
    std::vector<hs::Row> rows;
    if (ConvertFails([&] { rows = hs::LoadTable(loaded); })) {
        return;  // the dialog does not open
    }
    const int players = PlayersIn(loaded);
    CHECK(int(rows.size()) == players, "the table does not hold every player line");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        CHECK(rows[i].score.size() >= 6, "a score shorter than its column", rows[i].score);
        if (i > 0) {
            std::int32_t a = 0, b = 0;
            CHECK(rtl::TryStrToInt(rows[i - 1].score, a) && rtl::TryStrToInt(rows[i].score, b) &&
                      a >= b,
                  "the table is not sorted best first");
        }
    }
    while (rows.size() < std::size_t(hs::kMaxPlayers)) {
        rows.push_back(hs::Row{});  // the grid's empty rows
    }
    if (edits & 1u) {
        hs::DeletePlayer(rows, deleted);
    }
    if (edits & 2u) {
        hs::ResetTable(rows);
    }

    std::vector<std::string> current;
    try {
        current = rtl::ReadTextLines(g_file);
    } catch (const rtl::InOutError& e) {
        Fail("reading a healthy hi.txt failed", e.what());
    }
    std::vector<hs::Row> merged = rows;
    hs::MergeChangedLines(merged, loaded, current);
    CHECK(merged.size() == rows.size(), "merging changed the number of rows");
    const hs::StoreResult expected = hs::BuildStore(merged, current, player);

    hs::StoreResult stored;
    PlantScratch();
    try {
        stored = hs::StoreTableFile(g_file, g_tmp, rows, loaded, player);
    } catch (const rtl::ConvertError& e) {
        Fail("storing the table converted a score", e.what());
    } catch (const rtl::InOutError& e) {
        Fail("storing into a healthy folder failed", e.what());
    }
    CHECK(!Exists(g_tmp), "hi.tmp left behind");
    CheckPlanted();
    const std::string bytes = ReadBytes(g_file);
    CHECK(bytes == Join(expected.lines) && stored.lines == expected.lines &&
              stored.highscore == expected.highscore,
          "the stored file is not the table the dialog built");
    // The table's players, or the default player after a reset; a save meanwhile adds one.
    CheckWritten(bytes, ((edits & 2u) != 0 ? 1 : players) + 1, wellFormed);
    const std::vector<std::string> lines = Split(bytes);
    const auto first = hs::ParseLine(lines.front());
    CHECK(first && first->IsLastPlayer(), "the stored table does not begin with the last player");
    for (std::size_t i = 1; i < lines.size(); ++i) {
        CHECK(!hs::ParseLine(lines[i])->IsLastPlayer(), "a second last-player line");
    }
    if (wellFormed) {
        // Every score is plain decimal then, so the order can be read off the lines.
        for (std::size_t i = 2; i < lines.size(); ++i) {
            CHECK(rtl::StrToInt(hs::ParseLine(lines[i - 1])->field) >=
                      rtl::StrToInt(hs::ParseLine(lines[i])->field),
                  "the stored table is not best first", bytes);
        }
    }
}

// A well-formed table reads back as itself: a reader's values written again give its bytes, and
// every lookup and the dialog's load succeed on it.
void CheckReadsBack(const std::string& input, const std::vector<std::string>& lines,
                    const std::string& name) {
    std::string again;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto line = hs::ParseLine(lines[i]);
        CHECK(line && line->IsLastPlayer() == (i == 0), "a well-formed table's lines", input);
        std::int32_t score = 0;
        CHECK(i == 0 || rtl::TryStrToInt(line->field, score), "a well-formed table's score", input);
        again += (i == 0 ? std::string(hs::kLastName) + "," + line->field
                         : line->name + "," + rtl::IntToStr(score)) +
                 "\r\n";
    }
    CHECK(again == input, "a well-formed table does not read back as itself", input);
    std::string last;
    CHECK(!ConvertFails([&] { hs::LookUpScore(lines, last); }),
          "a well-formed table fails a lookup");
    std::string named = name;
    CHECK(!ConvertFails([&] { hs::LookUpScore(lines, named); }),
          "a well-formed table fails a lookup");
    CHECK(!ConvertFails([&] { hs::LoadTable(lines); }), "a well-formed table fails to load");
    CHECK(Storable(last), "a well-formed table names a last player the file cannot hold", last);
}

// Names worth trying on this file: its own players, the default player, and a few others.
std::vector<std::string> Candidates(const std::vector<std::string>& lines) {
    std::vector<std::string> names = {"", "Ann", hs::kDefaultPlayer, "Zo\xc3\xab"};
    for (const std::string& raw : lines) {
        const auto line = hs::ParseLine(raw);
        if (line && Storable(line->name)) {
            names.push_back(line->name);
        }
        if (line && line->IsLastPlayer() && Storable(line->field)) {
            names.push_back(line->field);
        }
    }
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/keldro-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        Fail("cannot make a working folder");
    }
    g_dir = pattern;
    g_file = g_dir + "/" + hs::kFileName;
    g_tmp = g_dir + "/" + hs::kTmpName;
    g_sub = g_dir + "/elsewhere";
    g_target = g_sub + "/table.txt";
    g_victim = g_dir + "/victim.txt";
    if (mkdir(g_sub.c_str(), 0755) != 0) {
        Fail("cannot make a folder for linked tables");
    }
    std::atexit(RemoveDir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const std::int32_t score = provider.ConsumeIntegral<std::int32_t>();
    const std::uint8_t nameChoice = provider.ConsumeIntegral<std::uint8_t>();
    const std::uint8_t playerChoice = provider.ConsumeIntegral<std::uint8_t>();
    const std::uint8_t deleteChoice = provider.ConsumeIntegral<std::uint8_t>();
    const std::uint8_t edits = provider.ConsumeIntegral<std::uint8_t>();
    const std::string input = provider.ConsumeRemainingBytesAsString();

    const Kind kinds[] = {Kind::Plain,         Kind::Plain,
                          Kind::Plain,         Kind::LinkedTable,
                          Kind::LinkedScratch, Kind::FifoScratch,
                          Kind::FolderScratch, edits & 0x40u ? Kind::FolderTable : Kind::FifoTable};
    g_kind = kinds[(edits >> 3) & 7u];

    try {
        if (g_kind == Kind::FolderScratch || g_kind == Kind::FifoTable ||
            g_kind == Kind::FolderTable) {
            CheckRefused(input, score);
            return 0;
        }
        ClearFolder();
        if (g_kind == Kind::LinkedTable) {
            CHECK(symlink("elsewhere/table.txt", g_file.c_str()) == 0, "cannot link hi.txt");
        }
        WriteBytes(g_file, input);
        if (NotText(input)) {
            CheckNotText(input, score);
            return 0;
        }
        std::vector<std::string> lines;
        try {
            lines = rtl::ReadTextLines(g_file);
        } catch (const rtl::InOutError& e) {
            Fail("reading a healthy hi.txt failed", e.what());
        }
        CHECK(lines == Split(input), "the file's lines are not split at LF, CR LF and CR");
        for (const std::string& raw : lines) {
            CheckParse(raw);
        }

        // Whatever the name, the rules for names must match the line rules.
        Storable(input);
        for (const std::string& raw : lines) {
            Storable(raw);
        }

        const bool wellFormed = !hs::TableProblem(input);
        const std::vector<std::string> names = Candidates(lines);
        const std::string& name = names[nameChoice % names.size()];
        const std::string& player = names[playerChoice % names.size()];
        const std::string& deleted = names[deleteChoice % names.size()];

        CheckLookUp(lines, name);
        CheckLookUp(lines, std::string());
        if (wellFormed) {
            CheckReadsBack(input, lines, name);
        }

        // A save made while the dialog is open (bit 2), or none.
        const bool savedMeanwhile =
            (edits & 4u) != 0 && CheckSave(lines, input, name, score, wellFormed);
        if (!savedMeanwhile) {
            WriteBytes(g_file, input);
        }
        CheckDialog(lines, player, deleted, edits, wellFormed);
    } catch (const rtl::ConvertError& e) {
        Fail("a conversion error escaped where none may come", e.what());
    } catch (const std::exception& e) {
        Fail("a failure other than the run time's errors", e.what());
    }
    return 0;
}
