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
#include "temp_dir.h"

namespace {

using namespace std::string_literals;

using Lines = std::vector<std::string>;

const Lines kAnnBob = {"last,Ann", "Bob,12", "Ann,30"};

// n player lines p1,1 ... pn,n after a last-player line.
Lines Players(int n) {
    Lines lines = {"last,p1"};
    for (int i = 1; i <= n; ++i) {
        lines.push_back("p" + std::to_string(i) + "," + std::to_string(i));
    }
    return lines;
}

// The grid as the dialog holds it: `filled` then empty rows up to 25.
std::vector<hs::Row> Grid(std::vector<hs::Row> filled) {
    while (filled.size() < std::size_t(hs::kMaxPlayers)) {
        filled.push_back(hs::Row{});
    }
    return filled;
}

std::string Show(const std::vector<hs::Row>& rows) {
    std::string text;
    for (const hs::Row& row : rows) {
        text += "[" + row.name + "|" + row.score + "]";
    }
    return text;
}

// --- the line rules -------------------------------------------------------------------------

struct Parsed {
    std::string raw;
    bool blank;
    std::string name;
    std::string field;
};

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
        ASSERT_EQ(!line, c.blank);
        if (line) {
            EXPECT_EQ(line->name, c.name);
            EXPECT_EQ(line->field, c.field);
        }
    }
}

TEST(ParseLine, OnlyTheExactNameLastMarksTheLastPlayer) {
    EXPECT_TRUE(hs::ParseLine("last,Ann")->IsLastPlayer());
    EXPECT_TRUE(hs::ParseLine("  last,")->IsLastPlayer());
    EXPECT_FALSE(hs::ParseLine("Last,Ann")->IsLastPlayer());
    EXPECT_FALSE(hs::ParseLine("last ,Ann")->IsLastPlayer());
    EXPECT_FALSE(hs::ParseLine("last")->IsLastPlayer());  // no comma: all score field
}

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
        {" ", "it begins or ends with a blank or a control character"},
    };
    for (const auto& [name, problem] : cases) {
        SCOPED_TRACE("name: " + name);
        EXPECT_EQ(hs::NameProblem(name), problem);
    }
}

// Every name the rules accept comes back from its own line as itself.
TEST(NameProblem, AnAcceptedNameReadsBackAsItself) {
    for (const std::string name : {"Ann", "", "J\xf6rg", "a b", "x\ty", "lastly", "-1"}) {
        SCOPED_TRACE("name: " + name);
        ASSERT_FALSE(hs::NameProblem(name));
        const std::optional<hs::Line> line = hs::ParseLine(name + ",5");
        ASSERT_TRUE(line);
        EXPECT_EQ(line->name, name);
        EXPECT_FALSE(line->IsLastPlayer());
        EXPECT_EQ(hs::ParseLine("last," + name)->field, name);
    }
}

TEST(TableProblem, TablesAsTheGameWritesThem) {
    const std::tuple<const char*, std::string, bool> cases[] = {
        {"last player and players", "last,Ann\r\nAnn,30\r\nBob,12\r\n", true},
        {"no last player", "last,\r\nBob,12\r\n", true},
        {"only the last-player line", "last,Blib\r\n", true},
        {"a player without a name", "last,\r\n,5\r\n", true},
        {"negative and extreme scores", "last,A\r\nA,-5\r\nB,2147483647\r\nC,-2147483648\r\n",
         true},
        {"a name that is not UTF-8", "last,J\xf6rg\r\nJ\xf6rg,30\r\n", true},
        {"empty", "", false},
        {"no CR LF at the end", "last,Ann\r\nAnn,30", false},
        {"LF alone", "last,Ann\nAnn,30\n", false},
        {"a blank line", "last,Ann\r\n\r\nAnn,30\r\n", false},
        {"a stray CR", "last,Ann\r\nAn\rn,30\r\n", false},
        {"the first line is a player", "Ann,30\r\nlast,Ann\r\n", false},
        {"two last-player lines", "last,Ann\r\nlast,Bob\r\n", false},
        {"a comma in the last player", "last,Cid,99\r\nCid,0\r\n", false},
        {"the last player is \"last\"", "last,last\r\nAnn,1\r\n", false},
        {"a blank before the last player", "last, Ann\r\nAnn,1\r\n", false},
        {"a comma in a player's name", "last,Cid\r\nCid,99,1\r\n", false},
        {"a blank around a player's name", "last,Ann\r\n Ann,1\r\n", false},
        {"a line without a comma", "last,Ann\r\n12\r\n", false},
        {"a blank in the score", "last,Ann\r\nAnn, 30\r\n", false},
        {"a leading zero", "last,Ann\r\nAnn,030\r\n", false},
        {"a plus sign", "last,Ann\r\nAnn,+30\r\n", false},
        {"a prefixed score", "last,Ann\r\nAnn,$1E\r\n", false},
        {"beyond 32 bits", "last,Ann\r\nAnn,2147483648\r\n", false},
        {"minus zero", "last,Ann\r\nAnn,-0\r\n", false},
        {"an empty score", "last,Ann\r\nAnn,\r\n", false},
        {"a byte order mark", "\xef\xbb\xbflast,Ann\r\nAnn,30\r\n", false},
    };
    for (const auto& [label, bytes, wellFormed] : cases) {
        SCOPED_TRACE(label);
        const std::optional<std::string> problem = hs::TableProblem(bytes);
        EXPECT_EQ(!problem, wellFormed) << (problem ? *problem : "no problem found");
    }
}

