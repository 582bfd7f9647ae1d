/*
 * Gathers the strings a new process gets as arguments and environment, then lays null-terminated
 * pointer arrays over them. The inherited variables are filtered first and the given ones added
 * after, so a run doesn't depend on the locale of whoever starts the tests. ReadWholeFile serves
 * to collect what such a program wrote.
 */
#include "RunProgram.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#ifndef _WIN32
extern char** environ;
#endif

namespace {

// The C run-time's copy of the environment: what getenv reads and the tests change.
char** Environment() {
#ifdef _WIN32
    return _environ;
#else
    return environ;
#endif
}

// TAVIK_UI and LC_ match as prefixes, so TAVIK_UI_SCRIPT goes too, while LANG= matches that one
// name and leaves LANGUAGE.
bool Cleared(const std::string& entry) {
    return entry.starts_with("TAVIK_UI") || entry.starts_with("LANG=") || entry.starts_with("LC_");
}

}  // namespace

SpawnVectors::SpawnVectors(const std::string& path, const std::vector<std::string>& args,
                           const std::vector<std::pair<std::string, std::string>>& env)
    : args_{path} {
    args_.insert(args_.end(), args.begin(), args.end());
    for (char** e = Environment(); *e != nullptr; ++e) {
        const std::string entry = *e;
        const bool given = std::any_of(env.begin(), env.end(), [&](const auto& variable) {
            // With the "=" a given PATH drops PATH=... but keeps PATHEXT=...
            return entry.starts_with(variable.first + "=");
        });
        if (!Cleared(entry) && !given) {
            env_.push_back(entry);
        }
    }
    // Only entries from here on are searched for repeats: A=1 followed by A=2 leaves one entry,
    // A=2, in the first one's place.
    const std::size_t firstGiven = env_.size();
    for (const auto& [name, value] : env) {
        const std::string entry = name + "=" + value;
        const auto same = std::find_if(
            env_.begin() + static_cast<std::ptrdiff_t>(firstGiven), env_.end(),
            [&](const std::string& earlier) { return earlier.starts_with(name + "="); });
        if (same != env_.end()) {
            *same = entry;
        } else {
            env_.push_back(entry);
        }
    }
    // The pointers are taken only now that both string vectors have stopped growing; a later
    // reallocation would leave them dangling.
    for (auto& a : args_) {
        argv_.push_back(a.data());
    }
    argv_.push_back(nullptr);
    for (auto& e : env_) {
        envp_.push_back(e.data());
    }
    envp_.push_back(nullptr);
}

std::string ReadWholeFile(const std::filesystem::path& path) {
    // Binary mode keeps the line ends exactly as the program wrote them.
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}
