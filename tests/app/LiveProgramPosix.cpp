/*
 * Runs a program under test on POSIX with pipes on its input and output and a file for its
 * standard error. The constructor starts it, Send types commands, ReadMore gathers output up to a
 * deadline, and Finish ends the input and collects the result. A program that was never finished
 * is killed by the destructor.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "AppTestSupport.h"

LiveProgram::LiveProgram(const TempBay& bay, const std::string& path,
                         const std::vector<std::string>& args, const std::string& lang) {
    // A program that ended early must fail the test, not kill it.
    ::signal(SIGPIPE, SIG_IGN);
    int in[2];
    int out[2];
    // Close-on-exec keeps the original pipe ends out of the child, which gets just the two copies
    // made below. If it inherited the write end of its own input, closing ours would never end
    // that input.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot make pipes");
    }
    errFile_ = bay.Path().parent_path() / ("live-err-" + std::to_string(::getpid()));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);

    SpawnVectors vectors(path, args,
                         {{"TAVIK_UI", "script"},
                          {"TAVIK_BAY", bay.Path().string()},
                          {"XDG_RUNTIME_DIR", bay.RuntimeDir().string()},
                          {"LANG", lang}});
    const int spawned =
        ::posix_spawn(&pid_, path.c_str(), &actions, nullptr, vectors.Argv(), vectors.Envp());
    // The child holds its own copies now. Ours of its ends must be closed, or reading output_
    // would not reach the end of file when the program ends.
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    input_ = in[1];
    output_ = out[0];
    if (spawned != 0) {
        pid_ = -1;
        throw std::runtime_error("cannot start " + path);
    }
}

LiveProgram::~LiveProgram() {
    // Finish sets pid_ to -1, and kill with -1 would signal every process the test may reach.
    // Waiting after the kill leaves no zombie.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (input_ >= 0) {
        ::close(input_);
    }
    if (output_ >= 0) {
        ::close(output_);
    }
    std::error_code ignored;
    std::filesystem::remove(errFile_, ignored);
}

bool LiveProgram::ReadMore(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // The cast drops fractions, so less than one millisecond left counts as expired.
    if (left.count() <= 0) {
        return false;
    }
    pollfd ready{output_, POLLIN, 0};
    // A hang-up also wakes poll; the read then returns 0, which means that the last holder of the
    // write end is gone.
    if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
        return false;
    }
    char buffer[4096];
    const ssize_t n = ::read(output_, buffer, sizeof buffer);
    if (n <= 0) {
        return false;
    }
    out_.append(buffer, static_cast<std::size_t>(n));
    return true;
}

void LiveProgram::Send(const std::string& commands) {
    std::size_t written = 0;
    while (written < commands.size()) {
        // A pipe may take just part of the text, so the rest is sent in further rounds. With
        // SIGPIPE ignored, a closed reader gives -1 here.
        const ssize_t n = ::write(input_, commands.data() + written, commands.size() - written);
        if (n <= 0) {
            throw std::runtime_error("the program no longer reads its input");
        }
        written += static_cast<std::size_t>(n);
    }
}

// The order matters: closing the input lets a program that reads to the end stop, and draining the
// output before waiting keeps it from blocking on a full pipe.
ProgramResult LiveProgram::Finish() {
    ::close(input_);
    // Keeps the destructor from closing the descriptor a second time.
    input_ = -1;
    char buffer[4096];
    for (ssize_t n; (n = ::read(output_, buffer, sizeof buffer)) > 0;) {
        out_.append(buffer, static_cast<std::size_t>(n));
    }
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    ProgramResult result;
    // Death by a signal is reported as a shell does: signal 9 gives 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = out_;
    result.err = ReadWholeFile(errFile_);
    return result;
}
