// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The hi.txt store: its line rules and the operations on the table, as plain functions from lines
// to lines, plus the thin file operations over them. No GUI code here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/text_key.h"

namespace hs {

// The catalogue's context of the reasons NameProblem gives.
inline const char* const kMessageContext = "hs";

constexpr int kMaxPlayers = 25;
inline const char* const kFileName = "hi.txt";
inline const char* const kTmpName = "hi.tmp";
inline const char* const kDefaultPlayer = "Blib";
inline const char* const kLastName = "last";

// One non-blank line of the file: stripped, split at its first comma. A line without a comma
// has an empty name and is all score field.
struct Line {
    std::string name;
    std::string field;
    bool IsLastPlayer() const { return name == kLastName; }
};

// The line rules; nullopt for a line that is blank once stripped.
std::optional<Line> ParseLine(const std::string& raw);

// Why the file cannot hold `name` so that it reads back as itself (a comma, a line break, the
// word "last", a character of code 0 to 32 at either end, a NUL); nullopt when it can. The empty
// name can be held. The reason is a catalogue key in kMessageContext, in English.
std::optional<std::string> NameProblem(const std::string& name);

// Lookup of a player's best score. `name` in/out: when empty, it becomes the last player.
// Throws rtl::ConvertError for a score field the lookup needs that is no integer.
std::int32_t LookUpScore(const std::vector<std::string>& lines, std::string& name);

struct SaveResult {
    std::vector<std::string> lines;         // the new table
    std::optional<std::int32_t> highscore;  // the player's stored best, when the player had a line
    bool tableFull = false;                 // a new player was refused
};

// A finished game's score recorded over the file's lines: each of the player's lines keeps the
// larger score, a new player is appended unless 25 or more player lines stand, every last-player
// line names the player. Lines not about the player come back stripped, byte for byte.
SaveResult ApplyScore(const std::vector<std::string>& lines, const std::string& name,
                      std::int32_t score);

// The same over the files: reads `path` (which must exist), writes the new table through
// `tmpPath`. Throws rtl::InOutError or rtl::ConvertError; on any failure `path` is unchanged.
std::int32_t ReadHighscoreFile(const std::string& path, std::string& name);
SaveResult SaveHighscoreFile(const std::string& path, const std::string& tmpPath,
                             const std::string& name, std::int32_t score);

// --- the high-score dialog's table -----------------------------------------------------------

// One grid row: the name text and the score text as shown. An empty name is an empty row.
struct Row {
    std::string name;
    std::string score;
    bool Empty() const { return name.empty(); }
};

// Blanks in front of a score text up to six characters; longer texts stay as they are.
std::string PadScore(const std::string& score);

// The player lines of the file (last-player lines skipped) in file order, then sorted best first
// by the exchange sort the dialog uses (equal scores are never exchanged), scores padded.
// Scores are converted only for the sort, each once, so one player line is never converted;
// the first bad score met by the sort is the error.
// Throws rtl::ConvertError.
std::vector<Row> LoadTable(const std::vector<std::string>& lines);

struct StoreResult {
    std::vector<std::string> lines;  // the file to write: the last-player line, then the rows
    std::string highscore;           // the current player's score text, "0" when not in the table
};

// The table to store: the last player is the first last-player line of `current` with a name,
// kept while some row holds it (an empty name counts as held while an empty row stands),
// otherwise the default player.
StoreResult BuildStore(const std::vector<Row>& rows, const std::vector<std::string>& current,
                       const std::string& currentPlayer);

// Reads `path` (which must exist), merges what changed since `loaded`, writes the table through
// `tmpPath`. Throws rtl::InOutError; on failure `path` is unchanged.
StoreResult StoreTableFile(const std::string& path, const std::string& tmpPath,
                           std::vector<Row> rows, const std::vector<std::string>& loaded,
                           const std::string& currentPlayer);

}  // namespace hs
