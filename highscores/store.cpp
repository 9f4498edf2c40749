// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "highscores/store.h"

#include <cstdint>
#include <utility>

#include "highscores/table_merge.h"
#include "platform/rtl.h"
#include "platform/textfile.h"

namespace hs {

// Turns the lines of hi.txt into scores and table rows, and back into lines to write. Parsing,
// lookup, saving and the dialog's load and store each work on lines or rows in memory, and all of
// them read a line through ParseLine, so they agree on blank lines, names and the last-player
// line. The two functions that write hand their work to rtl::UpdateTextFile as a callback, so the
// new table is built from the lines that call has just read. The dialog's path runs from LoadTable
// through the edited rows to StoreTableFile, which merges before it builds the lines.
std::optional<Line> ParseLine(const std::string& raw) {
    const std::string stripped = rtl::Trim(raw);
    if (stripped.empty()) {
        return std::nullopt;
    }
    // Only the first comma splits, and blanks around it stay: "Ann ,7,5" gives the name "Ann " and
    // the field "7,5".
    const std::size_t comma = stripped.find(',');
    if (comma == std::string::npos) {
        return Line{std::string(), stripped};
    }
    return Line{stripped.substr(0, comma), stripped.substr(comma + 1)};
}

std::optional<std::string> NameProblem(const std::string& name) {
    if (name.find(',') != std::string::npos) {
        return QT_TRANSLATE_NOOP("hs",
                                 "it contains a comma, which separates a name from its score");
    }
    if (name.find_first_of("\r\n") != std::string::npos) {
        return QT_TRANSLATE_NOOP("hs",
                                 "it contains a line break, which would split its line in two");
    }
    if (name == kLastName) {
        return QT_TRANSLATE_NOOP("hs", "\"last\" is the word that marks the last player");
    }
    // ParseLine strips the whole line, so " Ann" would read back from " Ann,5" as "Ann", and "Ann
    // " from "last,Ann " as "Ann". The empty test comes first because front() and back() need a
    // character; the cast keeps bytes above 127 from turning negative where char is signed.
    if (!name.empty() && (rtl::IsTrimChar(static_cast<unsigned char>(name.front())) ||
                          rtl::IsTrimChar(static_cast<unsigned char>(name.back())))) {
        return QT_TRANSLATE_NOOP("hs", "it begins or ends with a blank or a control character");
    }
    if (name.find('\0') != std::string::npos) {
        return QT_TRANSLATE_NOOP("hs", "it contains a NUL, which no text file holds");
    }
    return std::nullopt;
}

std::int32_t LookUpScore(const std::vector<std::string>& lines, std::string& name) {
    std::int32_t score = -1;  // -1 marks "not found", so a stored -1 reads as not found too
    std::string last;
    std::int32_t lastScore = 0;
    for (const std::string& raw : lines) {
        const std::optional<Line> line = ParseLine(raw);
        if (!line) {
            continue;
        }
        // The last player's score is picked up only from lines below this one, so the last-player
        // line has to stand above the players; BuildStore writes it first.
        if (line->IsLastPlayer()) {
            last = line->field;
        }
        const bool ofLast = line->name == last;
        const bool ofName = line->name == name;
        if (ofLast || ofName) {
            // Only fields of the two names in question are converted, so a bad score of another
            // player does not fail the lookup.
            const std::int32_t value = rtl::StrToInt(line->field);
            if (ofLast) {
                lastScore = value;
            }
            if (ofName) {
                score = value;
            }
        }
    }
    if (score == -1) {
        // With an empty name, "last,Ann" followed by "Ann,70" sets name to "Ann" and returns 70. A
        // name that was given but not found is left alone and scores 0.
        if (name.empty()) {
            name = last;
            score = lastScore;
        } else {
            score = 0;
        }
    }
    return score;
}

SaveResult ApplyScore(const std::vector<std::string>& lines, const std::string& name,
                      std::int32_t score) {
    SaveResult result;
    int players = 0;
    bool found = false;
    for (const std::string& raw : lines) {
        const std::optional<Line> line = ParseLine(raw);
        if (!line) {
            continue;
        }
        if (line->IsLastPlayer()) {
            // Rewritten even when the player is then refused for a full table. A file without such
            // a line does not gain one here.
            result.lines.push_back(std::string(kLastName) + "," + name);
            continue;
        }
        ++players;
        if (line->name == name) {
            std::int32_t best = rtl::StrToInt(line->field);
            if (score > best) {
                best = score;
            }
            result.lines.push_back(name + "," + rtl::IntToStr(best));
            result.highscore = best;
            found = true;
        } else {
            result.lines.push_back(rtl::Trim(raw));
        }
    }
    if (!found) {
        // A hand-edited file may hold more than the table's size; it never grows further.
        if (players >= kMaxPlayers) {
            result.tableFull = true;
        } else {
            result.lines.push_back(name + "," + rtl::IntToStr(score));
        }
    }
    return result;
}

std::int32_t ReadHighscoreFile(const std::string& path, std::string& name) {
    return LookUpScore(rtl::ReadTextLines(path), name);
}

SaveResult SaveHighscoreFile(const std::string& path, const std::string& tmpPath,
                             const std::string& name, std::int32_t score) {
    // The read and the write are one step, so a save of another game in between is never lost.
    SaveResult result;
    rtl::UpdateTextFile(path, tmpPath, [&](const std::vector<std::string>& lines) {
        // Captured by reference, so highscore and tableFull reach the caller as well as the lines
        // that are written.
        result = ApplyScore(lines, name, score);
        return result.lines;
    });
    return result;
}

std::string PadScore(const std::string& score) {
    constexpr std::size_t kWidth = 6;
    // Also keeps the unsigned subtraction below from wrapping round on longer texts.
    if (score.size() >= kWidth) {
        return score;
    }
    return std::string(kWidth - score.size(), ' ') + score;
}

std::vector<Row> LoadTable(const std::vector<std::string>& lines) {
    std::vector<Row> rows;
    for (const std::string& raw : lines) {
        const std::optional<Line> line = ParseLine(raw);
        if (line && !line->IsLastPlayer()) {
            rows.push_back(Row{line->name, line->field});
        }
    }
    // Each score once, in the order the exchange sort first meets them (the second row, then the
    // first, then the rest), so that a bad score gives the error it always gave.
    std::vector<std::int32_t> values(rows.size());
    if (rows.size() >= 2) {
        values[1] = rtl::StrToInt(rows[1].score);
        values[0] = rtl::StrToInt(rows[0].score);
        for (std::size_t i = 2; i < rows.size(); ++i) {
            values[i] = rtl::StrToInt(rows[i].score);
        }
    }
    // Writing i + 1 on the left keeps an empty table from wrapping size() - 1. Equal scores are
    // not swapped with each other, yet a swap with a greater one can reorder them: a 5, b 5, c 9
    // becomes c, b, a.
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        for (std::size_t j = i + 1; j < rows.size(); ++j) {
            if (values[j] > values[i]) {
                std::swap(values[i], values[j]);
                std::swap(rows[i], rows[j]);
            }
        }
    }
    for (Row& row : rows) {
        row.score = PadScore(row.score);
    }
    return rows;
}

