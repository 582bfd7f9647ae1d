#pragma once
// The failure matrix as failures.md writes it: roads, each with its drive, the user's steps
// on each dialog and its rows.

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace matrix {

struct Row {
    std::string road;
    std::string call;   // library function without "TAVIK_", or "-"
    std::string fault;  // "error 5", "sense 05-74-40" or "-"
    std::string at;     // "" from the start, or "ID#VISIT"
    std::vector<std::string> sees;
    std::map<std::string, std::string> holds;
    int line = 0;  // in the file
};

struct Road {
    std::string name;
    std::string drive;
    // Per dialog id, the script commands of each visit in order.
    std::map<int, std::vector<std::vector<std::string>>> visits;
    std::vector<Row> rows;
};

// How a test names a row: its line, road, call, fault and moment.
std::string Describe(const Row& row);
inline void PrintTo(const Row& row, std::ostream* os) {
    *os << Describe(row);
}

// Throws std::runtime_error naming the line that cannot be read.
std::vector<Road> ReadMatrix(const std::filesystem::path& file);

}  // namespace matrix
