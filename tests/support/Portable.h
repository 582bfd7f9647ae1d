#pragma once

// What the tests need of the operating system beyond the standard library, alike on Linux
// and on Windows: the process environment and fresh temporary folders.

#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

namespace tavik::test {

// The C run-time's getenv sees the change; so do programs started afterwards.
inline void SetEnv(const std::string& name, const std::string& value) {
#ifdef _WIN32
    ::_putenv_s(name.c_str(), value.c_str());
#else
    ::setenv(name.c_str(), value.c_str(), 1);
#endif
}

inline void UnsetEnv(const std::string& name) {
#ifdef _WIN32
    // An empty value removes the variable.
    ::_putenv_s(name.c_str(), "");
#else
    ::unsetenv(name.c_str());
#endif
}

// Seconds since 1970-01-01 00:00 UTC, in 64 bits also where time_t has 32 (32-bit
// Windows).
inline std::int64_t Now() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// The UTC calendar fields of an instant, and back.
inline std::tm UtcFields(std::int64_t t) {
    std::tm fields{};
#ifdef _WIN32
    const __time64_t time = t;
    ::_gmtime64_s(&fields, &time);
#else
    const std::time_t time = t;
    ::gmtime_r(&time, &fields);
#endif
    return fields;
}

inline std::int64_t UtcInstant(std::tm fields) {
#ifdef _WIN32
    return ::_mkgmtime64(&fields);
#else
    return ::timegm(&fields);
#endif
}

// A new empty folder under the system's temporary folder, named PREFIX and a random part;
// only this call made it.
inline std::filesystem::path MakeTempFolder(const std::string& prefix) {
    std::random_device seed;
    std::mt19937_64 random(seed());
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path folder = base / (prefix + "-" + std::to_string(random()));
        std::error_code error;
        if (std::filesystem::create_directory(folder, error)) {
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
            return folder;
        }
    }
    throw std::runtime_error("cannot make a temporary folder under " + base.string());
}

}  // namespace tavik::test
