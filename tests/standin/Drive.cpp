// What the drive does with each call: the device states, the passwords it compares with
// what was set, the area table, the periods, the hint byte and its clock.

#include <algorithm>
#include <chrono>
#include <cstring>

#include "Drive.h"

namespace standin {
namespace {

// The refusals the calls below return; an empty Outcome means that the call was carried out.
// kLocked and kLost are kept apart so that a caller can tell a drive that still opens with its
// password from one whose key is gone.
constexpr Sense kWrongPassword{0, 0x05, 0x74, 0x40};
constexpr Sense kLocked{0, 0x05, 0x74, 0x71};
constexpr Sense kLost{0, 0x05, 0x74, 0x72};
constexpr Sense kKeyExists{0, 0x05, 0x74, 0x00};
constexpr Sense kBadSize{0, 0x05, 0x24, 0x00};
constexpr Sense kBadRecord{0, 0x05, 0x26, 0x00};
constexpr Sense kBadAddress{0, 0x05, 0x21, 0x00};
constexpr Sense kOutOfOrder{0, 0x05, 0x2C, 0x00};

constexpr std::uint32_t kHintAddress = 4095;
constexpr std::size_t kMostEntries = 4;  // three areas of the user's and the tool's

// State 2 waits for the first password, state 3 for the final one. The lost state 5 is not
// included, so callers that must refuse it test it themselves, as Open does.
bool Locked(const DriveState& d) {
    return d.state == 2 || d.state == 3;
}

// Settings are taken from a drive being set up (state 0) or unlocked (state 4).
Outcome Open(const DriveState& d) {
    if (Locked(d)) {
        return kLocked;
    }
    if (d.state == 5) {
        return kLost;
    }
    return std::nullopt;
}

// A drive never set up has one entry, whose length field holds the marker kRestOfDrive instead of
// a real size.
bool Fresh(const DriveState& d) {
    return d.areas.size() == kEntrySize && GetBig(&d.areas[12], 8) == kRestOfDrive;
}

bool HasSecureArea(const Bytes& areas) {
    for (std::size_t at = 0; at < areas.size(); at += kEntrySize) {
        if (areas[at] == 0x40) {
            return true;
        }
    }
    return false;
}

// The size check makes an unset, empty password match nothing. The given pointer must cover 32
// bytes.
bool Same(const Bytes& digest, const std::uint8_t* given) {
    return digest.size() == 32 && std::equal(digest.begin(), digest.end(), given);
}

Bytes Digest(const std::uint8_t* given) {
    return Bytes(given, given + 32);
}

// The state a drive is in when it attaches: locked once it has a password.
int AttachedState(const DriveState& d) {
    // Tested first so that a lost drive stays lost when it is attached again, although its
    // passwords are still stored.
    if (d.state == 5) {
        return 5;
    }
    // With two passwords the drive waits for the first one (2), with one it goes straight to the
    // final stage (3). Without a password it is open: 0 if never set up, else 4.
    if (!d.final.empty()) {
        return d.twoPasswords ? 2 : 3;
    }
    return Fresh(d) ? 0 : 4;
}

}  // namespace

Outcome GetDeviceStatus(const DriveState& d, std::uint8_t* out, std::uint32_t size) {
    if (size != 36) {
        return kBadSize;
    }
    std::memset(out, 0, size);
    std::copy(d.identity.begin(), d.identity.end(), out + 16);
    // One byte carries the state in its low bits, 0x40 for two passwords and 0x80 for a key the
    // drive made itself: an unlocked drive with both gives 0xC4.
    out[33] = static_cast<std::uint8_t>(d.state | (d.twoPasswords ? 0x40 : 0) |
                                        (d.key == "auto" ? 0x80 : 0));
    return std::nullopt;
}

// The drive's clock is the PC's, in UTC.
Outcome GetTimeStatus(const DriveState& d, std::uint8_t* out, std::uint32_t size) {
    using namespace std::chrono;
    if (size != 28) {
        return kBadSize;
    }
    std::memset(out, 0, size);
    const auto now = floor<seconds>(system_clock::now());
    const auto day = floor<days>(now);
    const year_month_day date{day};
    // What is left after taking off the whole days is the time of day, so hours stay below 24.
    const hh_mm_ss time{now - day};
    out[0] = d.clockInaccurate ? 0x40 : 0;
    PutBig(out + 2, 2, static_cast<std::uint64_t>(static_cast<int>(date.year())));
    out[4] = static_cast<std::uint8_t>(static_cast<unsigned>(date.month()));
    out[5] = static_cast<std::uint8_t>(static_cast<unsigned>(date.day()));
    out[6] = static_cast<std::uint8_t>(time.hours().count());
    out[7] = static_cast<std::uint8_t>(time.minutes().count());
    out[8] = static_cast<std::uint8_t>(time.seconds().count());
    PutBig(out + 22, 4, d.erasePeriod);
    PutBig(out + 26, 2, d.idleLock);
    return std::nullopt;
}

Outcome SetCurrentTime(DriveState& d, const std::uint8_t* clock, std::uint32_t size) {
    using namespace std::chrono;
    if (size != 7) {
        return kBadSize;
    }
    const year_month_day date{year{static_cast<int>(GetBig(clock, 2))}, month{clock[2]},
                              day{clock[3]}};
    if (!date.ok() || clock[4] > 23 || clock[5] > 59 || clock[6] > 59) {
        return kBadRecord;
    }
    // The given time is checked but not stored, since GetTimeStatus reads the PC's clock; a valid
    // setting only clears the mark in that record's byte 0.
    d.clockInaccurate = false;
    return std::nullopt;
}

Outcome GetAreaInfos(const DriveState& d, std::uint8_t* out, std::uint32_t size) {
    if (size < 12 + d.areas.size()) {
        return kBadSize;
    }
    std::memset(out, 0, size);
    // The length counts what follows its own two bytes: the other 10 bytes of the 12-byte header
    // plus the entries.
    PutBig(out, 2, 10 + d.areas.size());
    out[3] = static_cast<std::uint8_t>(d.areas.size() / kEntrySize);
    PutBig(out + 4, 8, d.capacity);
    std::copy(d.areas.begin(), d.areas.end(), out + 12);
    return std::nullopt;
}

// A new table is taken once, by a drive never set up: areas in use, back to back from the
// first sector, within the drive, at most one of them secure.
Outcome SetAreaInfos(DriveState& d, const std::uint8_t* entries, std::uint32_t size) {
    if (d.state != 0 || !Fresh(d)) {
        return kOutOfOrder;
    }
    if (size == 0 || size % kEntrySize != 0 || size / kEntrySize > kMostEntries) {
        return kBadRecord;
    }
    std::uint64_t next = 0;
    int secure = 0;
    for (std::uint32_t at = 0; at < size; at += kEntrySize) {
        const std::uint8_t* entry = entries + at;
        const std::uint64_t start = GetBig(entry + 4, 8);
        const std::uint64_t length = GetBig(entry + 12, 8);
        const bool isSecure = entry[0] == 0x40;
        // The order of these tests matters: start equals next, which is at most the capacity, by
        // the time the last one subtracts, so the subtraction cannot wrap. Comparing length with
        // the room left also avoids an overflow of start + length. Byte 0 and flag 0x80 must agree
        // on whether the area is secure.
        if ((entry[1] & 0x01) == 0 || isSecure != ((entry[1] & 0x80) != 0) ||
            (entry[0] != 0x00 && !isSecure) || start != next || length == 0 ||
            length > d.capacity - start) {
            return kBadRecord;
        }
        secure += isSecure ? 1 : 0;
        next = start + length;
    }
    if (secure > 1) {
        return kBadRecord;
    }
    // Reached only when every entry has passed, so a refused table leaves the old one untouched.
    // The state stays 0, which the setup calls for the passwords still need; the next Reconnect
    // moves the drive on.
    d.areas.assign(entries, entries + size);
    return std::nullopt;
}

Outcome ResetAreaInfos(DriveState& d) {
    // The key has to be removed with ClearEncryptionInfo before the areas can be reset.
    if (d.key != "none") {
        return kKeyExists;
    }
    if (const Outcome closed = Open(d)) {
        return closed;
    }
    // Returns the drive to its state before setup: fresh table, state 0, no passwords and no tool
    // volume. The periods and the hint are kept.
    d.areas = FreshAreas();
    d.state = 0;
    d.first.clear();
    d.final.clear();
    d.twoPasswords = false;
    d.toolArea = -1;
    d.toolLabel.clear();
    return std::nullopt;
}

Outcome FormatArea(DriveState& d, const std::uint8_t* params) {
    if (const Outcome closed = Open(d)) {
        return closed;
    }
    const std::size_t index = params[0];
    if (index >= d.areas.size() / kEntrySize) {
        return kBadRecord;
    }
    const char* label = reinterpret_cast<const char*>(params + 44);
    const std::size_t labelSize = strnlen(label, 11);
    // The size in the parameters is little-endian while the table is big-endian, so each is read
    // its own way before comparing. No zero within 11 bytes means that the label is too long; 10
    // characters is the most.
    if (GetLittle(params + 16, 8) != GetBig(&d.areas[index * kEntrySize + 12], 8) ||
        labelSize == 11) {
        return kBadRecord;
    }
    d.toolArea = static_cast<int>(index);
    d.toolLabel.assign(label, labelSize);
    // Remembered for LogicalDrives: an area formatted during attachment 3 is hidden until
    // attachment 4.
    d.formattedAt = d.attachment;
    return std::nullopt;
}

Outcome SetEncryptionInfo(DriveState& d, const std::uint8_t* key) {
    if (const Outcome closed = Open(d)) {
        return closed;
    }
    // A key needs a secure area to protect, so the area table has to be set first.
    if (!HasSecureArea(d.areas)) {
        return kOutOfOrder;
    }
    // A null key asks the drive to make its own; the bytes of a given key are not kept, only that
    // it was manual.
    d.key = key == nullptr ? "auto" : "manual";
    return std::nullopt;
}

Outcome ClearEncryptionInfo(DriveState& d) {
    if (const Outcome closed = Open(d)) {
        return closed;
    }
    d.key = "none";
    return std::nullopt;
}

// A first setup sets the password of the final stage, and on a two-password drive the
// first one after it.
Outcome SetAuthInfoL1(DriveState& d, const std::uint8_t* digest, std::uint32_t trials) {
    if (d.state != 0 || d.key == "none") {
        return kOutOfOrder;
    }
    if (trials > 255) {
        return kBadRecord;
    }
    d.final = Digest(digest);
    d.trials = trials;
    d.failures = 0;
    // Setting the final password again drops an earlier first one, so SetAuthInfoL2 must follow it
    // each time.
    d.first.clear();
    d.twoPasswords = false;
    return std::nullopt;
}

Outcome SetAuthInfoL2(DriveState& d, const std::uint8_t* first, const std::uint8_t* second) {
    if (d.state != 0 || d.final.empty()) {
        return kOutOfOrder;
    }
    // The caller proves the final password set just before; a mismatch changes nothing. The state
    // stays 0, so the passwords begin to lock at the next Reconnect.
    if (!Same(d.final, second)) {
        return kBadRecord;
    }
    d.first = Digest(first);
    d.twoPasswords = true;
    return std::nullopt;
}

Outcome ChangeAuthInfoL1(DriveState& d, const std::uint8_t* fresh, const std::uint8_t* current,
                         std::uint32_t trials) {
    if (d.state != 4) {
        return d.state == 5 ? kLost : kLocked;
    }
    if (!Same(d.final, current)) {
        return kWrongPassword;
    }
    if (trials > 255) {
        return kBadRecord;
    }
    d.final = Digest(fresh);
    if (d.twoPasswords) {
        d.trials = trials;
    }
    d.failures = 0;
    return std::nullopt;
}

Outcome ChangeAuthInfoL2(DriveState& d, const std::uint8_t* fresh, const std::uint8_t* current,
                         const std::uint8_t* second) {
    if (d.state != 4) {
        return d.state == 5 ? kLost : kLocked;
    }
    if (!d.twoPasswords) {
        return kOutOfOrder;
    }
    if (!Same(d.first, current)) {
        return kWrongPassword;
    }
    // Both current passwords must match before the first one is replaced, and the two mismatches
    // give different refusals.
    if (!Same(d.final, second)) {
        return kBadRecord;
    }
    d.first = Digest(fresh);
    return std::nullopt;
}

// A wrong final password counts; when the count reaches the trials the key is gone.
Outcome Authenticate(DriveState& d, std::uint32_t stage, const std::uint8_t* digest) {
    if (d.state == 5) {
        return kLost;
    }
    // The first stage leads from 2 to 3, the final one from 3 to 4. A wrong first password is
    // refused but not counted.
    if (d.state == 2 && stage == 1) {
        if (!Same(d.first, digest)) {
            return kWrongPassword;
        }
        d.state = 3;
        return std::nullopt;
    }
    if (d.state != 3 || stage != 0) {
        return kOutOfOrder;
    }
    if (!Same(d.final, digest)) {
        ++d.failures;
        // Trials of 0 set no limit. With 3, the third wrong password in a row drops the key and
        // sets state 5, yet still answers kWrongPassword; kLost comes from the next call on.
        // Reconnect does not reset the count, only a right password or a new one does.
        if (d.twoPasswords && d.trials != 0 && d.failures >= d.trials) {
            d.key = "none";
            d.state = 5;
        }
        return kWrongPassword;
    }
    d.failures = 0;
    d.state = 4;
    return std::nullopt;
}

Outcome Logout(DriveState& d) {
    if (d.state == 3 || d.state == 4) {
        // Goes back to the stage of a fresh attachment: 2 or 3 with a password, while a set-up
        // drive without one stays at 4.
        d.state = AttachedState(d);
    }
    return std::nullopt;
}

Outcome SetErasePeriod(DriveState& d, std::uint32_t seconds) {
    if (const Outcome closed = Open(d)) {
        return closed;
    }
    d.erasePeriod = seconds;
    return std::nullopt;
}

// The drive keeps the idle-lock period in 16 bits.
Outcome SetIdleLockPeriod(DriveState& d, std::uint32_t seconds) {
    if (const Outcome closed = Open(d)) {
        return closed;
    }
    // 65535 seconds is the longest period; a longer one is refused, not cut to its low 16 bits.
    if (seconds > 0xFFFF) {
        return kBadRecord;
    }
    d.idleLock = seconds;
    return std::nullopt;
}

Outcome ReadHint(const DriveState& d, std::uint32_t address, std::uint8_t* out,
                 std::uint32_t size) {
    if (address != kHintAddress) {
        return kBadAddress;
    }
    if (size != 1) {
        return kBadSize;
    }
    *out = d.hint;
    return std::nullopt;
}

Outcome WriteHint(DriveState& d, std::uint32_t address, const std::uint8_t* in,
                  std::uint32_t size) {
    // Only writing is refused while locked; ReadHint answers in every state, so the hint can be
    // read before a password is given.
    if (Locked(d)) {
        return kLocked;
    }
    if (address != kHintAddress) {
        return kBadAddress;
    }
    if (size != 1) {
        return kBadSize;
    }
    d.hint = *in;
    return std::nullopt;
}

// The drive leaves and comes back: old handles no longer see it attached.
void Reconnect(DriveState& d) {
    // Counted before the volumes are next asked for, which is what brings a newly formatted area
    // into view.
    ++d.attachment;
    d.state = AttachedState(d);
}

// The formatted area shows as a volume from the drive's next attachment on.
std::uint32_t LogicalDrives(const DriveState& d) {
    // Bit 0 stands for A, so a removable volume at E sets 1 << 4, 0x10. This bit is set in every
    // state.
    std::uint32_t mask = 1u << (d.removable - 'A');
    if (d.toolArea >= 0 && d.attachment > d.formattedAt) {
        mask |= 1u << (d.fixed - 'A');
    }
    return mask;
}

}  // namespace standin