// --- lookup ---------------------------------------------------------------------------------

struct LookUp {
    const char* label;
    Lines lines;
    std::string name;
    std::int32_t score;
    std::string nameAfter;
};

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
        {"a stored -1 reads as not found", {"Bob,-1"}, "Bob", 0, "Bob"},
        {"prefixed score", {"Bob,$10"}, "Bob", 16, "Bob"},
        {"bad score nobody needs", {"last,Ann", "Bob,xx", "Ann,30"}, "Ann", 30, "Ann"},
        {"bad score nobody needs, last player", {"last,Ann", "Bob,xx", "Ann,30"}, "", 30, "Ann"},
        {"bytes that are not UTF-8", {"last,J\xf6rg", "J\xf6rg,4"}, "", 4, "J\xf6rg"},
        {"empty file", {}, "", 0, ""},
    };
    for (const LookUp& c : cases) {
        SCOPED_TRACE(c.label);
        std::string name = c.name;
        EXPECT_EQ(hs::LookUpScore(c.lines, name), c.score);
        EXPECT_EQ(name, c.nameAfter);
    }
}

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
        std::string in = name;
        EXPECT_EQ(ErrorMessage<rtl::ConvertError>([&] { hs::LookUpScore(lines, in); }), message);
    }
}

// --- save -----------------------------------------------------------------------------------

struct Save {
    const char* label;
    Lines lines;
    std::string name;
    std::int32_t score;
    Lines after;
    std::optional<std::int32_t> highscore;
    bool full;
};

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
    for (const int players : {24, 25, 26, 30}) {
        SCOPED_TRACE(std::to_string(players) + " player lines");
        const Lines before = Players(players);
        const hs::SaveResult result = hs::ApplyScore(before, "new", 99);
        Lines expected = before;
        expected[0] = "last,new";
        if (players < hs::kMaxPlayers) {
            expected.push_back("new,99");
        }
        EXPECT_EQ(result.lines, expected);
        EXPECT_EQ(result.tableFull, players >= hs::kMaxPlayers);
        EXPECT_FALSE(result.highscore);
    }
}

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
    lines.push_back("no comma");
    lines.push_back("last,p2");
    lines.push_back("   ");
    EXPECT_EQ(hs::ApplyScore(lines, "new", 1).lines.back(), "new,1");
    lines.push_back("another");
    EXPECT_TRUE(hs::ApplyScore(lines, "new", 1).tableFull);
}

TEST(ApplyScore, AKnownPlayerIsUpdatedInAFullTable) {
    const hs::SaveResult result = hs::ApplyScore(Players(30), "p30", 50);
    EXPECT_FALSE(result.tableFull);
    EXPECT_EQ(result.lines.back(), "p30,50");
    EXPECT_EQ(result.highscore, 50);
}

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
    const std::pair<std::string, std::string> cases[] = {
        {"0", "     0"},      {"12", "    12"},       {"-5", "    -5"},
        {"123456", "123456"}, {"1234567", "1234567"}, {"", "      "},
    };
    for (const auto& [score, padded] : cases) {
        EXPECT_EQ(hs::PadScore(score), padded);
    }
}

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

