// States, time, attachment and faults of the emulated drive.
#include <algorithm>
#include <limits>

#include "device/emulator/Clock.h"
#include "device/emulator/Drive.h"

namespace tavik {

// Only identity and capacity are set; the defaults of DriveState give the rest, such as the empty
// area table that means never set up.
DriveState NewDriveState(std::uint64_t capacitySectors) {
    DriveState s;
    RandomFill(s.identity.data(), s.identity.size());
    s.capacity = capacitySectors;
    return s;
}

bool Drive::Settle() {
    bool changed = false;
    // The re-attach is timed on the wall clock, not on DriveMillis, so Age does not bring it
    // nearer.
    if (!s_.attached && s_.returnAtMs != 0 && wallMs_ >= s_.returnAtMs) {
        s_.attached = true;
        s_.returnAtMs = 0;
        changed = true;
    }
    const std::int64_t now = DriveMillis();
    // The idle lock comes before the erase check so that one call can do both. With an idle lock
    // of 60 s, an erase period of 100 s, the last access at 0 and now at 200 s, the drive locks as
    // of 60 s and its key is erased, since 160 s has passed.
    if (s_.unlocked && HasPasswords() && s_.idleLock > 0) {
        const std::int64_t lockAt = s_.lastAccessMs + std::int64_t{s_.idleLock} * 1000;
        if (now >= lockAt) {
            // Locked as of the moment the period ran out, not now; otherwise the erase period
            // would start late by however long nobody called.
            Lock(lockAt);
            changed = true;
        }
    }
    // Any key is cleared at the period, also one set by a setup that never got as far
    // as the passwords.
    if (!s_.unlocked && HasKey() && s_.erasePeriod > 0) {
        const std::int64_t eraseAt = s_.lockedAtMs + std::int64_t{s_.erasePeriod} * 1000;
        if (now >= eraseAt) {
            // With the key gone HasKey is false, so the erase happens once. The expired flag then
            // holds ElapsedSeconds at the full period.
            DestroyKey();
            s_.expired = true;
            changed = true;
        }
    }
    return changed;
}

bool Drive::HasSecureArea() const {
    return std::any_of(s_.areas.begin(), s_.areas.end(),
                       [](const AreaState& a) { return a.type == kAreaTypeSecure; });
}

// The order of the tests decides: no areas outranks everything, and lost outranks unlocked.
// Without passwords the drive counts as unlocked even when s_.unlocked is false, so the flag
// matters here only once a final password exists.
std::uint8_t Drive::DeviceState() const {
    if (s_.areas.empty()) {
        return kDeviceStateNew;
    }
    if (s_.lost) {
        return kDeviceStateLost;
    }
    if (!HasPasswords() || s_.unlocked) {
        return kDeviceStateUnlocked;
    }
    if (s_.firstPassword && !s_.firstStagePassed) {
        return kDeviceStateFirstStage;
    }
    return kDeviceStateFinalStage;
}

// The two bits are added to the state, so a lost drive still shows that it had two passwords,
// while the automatic-key bit goes with the key.
std::uint8_t Drive::StateByte() const {
    std::uint8_t value = DeviceState();
    if (s_.firstPassword) {
        value |= DeviceStatus::kTwoPasswordsBit;
    }
    if (s_.key.mode == KeyMode::kAuto) {
        value |= DeviceStatus::kAutoKeyBit;
    }
    return value;
}

std::uint32_t Drive::ElapsedSeconds() const {
    if (s_.unlocked) {
        return 0;
    }
    // After an erase the count stands at the period instead of running on.
    if (s_.expired) {
        return s_.erasePeriod;
    }
    if (!HasPasswords() && !HasKey()) {
        return 0;
    }
    // Whole seconds, so 2500 ms reads as 2. A wall clock set back can make the difference
    // negative, which the clamp turns into 0.
    const std::int64_t seconds = (DriveMillis() - s_.lockedAtMs) / 1000;
    return static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(seconds, 0, std::numeric_limits<std::uint32_t>::max()));
}

void Drive::Lock(std::int64_t atMs) {
    // Only the step from unlocked to locked sets the stamp. A logout or detach of a drive that is
    // already locked must not restart its erase period.
    if (s_.unlocked && (HasPasswords() || HasKey())) {
        s_.lockedAtMs = atMs;
    }
    s_.unlocked = false;
    s_.firstStagePassed = false;
    // A half-made password change does not outlive the session; ChangeAuthInfoL1 has to be called
    // again.
    s_.pending.reset();
}

void Drive::DestroyKey() {
    s_.key = {};
    s_.pending.reset();
    // The passwords stay but have nothing left to open, so the drive is lost until ResetAreaInfos.
    // Without passwords it stays usable and can take a new key.
    if (HasPasswords()) {
        s_.lost = true;
    }
}

void Drive::Touch() {
    // A drive without passwords opens on any command; only its erase count stops.
    if (!HasPasswords() && HasKey()) {
        s_.unlocked = true;
    }
    // Commands sent to a locked drive leave the stamp alone.
    if (s_.unlocked) {
        s_.lastAccessMs = DriveMillis();
    }
}

bool Drive::HasFault(Function function) const {
    return std::any_of(s_.faults.begin(), s_.faults.end(),
                       [&](const Fault& f) { return f.function == function; });
}

