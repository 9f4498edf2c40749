// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The hi.txt rules over lines: reading a line, the lookup, the save, and the dialog's table.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <random>

#include "highscores/store.h"
#include "platform/rtl.h"
#include "table_rows.h"
#include "temp_dir.h"

namespace {

using namespace std::string_literals;

// Shared by many cases, and its order matters: the last-player line stands before Ann's own line,
// so a lookup for the last player already knows the name when it gets to "Ann,30".
const Lines kAnnBob = {"last,Ann", "Bob,12", "Ann,30"};

// n player lines p1,1 ... pn,n after a last-player line.
Lines Players(int n) {
    // Gives n+1 lines, of which n count as players, so Players(24) is one short of the limit of
    // 25. The scores rise with the number, which puts the highest-numbered player first in a
    // sorted table.
    Lines lines = {"last,p1"};
    for (int i = 1; i <= n; ++i) {
        lines.push_back("p" + std::to_string(i) + "," + std::to_string(i));
    }
    return lines;
}

// --- the line rules -------------------------------------------------------------------------

struct Parsed {
    // A line as it stands in the file and the two parts expected from it. `name` and `field` are
    // not looked at when `blank` is set.
    std::string raw;
    bool blank;
    std::string name;
    std::string field;
};

// Blanks and control characters go from the ends of the line alone: "  Bob,12 \r" gives "Bob" and
// "12", but "Bob, 12" keeps the blank in its field. A line without a comma is all field, with an
// empty name. Literals with a NUL carry the s suffix, as a plain one would end at the NUL.
TEST(ParseLine, StripsSkipsBlankAndSplitsAtTheFirstComma) {
    const Parsed cases[] = {
        {"", true, "", ""},
        {" \t\r", true, "", ""},
        {"\0\0"s, true, "", ""},
        {"Bob,12", false, "Bob", "12"},
        {"  Bob,12 \r", false, "Bob", "12"},
        {"Bob, 12", false, "Bob", " 12"},
        {"Bob ,12", false, "Bob ", "12"},
        {"a,b,c", false, "a", "b,c"},
        {"12", false, "", "12"},
        {",5", false, "", "5"},
        {"Bob,", false, "Bob", ""},
        {"last,Ann Lee \t", false, "last", "Ann Lee"},
        {"J\xf6rg,\xff", false, "J\xf6rg", "\xff"},
    };
    for (const Parsed& c : cases) {
        SCOPED_TRACE("line: " + c.raw);
        const std::optional<hs::Line> line = hs::ParseLine(c.raw);
        // ParseLine returns no value for a blank line. An ASSERT ends the test on a mismatch, so
        // the parts below are compared only where a split was expected.
        ASSERT_EQ(!line, c.blank);
        if (line) {
            EXPECT_EQ(line->name, c.name);
            EXPECT_EQ(line->field, c.field);
        }
    }
}

TEST(ParseLine, OnlyTheExactNameLastMarksTheLastPlayer) {
    EXPECT_TRUE(hs::ParseLine("last,Ann")->IsLastPlayer());
    // The blanks in front are stripped before the name is compared, and an empty field still makes
    // a last-player line.
    EXPECT_TRUE(hs::ParseLine("  last,")->IsLastPlayer());
    EXPECT_FALSE(hs::ParseLine("Last,Ann")->IsLastPlayer());
    // The blank before the comma is inside the stripped line, so it stays part of the name and the
    // name is not "last".
    EXPECT_FALSE(hs::ParseLine("last ,Ann")->IsLastPlayer());
    EXPECT_FALSE(hs::ParseLine("last")->IsLastPlayer());  // no comma: all score field
}

// No value means the name can be stored. The empty name passes, since ",5" reads back as one,
// while " " does not, since stripping would lose it. "Ann" followed by a NUL gets the message
// about its end, and the NUL message is left for one in the middle.
TEST(NameProblem, NamesTheFileCannotHoldAsThemselves) {
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"Ann", std::nullopt},
        {"", std::nullopt},
        {"Ann Lee", std::nullopt},
        {"lastly", std::nullopt},
        {"Last", std::nullopt},
        {"J\xf6rg", std::nullopt},
        {"Zo\xc3\xab", std::nullopt},
        {"99", std::nullopt},
        {"Ann,B", "it contains a comma, which separates a name from its score"},
        {",", "it contains a comma, which separates a name from its score"},
        {"two\nlines", "it contains a line break, which would split its line in two"},
        {"two\rlines", "it contains a line break, which would split its line in two"},
        {"last", "\"last\" is the word that marks the last player"},
        {" Ann", "it begins or ends with a blank or a control character"},
        {"Ann ", "it begins or ends with a blank or a control character"},
        {"\tAnn", "it begins or ends with a blank or a control character"},
        {"Ann\x7f", std::nullopt},
        {"Ann\0"s, "it begins or ends with a blank or a control character"},
        {"A\0nn"s, "it contains a NUL, which no text file holds"},
        {" ", "it begins or ends with a blank or a control character"},
    };
    for (const auto& [name, problem] : cases) {
        SCOPED_TRACE("name: " + name);
        EXPECT_EQ(hs::NameProblem(name), problem);
    }
}

