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

namespace {

// Counts over the positions 0 to n-1 (a Fenwick tree): how many are marked before a position,
// and which is the k-th marked one, each in logarithmic time.
class PositionTally {
public:
    PositionTally(std::size_t n, bool allMarked) : tree_(n + 1, 0) {
        if (allMarked) {
            for (std::size_t i = 1; i <= n; ++i) {
                tree_[i] = i & (0 - i);
            }
        }
    }
    void Add(std::size_t position, int delta) {
        for (std::size_t i = position + 1; i < tree_.size(); i += i & (0 - i)) {
            tree_[i] += delta;
        }
    }
    // Marked positions below `end`.
    std::size_t Before(std::size_t end) const {
        std::size_t count = 0;
        for (std::size_t i = end; i > 0; i -= i & (0 - i)) {
            count += std::size_t(tree_[i]);
        }
        return count;
    }
    // The marked position with `k` marked ones before it.
    std::size_t Nth(std::size_t k) const {
        std::size_t step = 1;
        while (step * 2 < tree_.size()) {
            step *= 2;
        }
        std::size_t at = 0;
        for (; step > 0; step /= 2) {
            if (at + step < tree_.size() && std::size_t(tree_[at + step]) <= k) {
                at += step;
                k -= std::size_t(tree_[at]);
            }
        }
        return at;
    }

private:
    std::vector<int> tree_;
};

}  // namespace

// The dialog's exchange sort (for i < j, rows i and j change places when j's value is greater)
// takes the greatest value first; what it does to the rows of one value depends only on where
// the rows of greater value stand among them in the file, never on smaller ones. Walking the
// file, a row of that value joins the end of a queue, and a row of greater value, once the queue
// has begun, moves the queue's first row to its end; the queue at the end of the file is their
// order. So each value's order comes from counting the greater rows between its own: the
// rotations are kept as an offset into a ring into which each row is inserted, and the places
// in the ring are resolved backwards, last insert first. O(n log n) instead of n squared.
std::vector<std::size_t> ExchangeSortOrder(const std::vector<std::int32_t>& values) {
    const std::size_t n = values.size();
    std::vector<std::size_t> byValue(n);
    for (std::size_t i = 0; i < n; ++i) {
        byValue[i] = i;
    }
    std::stable_sort(byValue.begin(), byValue.end(),
                     [&values](std::size_t a, std::size_t b) { return values[a] > values[b]; });
    PositionTally greater(n, false);
    std::vector<std::size_t> order;
    order.reserve(n);
    for (std::size_t first = 0; first < n;) {
        std::size_t end = first;
        while (end < n && values[byValue[end]] == values[byValue[first]]) {
            ++end;
        }
        const std::size_t size = end - first;
        // Where each row goes into the ring, as the number of rows before it there.
        std::vector<std::size_t> insertAt(size);
        std::size_t offset = 0;
        for (std::size_t t = 0; t < size; ++t) {
            const std::size_t here = byValue[first + t];
            const std::size_t next = t + 1 < size ? byValue[first + t + 1] : n;
            const std::size_t rotations = greater.Before(next) - greater.Before(here + 1);
            insertAt[t] = offset;
            offset = (offset + 1 + rotations) % (t + 1);
        }
        PositionTally free(size, true);
        std::vector<std::size_t> ring(size);
        for (std::size_t t = size; t-- > 0;) {
            const std::size_t slot = free.Nth(insertAt[t]);
            free.Add(slot, -1);
            ring[slot] = byValue[first + t];
        }
        for (std::size_t k = 0; k < size; ++k) {
            order.push_back(ring[(offset + k) % size]);
        }
        for (std::size_t t = first; t < end; ++t) {
            greater.Add(byValue[t], 1);
        }
        first = end;
    }
    return order;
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
    std::vector<Row> sorted;
    sorted.reserve(rows.size());
    for (const std::size_t i : ExchangeSortOrder(values)) {
        sorted.push_back(Row{std::move(rows[i].name), PadScore(rows[i].score)});
    }
    return sorted;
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
