// A crash of TavikApp while it holds a password leaves no core file: the passwords and the
// manual key would be in it as plain text. A shell that crashes alike is the witness that
// this machine writes core files at all (the kernel's core pattern is system-wide).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Ids.h"
#include "RunProgram.h"
#include "TempBay.h"
#include "resources/ResourceIds.h"

namespace {

namespace fs = std::filesystem;

const std::string kPassword = "Pangolin-Core-83";

struct Crashed {
    bool dumped = false;  // the kernel says it wrote a core
    std::string cores;    // every core file left in the folder
    std::string out;      // what the program printed before it crashed
};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Starts path in folder with no limit on core files and the script on its standard input;
// once the transcript holds `ready` it is ended by SIGSEGV, as a crash would end it.
Crashed CrashWhenReady(const fs::path& folder, const std::string& path,
                       const std::vector<std::string>& args, const std::string& script,
                       const std::string& ready, const TempBay& bay) {
    SpawnVectors vectors(path, args,
                         {{"TAVIK_UI", "script"},
                          {"TAVIK_BAY", bay.Path().string()},
                          {"XDG_RUNTIME_DIR", bay.RuntimeDir().string()},
                          {"LANG", "en_US.UTF-8"}});
    int in[2];
    int out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) {
        ADD_FAILURE() << "no pipes";
        return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
        if (::setrlimit(RLIMIT_CORE, &unlimited) != 0 || ::chdir(folder.c_str()) != 0 ||
            ::dup2(in[0], 0) < 0 || ::dup2(out[1], 1) < 0) {
            ::_exit(126);
        }
        ::close(in[1]);
        ::close(out[0]);
        ::execve(path.c_str(), vectors.Argv(), vectors.Envp());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::signal(SIGPIPE, SIG_IGN);
    [[maybe_unused]] const ssize_t sent = ::write(in[1], script.data(), script.size());
    Crashed crashed;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (crashed.out.find(ready) == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        pollfd readable{out[0], POLLIN, 0};
        char buffer[4096];
        if (::poll(&readable, 1, 1000) > 0) {
            const ssize_t n = ::read(out[0], buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            crashed.out.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::kill(pid, SIGSEGV);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(in[1]);
    ::close(out[0]);
    crashed.dumped = WIFSIGNALED(status) && WCOREDUMP(status);
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("core")) {
            crashed.cores += ReadAll(entry.path());
            fs::remove(entry.path());
        }
    }
    return crashed;
}

std::string Type(int id, const std::string& text) {
    return "type " + std::to_string(id) + " \"" + text + "\"\n";
}

TEST(CoreDump, ACrashWhileTheMainDialogHoldsAPasswordWritesNoCore) {
    TempBay bay;
    bay.NewDrive(1024);
    const fs::path folder = bay.Path().parent_path() / "crash";
    fs::create_directory(folder);

    const Crashed witness = CrashWhenReady(
        folder, "/bin/sh", {"-c", "echo ready; read line # " + kPassword}, "", "ready\n", bay);
    if (!witness.dumped) {
        GTEST_SKIP() << "this machine writes no core files (core_pattern "
                     << ReadAll("/proc/sys/kernel/core_pattern") << ")";
    }
    ASSERT_NE(witness.cores.find(kPassword), std::string::npos)
        << "a core file would show the password";

    // The password dialog has ended with OK; the main dialog holds the password until it
    // ends, and the dump shows that it is back on top.
    const std::string script = "answer ok\nclick IDC_AREA_SETTINGS\n" +
                               Type(IDC_DISK1_SIZE, "100") + Type(IDC_DISK2_SIZE, "200") +
                               "click IDC_DISK2_SECURE\nkey enter\nclick IDC_PASSWORD_SETTINGS\n" +
                               Type(IDC_1ST_PASSWORD, kPassword) +
                               Type(IDC_1ST_PASSWORD_AGAIN, kPassword) + "key enter\ndump\n";
    const std::string ready = Ids("window IDD_TAVIKAPP_DIALOG \"Main Settings\"\n");
    const Crashed app =
        CrashWhenReady(folder, (BinDir() / "TavikApp").string(), {}, Ids(script), ready, bay);
    ASSERT_NE(app.out.find(ready), std::string::npos) << app.out;
    EXPECT_FALSE(app.dumped);
    EXPECT_EQ(app.cores.find(kPassword), std::string::npos);
    EXPECT_EQ(app.cores.size(), 0u);
}

}  // namespace
