#pragma once
// Everything one emulated drive keeps, as its state file holds it. Times are
// milliseconds: return_at on the wall clock, the counters' stamps on the drive's own
// count (wall clock plus the seconds the drive was aged).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device/emulator/Functions.h"
#include "device/emulator/Result.h"
#include "device/emulator/Secrets.h"

namespace tavik {

struct AreaState {
    std::uint8_t type = 0;
    std::uint8_t flags = 0;
    std::uint64_t start = 0;
    std::uint64_t size = 0;
    bool formatted = false;
    std::string label;
    bool operator==(const AreaState&) const = default;
};

enum class KeyMode { kNone, kAuto, kManual };

// The mode as the state file and tavik-bay name it: none, auto or manual.
constexpr const char* KeyModeName(KeyMode mode) {
    switch (mode) {
        case KeyMode::kAuto:
            return "auto";
        case KeyMode::kManual:
            return "manual";
        case KeyMode::kNone:
            break;
    }
    return "none";
}

struct KeyState {
    KeyMode mode = KeyMode::kNone;
    // In the clear only until passwords are set; wrapped under the final password after.
    std::optional<EncryptionKey> plain;
    std::optional<WrappedKey> wrapped;
    bool operator==(const KeyState&) const = default;
};

// A new final password waiting for the first-stage change that completes it.
struct PendingChange {
    Verifier finalPassword;
    std::optional<WrappedKey> wrapped;
    std::uint32_t trials = 0;
    bool operator==(const PendingChange&) const = default;
};

struct Fault {
    Function function = Function::kSearchDevices;
    std::uint32_t code = 0;
    Sense sense;
    std::uint32_t times = 0;
    bool operator==(const Fault&) const = default;
};

struct DriveState {
    std::array<std::uint8_t, 16> identity{};
    std::uint64_t capacity = 0;  // sectors

    bool attached = true;
    // Counts detaches: a handle made before one no longer reaches the drive.
    std::uint64_t generation = 1;
    std::int64_t returnAtMs = 0;  // 0: no re-attach pending

    std::vector<AreaState> areas;  // empty: never set up
    std::uint8_t hint = 1;

    KeyState key;
    std::optional<Verifier> firstPassword;
    std::optional<Verifier> finalPassword;
    std::optional<PendingChange> pending;
    std::uint32_t trials = 0;  // failed final passwords allowed; 0 = no limit
    std::uint32_t failures = 0;

    bool unlocked = false;
    bool firstStagePassed = false;
    bool lost = false;
    bool expired = false;

    std::uint32_t erasePeriod = 0;  // seconds
    std::uint32_t idleLock = 0;     // seconds
    std::int64_t lockedAtMs = 0;
    std::int64_t lastAccessMs = 0;
    std::int64_t agedMs = 0;

    bool clockInaccurate = true;
    std::int64_t clockSkewS = 0;

    std::vector<Fault> faults;

    bool operator==(const DriveState&) const = default;
};

// Serialised state file contents, and back. ParseDriveState throws StateError for
// anything that is not a whole, valid state.
std::string SerializeDriveState(const DriveState& state);
DriveState ParseDriveState(std::string_view text);

}  // namespace tavik