// Every name the rules accept comes back from its own line as itself.
TEST(NameProblem, AnAcceptedNameReadsBackAsItself) {
    // Built as std::string from each literal, so that the additions below join strings and not
    // pointers.
    for (const std::string name : {"Ann", "", "J\xf6rg", "a b", "x\ty", "lastly", "-1"}) {
        SCOPED_TRACE("name: " + name);
        ASSERT_FALSE(hs::NameProblem(name));
        // The score keeps the line from ending in the name, so this covers the name in front of
        // the comma; the last check covers it behind "last,", where it ends the line.
        const std::optional<hs::Line> line = hs::ParseLine(name + ",5");
        ASSERT_TRUE(line);
        EXPECT_EQ(line->name, name);
        EXPECT_FALSE(line->IsLastPlayer());
        EXPECT_EQ(hs::ParseLine("last," + name)->field, name);
    }
}

// --- lookup ---------------------------------------------------------------------------------

struct LookUp {
    // One lookup. An empty `name` asks for the last player, and `nameAfter` is what the in-out
    // name argument must hold once the call returns.
    const char* label;
    Lines lines;
    std::string name;
    std::int32_t score;
    std::string nameAfter;
};

// The lines are taken in order, and the name to look for follows the last-player lines met so far.
// With "Ann,30" before "last,Ann" the score is missed and 0 comes back. In "last,Ann", "Ann,5",
// "last,Bob", "Bob,7", "Ann,9" the result is Bob with 7. A stored -1 gives 0 like a missing
// player, though -5 comes back as it is.
TEST(LookUpScore, FindsBestScoreAndLastPlayer) {
    const LookUp cases[] = {
        {"last player", kAnnBob, "", 30, "Ann"},
        {"named player", kAnnBob, "Bob", 12, "Bob"},
        {"unknown player", kAnnBob, "Cid", 0, "Cid"},
        {"case matters", kAnnBob, "ann", 0, "ann"},
        {"name is not stripped", kAnnBob, "Bob ", 0, "Bob "},
        {"player line before the last-player line", {"Ann,30", "last,Ann"}, "", 0, "Ann"},
        {"no last-player line", {"Bob,12", "Ann,30"}, "", 0, ""},
        {"an empty name matches a line without a name", {"7", "last,Ann"}, "", 7, ""},
        {"later line wins", {"Bob,5", "Bob,3"}, "Bob", 3, "Bob"},
        {"later last-player line wins",
         {"last,Ann", "Ann,5", "last,Bob", "Bob,7", "Ann,9"},
         "",
         7,
         "Bob"},
        {"blank lines and blanks around lines",
         {"  last,Ann \r", "", "\t", "Ann, 30 \r"},
         "",
         30,
         "Ann"},
        {"the last player's later line wins, not the larger",
         {"last,Ann", "Ann,30", "Ann,12"},
         "",
         12,
         "Ann"},
        {"a stored -1 reads as not found", {"Bob,-1"}, "Bob", 0, "Bob"},
        {"a hand-made negative best", {"Bob,-5"}, "Bob", -5, "Bob"},
        {"the last player's hand-made negative best", {"last,Ann", "Ann,-5"}, "", -5, "Ann"},
        {"prefixed score", {"Bob,$10"}, "Bob", 16, "Bob"},
        {"bad score nobody needs", {"last,Ann", "Bob,xx", "Ann,30"}, "Ann", 30, "Ann"},
        {"bad score nobody needs, last player", {"last,Ann", "Bob,xx", "Ann,30"}, "", 30, "Ann"},
        {"bytes that are not UTF-8", {"last,J\xf6rg", "J\xf6rg,4"}, "", 4, "J\xf6rg"},
        {"empty file", {}, "", 0, ""},
    };
    for (const LookUp& c : cases) {
        SCOPED_TRACE(c.label);
        // A copy, because the call writes the found name into its argument and the case is const.
        std::string name = c.name;
        EXPECT_EQ(hs::LookUpScore(c.lines, name), c.score);
        EXPECT_EQ(name, c.nameAfter);
    }
}

