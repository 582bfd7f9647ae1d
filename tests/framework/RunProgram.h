#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct ProgramResult {
    int status = -1;
    std::string out;
    std::string err;
};

// The argument and environment vectors of a program started without a shell. The
// environment is this process's, less the user-interface and locale variables, plus `env`;
// a variable of `env` takes the place of an inherited one (getenv would find the first of
// two), and a later one of `env` the place of an earlier one of the same name.
class SpawnVectors {
  public:
    SpawnVectors(const std::string& path, const std::vector<std::string>& args,
                 const std::vector<std::pair<std::string, std::string>>& env);
    SpawnVectors(const SpawnVectors&) = delete;
    SpawnVectors& operator=(const SpawnVectors&) = delete;

    char* const* Argv() { return argv_.data(); }
    char* const* Envp() { return envp_.data(); }
#ifdef _WIN32
    // What CreateProcessW takes: the arguments quoted as the C run-time splits them, and
    // the environment block.
    std::wstring CommandLine() const;
    std::wstring EnvironmentBlock() const;
#endif

  private:
    std::vector<std::string> args_;
    std::vector<std::string> env_;
    std::vector<char*> argv_;
    std::vector<char*> envp_;
};

#ifdef _WIN32
// Starts the program with these standard handles, inherited. A start Wine refuses now and
// then under load is tried again; one that fails three times throws "cannot start PATH"
// with the system's error code.
// Handles are the system's HANDLEs; the caller closes both it gets.
struct StartedProcess {
    void* process = nullptr;
    void* thread = nullptr;
};
StartedProcess StartProcess(const std::string& path, const SpawnVectors& vectors, void* in,
                            void* out, void* err);
#endif

// Runs a program without a shell, with standard input from a file (empty: /dev/null), and
// returns its exit status and what it printed. The environment is this process's, less the
// user-interface and locale variables, plus `env`.
ProgramResult RunProgram(const std::string& path, const std::vector<std::string>& args,
                         const std::vector<std::pair<std::string, std::string>>& env,
                         const std::string& stdinPath = {});

// The whole content of a file, or "" when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);
