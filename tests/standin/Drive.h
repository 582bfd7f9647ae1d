#pragma once
// The stand-in's one drive: what it keeps between calls (in a small text file, so that
// every program that loads the stand-in sees the same drive) and what it does with each
// call of the interface.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "Bytes.h"

namespace standin {

// How a call failed: an error code, or code 0 and the sense bytes of the drive's answer.
struct Sense {
    std::uint32_t code = 0;
    std::uint8_t key = 0;
    std::uint8_t asc = 0;
    std::uint8_t ascq = 0;
};
// nullopt: the call was carried out.
using Outcome = std::optional<Sense>;

inline constexpr std::size_t kEntrySize = 20;
inline constexpr std::uint64_t kRestOfDrive = ~std::uint64_t{0};

struct DriveState {
    Bytes identity = Bytes(16);
    std::uint64_t capacity = 1048576;  // sectors
    int state = 0;                     // the device state, 0 until set up
    bool twoPasswords = false;
    std::string key = "none";  // none, auto or manual
    Bytes first;               // digest of the first of two passwords
    Bytes final;               // digest of the password of the final stage
    std::uint32_t trials = 0;  // failed final passwords allowed, 0 = no limit
    std::uint32_t failures = 0;
    std::uint32_t erasePeriod = 0;
    std::uint32_t idleLock = 0;
    std::uint8_t hint = 0;
    Bytes areas;        // the area table's entries, 20 bytes each
    int toolArea = -1;  // the formatted area
    std::string toolLabel;
    std::uint32_t formattedAt = 0;  // the attachment in which it was formatted
    std::uint32_t attachment = 1;   // counts the drive's attachments; also its handle
    bool clockInaccurate = false;
    char removable = 'X';  // letter of the normal area
    char fixed = 'Y';      // letter of the formatted area, from its next attachment on
};

// A drive that was never set up: one entry for the whole drive.
Bytes FreshAreas();

// nullopt when the file is missing or not a drive's.
std::optional<DriveState> ReadDrive(const std::filesystem::path& file);
// Written whole to a new file that then replaces the old one; false when it cannot be.
bool WriteDrive(const std::filesystem::path& file, const DriveState& drive);
std::string DriveText(const DriveState& drive);

// The calls, after the handle has been checked. Records come and go as the program's
// buffers, with the sizes it passed.
Outcome GetDeviceStatus(const DriveState& d, std::uint8_t* out, std::uint32_t size);
Outcome GetTimeStatus(const DriveState& d, std::uint8_t* out, std::uint32_t size);
Outcome SetCurrentTime(DriveState& d, const std::uint8_t* clock, std::uint32_t size);
Outcome GetAreaInfos(const DriveState& d, std::uint8_t* out, std::uint32_t size);
Outcome SetAreaInfos(DriveState& d, const std::uint8_t* entries, std::uint32_t size);
Outcome ResetAreaInfos(DriveState& d);
Outcome FormatArea(DriveState& d, const std::uint8_t* params);
Outcome SetEncryptionInfo(DriveState& d, const std::uint8_t* key);
Outcome ClearEncryptionInfo(DriveState& d);
Outcome SetAuthInfoL1(DriveState& d, const std::uint8_t* digest, std::uint32_t trials);
Outcome SetAuthInfoL2(DriveState& d, const std::uint8_t* first, const std::uint8_t* second);
Outcome ChangeAuthInfoL1(DriveState& d, const std::uint8_t* fresh, const std::uint8_t* current,
                         std::uint32_t trials);
Outcome ChangeAuthInfoL2(DriveState& d, const std::uint8_t* fresh, const std::uint8_t* current,
                         const std::uint8_t* second);
Outcome Authenticate(DriveState& d, std::uint32_t stage, const std::uint8_t* digest);
Outcome Logout(DriveState& d);
Outcome SetErasePeriod(DriveState& d, std::uint32_t seconds);
Outcome SetIdleLockPeriod(DriveState& d, std::uint32_t seconds);
Outcome ReadHint(const DriveState& d, std::uint32_t address, std::uint8_t* out, std::uint32_t size);
Outcome WriteHint(DriveState& d, std::uint32_t address, const std::uint8_t* in, std::uint32_t size);
void Reconnect(DriveState& d);
std::uint32_t LogicalDrives(const DriveState& d);

}  // namespace standin