// Scores are converted on demand, so a bad one raises an error only when its line belongs to the
// player asked for or to the last player known at that point. 2147483648 is one more than a signed
// 32-bit number can hold.
TEST(LookUpScore, ConvertsOnlyTheFieldsItNeeds) {
    const std::tuple<const char*, Lines, std::string, std::string> cases[] = {
        {"the player's own line", {"last,Ann", "Bob,xx"}, "Bob", "\"xx\" is an invalid integer"},
        {"the last player's line", {"last,Ann", "Ann,1x"}, "", "\"1x\" is an invalid integer"},
        // Before any last-player line the last player is empty, so lines without a name count.
        {"nameless line before the last-player line",
         {"oops", "last,Ann", "Ann,1"},
         "Ann",
         "\"oops\" is an invalid integer"},
        {"beyond 32 bits", {"Bob,2147483648"}, "Bob", "\"2147483648\" is an invalid integer"},
    };
    for (const auto& [label, lines, name, message] : cases) {
        SCOPED_TRACE(label);
        // The binding is const and LookUpScore wants a name it can change.
        std::string in = name;
        EXPECT_EQ(ErrorMessage<rtl::ConvertError>([&] { hs::LookUpScore(lines, in); }), message);
    }
}

// --- save -----------------------------------------------------------------------------------

struct Save {
    // One save: the lines before it, the player and score, and the lines and result expected after
    // it.
    const char* label;
    Lines lines;
    std::string name;
    std::int32_t score;
    Lines after;
    // Empty when the player had no line before the save, even if one is appended now.
    std::optional<std::int32_t> highscore;
    bool full;
};

// A line of the player keeps the larger of its own score and the new one, so saving 7 over "Bob,5"
// and "Bob,9" gives "Bob,7" and "Bob,9", and the reported best is the later line's 9. The player's
// lines are written anew as plain decimals; other players' lines keep their text apart from the
// blanks at their ends. A file without a last-player line does not gain one.
TEST(ApplyScore, KeepsEachPlayersBestAndNamesTheLastPlayer) {
    const Save cases[] = {
        {"lower score keeps the stored one",
         kAnnBob,
         "Bob",
         7,
         {"last,Bob", "Bob,12", "Ann,30"},
         12,
         false},
        {"higher score replaces it",
         kAnnBob,
         "Bob",
         20,
         {"last,Bob", "Bob,20", "Ann,30"},
         20,
         false},
        {"equal score", kAnnBob, "Bob", 12, {"last,Bob", "Bob,12", "Ann,30"}, 12, false},
        {"new player appended",
         kAnnBob,
         "Cid",
         5,
         {"last,Cid", "Bob,12", "Ann,30", "Cid,5"},
         std::nullopt,
         false},
        {"negative score",
         kAnnBob,
         "Cid",
         -5,
         {"last,Cid", "Bob,12", "Ann,30", "Cid,-5"},
         std::nullopt,
         false},
        {"case matters",
         kAnnBob,
         "bob",
         1,
         {"last,bob", "Bob,12", "Ann,30", "bob,1"},
         std::nullopt,
         false},
        {"the player's line is written in plain decimal",
         {"Bob, +012"},
         "Bob",
         5,
         {"Bob,12"},
         12,
         false},
        {"blank lines and blanks around lines vanish",
         {"  last,Ann \r", "", "\t", " Bob,12 ", "Ann,30"},
         "Cid",
         5,
         {"last,Cid", "Bob,12", "Ann,30", "Cid,5"},
         std::nullopt,
         false},
        {"no last-player line gets none",
         {"Bob,12"},
         "Cid",
         3,
         {"Bob,12", "Cid,3"},
         std::nullopt,
         false},
        {"every last-player line rewritten where it stands",
         {"last,Ann", "Bob,1", "last,Bob"},
         "Cid",
         3,
         {"last,Cid", "Bob,1", "last,Cid", "Cid,3"},
         std::nullopt,
         false},
        {"each of the player's lines gets its own best",
         {"Bob,5", "Ann,1", "Bob,9"},
         "Bob",
         7,
         {"Bob,7", "Ann,1", "Bob,9"},
         9,
         false},
        {"a bad score in a line the save does not need passes",
         {"Ann,xx", "junk", "Bob,3"},
         "Bob",
         5,
         {"Ann,xx", "junk", "Bob,5"},
         5,
         false},
        {"others' lines stay byte for byte, whatever their encoding",
         {"J\xf6rg,12", "\xff\xfe,3", "Zo\0e,4"s, "A\rB, 0x10 ", "Bob,1"},
         "Bob",
         2,
         {"J\xf6rg,12", "\xff\xfe,3", "Zo\0e,4"s, "A\rB, 0x10", "Bob,2"},
         2,
         false},
        {"a name that is not UTF-8", {"J\xf6rg,12"}, "J\xf6rg", 20, {"J\xf6rg,20"}, 20, false},
        {"empty file", {}, "Bob", 4, {"Bob,4"}, std::nullopt, false},
    };
    for (const Save& c : cases) {
        SCOPED_TRACE(c.label);
        const hs::SaveResult result = hs::ApplyScore(c.lines, c.name, c.score);
        EXPECT_EQ(result.lines, c.after);
        EXPECT_EQ(result.highscore, c.highscore);
        EXPECT_EQ(result.tableFull, c.full);
    }
}

