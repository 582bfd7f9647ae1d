#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

// A program run by a test, its standard output read line by line through a pipe.
struct ChildOptions {
    std::vector<std::string> argv;
    // Changes to this process's environment; an empty optional removes the variable.
    std::map<std::string, std::optional<std::string>> env;
    std::string cwd;
};

class ChildProcess {
  public:
    explicit ChildProcess(const ChildOptions& options);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line without its line feed; empty at the end of output or after 10 s.
    std::string ReadLine();
    // Everything up to the end of output (or 10 s of silence).
    std::string ReadRest();
    void Kill();
    // The exit status, or 128 plus the signal that ended it.
    int Wait();

  private:
    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_pending;
};

// Runs the program to its end and gives its exit status.
int RunToEnd(const ChildOptions& options);

// The probe program built beside the tests.
std::string ProbePath();