std::optional<Result> Drive::TakeFault(Function function) {
    const auto it = std::find_if(s_.faults.begin(), s_.faults.end(),
                                 [&](const Fault& f) { return f.function == function; });
    if (it == s_.faults.end()) {
        return std::nullopt;
    }
    // Copied first, since the erase below invalidates it. A fault with times 2 fails two calls and
    // is then gone; SetFault never stores 0, which the decrement would wrap.
    const Result failure = Result::Failed(it->code, it->sense);
    if (--it->times == 0) {
        s_.faults.erase(it);
    }
    return failure;
}

void Drive::SetFault(const Fault& fault) {
    // At most one fault per function is kept: a new one replaces the old, and one with times 0
    // just clears it.
    std::erase_if(s_.faults, [&](const Fault& f) { return f.function == fault.function; });
    if (fault.times > 0) {
        s_.faults.push_back(fault);
    }
}

void Drive::Detach() {
    Lock(DriveMillis());
    s_.attached = false;
    s_.returnAtMs = 0;
    // Handles carry the generation they were made at, so this cuts them all off for good; Plug
    // does not bring them back.
    ++s_.generation;
}

void Drive::Reconnect(std::int64_t delayMs) {
    // Must come before the return time is set, because Detach clears it. Settle does the
    // re-attaching later.
    Detach();
    // 0 would read as "no return pending".
    s_.returnAtMs = std::max<std::int64_t>(wallMs_ + delayMs, 1);
}

void Drive::Plug() {
    s_.attached = true;
    s_.returnAtMs = 0;
}

void Drive::Unplug() {
    // A drive already detached is not detached twice, so its generation stays, but a pending
    // return is still cancelled.
    if (s_.attached) {
        Detach();
    }
    s_.returnAtMs = 0;
}

void Drive::Age(std::int64_t seconds) {
    // Settled before and after: first what was already due, then what the added seconds bring
    // about. Only the idle and erase counts age; the clock the drive reports does not move.
    Settle();
    s_.agedMs += seconds * 1000;
    Settle();
}

void Drive::SetClockSkew(std::int64_t seconds) {
    s_.clockSkewS = seconds;
    s_.clockInaccurate = false;
}

void Drive::MarkClockInaccurate() {
    s_.clockInaccurate = true;
}

void Drive::FillDeviceStatus(DeviceStatus& status) const {
    status = {};
    DeviceStatus::Identity id{};
    std::copy(s_.identity.begin(), s_.identity.end(), id.begin());
    status.SetIdentity(id);
    status.SetStateByte(StateByte());
}

void Drive::FillTimeStatus(TimeStatus& status) const {
    status = {};
    std::uint8_t flags = 0;
    if (s_.clockInaccurate) {
        flags |= TimeStatus::kInaccurateFlag;
    }
    if (s_.expired) {
        flags |= TimeStatus::kExpiredFlag;
    }
    status.SetFlags(flags);
    // A clock that ran past its last year stands there.
    const CalendarTime t =
        calendar::UtcFields(std::clamp(wallMs_ / 1000 + s_.clockSkewS, kClockMinS, kClockMaxS));
    status.SetClock(static_cast<std::uint16_t>(std::clamp(t.year, 0, 0xFFFF)),
                    static_cast<std::uint8_t>(t.month), static_cast<std::uint8_t>(t.day),
                    static_cast<std::uint8_t>(t.hour), static_cast<std::uint8_t>(t.minute),
                    static_cast<std::uint8_t>(t.second));
    status.SetElapsed(ElapsedSeconds());
    status.SetErasePeriod(s_.erasePeriod);
    // The cast loses nothing for a period set through SetIdleLockPeriod, which refuses more than
    // 0xFFFF.
    status.SetIdleLockPeriod(static_cast<std::uint16_t>(s_.idleLock));
}

Result Drive::SetCurrentTime(const ClockRecord& clock) {
    const CalendarTime fields{clock.Year(), clock.Month(),  clock.Day(),
                              clock.Hour(), clock.Minute(), clock.Second()};
    if (!calendar::NamesAnInstant(fields)) {
        return Result::Failed(kSenseInvalidParameter);
    }
    const std::int64_t seconds = calendar::UtcSeconds(fields);
    if (seconds < kClockMinS || seconds > kClockMaxS) {
        return Result::Failed(kSenseInvalidParameter);
    }
    // With the wall clock at 5000500 ms and 5100 s asked for, the skew is 100. FillTimeStatus
    // divides the same way, so the time set reads back exactly. DriveMillis ignores the skew, so
    // setting the clock cannot delay or hasten a lock or an erase.
    s_.clockSkewS = seconds - wallMs_ / 1000;
    s_.clockInaccurate = false;
    return Result::Ok();
}

Result Drive::RequireOpen() const {
    switch (DeviceState()) {
        case kDeviceStateNew:
        case kDeviceStateUnlocked:
            return Result::Ok();
        case kDeviceStateLost:
            return Result::Failed(kSenseLost);
        // Both password stages end here.
        default:
            return Result::Failed(kSenseLocked);
    }
}

Result Drive::SetErasePeriod(std::uint32_t seconds) {
    if (Result r = RequireOpen(); !r.ok()) {
        return r;
    }
    // 0 turns the erase off. The stamp of the last lock is left alone, so a new period is measured
    // from that lock, not from this call.
    s_.erasePeriod = seconds;
    return Result::Ok();
}

Result Drive::SetIdleLockPeriod(std::uint32_t seconds) {
    if (Result r = RequireOpen(); !r.ok()) {
        return r;
    }
    // TimeStatus reports the period in 16 bits.
    if (seconds > 0xFFFF) {
        return Result::Failed(kSenseInvalidParameter);
    }
    s_.idleLock = seconds;
    return Result::Ok();
}

}  // namespace tavik