TEST(ApplyScore, NewPlayerOnlyWhileFewerThan25PlayerLines) {
    // The numbers lie on both sides of the limit: 24 leaves one place, 25 is exactly full, and 26
    // and 30 are files that already hold more than the limit.
    for (const int players : {24, 25, 26, 30}) {
        SCOPED_TRACE(std::to_string(players) + " player lines");
        const Lines before = Players(players);
        const hs::SaveResult result = hs::ApplyScore(before, "new", 99);
        Lines expected = before;
        // The last-player line takes the new name even when there is no room for the score, so a
        // full table still changes in this one line.
        expected[0] = "last,new";
        if (players < hs::kMaxPlayers) {
            expected.push_back("new,99");
        }
        EXPECT_EQ(result.lines, expected);
        EXPECT_EQ(result.tableFull, players >= hs::kMaxPlayers);
        EXPECT_FALSE(result.highscore);
    }
}

// Runs two saves in a row on the same lines. The first brings 24 players to 25 and is not yet
// reported as full; the second finds no place, leaves "x,1" at the end and still names y as the
// last player.
TEST(ApplyScore, TwentyFifthPlayerFillsTheTable) {
    const hs::SaveResult first = hs::ApplyScore(Players(24), "x", 1);
    EXPECT_FALSE(first.tableFull);
    EXPECT_EQ(first.lines.back(), "x,1");
    const hs::SaveResult second = hs::ApplyScore(first.lines, "y", 2);
    EXPECT_TRUE(second.tableFull);
    EXPECT_EQ(second.lines.back(), "x,1");
    EXPECT_EQ(second.lines.front(), "last,y");
}

TEST(ApplyScore, WhatCountsAsAPlayerLine) {
    // Lines without a comma count; last-player lines and blank lines do not.
    Lines lines = Players(23);
    // This makes 24 lines that count. The second last-player line and the blank one after it must
    // add nothing, or the save below would already find the table full.
    lines.push_back("no comma");
    lines.push_back("last,p2");
    lines.push_back("   ");
    EXPECT_EQ(hs::ApplyScore(lines, "new", 1).lines.back(), "new,1");
    // The save above returned its lines and left `lines` as it was, so this is the 25th line that
    // counts, not the 26th.
    lines.push_back("another");
    EXPECT_TRUE(hs::ApplyScore(lines, "new", 1).tableFull);
}

// The limit holds back new names only. p30 has a line with 30, so 50 replaces it although the file
// holds more than 25 players.
TEST(ApplyScore, AKnownPlayerIsUpdatedInAFullTable) {
    const hs::SaveResult result = hs::ApplyScore(Players(30), "p30", 50);
    EXPECT_FALSE(result.tableFull);
    EXPECT_EQ(result.lines.back(), "p30,50");
    EXPECT_EQ(result.highscore, 50);
}

