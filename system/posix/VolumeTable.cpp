#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "system/VolumeTable.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;

// Names no folder, and none can be made there: the bay of an elevated run that has none.
const fs::path kNoBay = "/proc/self/fd/-1";

const char* Env(const char* name) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset, so the next choice is tried.
    return value != nullptr && *value != '\0' ? value : nullptr;
}

fs::path BayBelowHome(const char* home) {
    return fs::path(home != nullptr ? home : "/") / ".local" / "state" / "tavik" / "bay";
}

std::optional<std::string> HomeOf(uid_t uid) {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr) {
        return std::nullopt;
    }
    return std::string(found->pw_dir);
}

// The user root works for when pkexec started this run (or the program that started it):
// pkexec names who asked. A value that names no user is no one's; root asking is root.
std::optional<uid_t> AskingUser() {
    if (::geteuid() != 0) {
        return std::nullopt;
    }
    const char* asked = Env("PKEXEC_UID");
    if (asked == nullptr) {
        return std::nullopt;
    }
    const std::string_view text(asked);
    unsigned long uid = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), uid);
    if (error != std::errc() || end != text.data() + text.size() ||
        uid >= static_cast<unsigned long>(static_cast<uid_t>(-1))) {
        return static_cast<uid_t>(-1);
    }
    if (uid == 0) {
        return std::nullopt;
    }
    return static_cast<uid_t>(uid);
}

// Root works on the asking user's bay and on nothing they merely name: the folder must be
// theirs, checked once it is open. It stays open, and the path returned reaches it through
// this process's descriptor, so the user cannot move another folder in its place later.
fs::path ElevatedBay(uid_t user) {
    static std::mutex guard;
    static std::optional<fs::path> opened;
    const std::lock_guard lock(guard);
    if (opened) {
        return *opened;
    }
    fs::path bay;
    if (const char* named = Env("TAVIK_BAY")) {
        bay = named;
    } else if (const std::optional<std::string> home = HomeOf(user)) {
        bay = BayBelowHome(home->c_str());
    } else {
        return kNoBay;
    }
    const int fd = ::open(bay.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (fd < 0) {
        return kNoBay;
    }
    if (::fstat(fd, &st) != 0 || st.st_uid != user) {
        ::close(fd);
        return kNoBay;
    }
    opened = fs::path("/proc/self/fd") / std::to_string(fd);
    return *opened;
}

}  // namespace

fs::path VolumeTableFolder() {
    if (const std::optional<uid_t> user = AskingUser()) {
        return ElevatedBay(*user);
    }
    if (const char* bay = Env("TAVIK_BAY")) {
        return bay;
    }
    if (const char* state = Env("XDG_STATE_HOME")) {
        return fs::path(state) / "tavik" / "bay";
    }
    const char* home = Env("HOME");
    if (home == nullptr) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr) {
            home = pw->pw_dir;
        }
    }
    return BayBelowHome(home);
}

}  // namespace tavik