// The dialog's sort as first written: both scores converted at every comparison, rows exchanged
// when the later one is greater. The reference for the order and for the error.
std::vector<hs::Row> ExchangeSortReference(const Lines& lines) {
    std::vector<hs::Row> rows;
    for (const std::string& raw : lines) {
        const std::optional<hs::Line> line = hs::ParseLine(raw);
        if (line && !line->IsLastPlayer()) {
            rows.push_back(hs::Row{line->name, line->field});
        }
    }
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        for (std::size_t j = i + 1; j < rows.size(); ++j) {
            const std::int32_t later = rtl::StrToInt(rows[j].score);
            const std::int32_t earlier = rtl::StrToInt(rows[i].score);
            if (later > earlier) {
                std::swap(rows[i], rows[j]);
            }
        }
    }
    for (hs::Row& row : rows) {
        row.score = hs::PadScore(row.score);
    }
    return rows;
}

// The table, or the error's message.
template <class Load>
std::string Outcome(Load load, const Lines& lines) {
    try {
        return Show(load(lines));
    } catch (const rtl::ConvertError& error) {
        return std::string("error: ") + error.what();
    }
}

TEST(LoadTable, SameOrderAndSameErrorAsTheExchangeSortOnManyTables) {
    // Few distinct scores, so that ties abound; the same value written several ways; now and
    // then a score that is no number, in any row.
    const char* const scores[] = {"0", "1", "2", "3", "3", "7", "$3", " 7", "-1", "12"};
    const char* const bad[] = {"x", "", "1y", "9999999999"};
    std::mt19937 draw(20260101);
    for (int table = 0; table < 4000; ++table) {
        const int size = table < 3500 ? int(draw() % 14) : int(draw() % 120);
        const unsigned kinds = 2 + draw() % 9;
        const bool withBad = draw() % 4 == 0;
        Lines lines = {"last,p0"};
        for (int i = 0; i < size; ++i) {
            const std::string score =
                withBad && draw() % 10 == 0 ? bad[draw() % 4] : scores[draw() % kinds];
            lines.push_back("p" + std::to_string(i) + "," + score);
        }
        SCOPED_TRACE("table " + std::to_string(table));
        ASSERT_EQ(Outcome(hs::LoadTable, lines), Outcome(ExchangeSortReference, lines));
    }
}

TEST(ExchangeSortOrder, TiesAsTheExchangesLeaveThem) {
    const std::pair<std::vector<std::int32_t>, std::vector<std::size_t>> cases[] = {
        {{}, {}},
        {{5}, {0}},
        {{5, 5, 7}, {2, 1, 0}},
        {{5, 7, 5}, {1, 0, 2}},
        {{1, 2, 3, 4}, {3, 2, 1, 0}},  // every exchange of the worst case, none of its work
        {{1, 1, 1, 9, 1}, {3, 1, 2, 0, 4}},
        {{4, 4, 4, 4}, {0, 1, 2, 3}},
    };
    for (const auto& [values, order] : cases) {
        EXPECT_EQ(hs::ExchangeSortOrder(values), order);
    }
}

TEST(LoadTable, KeepsEveryPlayerOfAnOversizedFile) {
    const std::vector<hs::Row> rows = hs::LoadTable(Players(30));
    ASSERT_EQ(rows.size(), 30u);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(rows[std::size_t(i)].name, "p" + std::to_string(30 - i));
    }
}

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

struct Merge {
    const char* label;
    std::vector<hs::Row> rows;
    Lines loaded;
    Lines current;
    std::string after;
};

