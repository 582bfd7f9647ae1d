/*
 * Picks the table's folder from the environment, then from the password database; it does not
 * check that the folder exists.
 */
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "system/VolumeTable.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;

const char* Env(const char* name) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset, so the next choice is tried.
    return value != nullptr && *value != '\0' ? value : nullptr;
}

}  // namespace

fs::path VolumeTableFolder() {
    if (const char* bay = Env("TAVIK_BAY")) {
        return bay;
    }
    if (const char* state = Env("XDG_STATE_HOME")) {
        return fs::path(state) / "tavik" / "bay";
    }
    const char* home = Env("HOME");
    if (home == nullptr) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr) {
            // pw_dir lies in storage that a later getpwuid may overwrite; the path built below
            // copies it.
            home = pw->pw_dir;
        }
    }
    return fs::path(home != nullptr ? home : "/") / ".local" / "state" / "tavik" / "bay";
}

}  // namespace tavik
