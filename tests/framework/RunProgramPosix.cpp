/*
 * Runs a program to its end with output and errors sent to two files in a fresh temporary folder,
 * then reads them back and removes the folder. Files are used where pipes would need reading
 * during the run, since a child blocks once a pipe is full. The redirections are only recorded at
 * first and take effect in the child.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "RunProgram.h"

ProgramResult RunProgram(const std::string& path, const std::vector<std::string>& args,
                         const std::vector<std::pair<std::string, std::string>>& env,
                         const std::string& stdinPath) {
    // mkdtemp replaces the six X's in place, so this has to be a writable string, and its folder
    // name is used afterwards.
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
    // posix_spawn returns the error number itself and doesn't search PATH, so path must lead to
    // the program.
    const int spawned =
        posix_spawn(&pid, path.c_str(), &actions, nullptr, vectors.Argv(), vectors.Envp());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        throw std::runtime_error("cannot start " + path);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);

    ProgramResult result;
    // A program ended by a signal is reported as shells do it: signal 11 gives 128 + 11 = 139.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadWholeFile(out);
    result.err = ReadWholeFile(err);
    std::filesystem::remove_all(folder);
    return result;
}
