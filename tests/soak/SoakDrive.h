#pragma once
// The step sequences the crash soak writes to its drives, and what each drive must hold
// after any step. Step i always changes the drive, and what the drive holds after step i
// follows from i alone, so a writer killed during step i must leave exactly the state
// after step i - 1 or after step i.

#include <cstdint>
#include <optional>
#include <string>

#include "device/TAVIKctrl.h"
#include "device/emulator/DriveState.h"

namespace tavik::soak {

enum class Kind {
    // A never set up drive: periods, hint, area tables and formatting.
    kOpen,
    // A set-up, unlocked drive with two passwords and a manual key: password changes in
    // both stages, the erase period and the hint.
    kSecret,
};

const char* KindName(Kind kind);
std::optional<Kind> KindByName(const std::string& name);

// Step i on the drive through the library; false when the library refused it.
bool DoStep(Kind kind, DeviceHandle handle, std::int64_t i);

// A secret drive's setup, before step 0: areas, key, passwords; false when refused.
bool SetUpSecretDrive(DeviceHandle handle);

// Why state is not what the drive must hold after step i (-1: before any step); nothing
// when it is. Cheap: no password is checked.
std::optional<std::string> PlainMismatch(Kind kind, const DriveState& state, std::int64_t i);

// The same with the passwords, the staged change and the key checked as well. Checks of a
// verifier already seen with the same password are remembered.
std::optional<std::string> Mismatch(Kind kind, const DriveState& state, std::int64_t i);

}  // namespace tavik::soak