StoreResult BuildStore(const std::vector<Row>& rows, const std::vector<std::string>& current,
                       const std::string& currentPlayer) {
    std::string last;
    for (const std::string& raw : current) {
        const std::optional<Line> line = ParseLine(raw);
        if (line && line->IsLastPlayer() && !line->field.empty()) {
            last = line->field;
            break;
        }
    }
    bool found = false;
    StoreResult result;
    result.highscore = "0";
    for (const Row& row : rows) {
        if (row.name == last) {
            found = true;  // empty rows too: an empty last player stays while a row is empty
        }
        if (!row.Empty() && row.name == currentPlayer) {
            result.highscore = rtl::Trim(row.score);
        }
    }
    // If "last,Ann" stands in the file but Ann's row was deleted, the line written is "last,Blib".
    if (!found) {
        last = kDefaultPlayer;
    }
    result.lines.push_back(std::string(kLastName) + "," + last);
    for (const Row& row : rows) {
        if (!row.Empty()) {
            // Trimming takes off the blanks PadScore added, so "   120" is stored as "120".
            result.lines.push_back(row.name + "," + rtl::Trim(row.score));
        }
    }
    return result;
}

StoreResult StoreTableFile(const std::string& path, const std::string& tmpPath,
                           std::vector<Row> rows, const std::vector<std::string>& loaded,
                           const std::string& currentPlayer) {
    // The table as it is now, saves of other games included, merged and written in one step.
    StoreResult result;
    rtl::UpdateTextFile(path, tmpPath, [&](const std::vector<std::string>& current) {
        // Merging has to come first: a player saved while the dialog was open may be the new last
        // player, and BuildStore keeps that name only if a row holds it. The rows were taken by
        // value, so the caller's own stay as they were.
        MergeChangedLines(rows, loaded, current);
        result = BuildStore(rows, current, currentPlayer);
        return result.lines;
    });
    return result;
}

}  // namespace hs