TEST(MergeChangedLines, AppliesWhatASaveChangedWhileTheDialogWasOpen) {
    const Lines loaded = {"last,Ann", "Ann,30", "Bob,12"};
    const std::vector<hs::Row> shown = {{"Ann", "    30"}, {"Bob", "    12"}, {}, {}};
    const std::vector<hs::Row> bobDeleted = {{"Ann", "    30"}, {}, {}, {}};
    const Merge cases[] = {
        {"nothing changed", shown, loaded, loaded, "[Ann|    30][Bob|    12][|][|]"},
        {"only blanks and line ends changed",
         shown,
         loaded,
         {"last,Ann\r", "  Ann,30", "", "Bob,12 \t"},
         "[Ann|    30][Bob|    12][|][|]"},
        {"a deleted player whose line did not change stays deleted",
         bobDeleted,
         loaded,
         {"last,Bob", "Ann,30", "Bob,12"},
         "[Ann|    30][|][|][|]"},
        {"a better score of a player in the table",
         shown,
         loaded,
         {"last,Bob", "Ann,30", "Bob,20"},
         "[Ann|    30][Bob|    20][|][|]"},
        {"a lower score leaves the row",
         shown,
         loaded,
         {"last,Bob", "Ann,30", "Bob,3"},
         "[Ann|    30][Bob|    12][|][|]"},
        {"a raised score moves its row up",
         shown,
         loaded,
         {"last,Bob", "Ann,30", "Bob,40"},
         "[Bob|    40][Ann|    30][|][|]"},
        {"a new player goes where its score belongs, past empty rows",
         {{"Ann", "    30"}, {}, {"Bob", "    12"}, {}},
         loaded,
         {"last,Cid", "Ann,30", "Bob,12", "Cid,5"},
         "[Ann|    30][|][Bob|    12][Cid|     5]"},
        {"a new best player goes first",
         {{"Ann", "    30"}, {"Cid", "    10"}, {}},
         {"last,Ann", "Ann,30", "Cid,10"},
         {"last,Dan", "Ann,30", "Cid,10", "Dan,50"},
         "[Dan|    50][Ann|    30][Cid|    10]"},
        {"a new player between two, an empty row between them",
         {{"Ann", "    30"}, {}, {"Bob", "    12"}},
         loaded,
         {"last,Cid", "Ann,30", "Bob,12", "Cid,20"},
         "[Ann|    30][Cid|    20][Bob|    12]"},
        {"a new player with a score equal to a row's goes after it",
         {{"Ann", "    30"}, {"Bob", "    12"}, {}},
         loaded,
         {"last,Cid", "Ann,30", "Bob,12", "Cid,12"},
         "[Ann|    30][Bob|    12][Cid|    12]"},
        {"a deleted player saved again comes back in its place",
         bobDeleted,
         loaded,
         {"last,Bob", "Ann,30", "Bob,40"},
         "[Bob|    40][Ann|    30][|][|]"},
        {"no empty row left",
         {{"Ann", "    30"}, {"Bob", "    12"}},
         loaded,
         {"Ann,30", "Bob,12", "Cid,5"},
         "[Ann|    30][Bob|    12]"},
        {"every row of the player",
         {{"Bob", "     1"}, {"Bob", "    50"}, {}},
         {"Bob,1", "Bob,50"},
         {"Bob,9", "Bob,50"},
         "[Bob|    50][Bob|     9][|]"},
        {"a score that does not convert leaves the row",
         {{"Ann", "    xx"}, {"Bob", "    12"}},
         {"Ann,xx", "Bob,12"},
         {"Ann,40", "Bob,1x"},
         "[Ann|    xx][Bob|    12]"},
        {"scores that do not convert are passed over",
         {{"Ann", "    xx"}, {"Bob", "    12"}, {}, {}},
         {"Ann,xx", "Bob,12"},
         {"Ann,xx", "Bob,12", "Cid,20", "Dan,zz"},
         "[Ann|    xx][Cid|    20][Bob|    12][Dan|    zz]"},
        {"a new player's second line meets the row it took",
         {{"Ann", "    30"}, {}},
         {"Ann,30"},
         {"Ann,30", "Cid,5", "Cid,5"},
         "[Ann|    30][Cid|     5]"},
        {"a changed line held twice in the file fills one row",
         {{}, {}, {}},
         {"Cid,5"},
         {"Cid,5", "Cid,5"},
         "[Cid|     5][|][|]"},
        {"last-player lines and nameless lines make no row",
         {{}, {}},
         {},
         {"last,Zed", "77", ",5"},
         "[|][|]"},
    };
    for (const Merge& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<hs::Row> rows = c.rows;
        hs::MergeChangedLines(rows, c.loaded, c.current);
        EXPECT_EQ(Show(rows), c.after);
    }
}

