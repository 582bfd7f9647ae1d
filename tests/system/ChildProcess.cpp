/*
 * Starts a program with its standard output on a pipe and lets a test read it, kill it and collect
 * its status. Both readers share m_pending, which keeps bytes already read but not yet handed out,
 * so they can be mixed without losing output. Wait clears m_pid, which is how Kill, Wait and the
 * destructor know that there is no process left to act on.
 */
#include "tests/system/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "system/OwnPath.h"
#include "text/Utf.h"

// POSIX leaves it to the program to declare this.
extern char** environ;

namespace {

// Splits at the first "=", so A=b=c is the variable A with the value b=c. The map keeps one entry
// per name, which lets a change replace the inherited value.
std::vector<std::string> Environment(
    const std::map<std::string, std::optional<std::string>>& changes) {
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const auto eq = entry.find('=');
        if (eq != std::string::npos) {
            vars[entry.substr(0, eq)] = entry.substr(eq + 1);
        }
    }
    for (const auto& [name, value] : changes) {
        if (value) {
            vars[name] = *value;
        } else {
            vars.erase(name);
        }
    }
    std::vector<std::string> result;
    for (const auto& [name, value] : vars) {
        result.push_back(name + "=" + value);
    }
    return result;
}

// The pointers lead into the given strings, which must outlive them unchanged. posix_spawn needs
// the null at the end.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) {
        pointers.push_back(s.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ChildProcess::ChildProcess(const ChildOptions& options) {
    int fds[2];
    // Close-on-exec keeps the pipe's own descriptors out of the child; the copy made as its
    // standard output stays open.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    if (!options.cwd.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, options.cwd.c_str());
    }
    std::vector<std::string> argv = options.argv;
    std::vector<std::string> env = Environment(options.env);
    std::vector<char*> rawArgv = Pointers(argv);
    std::vector<char*> rawEnv = Pointers(env);
    const int rc =
        posix_spawn(&m_pid, argv[0].c_str(), &actions, nullptr, rawArgv.data(), rawEnv.data());
    posix_spawn_file_actions_destroy(&actions);
    // While this process held the writing end, reading would not come to an end when the child
    // exits.
    close(fds[1]);
    m_out = fds[0];
    if (rc != 0) {
        // The destructor doesn't run when the constructor throws, so the pipe is closed here.
        // posix_spawn returns its error instead of setting errno.
        close(m_out);
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));
    }
}

ChildProcess::~ChildProcess() {
    if (m_pid > 0) {
        Kill();
        // Collects the killed child so that it doesn't stay behind as a zombie.
        Wait();
    }
    close(m_out);
}

std::string ChildProcess::ReadLine() {
    for (;;) {
        if (const auto nl = m_pending.find('\n'); nl != std::string::npos) {
            std::string line = m_pending.substr(0, nl);
            m_pending.erase(0, nl + 1);
            return line;
        }
        pollfd p{m_out, POLLIN, 0};
        // The 10 seconds start anew with each piece of output. An unfinished line stays in
        // m_pending for the next call.
        if (poll(&p, 1, 10000) <= 0) {
            return {};
        }
        char buffer[256];
        const ssize_t got = read(m_out, buffer, sizeof buffer);
        if (got <= 0) {
            // At the end of output, a last line without a line feed is still handed out, once.
            return std::exchange(m_pending, {});
        }
        m_pending.append(buffer, static_cast<std::size_t>(got));
    }
}

std::string ChildProcess::ReadRest() {
    std::string rest;
    for (;;) {
        pollfd p{m_out, POLLIN, 0};
        char buffer[256];
        const ssize_t got = poll(&p, 1, 10000) > 0 ? read(m_out, buffer, sizeof buffer) : 0;
        if (got <= 0) {
            // What ReadLine had left over came first, so it goes in front.
            return std::exchange(m_pending, {}) + rest;
        }
        rest.append(buffer, static_cast<std::size_t>(got));
    }
}

void ChildProcess::Kill() {
    // After Wait m_pid is -1, and kill with -1 would signal every process this user may signal.
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
    }
}

int ChildProcess::Wait() {
    if (m_pid <= 0) {
        return -1;
    }
    int status = 0;
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    // The system may give the number to another process once the child is collected. A second Wait
    // returns -1.
    m_pid = -1;
    // A child ended by Kill gives 128 + 9 = 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int RunToEnd(const ChildOptions& options) {
    ChildProcess child(options);
    // Emptying the pipe first keeps a talkative child from blocking on a full one while this
    // process waits for it.
    child.ReadRest();
    return child.Wait();
}

std::string ProbePath() {
    // No separator is added, so the folder has to come with one at its end.
    return tavik::text::ToUtf8(tavik::OwnProgramFolder()) + "tavik_system_probe";
}
