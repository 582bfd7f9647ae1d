/*
 * Gives a test its own folder tree and points TAVIK_BAY at it for as long as the object lives,
 * then runs the built programs against it. NewDrive and Show go through Bay and read what the tool
 * printed, while Run starts other programs with a script file and a prepared environment. The
 * variable belongs to the whole process, so bays alive together must end in reverse order.
 */
#include "TempBay.h"

#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/support/Portable.h"

std::filesystem::path BinDir() {
    return TAVIK_BIN_DIR;
}

std::string ProgramFile(const std::string& program) {
#ifdef _WIN32
    // Callers pass a bare name or a copy's whole path, which has its suffix already.
    return program.ends_with(".exe") ? program : program + ".exe";
#else
    return program;
#endif
}

TempBay::TempBay() {
    root_ = tavik::test::MakeTempFolder("tavik-test");
    bay_ = root_ / "bay";
    runtime_ = root_ / "run";
    std::filesystem::create_directory(bay_);
    std::filesystem::create_directory(runtime_);
    // The XDG rules want a runtime folder that only its owner can enter.
    std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all);
    if (const char* previous = ::getenv("TAVIK_BAY")) {
        // Copied at once, as setting the variable may invalidate the pointer from getenv.
        previousBay_ = previous;
    }
    // Done last, so that a failure to make the folders leaves the environment unchanged.
    tavik::test::SetEnv("TAVIK_BAY", bay_.string());
}

TempBay::~TempBay() {
    if (previousBay_) {
        tavik::test::SetEnv("TAVIK_BAY", *previousBay_);
    } else {
        tavik::test::UnsetEnv("TAVIK_BAY");
    }
    std::error_code ignored;
    // The overload with an error code is used because an exception leaving a destructor would end
    // the test program.
    std::filesystem::remove_all(root_, ignored);
}

ProgramResult TempBay::Bay(std::vector<std::string> args) const {
    // The option goes before the subcommand: {"new"} becomes --bay, the path, new.
    args.insert(args.begin(), {"--bay", bay_.string()});
    ProgramResult result = RunProgram((BinDir() / ProgramFile("tavik-bay")).string(), args, {});
    // A console program on Windows ends its lines with CR LF.
    std::erase(result.out, '\r');
    std::erase(result.err, '\r');
    return result;
}

int TempBay::NewDrive(int capacityMb) const {
    // With a capacity of 0 or less the option is left out and the tool chooses the size.
    std::vector<std::string> args{"new"};
    if (capacityMb > 0) {
        args.insert(args.end(), {"--capacity-mb", std::to_string(capacityMb)});
    }
    const ProgramResult result = Bay(args);
    if (result.status != 0) {
        throw std::runtime_error("tavik-bay new failed: " + result.err);
    }
    return std::stoi(result.out);
}

std::string TempBay::Show(int drive, const std::string& key) const {
    const ProgramResult result = Bay({"show", std::to_string(drive)});
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) {
        // Matches only at the start of a line, and the "=" keeps a key from matching a longer one
        // that begins alike.
        if (line.rfind(key + "=", 0) == 0) {
            return line.substr(key.size() + 1);
        }
    }
    throw std::runtime_error("tavik-bay show has no " + key);
}

ProgramResult TempBay::Run(const std::string& program, const std::string& script,
                           const std::vector<std::string>& args, const std::string& lang,
                           std::vector<std::pair<std::string, std::string>> env) const {
    const std::filesystem::path scriptFile = root_ / "script.txt";
    // The unnamed stream closes at the end of this statement, so the script is fully written
    // before the program starts. Each run overwrites the last script.
    std::ofstream(scriptFile) << script;
    // The roads run on the script backend unless TAVIK_TEST_UI names the real windows.
    const char* ui = std::getenv("TAVIK_TEST_UI");
    env.insert(env.begin(), {{"TAVIK_UI", ui != nullptr && *ui != '\0' ? ui : "script"},
                             {"TAVIK_UI_SCRIPT", scriptFile.string()},
                             {"TAVIK_BAY", bay_.string()},
                             {"XDG_RUNTIME_DIR", runtime_.string()},
                             {"LANG", lang}});
    return RunProgram((BinDir() / ProgramFile(program)).string(), args, env);
}