// The merge as first written: every changed line applied by passes over all the rows, each
// row's score converted at every pass. The reference for the rows the merge leaves.
namespace merge_reference {

std::size_t PlaceFor(const std::vector<hs::Row>& rows, const std::string& score) {
    std::int32_t value = 0;
    const bool converts = rtl::TryStrToInt(score, value);
    std::size_t after = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].Empty()) {
            continue;
        }
        std::int32_t other = 0;
        if (converts && rtl::TryStrToInt(rows[i].score, other) && other < value) {
            return i;
        }
        after = i + 1;
    }
    return after;
}

bool RaiseHeldRows(std::vector<hs::Row>& rows, const hs::Line& line) {
    bool held = false;
    std::vector<hs::Row> raised;
    for (auto row = rows.begin(); row != rows.end();) {
        if (row->Empty() || row->name != line.name) {
            ++row;
            continue;
        }
        held = true;
        std::int32_t shown = 0;
        std::int32_t saved = 0;
        if (rtl::TryStrToInt(row->score, shown) && rtl::TryStrToInt(line.field, saved) &&
            saved > shown) {
            raised.push_back(hs::Row{line.name, hs::PadScore(rtl::IntToStr(saved))});
            row = rows.erase(row);
        } else {
            ++row;
        }
    }
    for (const hs::Row& row : raised) {
        rows.insert(rows.begin() + std::ptrdiff_t(PlaceFor(rows, row.score)), row);
    }
    return held;
}

void InsertNewPlayer(std::vector<hs::Row>& rows, const hs::Line& line) {
    const auto empty =
        std::find_if(rows.rbegin(), rows.rend(), [](const hs::Row& row) { return row.Empty(); });
    if (empty == rows.rend()) {
        return;
    }
    rows.erase(std::next(empty).base());
    const hs::Row row{line.name, hs::PadScore(line.field)};
    rows.insert(rows.begin() + std::ptrdiff_t(PlaceFor(rows, row.score)), row);
}

void MergeChangedLines(std::vector<hs::Row>& rows, const Lines& loaded, const Lines& current) {
    std::map<std::string, int> unchanged;
    for (const std::string& raw : loaded) {
        const std::optional<hs::Line> line = hs::ParseLine(raw);
        if (line && !line->IsLastPlayer()) {
            ++unchanged[rtl::Trim(raw)];
        }
    }
    for (const std::string& raw : current) {
        const std::optional<hs::Line> line = hs::ParseLine(raw);
        if (!line || line->IsLastPlayer() || line->name.empty()) {
            continue;
        }
        const auto same = unchanged.find(rtl::Trim(raw));
        if (same != unchanged.end() && same->second > 0) {
            --same->second;
            continue;
        }
        if (!RaiseHeldRows(rows, *line)) {
            InsertNewPlayer(rows, *line);
        }
    }
}

}  // namespace merge_reference

