#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct ProgramResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs a program without a shell, with standard input from a file (empty: /dev/null), and
// returns its exit status and what it printed. The environment is this process's, less the
// user-interface and locale variables, plus `env`.
ProgramResult RunProgram(const std::string& path, const std::vector<std::string>& args,
                         const std::vector<std::pair<std::string, std::string>>& env,
                         const std::string& stdinPath = {});
