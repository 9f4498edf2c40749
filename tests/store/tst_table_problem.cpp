// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// What the tests and the fuzz target take for a table as the game writes it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>

#include "support/table_problem.h"

namespace {

// Checks hs::TableProblem, which takes a file's bytes and gives back nothing for a table in the
// game's own form, or else a text about the problem. Each case pairs the bytes with whether they
// are well formed, and one loop compares that with the absence of a problem. The wording of a
// problem is not compared, so a change to it breaks no case here.
TEST(TableProblem, TablesAsTheGameWritesThem) {
    // The form is narrower than what the table reader accepts: a score must be plain decimal, so
    // 030, +30, -0 and $1E are refused, and 2147483647 passes where 2147483648 is one too many.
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
        // On a mismatch the message shows the problem that was reported, or says that a bad table
        // passed.
        EXPECT_EQ(!problem, wellFormed) << (problem ? *problem : "no problem found");
    }
}

}  // namespace