TEST(MergeChangedLines, SameRowsAsOnePassPerLineOnManyTables) {
    // Few names and few scores, so that a player holds several rows and ties abound; the same
    // value written several ways, the extremes, scores that do not convert; rows as the dialog
    // shows them (best first, some deleted) or in any order, empty ones among them.
    const char* const names[] = {"Ann", "Bob", "Cid", "Dan", "Eve", "Fay"};
    const char* const scores[] = {"0",  "1",  "3",          "3",           "7", "12",
                                  "$3", " 7", "2147483647", "-2147483648", "-1"};
    const char* const bad[] = {"xx", "", "1y", "9999999999", "-"};
    std::mt19937 draw(20261222);
    for (int table = 0; table < 5300; ++table) {
        const bool large = table >= 5000;
        const unsigned nameKinds = 1 + draw() % 6;
        const unsigned scoreKinds = 1 + draw() % 11;
        const bool withBad = draw() % 3 == 0;
        const auto name = [&] { return std::string(names[draw() % nameKinds]); };
        const auto score = [&] {
            return std::string(withBad && draw() % 6 == 0 ? bad[draw() % 5]
                                                          : scores[draw() % scoreKinds]);
        };

        Lines loaded = {"last," + name()};
        for (int n = int(draw() % (large ? 150 : 12)); n > 0; --n) {
            loaded.push_back(name() + "," + score());
        }
        std::vector<hs::Row> rows;
        if (draw() % 2 == 0) {
            try {
                rows = hs::LoadTable(loaded);
            } catch (const rtl::ConvertError&) {
            }
        } else {
            for (int n = int(draw() % (large ? 150 : 12)); n > 0; --n) {
                rows.push_back(hs::Row{name(), hs::PadScore(score())});
            }
        }
        for (hs::Row& row : rows) {
            if (draw() % 5 == 0) {
                // A deleted row; now and then one whose score text stayed.
                row = hs::Row{"", draw() % 4 == 0 ? row.score : ""};
            }
        }
        if (draw() % 2 == 0) {
            rows = Grid(rows);
        }
        for (int n = int(draw() % 3); n > 0; --n) {
            rows.push_back(hs::Row{});
        }

        // What the file holds at the store: the loaded lines kept, dropped, given a new score
        // or other blanks, among new lines of every kind.
        Lines current;
        for (const std::string& line : loaded) {
            switch (draw() % 6) {
                case 0:
                    break;
                case 1:
                    current.push_back(hs::ParseLine(line)->name + "," + score());
                    break;
                case 2:
                    current.push_back("  " + line + " \r");
                    break;
                default:
                    current.push_back(line);
            }
        }
        for (int n = int(draw() % (large ? 200 : 10)); n > 0; --n) {
            Lines added;
            switch (draw() % 8) {
                case 0:
                    added = {"last," + name()};
                    break;
                case 1:
                    added = {draw() % 2 == 0 ? "77" : "," + score(), ""};
                    break;
                case 2:
                    if (!current.empty()) {
                        added = {current[draw() % current.size()]};
                    }
                    break;
                case 3: {  // one player saved again and again, better each time
                    const std::string who = name();
                    for (int value = int(draw() % 5); value < 14; value += 1 + int(draw() % 3)) {
                        added.push_back(who + "," + std::to_string(value));
                    }
                    break;
                }
                default:
                    added = {name() + "," + score()};
            }
            current.insert(current.begin() + std::ptrdiff_t(draw() % (current.size() + 1)),
                           added.begin(), added.end());
        }

        std::vector<hs::Row> merged = rows;
        hs::MergeChangedLines(merged, loaded, current);
        std::vector<hs::Row> expected = rows;
        merge_reference::MergeChangedLines(expected, loaded, current);
        SCOPED_TRACE("table " + std::to_string(table) + ": " + Show(rows));
        ASSERT_EQ(Show(merged), Show(expected));
    }
}

struct Store {
    const char* label;
    std::vector<hs::Row> rows;
    Lines current;
    std::string player;
    Lines lines;
    std::string highscore;
};

TEST(BuildStore, WritesTheLastPlayerLineThenTheRows) {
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

TEST(BuildStore, FullTableWithoutLastPlayerNamesBlib) {
    std::vector<hs::Row> rows;
    for (int i = 1; i <= 25; ++i) {
        rows.push_back({"p" + std::to_string(i), hs::PadScore(std::to_string(i))});
    }
    const hs::StoreResult result = hs::BuildStore(rows, {"p1,1"}, "p7");
    ASSERT_EQ(result.lines.size(), 26u);
    EXPECT_EQ(result.lines.front(), "last,Blib");
    EXPECT_EQ(result.lines.back(), "p25,25");
    EXPECT_EQ(result.highscore, "7");
}

TEST(BuildStore, WritesEveryRowOfAnOversizedTable) {
    const std::vector<hs::Row> rows = hs::LoadTable(Players(30));
    const hs::StoreResult result = hs::BuildStore(rows, Players(30), "p30");
    ASSERT_EQ(result.lines.size(), 31u);
    EXPECT_EQ(result.lines[0], "last,p1");
    EXPECT_EQ(result.lines[1], "p30,30");
    EXPECT_EQ(result.lines[30], "p1,1");
    EXPECT_EQ(result.highscore, "30");
}

}  // namespace
