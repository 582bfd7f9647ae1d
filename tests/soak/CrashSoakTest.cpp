// Writers killed at random moments while they write drives. Afterwards each drive holds
// exactly what it held before the step that was cut or after it, its passwords and key
// included, and every volume it shows has its folder. TAVIK_SOAK_KILLS sets the number of
// kills (500 by default; run-long.sh asks for more).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TempBay.h"
#include "device/emulator/Bay.h"
#include "device/emulator/Clock.h"
#include "tests/soak/SoakDrive.h"

extern char** environ;

namespace tavik::soak {
namespace {

namespace fs = std::filesystem;

int KillsWanted() {
    const char* text = std::getenv("TAVIK_SOAK_KILLS");
    return text != nullptr ? std::atoi(text) : 500;
}

struct Cut {
    std::vector<std::int64_t> started;  // the steps the writer began, in order
    bool killed = false;
    std::string why;  // how the writer ended when it was not killed
};

// Starts the writer at step `first` and kills it `delay` after it began its first step.
Cut RunAndKill(const fs::path& bay, std::uint32_t index, Kind kind, std::int64_t first,
               std::chrono::microseconds delay) {
    Cut cut;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        cut.why = "no pipe";
        return cut;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::vector<std::string> args = {TAVIK_SOAK_WRITER, bay.string(), std::to_string(index),
                                     KindName(kind), std::to_string(first)};
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned =
        ::posix_spawn(&pid, TAVIK_SOAK_WRITER, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        cut.why = "cannot start the writer";
        return cut;
    }
    std::string text;
    char buffer[256];
    pollfd waiting{fds[0], POLLIN, 0};
    if (::poll(&waiting, 1, 20000) == 1) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        text.append(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
        std::this_thread::sleep_for(delay);
    }
    ::kill(pid, SIGKILL);
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    cut.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (!cut.killed) {
        cut.why = "the writer ended by itself with status " + std::to_string(WEXITSTATUS(status));
    }
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!lines.eof()) {
            cut.started.push_back(std::stoll(line));
        }
    }
    return cut;
}

struct Soak {
    Kind kind;
    std::uint32_t index;
    unsigned drive;
    int kills;
    std::chrono::microseconds longestDelay;
    std::int64_t next = 0;  // the step the next writer starts with
    int survived = 0;
};

void Soaking(const fs::path& root, Soak& soak, std::uint32_t seed) {
    const Bay bay(root);
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::int64_t> delay(0, soak.longestDelay.count());
    for (int k = 0; k < soak.kills; ++k) {
        const Cut cut = RunAndKill(root, soak.index, soak.kind, soak.next,
                                   std::chrono::microseconds(delay(random)));
        ASSERT_TRUE(cut.killed) << KindName(soak.kind) << ": " << cut.why;
        // The state before the writer's last step, or after it.
        const std::int64_t last = cut.started.empty() ? soak.next - 1 : cut.started.back();
        DriveState state;
        try {
            state = bay.Store(soak.drive).Read();
        } catch (const std::exception& e) {
            FAIL() << KindName(soak.kind) << " drive after kill " << k << ": " << e.what();
        }
        std::int64_t reached = last;
        const auto after = PlainMismatch(soak.kind, state, last);
        if (after) {
            const auto before = PlainMismatch(soak.kind, state, last - 1);
            ASSERT_FALSE(before) << KindName(soak.kind) << " drive cut in step " << last
                                 << " holds neither state: after it " << *after << ", before it "
                                 << *before;
            reached = last - 1;
        }
        const auto whole = Mismatch(soak.kind, state, reached);
        ASSERT_FALSE(whole) << KindName(soak.kind) << " drive after step " << reached << ": "
                            << *whole;
        for (const Volume& v : bay.Volumes(bay.Snapshot(WallMillis()))) {
            ASSERT_TRUE(v.drive != soak.drive || fs::is_directory(v.folder))
                << KindName(soak.kind) << " drive after step " << reached << ": volume " << v.letter
                << " has no folder";
        }
        soak.next = reached + 1;
        ++soak.survived;
    }
}

TEST(CrashSoak, EveryDriveHoldsItsOldOrItsNewStateAfterEachKill) {
    TempBay bay;
    const int open = bay.NewDrive(1024);
    const int secret = bay.NewDrive(1024);
    ASSERT_EQ(TAVIK_SearchDevices(), 2u);
    ASSERT_TRUE(SetUpSecretDrive(TAVIK_GetDeviceHandle(1)));

    // Steps of the secret drive derive keys and take far longer: fewer kills, longer waits.
    const int kills = KillsWanted();
    Soak soaks[] = {
        {Kind::kOpen, 0, static_cast<unsigned>(open), kills - kills / 5,
         std::chrono::microseconds(20000)},
        {Kind::kSecret, 1, static_cast<unsigned>(secret), kills / 5,
         std::chrono::microseconds(400000)},
    };
    const auto started = std::chrono::steady_clock::now();
    {
        std::jthread second([&] { Soaking(bay.Path(), soaks[1], 2); });
        Soaking(bay.Path(), soaks[0], 1);
    }
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started);
    std::printf(
        "crash soak: %d kills survived in %.1f s; open drive at step %lld, secret at %lld\n",
        soaks[0].survived + soaks[1].survived, seconds.count(),
        static_cast<long long>(soaks[0].next), static_cast<long long>(soaks[1].next));
    EXPECT_EQ(soaks[0].survived + soaks[1].survived, kills);
}

}  // namespace
}  // namespace tavik::soak
