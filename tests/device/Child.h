/*
 * Starts a program and owns its process until Kill, or the destructor, ends it by force and waits
 * for its end. Windows uses a process handle and other systems a pid; null or 0 means there is
 * nothing to end, after a failed start as after a kill, so Kill can be repeated.
 */
#pragma once
// A program started for a test and killed by it, as a crash would end it.

#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include "system/StartProgram.h"
#include "text/Utf.h"
#else
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

namespace tavik::test {

class Child {
  public:
    Child(const std::string& program, std::vector<std::string> args) {
#ifdef _WIN32
        args.insert(args.begin(), program);
        std::vector<std::u16string> wide;
        for (const std::string& a : args) {
            wide.push_back(text::FromUtf8(a));
        }
        const std::u16string quoted = detail::CommandLineArguments(wide);
        // CreateProcessW may write into the command line, so it needs a buffer of its own.
        std::wstring line(quoted.begin(), quoted.end());
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        if (::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &startup, &info)) {
            ::CloseHandle(info.hThread);
            process_ = info.hProcess;
        }
#else
        args.insert(args.begin(), program);
        // These pointers lead into args, which must not change until the spawn.
        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        if (::posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
            pid_ = 0;
        }
#endif
    }
    // A copy would end and release the same process twice.
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        Kill();
    }

    bool Started() const {
#ifdef _WIN32
        return process_ != nullptr;
#else
        return pid_ != 0;
#endif
    }

    // Kills it at once and waits for it; true when it was still running until then.
    bool Kill() {
#ifdef _WIN32
        if (process_ == nullptr) {
            return false;
        }
        // A program that ended earlier keeps its own exit code, so finding this one shows that the
        // kill ended it.
        constexpr UINT kKilled = 0xDEAD;
        ::TerminateProcess(process_, kKilled);
        ::WaitForSingleObject(process_, INFINITE);
        DWORD code = 0;
        ::GetExitCodeProcess(process_, &code);
        ::CloseHandle(process_);
        process_ = nullptr;
        return code == kKilled;
#else
        if (pid_ == 0) {
            return false;
        }
        ::kill(pid_, SIGKILL);
        int status = 0;
        // Waiting also reaps the child; until then its pid cannot be reused.
        const bool waited = ::waitpid(pid_, &status, 0) == pid_;
        pid_ = 0;
        return waited && WIFSIGNALED(status);
#endif
    }

  private:
#ifdef _WIN32
    HANDLE process_ = nullptr;
#else
    pid_t pid_ = 0;
#endif
};

}  // namespace tavik::test
