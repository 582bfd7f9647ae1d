#pragma once
// The rules of one emulated drive, applied to its state at one moment. A command checks
// everything before it changes anything, so a failed command leaves the state as it was
// (except what the drive itself counts, such as a failed password).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device/Records.h"
#include "device/emulator/Clock.h"
#include "device/emulator/DriveState.h"
#include "device/emulator/Result.h"

namespace tavik {

// Bytes of a volume that its file system's own tables and folders take: what a FAT volume
// of the reserved area's 20 MiB needs, and more.
inline constexpr std::uint64_t kFileSystemBytes = 256 * 1024;

struct DriveVolume {
    std::size_t area = 0;
    bool fixed = false;
    std::string label;
    std::uint64_t bytes = 0;  // the room for files: the area less its file system
    bool operator==(const DriveVolume&) const = default;
};

class Drive {
  public:
    Drive(DriveState& state, std::int64_t wallMs) : s_(state), wallMs_(wallMs) {}

    const DriveState& State() const { return s_; }

    // Applies what time has done since the state was written: a pending re-attach, the
    // idle lock, the erase period. True when anything changed.
    bool Settle();

    std::uint8_t DeviceState() const;
    std::uint8_t StateByte() const;
    bool HasPasswords() const { return s_.finalPassword.has_value(); }
    bool HasKey() const { return s_.key.mode != KeyMode::kNone; }
    bool HasSecureArea() const;
    // Seconds counted towards the erase period, as TimeStatus reports them.
    std::uint32_t ElapsedSeconds() const;
    // Whether a handle made at that generation reaches the drive now.
    bool Reaches(std::uint64_t generation) const {
        return s_.attached && s_.generation == generation;
    }
    std::vector<DriveVolume> Volumes() const;

    bool HasFault(Function function) const;
    // Uses up one call of a fault set on function; its failure, if one was set.
    std::optional<Result> TakeFault(Function function);
    // Records an access for the idle lock.
    void Touch();

    // Attaching and detaching; a detach locks the drive.
    void Detach();
    void Reconnect(std::int64_t delayMs);
    void Plug();
    void Unplug();
    void Age(std::int64_t seconds);
    void SetClockSkew(std::int64_t seconds);
    void MarkClockInaccurate();
    void SetFault(const Fault& fault);

    // The commands behind the library's functions.
    void FillDeviceStatus(DeviceStatus& status) const;
    void FillTimeStatus(TimeStatus& status) const;
    Result SetCurrentTime(const ClockRecord& clock);
    Result Authenticate(std::uint32_t stage, const std::uint8_t* digest);
    Result Logout();
    Result SetAuthInfoL1(const std::uint8_t* digest, std::uint32_t trials);
    Result SetAuthInfoL2(const std::uint8_t* firstDigest, const std::uint8_t* secondDigest);
    Result ChangeAuthInfoL1(const std::uint8_t* newDigest, const std::uint8_t* currentDigest,
                            std::uint32_t trials);
    Result ChangeAuthInfoL2(const std::uint8_t* newFirst, const std::uint8_t* currentFirst,
                            const std::uint8_t* newSecond);
    Result SetEncryptionInfo(const std::uint8_t* key);
    Result ClearEncryptionInfo();
    Result SetErasePeriod(std::uint32_t seconds);
    Result SetIdleLockPeriod(std::uint32_t seconds);
    void FillAreaInfos(AreaInfos& infos) const;
    Result SetAreaInfos(const std::uint8_t* entries, std::uint32_t length);
    Result ResetAreaInfos();
    Result FormatArea(const FormatParams& params);
    Result ReadHint(std::uint32_t address, std::uint32_t length, std::uint8_t* out) const;
    Result WriteHint(std::uint32_t address, std::uint32_t length, const std::uint8_t* in);

  private:
    std::int64_t DriveMillis() const {
        return (CountersFollowWallClock() ? wallMs_ : 0) + s_.agedMs;
    }
    // Settings need a drive that is open: never set up, unlocked, or without passwords.
    Result RequireOpen() const;
    Result RequireUnlockedWithPasswords() const;
    void Lock(std::int64_t atMs);
    void DestroyKey();

    DriveState& s_;
    std::int64_t wallMs_;
};

// The most failed final passwords a drive can be told to allow.
constexpr std::uint32_t kMaxTrials = 0xFF;

// Whether the areas in use lie in order, apart and inside the capacity, each normal or
// secure, at most one secure, the rest of the drive only as the last entry.
bool AreaTableFits(const std::vector<AreaState>& areas, std::uint64_t capacity);

// A new drive as it leaves the factory: never set up, attached, clock not yet set.
DriveState NewDriveState(std::uint64_t capacitySectors);

}  // namespace tavik
