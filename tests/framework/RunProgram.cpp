#include "RunProgram.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

bool Cleared(const std::string& entry) {
    for (const char* name : {"TAVIK_UI=", "TAVIK_UI_SCRIPT=", "LANG=", "LC_ALL=", "LC_MESSAGES="}) {
        if (entry.starts_with(name)) {
            return true;
        }
    }
    return false;
}

}  // namespace

ProgramResult RunProgram(const std::string& path, const std::vector<std::string>& args,
                         const std::vector<std::pair<std::string, std::string>>& env,
                         const std::string& stdinPath) {
    std::string folder = (std::filesystem::temp_directory_path() / "tavik-run-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    const std::filesystem::path out = std::filesystem::path(folder) / "out";
    const std::filesystem::path err = std::filesystem::path(folder) / "err";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(
        &actions, 0, stdinPath.empty() ? "/dev/null" : stdinPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    std::vector<std::string> argStrings{path};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStrings) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);

    std::vector<std::string> envStrings;
    for (char** e = environ; *e != nullptr; ++e) {
        // A variable given in env takes the place of the inherited one: getenv would find
        // the first of two.
        const std::string entry = *e;
        const bool given = std::any_of(env.begin(), env.end(), [&](const auto& variable) {
            return entry.starts_with(variable.first + "=");
        });
        if (!Cleared(entry) && !given) {
            envStrings.push_back(entry);
        }
    }
    // A later variable of env replaces an earlier one of the same name.
    const std::size_t firstGiven = envStrings.size();
    for (const auto& [name, value] : env) {
        const std::string entry = name + "=" + value;
        const auto same = std::find_if(
            envStrings.begin() + static_cast<std::ptrdiff_t>(firstGiven), envStrings.end(),
            [&](const std::string& earlier) { return earlier.starts_with(name + "="); });
        if (same != envStrings.end()) {
            *same = entry;
        } else {
            envStrings.push_back(entry);
        }
    }
    std::vector<char*> envp;
    for (auto& e : envStrings) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);

    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        throw std::runtime_error("cannot start " + path);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);

    ProgramResult result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadAll(out);
    result.err = ReadAll(err);
    std::filesystem::remove_all(folder);
    return result;
}
