#include "system/StartProgram.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <system_error>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "system/PathText.h"
#include "text/Utf.h"

extern char** environ;

namespace tavik {
namespace {

namespace fs = std::filesystem;

// The child gets default signal handling and an empty mask, whatever this thread uses.
class SpawnAttributes {
  public:
    SpawnAttributes() {
        posix_spawnattr_init(&m_attr);
        sigset_t all;
        sigset_t none;
        sigfillset(&all);
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&m_attr, &all);
        posix_spawnattr_setsigmask(&m_attr, &none);
        // Without these flags posix_spawn disregards both sets, and the child would inherit this
        // thread's blocked signals and the signals this process ignores.
        posix_spawnattr_setflags(&m_attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&m_attr); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    const posix_spawnattr_t* get() const { return &m_attr; }

  private:
    posix_spawnattr_t m_attr{};
};

std::optional<pid_t> Spawn(const fs::path& program, const std::vector<std::string>& argv,
                           char* const* env = environ) {
    std::vector<char*> raw;
    raw.reserve(argv.size() + 1);
    for (const std::string& arg : argv) {
        raw.push_back(const_cast<char*>(arg.c_str()));
    }
    raw.push_back(nullptr);
    SpawnAttributes attributes;
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, attributes.get(), raw.data(), env) != 0) {
        return std::nullopt;
    }
    return pid;
}

// Blocks until the child ends. A child killed by a signal has no exit code and gives nullopt, just
// like a failed wait.
std::optional<int> WaitForExit(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return std::nullopt;
        }
    }
    if (!WIFEXITED(status)) {
        return std::nullopt;
    }
    return WEXITSTATUS(status);
}

std::vector<std::string> Arguments(const std::string& first,
                                   const std::vector<std::u16string>& args) {
    std::vector<std::string> argv{first};
    for (const std::u16string& arg : args) {
        argv.push_back(text::ToUtf8(arg));
    }
    return argv;
}

}  // namespace

bool StartProgram(std::u16string_view path, const std::vector<std::u16string>& args,
                  OwnerWindow /*owner*/) {
    const fs::path program = detail::ToPath(path);
    const std::optional<pid_t> pid = Spawn(program, Arguments(program.native(), args));
    if (!pid) {
        return false;
    }
    // Not waited on by the caller; reaping it keeps no zombie behind a long-lived caller.
    try {
        std::thread([child = *pid] { WaitForExit(child); }).detach();
    } catch (const std::system_error&) {
        // The program runs all the same; it stays a zombie until this process ends.
    }
    return true;
}

bool StartElevated(std::u16string_view path, const std::vector<std::u16string>& args,
                   OwnerWindow /*owner*/) {
    return detail::StartElevatedWith(detail::kPkexec, path, args);
}

bool IsElevated() {
    return geteuid() == 0;
}

bool MustElevateItself() {
    return !IsElevated();
}

namespace detail {

std::vector<std::string> LauncherEnvironment() {
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        env.emplace_back(*entry);
    }
    const char* cookie = std::getenv("XAUTHORITY");
    const char* home = std::getenv("HOME");
    if ((cookie == nullptr || *cookie == '\0') && home != nullptr && *home != '\0') {
        // X clients fall back to the home folder's cookie, and root's home is another.
        const fs::path fallback = fs::path(home) / ".Xauthority";
        std::error_code ec;
        if (fs::is_regular_file(fallback, ec)) {
            std::erase_if(env, [](const std::string& e) { return e.starts_with("XAUTHORITY="); });
            env.push_back("XAUTHORITY=" + fallback.string());
        }
    }
    return env;
}

bool StartElevatedWith(const fs::path& launcher, std::u16string_view path,
                       const std::vector<std::u16string>& args) {
    if (geteuid() == 0) {
        return StartProgram(path, args);
    }
    if (path.empty()) {
        return false;
    }
    // pkexec wants an absolute path, and it is the path the authorisation names; it also
    // takes the working folder out of the picture.
    std::error_code ec;
    const fs::path target = fs::weakly_canonical(fs::absolute(ToPath(path)), ec);
    if (ec) {
        return false;
    }
    std::vector<std::string> argv = Arguments(launcher.native(), args);
    argv.insert(argv.begin() + 1, target.native());
    const std::vector<std::string> env = LauncherEnvironment();
    std::vector<char*> rawEnv;
    rawEnv.reserve(env.size() + 1);
    for (const std::string& e : env) {
        rawEnv.push_back(const_cast<char*>(e.c_str()));
    }
    rawEnv.push_back(nullptr);
    const std::optional<pid_t> pid = Spawn(launcher, argv, rawEnv.data());
    if (!pid) {
        return false;
    }
    return WaitForExit(*pid) == 0;
}

}  // namespace detail
}  // namespace tavik
