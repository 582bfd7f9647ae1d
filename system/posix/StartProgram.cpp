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
#include "system/VolumeTable.h"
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
        posix_spawnattr_setflags(&m_attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&m_attr); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    const posix_spawnattr_t* get() const { return &m_attr; }

  private:
    posix_spawnattr_t m_attr{};
};

std::optional<pid_t> Spawn(const fs::path& program, const std::vector<std::string>& argv) {
    std::vector<char*> raw;
    raw.reserve(argv.size() + 1);
    for (const std::string& arg : argv) {
        raw.push_back(const_cast<char*>(arg.c_str()));
    }
    raw.push_back(nullptr);
    SpawnAttributes attributes;
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, attributes.get(), raw.data(), environ) != 0) {
        return std::nullopt;
    }
    return pid;
}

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

void AddVariable(std::vector<std::string>& env, const char* name) {
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0') {
        env.push_back(std::string(name) + '=' + value);
    }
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

std::vector<std::string> ElevatedEnvironment() {
    std::vector<std::string> env;
    AddVariable(env, "DISPLAY");
    if (std::getenv("XAUTHORITY") != nullptr) {
        AddVariable(env, "XAUTHORITY");
    } else if (const char* home = std::getenv("HOME"); home != nullptr) {
        // X clients fall back to the home folder's cookie, and root's home is another.
        const fs::path cookie = fs::path(home) / ".Xauthority";
        std::error_code ec;
        if (fs::is_regular_file(cookie, ec)) {
            env.push_back("XAUTHORITY=" + cookie.string());
        }
    }
    std::error_code ec;
    const fs::path bay = fs::absolute(VolumeTableFolder(), ec);
    if (!ec) {
        env.push_back("TAVIK_BAY=" + bay.string());
    }
    AddVariable(env, "TAVIK_UI");
    AddVariable(env, "TAVIK_RECONNECT_MS");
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
    // pkexec wants an absolute path; it also takes the working folder out of the picture.
    std::error_code ec;
    const fs::path target = fs::weakly_canonical(fs::absolute(ToPath(path)), ec);
    // env would take a program path holding '=' for one more variable.
    if (ec || target.native().find('=') != std::string::npos) {
        return false;
    }
    std::vector<std::string> argv = Arguments(launcher.native(), args);
    std::vector<std::string> prefix{kEnv.native()};
    const std::vector<std::string> env = ElevatedEnvironment();
    prefix.insert(prefix.end(), env.begin(), env.end());
    prefix.push_back(target.native());
    argv.insert(argv.begin() + 1, prefix.begin(), prefix.end());
    const std::optional<pid_t> pid = Spawn(launcher, argv);
    if (!pid) {
        return false;
    }
    return WaitForExit(*pid) == 0;
}

}  // namespace detail
}  // namespace tavik
