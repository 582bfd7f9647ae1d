/*
 * Parses the failure matrix from its Markdown file into roads and their rows, in file order. A
 * heading opens a road, and the indented step lines and table rows after it are added to that road
 * until the next heading; text before the first heading is ignored. Split does the cutting at
 * every level, from cells down to fields, and leaves quoted text whole. A malformed line ends the
 * reading with an exception.
 */
#include "MatrixTable.h"

#include <fstream>
#include <stdexcept>

namespace matrix {
namespace {

// Text of blanks and tabs alone gives an empty string.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Splits on a separator that does not stand inside double quotes.
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    // The quotes and backslashes stay in the parts for later code to decode, and each part is
    // trimmed. Empty text gives one empty part, not none.
    std::vector<std::string> parts;
    std::string part;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A quote after a backslash belongs to the text and does not open or close it.
        if (text[i] == '"' && (i == 0 || text[i - 1] != '\\')) {
            quoted = !quoted;
        }
        if (!quoted && text.compare(i, separator.size(), separator) == 0) {
            parts.push_back(Trim(part));
            part.clear();
            // The loop adds the last step itself, so a separator of one character moves i by
            // nothing here.
            i += separator.size() - 1;
            continue;
        }
        part += text[i];
    }
    parts.push_back(Trim(part));
    return parts;
}

}  // namespace

std::string Describe(const Row& row) {
    return "failures.md:" + std::to_string(row.line) + " " + row.road + ": " + row.call + " " +
           row.fault + (row.at.empty() ? "" : " at " + row.at);
}

std::vector<Road> ReadMatrix(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    std::vector<Road> roads;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        const auto fail = [&](const std::string& why) {
            throw std::runtime_error(file.filename().string() + ":" + std::to_string(number) +
                                     ": " + why);
        };
        if (line.starts_with("## ")) {
            roads.push_back({Trim(line.substr(3)), {}, {}, {}});
            continue;
        }
        if (roads.empty()) {
            continue;
        }
        // Fetched anew for each line, because adding a road may move the others in memory.
        Road& road = roads.back();
        if (line.starts_with("    ")) {
            const std::string step = Trim(line);
            const auto colon = step.find(':');
            if (colon == std::string::npos) {
                fail("a step line needs \"drive:\" or \"ID:\"");
            }
            const std::string key = step.substr(0, colon);
            const std::string value = Trim(step.substr(colon + 1));
            if (key == "drive") {
                road.drive = value;
            } else {
                // Each line for the same id adds a visit: "131: a; b" followed by "131: c" gives
                // two visits, the first with two steps and the second with one.
                road.visits[std::stoi(key)].push_back(Split(value, ";"));
            }
            continue;
        }
        if (!line.starts_with("|") || line.starts_with("|---") || line.starts_with("| call")) {
            continue;
        }
        // Cuts off the outer bars first; otherwise the split would add an empty cell at each end.
        std::vector<std::string> cells = Split(line.substr(1, line.rfind('|') - 1), "|");
        if (cells.size() != 5) {
            fail("a row has five cells");
        }
        Row row{road.name, cells[0], cells[1], cells[2], Split(cells[3], ">"), {}, number};
        for (const std::string& field : Split(cells[4], " ")) {
            const auto equals = field.find('=');
            // Several blanks in a row leave empty fields between them.
            if (field.empty()) {
                continue;
            }
            if (equals == std::string::npos) {
                fail("the drive holds key=value fields");
            }
            std::string value = field.substr(equals + 1);
            // Only the outer quotes go, and a quoted value may hold blanks because Split kept it
            // in one field.
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
                value = value.substr(1, value.size() - 2);
            }
            row.holds[field.substr(0, equals)] = value;
        }
        road.rows.push_back(std::move(row));
    }
    return roads;
}

}  // namespace matrix
