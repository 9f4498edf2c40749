// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "support/table_problem.h"

#include <cstdint>

#include "highscores/store.h"
#include "platform/rtl.h"

namespace hs {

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
        // For "last,Ann" and "Ann,30", each with CR LF, start goes 0, 10, 18; 18 is the size, so
        // the loop ends.
        start = end + 2;
        if (line.find_first_of("\r\n") != std::string::npos) {
            return where + "a CR or LF inside the line";
        }
        // The first comma splits, so a second one lands in the field: "Ann,3,0" fails as score
        // "3,0".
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
        // Converting back rejects any spelling but IntToStr's own, such as 007 for 7.
        if (!rtl::TryStrToInt(field, score) || rtl::IntToStr(score) != field) {
            return where + "the score \"" + field + "\" is not plain decimal";
        }
    }
    return std::nullopt;
}

}  // namespace hs
