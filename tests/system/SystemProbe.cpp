// A second process for the tests: holds or tries the instance lock, reports its own
// path, lists its open files, or asks for an elevated start under another user.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <grp.h>
#include <unistd.h>

#include "system/InstanceLock.h"
#include "system/OwnPath.h"
#include "system/StartProgram.h"
#include "text/Utf.h"

namespace {

using tavik::text::FromUtf8;
using tavik::text::ToUtf8;

// InstanceLockTest.cpp compares the exit status with its own constant of the same value; change
// both together.
constexpr int kHeld = 3;
// Differs from the statuses 0 to 3 used for results, so a mistyped command is not taken for an
// answer.
constexpr int kUsage = 64;

// Gives an empty list when nothing follows, as for "hold-lock NAME PROGRAM", where argc and from
// are both 4.
std::vector<std::u16string> Rest(int argc, char** argv, int from) {
    std::vector<std::u16string> args;
    for (int i = from; i < argc; ++i) {
        args.push_back(FromUtf8(argv[i]));
    }
    return args;
}

int HoldLock(int argc, char** argv) {
    if (!tavik::AcquireSingleInstanceLock(FromUtf8(argv[2]))) {
        std::puts("busy");
        return kHeld;
    }
    std::puts("held");
    // Output to a pipe is buffered, and this process never ends by itself, so without the flush
    // the test would wait in vain for "held".
    std::fflush(stdout);
    // The program starts only after the lock is taken; started earlier, it could not show whether
    // the lock is inherited.
    if (argc > 3 && !tavik::StartProgram(FromUtf8(argv[3]), Rest(argc, argv, 4))) {
        return 1;
    }
    // pause returns after a handled signal, hence the loop. The lock stays held until the process
    // is killed.
    for (;;) {
        pause();
    }
}

int OpenFiles() {
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        // The entries are links that name the open files. With an error code, an entry that cannot
        // be read prints an empty line instead of ending the probe by an exception.
        std::error_code ec;
        std::printf("%s\n", std::filesystem::read_symlink(entry.path(), ec).c_str());
    }
    // Tells the reader that the list is complete.
    std::puts("end");
    return 0;
}

// elevate UID LAUNCHER TARGET ARGS...: as root, first becomes user UID.
int Elevate(int argc, char** argv) {
    if (geteuid() == 0) {
        const auto id = static_cast<uid_t>(std::strtoul(argv[2], nullptr, 10));
        // The user id goes last: once it has changed, the process may no longer change its groups.
        // The same number serves as user and group id.
        if (setgroups(0, nullptr) != 0 || setgid(id) != 0 || setuid(id) != 0) {
            return 2;
        }
    }
    const bool started =
        tavik::detail::StartElevatedWith(argv[3], FromUtf8(argv[4]), Rest(argc, argv, 5));
    return started ? 0 : 1;
}

}  // namespace

// The argument counts checked here are what lets the handlers read argv without checks of their
// own: Elevate reads up to argv[4] and so needs argc of at least 5.
int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "hold-lock" && argc >= 3) {
        return HoldLock(argc, argv);
    }
    if (command == "try-lock" && argc == 3) {
        // The lock lasts only until the probe exits, so a successful try does not block the next
        // one.
        return tavik::AcquireSingleInstanceLock(FromUtf8(argv[2])) ? 0 : kHeld;
    }
    if (command == "own-path") {
        std::printf("%s\n%s\n", ToUtf8(tavik::OwnProgramPath()).c_str(),
                    ToUtf8(tavik::OwnProgramFolder()).c_str());
        return 0;
    }
    if (command == "open-files") {
        return OpenFiles();
    }
    if (command == "elevate" && argc >= 5) {
        return Elevate(argc, argv);
    }
    std::fprintf(stderr,
                 "usage: tavik_system_probe hold-lock|try-lock|own-path|open-files|elevate\n");
    return kUsage;
}
