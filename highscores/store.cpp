#include "highscores/store.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>

#include "platform/rtl.h"
#include "platform/textfile.h"

namespace hs {

std::optional<Line> ParseLine(const std::string& raw) {
    const std::string stripped = rtl::Trim(raw);
    if (stripped.empty()) {
        return std::nullopt;
    }
    const std::size_t comma = stripped.find(',');
    if (comma == std::string::npos) {
        return Line{std::string(), stripped};
    }
    return Line{stripped.substr(0, comma), stripped.substr(comma + 1)};
}

std::optional<std::string> NameProblem(const std::string& name) {
    if (name.find(',') != std::string::npos) {
        return "it contains a comma, which separates a name from its score";
    }
    if (name.find_first_of("\r\n") != std::string::npos) {
        return "it contains a line break, which would split its line in two";
    }
    if (name == kLastName) {
        return "\"last\" is the word that marks the last player";
    }
    if (!name.empty() && (rtl::IsTrimChar(static_cast<unsigned char>(name.front())) ||
                          rtl::IsTrimChar(static_cast<unsigned char>(name.back())))) {
        return "it begins or ends with a blank or a control character";
    }
    return std::nullopt;
}

std::optional<std::string> TableProblem(const std::string& bytes) {
    if (bytes.empty()) {
        return "the table is empty";
    }
    std::size_t start = 0;
    for (int number = 1; start < bytes.size(); ++number) {
        const std::string where = "line " + std::to_string(number) + ": ";
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            return where + "not ended by CR LF";
        }
        const std::string line = bytes.substr(start, end - start);
        start = end + 2;
        if (line.find_first_of("\r\n") != std::string::npos) {
            return where + "a CR or LF inside the line";
        }
        const std::size_t comma = line.find(',');
        if (comma == std::string::npos) {
            return where + "no comma";
        }
        const std::string name = line.substr(0, comma);
        const std::string field = line.substr(comma + 1);
        if (number == 1) {
            if (name != kLastName) {
                return where + "not the last-player line";
            }
            if (const auto problem = NameProblem(field)) {
                return where + "the last player's name: " + *problem;
            }
            continue;
        }
        if (const auto problem = NameProblem(name)) {
            return where + "the name: " + *problem;
        }
        std::int32_t score = 0;
        if (!rtl::TryStrToInt(field, score) || rtl::IntToStr(score) != field) {
            return where + "the score \"" + field + "\" is not plain decimal";
        }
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
        if (line->IsLastPlayer()) {
            last = line->field;
        }
        const bool ofLast = line->name == last;
        const bool ofName = line->name == name;
        if (ofLast || ofName) {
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
    SaveResult result = ApplyScore(rtl::ReadTextLines(path), name, score);
    rtl::ReplaceTextFile(path, tmpPath, result.lines);
    return result;
}

std::string PadScore(const std::string& score) {
    constexpr std::size_t kWidth = 6;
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
    // This exchange order decides where equal scores end up; a library sort would not keep it.
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        for (std::size_t j = i + 1; j < rows.size(); ++j) {
            const std::int32_t later = rtl::StrToInt(rows[j].score);
            const std::int32_t earlier = rtl::StrToInt(rows[i].score);
            if (later > earlier) {
                std::swap(rows[i], rows[j]);
            }
        }
    }
    for (Row& row : rows) {
        row.score = PadScore(row.score);
    }
    return rows;
}

namespace {

// Where a row with `score` belongs: before the first filled row with a lower score, otherwise
// after the last filled row. Scores that do not convert are passed over.
std::size_t PlaceFor(const std::vector<Row>& rows, const std::string& score) {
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

// A player's saved line over the rows that hold the player: each keeps the larger score, and a
// row that took the saved one moves to where that score belongs. False when no row holds it.
bool RaiseHeldRows(std::vector<Row>& rows, const Line& line) {
    bool held = false;
    std::vector<Row> raised;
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
            raised.push_back(Row{line.name, PadScore(rtl::IntToStr(saved))});
            row = rows.erase(row);
        } else {
            ++row;
        }
    }
    for (const Row& row : raised) {
        rows.insert(rows.begin() + std::ptrdiff_t(PlaceFor(rows, row.score)), row);
    }
    return held;
}

// A player new to the rows goes where its score belongs and uses up an empty row (the last one),
// while one is left.
void InsertNewPlayer(std::vector<Row>& rows, const Line& line) {
    const auto empty =
        std::find_if(rows.rbegin(), rows.rend(), [](const Row& row) { return row.Empty(); });
    if (empty == rows.rend()) {
        return;
    }
    rows.erase(std::next(empty).base());
    const Row row{line.name, PadScore(line.field)};
    rows.insert(rows.begin() + std::ptrdiff_t(PlaceFor(rows, row.score)), row);
}

}  // namespace

void MergeChangedLines(std::vector<Row>& rows, const std::vector<std::string>& loaded,
                       const std::vector<std::string>& current) {
    std::map<std::string, int> unchanged;
    for (const std::string& raw : loaded) {
        const std::optional<Line> line = ParseLine(raw);
        if (line && !line->IsLastPlayer()) {
            ++unchanged[rtl::Trim(raw)];
        }
    }
    for (const std::string& raw : current) {
        const std::optional<Line> line = ParseLine(raw);
        // A line without a name could never fill a row.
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
    if (!found) {
        last = kDefaultPlayer;
    }
    result.lines.push_back(std::string(kLastName) + "," + last);
    for (const Row& row : rows) {
        if (!row.Empty()) {
            result.lines.push_back(row.name + "," + rtl::Trim(row.score));
        }
    }
    return result;
}

StoreResult StoreTableFile(const std::string& path, const std::string& tmpPath,
                           std::vector<Row> rows, const std::vector<std::string>& loaded,
                           const std::string& currentPlayer) {
    const std::vector<std::string> current = rtl::ReadTextLines(path);
    MergeChangedLines(rows, loaded, current);
    StoreResult result = BuildStore(rows, current, currentPlayer);
    rtl::ReplaceTextFile(path, tmpPath, result.lines);
    return result;
}

}  // namespace hs