// Unlike a bad score in someone else's line, one in the player's own line stops the save. Each of
// the player's lines is converted, so "Bob,1 2" fails even after a good "Bob,1". An empty field is
// an error too and does not count as 0.
TEST(ApplyScore, BadScoreOfThePlayerIsAConversionError) {
    const std::pair<Lines, std::string> cases[] = {
        {{"last,Ann", "Bob,twelve"}, "\"twelve\" is an invalid integer"},
        {{"Bob,"}, "\"\" is an invalid integer"},
        {{"Bob,4294967295"}, "\"4294967295\" is an invalid integer"},
        {{"Bob,1", "Bob,1 2"}, "\"1 2\" is an invalid integer"},
    };
    for (const auto& [lines, message] : cases) {
        SCOPED_TRACE(message);
        EXPECT_EQ(ErrorMessage<rtl::ConvertError>([&] { hs::ApplyScore(lines, "Bob", 3); }),
                  message);
    }
}

// --- the dialog's table ---------------------------------------------------------------------

TEST(PadScore, BlanksInFrontUpToSixCharacters) {
    // Six is a minimum width and not a limit: "1234567" comes back uncut, and the empty text
    // becomes six blanks.
    const std::pair<std::string, std::string> cases[] = {
        {"0", "     0"},      {"12", "    12"},       {"-5", "    -5"},
        {"123456", "123456"}, {"1234567", "1234567"}, {"", "      "},
    };
    for (const auto& [score, padded] : cases) {
        EXPECT_EQ(hs::PadScore(score), padded);
    }
}

// Equal scores have no fixed order. In A,5 B,5 C,7 the exchange that brings C to the front puts A
// where C stood, behind B; in A,5 C,7 B,5 A lands in the second place and stays before B. The
// order follows the converted number while the text is kept, so "$10" sorts as 16. A single row is
// compared with nothing, so its score is not converted.
TEST(LoadTable, BestFirstByTheDialogsExchangeSort) {
    const std::tuple<const char*, Lines, std::string> cases[] = {
        {"equal scores are exchanged past each other",
         {"A,5", "B,5", "C,7"},
         "[C|     7][B|     5][A|     5]"},
        {"equal scores keep their places", {"A,5", "C,7", "B,5"}, "[C|     7][A|     5][B|     5]"},
        {"last-player lines never show",
         {"Ann,3", "last,Ann", "Bob,9", "last,Bob"},
         "[Bob|     9][Ann|     3]"},
        {"score texts shown as stored",
         {"A,-1", "B,$10", "C, 3", "D,1234567"},
         "[D|1234567][B|   $10][C|     3][A|    -1]"},
        {"blank lines and a line without a comma",
         {"", "  Ann,3  ", "\t", "8"},
         "[|     8][Ann|     3]"},
        {"no player lines", {"last,Ann", ""}, ""},
        {"one player line is not converted", {"last,Ann", "Ann,xx"}, "[Ann|    xx]"},
    };
    for (const auto& [label, lines, rows] : cases) {
        SCOPED_TRACE(label);
        EXPECT_EQ(Show(hs::LoadTable(lines)), rows);
    }
}

// 25 limits new players, not loading: all 30 rows come back. Their scores equal their numbers, so
// best first means p30 down to p1.
TEST(LoadTable, KeepsEveryPlayerOfAnOversizedFile) {
    const std::vector<hs::Row> rows = hs::LoadTable(Players(30));
    ASSERT_EQ(rows.size(), 30u);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(rows[std::size_t(i)].name, "p" + std::to_string(30 - i));
    }
}

// Two rows are enough to need a comparison, so here the bad score is converted and fails, where
// the single row "Ann,xx" above passes.
TEST(LoadTable, BadScoreAmongSeveralPlayersIsAConversionError) {
    EXPECT_EQ(ErrorMessage<rtl::ConvertError>([] {
                  hs::LoadTable({"A,1", "B,1y"});
              }),
              "\"1y\" is an invalid integer");
    EXPECT_EQ(ErrorMessage<rtl::ConvertError>([] {
                  hs::LoadTable({"A,", "B,1"});
              }),
              "\"\" is an invalid integer");
}

// One store of the dialog's table: `rows` is the grid, `current` the lines the file holds now and
// `player` the current player. `highscore` is text, since the scores are not converted on this
// way.
struct Store {
    const char* label;
    std::vector<hs::Row> rows;
    Lines current;
    std::string player;
    Lines lines;
    std::string highscore;
};

