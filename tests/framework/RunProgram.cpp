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
    return entry.starts_with("TAVIK_UI") || entry.starts_with("LANG=") || entry.starts_with("LC_");
}

}  // namespace

SpawnVectors::SpawnVectors(const std::string& path, const std::vector<std::string>& args,
                           const std::vector<std::pair<std::string, std::string>>& env)
    : args_{path} {
    args_.insert(args_.end(), args.begin(), args.end());
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const bool given = std::any_of(env.begin(), env.end(), [&](const auto& variable) {
            return entry.starts_with(variable.first + "=");
        });
        if (!Cleared(entry) && !given) {
            env_.push_back(entry);
        }
    }
    const std::size_t firstGiven = env_.size();
    for (const auto& [name, value] : env) {
        const std::string entry = name + "=" + value;
        const auto same = std::find_if(
            env_.begin() + static_cast<std::ptrdiff_t>(firstGiven), env_.end(),
            [&](const std::string& earlier) { return earlier.starts_with(name + "="); });
        if (same != env_.end()) {
            *same = entry;
        } else {
            env_.push_back(entry);
        }
    }
    for (auto& a : args_) {
        argv_.push_back(a.data());
    }
    argv_.push_back(nullptr);
    for (auto& e : env_) {
        envp_.push_back(e.data());
    }
    envp_.push_back(nullptr);
}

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

    SpawnVectors vectors(path, args, env);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, path.c_str(), &actions, nullptr, vectors.Argv(), vectors.Envp());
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