// The first last-player line with a name decides who is kept, provided that name still has a row;
// otherwise "Blib" is written. Rows follow in grid order without their padding, and empty ones are
// left out. The highscore is the stripped text of the player's last matching row, so rows with 9
// and 3 give "3", and "0" stands for no match or an empty player.
TEST(BuildStore, WritesTheLastPlayerLineThenTheRows) {
    // Grid() fills up to 25 rows, so these cases contain empty rows. That matters where the file
    // names no last player: the empty name matches an empty row and "last," is written, not
    // "last,Blib".
    const std::vector<hs::Row> table = Grid({{"Bob", "    20"}, {"Ann", "     5"}});
    const Store cases[] = {
        {"last player kept",
         table,
         {"Bob,1", "last,Ann"},
         "Ann",
         {"last,Ann", "Bob,20", "Ann,5"},
         "5"},
        {"last player deleted: Blib",
         table,
         {"last,Cid"},
         "Bob",
         {"last,Blib", "Bob,20", "Ann,5"},
         "20"},
        {"first last-player line with a name",
         table,
         {"last,", "last,Bob", "last,Ann"},
         "Bob",
         {"last,Bob", "Bob,20", "Ann,5"},
         "20"},
        {"empty current player", table, {"last,Ann"}, "", {"last,Ann", "Bob,20", "Ann,5"}, "0"},
        {"current player absent", table, {"last,Ann"}, "Cid", {"last,Ann", "Bob,20", "Ann,5"}, "0"},
        {"current player in another case",
         table,
         {"last,Ann"},
         "bob",
         {"last,Ann", "Bob,20", "Ann,5"},
         "0"},
        {"no last-player line while an empty row stands",
         table,
         {"Bob,20"},
         "Bob",
         {"last,", "Bob,20", "Ann,5"},
         "20"},
        {"rows emptied in place write nothing",
         Grid({{"Bob", "    20"}, {}, {"Ann", "     5"}}),
         {"last,Ann"},
         "Ann",
         {"last,Ann", "Bob,20", "Ann,5"},
         "5"},
        {"later row of the current player wins",
         Grid({{"Bob", "  9 "}, {"Bob", "  3"}}),
         {"last,Bob"},
         "Bob",
         {"last,Bob", "Bob,9", "Bob,3"},
         "3"},
        {"texts written as they stand, score stripped, never converted",
         Grid({{"J\xf6rg", " \t12\t"}, {" x ", "  bad"}}),
         {"last,J\xf6rg"},
         "J\xf6rg",
         {"last,J\xf6rg", "J\xf6rg,12", " x ,bad"},
         "12"},
        {"Reset then store",
         Grid({{"Blib", "     0"}}),
         {"last,Ann", "Ann,30", "Bob,12"},
         "Ann",
         {"last,Blib", "Blib,0"},
         "0"},
    };
    for (const Store& c : cases) {
        SCOPED_TRACE(c.label);
        const hs::StoreResult result = hs::BuildStore(c.rows, c.current, c.player);
        EXPECT_EQ(result.lines, c.lines);
        EXPECT_EQ(result.highscore, c.highscore);
    }
}

// The counterpart to the case with an empty row: all 25 rows have names, so the missing last
// player matches none of them and Blib takes its place.
TEST(BuildStore, FullTableWithoutLastPlayerNamesBlib) {
    std::vector<hs::Row> rows;
    for (int i = 1; i <= 25; ++i) {
        // Padded as the dialog holds it, so the "7" expected below also shows that the blanks are
        // taken off again.
        rows.push_back({"p" + std::to_string(i), hs::PadScore(std::to_string(i))});
    }
    const hs::StoreResult result = hs::BuildStore(rows, {"p1,1"}, "p7");
    // One last-player line and 25 rows. An ASSERT, as front() and back() need a vector that is not
    // empty.
    ASSERT_EQ(result.lines.size(), 26u);
    EXPECT_EQ(result.lines.front(), "last,Blib");
    EXPECT_EQ(result.lines.back(), "p25,25");
    EXPECT_EQ(result.highscore, "7");
}

// Takes 30 players through LoadTable and back. None is dropped on the way, and "last,p1" survives
// because p1 still has a row, though sorting has moved it to the end.
TEST(BuildStore, WritesEveryRowOfAnOversizedTable) {
    const std::vector<hs::Row> rows = hs::LoadTable(Players(30));
    const hs::StoreResult result = hs::BuildStore(rows, Players(30), "p30");
    // The last-player line and 30 rows; the checks below index up to 30, so a shorter result must
    // end the test here.
    ASSERT_EQ(result.lines.size(), 31u);
    EXPECT_EQ(result.lines[0], "last,p1");
    EXPECT_EQ(result.lines[1], "p30,30");
    EXPECT_EQ(result.lines[30], "p1,1");
    EXPECT_EQ(result.highscore, "30");
}

}  // namespace
