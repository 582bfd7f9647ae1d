#pragma once
// The records exchanged with the drive, byte for byte. Each record is a zero-filled byte
// array of its exact size, with the offsets of its fields and accessors that read and
// write them in the record's byte order; pass data() and kSize to the TAVIK_ functions.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tavik {

// Fields from or to the drive itself are big-endian.
constexpr std::uint16_t ReadBE16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}
constexpr std::uint32_t ReadBE32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}
constexpr std::uint64_t ReadBE64(const std::uint8_t* p) {
    return (std::uint64_t{ReadBE32(p)} << 32) | ReadBE32(p + 4);
}
constexpr void WriteBE16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 8);
    p[1] = static_cast<std::uint8_t>(v);
}
constexpr void WriteBE32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    }
}
constexpr void WriteBE64(std::uint8_t* p, std::uint64_t v) {
    WriteBE32(p, static_cast<std::uint32_t>(v >> 32));
    WriteBE32(p + 4, static_cast<std::uint32_t>(v));
}

// Records that only the library fills or reads hold their integers little-endian.
constexpr std::uint32_t ReadLE32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}
constexpr std::uint64_t ReadLE64(const std::uint8_t* p) {
    return std::uint64_t{ReadLE32(p)} | (std::uint64_t{ReadLE32(p + 4)} << 32);
}
constexpr void WriteLE32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}
constexpr void WriteLE64(std::uint8_t* p, std::uint64_t v) {
    WriteLE32(p, static_cast<std::uint32_t>(v));
    WriteLE32(p + 4, static_cast<std::uint32_t>(v >> 32));
}

template <std::size_t N>
struct ByteRecord {
    static constexpr std::size_t kSize = N;
    std::array<std::uint8_t, N> bytes{};

    std::uint8_t* data() noexcept { return bytes.data(); }
    const std::uint8_t* data() const noexcept { return bytes.data(); }
    static constexpr std::uint32_t size() noexcept { return static_cast<std::uint32_t>(N); }
    bool operator==(const ByteRecord&) const = default;
};

// The three sense bytes a drive answers a refused command with.
struct Sense {
    std::uint8_t key = 0;
    std::uint8_t asc = 0;
    std::uint8_t ascq = 0;
    constexpr bool operator==(const Sense&) const = default;
    // The same condition (ASC and ASCQ), whatever the sense key.
    constexpr bool SameCondition(const Sense& other) const {
        return asc == other.asc && ascq == other.ascq;
    }
};

// The password given does not match the one set.
constexpr Sense kSenseWrongPassword{0x05, 0x74, 0x40};
// Authentication may report a wrong password with "not ready" as its sense key.
constexpr Sense kSenseWrongPasswordNotReady{0x02, 0x74, 0x40};
// The area table cannot change while an encryption key exists.
constexpr Sense kSenseKeyExists{0x05, 0x74, 0x00};

// Filled by TAVIK_GetErrorInfo.
struct ErrorInfo : ByteRecord<8> {
    static constexpr std::size_t kCodeOffset = 0;
    static constexpr std::size_t kSenseKeyOffset = 4;
    static constexpr std::size_t kAscOffset = 5;
    static constexpr std::size_t kAscqOffset = 6;

    // 0 = the drive answered with the sense bytes.
    std::uint32_t Code() const { return ReadLE32(data() + kCodeOffset); }
    std::uint8_t SenseKey() const { return bytes[kSenseKeyOffset]; }
    std::uint8_t Asc() const { return bytes[kAscOffset]; }
    std::uint8_t Ascq() const { return bytes[kAscqOffset]; }
    Sense GetSense() const { return {SenseKey(), Asc(), Ascq()}; }
    // The drive itself answered with exactly this sense.
    bool HasSense(const Sense& sense) const { return Code() == 0 && GetSense() == sense; }
    // The drive itself answered with this condition, whatever the sense key.
    bool HasCondition(const Sense& sense) const {
        return Code() == 0 && GetSense().SameCondition(sense);
    }
    void SetCode(std::uint32_t code) { WriteLE32(data() + kCodeOffset, code); }
    void SetSense(std::uint8_t key, std::uint8_t asc, std::uint8_t ascq) {
        bytes[kSenseKeyOffset] = key;
        bytes[kAscOffset] = asc;
        bytes[kAscqOffset] = ascq;
    }
    void SetSense(const Sense& sense) { SetSense(sense.key, sense.asc, sense.ascq); }
};

// Device states, the low three bits of the state byte. 1, 6 and 7 are never reported.
constexpr std::uint8_t kDeviceStateNew = 0;
constexpr std::uint8_t kDeviceStateFirstStage = 2;
constexpr std::uint8_t kDeviceStateFinalStage = 3;
constexpr std::uint8_t kDeviceStateUnlocked = 4;
constexpr std::uint8_t kDeviceStateLost = 5;

// Filled by TAVIK_GetDeviceStatus.
struct DeviceStatus : ByteRecord<36> {
    static constexpr std::size_t kIdentityOffset = 16;
    static constexpr std::size_t kIdentitySize = 16;
    static constexpr std::size_t kStateOffset = 33;
    static constexpr std::uint8_t kStateMask = 0x07;
    static constexpr std::uint8_t kTwoPasswordsBit = 0x40;
    static constexpr std::uint8_t kAutoKeyBit = 0x80;

    using Identity = std::array<std::uint8_t, kIdentitySize>;

    std::uint8_t StateByte() const { return bytes[kStateOffset]; }
    std::uint8_t State() const { return StateByte() & kStateMask; }
    bool TwoPasswords() const { return (StateByte() & kTwoPasswordsBit) != 0; }
    bool AutoKey() const { return (StateByte() & kAutoKeyBit) != 0; }
    Identity GetIdentity() const {
        Identity id{};
        for (std::size_t i = 0; i < kIdentitySize; ++i) {
            id[i] = bytes[kIdentityOffset + i];
        }
        return id;
    }
    void SetIdentity(const Identity& id) {
        for (std::size_t i = 0; i < kIdentitySize; ++i) {
            bytes[kIdentityOffset + i] = id[i];
        }
    }
    void SetStateByte(std::uint8_t value) { bytes[kStateOffset] = value; }
};

// Filled by TAVIK_GetTimeStatus; the clock is UTC.
struct TimeStatus : ByteRecord<28> {
    static constexpr std::size_t kFlagsOffset = 0;
    static constexpr std::uint8_t kInaccurateFlag = 0x40;
    static constexpr std::uint8_t kExpiredFlag = 0x80;
    static constexpr std::size_t kYearOffset = 2;
    static constexpr std::size_t kMonthOffset = 4;
    static constexpr std::size_t kDayOffset = 5;
    static constexpr std::size_t kHourOffset = 6;
    static constexpr std::size_t kMinuteOffset = 7;
    static constexpr std::size_t kSecondOffset = 8;
    static constexpr std::size_t kElapsedOffset = 18;
    static constexpr std::size_t kErasePeriodOffset = 22;
    static constexpr std::size_t kIdleLockOffset = 26;

    std::uint8_t Flags() const { return bytes[kFlagsOffset]; }
    bool ClockInaccurate() const { return (Flags() & kInaccurateFlag) != 0; }
    bool Expired() const { return (Flags() & kExpiredFlag) != 0; }
    std::uint16_t Year() const { return ReadBE16(data() + kYearOffset); }
    std::uint8_t Month() const { return bytes[kMonthOffset]; }
    std::uint8_t Day() const { return bytes[kDayOffset]; }
    std::uint8_t Hour() const { return bytes[kHourOffset]; }
    std::uint8_t Minute() const { return bytes[kMinuteOffset]; }
    std::uint8_t Second() const { return bytes[kSecondOffset]; }
    // Seconds counted towards the erase period.
    std::uint32_t Elapsed() const { return ReadBE32(data() + kElapsedOffset); }
    std::uint32_t ErasePeriod() const { return ReadBE32(data() + kErasePeriodOffset); }
    std::uint16_t IdleLockPeriod() const { return ReadBE16(data() + kIdleLockOffset); }

    void SetFlags(std::uint8_t flags) { bytes[kFlagsOffset] = flags; }
    void SetClock(std::uint16_t year, std::uint8_t month, std::uint8_t day, std::uint8_t hour,
                  std::uint8_t minute, std::uint8_t second) {
        WriteBE16(data() + kYearOffset, year);
        bytes[kMonthOffset] = month;
        bytes[kDayOffset] = day;
        bytes[kHourOffset] = hour;
        bytes[kMinuteOffset] = minute;
        bytes[kSecondOffset] = second;
    }
    void SetElapsed(std::uint32_t seconds) { WriteBE32(data() + kElapsedOffset, seconds); }
    void SetErasePeriod(std::uint32_t seconds) { WriteBE32(data() + kErasePeriodOffset, seconds); }
    void SetIdleLockPeriod(std::uint16_t seconds) { WriteBE16(data() + kIdleLockOffset, seconds); }
};

// Given to TAVIK_SetCurrentTime; the PC clock in UTC.
struct ClockRecord : ByteRecord<7> {
    static constexpr std::size_t kYearOffset = 0;
    static constexpr std::size_t kMonthOffset = 2;
    static constexpr std::size_t kDayOffset = 3;
    static constexpr std::size_t kHourOffset = 4;
    static constexpr std::size_t kMinuteOffset = 5;
    static constexpr std::size_t kSecondOffset = 6;

    std::uint16_t Year() const { return ReadBE16(data() + kYearOffset); }
    std::uint8_t Month() const { return bytes[kMonthOffset]; }
    std::uint8_t Day() const { return bytes[kDayOffset]; }
    std::uint8_t Hour() const { return bytes[kHourOffset]; }
    std::uint8_t Minute() const { return bytes[kMinuteOffset]; }
    std::uint8_t Second() const { return bytes[kSecondOffset]; }
    void Set(std::uint16_t year, std::uint8_t month, std::uint8_t day, std::uint8_t hour,
             std::uint8_t minute, std::uint8_t second) {
        WriteBE16(data() + kYearOffset, year);
        bytes[kMonthOffset] = month;
        bytes[kDayOffset] = day;
        bytes[kHourOffset] = hour;
        bytes[kMinuteOffset] = minute;
        bytes[kSecondOffset] = second;
    }
};

constexpr std::uint8_t kAreaTypeNormal = 0x00;
constexpr std::uint8_t kAreaTypeSecure = 0x40;
constexpr std::uint8_t kAreaFlagInUse = 0x01;
constexpr std::uint8_t kAreaFlagFirstSetup = 0x40;
constexpr std::uint8_t kAreaFlagSecure = 0x80;
// A size with every bit set: the rest of the drive.
constexpr std::uint64_t kAreaSizeRest = ~std::uint64_t{0};
// The tool's own area that a first setup appends behind the user's areas (20 MiB), and
// the label that marks it.
constexpr std::uint64_t kReservedAreaSectors = 40960;
constexpr std::string_view kReservedAreaLabel = "TAVIK TOOL";

// One entry of the area table; TAVIK_SetAreaInfos takes these back to back.
struct AreaEntry : ByteRecord<20> {
    static constexpr std::size_t kTypeOffset = 0;
    static constexpr std::size_t kFlagsOffset = 1;
    static constexpr std::size_t kStartOffset = 4;
    static constexpr std::size_t kSizeOffset = 12;

    std::uint8_t Type() const { return bytes[kTypeOffset]; }
    std::uint8_t Flags() const { return bytes[kFlagsOffset]; }
    std::uint64_t Start() const { return ReadBE64(data() + kStartOffset); }
    std::uint64_t Size() const { return ReadBE64(data() + kSizeOffset); }
    void SetType(std::uint8_t type) { bytes[kTypeOffset] = type; }
    void SetFlags(std::uint8_t flags) { bytes[kFlagsOffset] = flags; }
    void SetStart(std::uint64_t sector) { WriteBE64(data() + kStartOffset, sector); }
    void SetSize(std::uint64_t sectors) { WriteBE64(data() + kSizeOffset, sectors); }
};

// The area table as TAVIK_GetAreaInfos fills it: a 12-byte header, then 20-byte entries.
struct AreaInfos : ByteRecord<512> {
    static constexpr std::size_t kLengthOffset = 0;
    static constexpr std::size_t kCountOffset = 3;
    static constexpr std::size_t kCapacityOffset = 4;
    static constexpr std::size_t kHeaderSize = 12;
    static constexpr std::size_t kMaxEntries = (512 - kHeaderSize) / AreaEntry::kSize;

    // Length of what follows the length field: 10 + 20 x entries.
    std::uint16_t Length() const { return ReadBE16(data() + kLengthOffset); }
    std::uint8_t CountByte() const { return bytes[kCountOffset]; }
    std::uint64_t Capacity() const { return ReadBE64(data() + kCapacityOffset); }
    // Entries announced by the length field, in unsigned division; not capped.
    std::uint32_t EntryCount() const { return (std::uint32_t{Length()} - 10u) / 20u; }
    void SetLength(std::uint16_t length) { WriteBE16(data() + kLengthOffset, length); }
    void SetCountByte(std::uint8_t count) { bytes[kCountOffset] = count; }
    void SetCapacity(std::uint64_t sectors) { WriteBE64(data() + kCapacityOffset, sectors); }

    static constexpr std::size_t EntryOffset(std::size_t index) {
        return kHeaderSize + AreaEntry::kSize * index;
    }
    // The address TAVIK_SetAreaInfos takes.
    std::uint8_t* Entries() { return data() + kHeaderSize; }
    const std::uint8_t* Entries() const { return data() + kHeaderSize; }
    // index < kMaxEntries.
    AreaEntry GetEntry(std::size_t index) const {
        AreaEntry entry;
        for (std::size_t i = 0; i < AreaEntry::kSize; ++i) {
            entry.bytes[i] = bytes[EntryOffset(index) + i];
        }
        return entry;
    }
    void SetEntry(std::size_t index, const AreaEntry& entry) {
        for (std::size_t i = 0; i < AreaEntry::kSize; ++i) {
            bytes[EntryOffset(index) + i] = entry.bytes[i];
        }
    }
};

// Given to TAVIK_FormatArea; little-endian.
struct FormatParams : ByteRecord<56> {
    static constexpr std::size_t kAreaIndexOffset = 0;
    static constexpr std::size_t kReservedOffset = 4;
    static constexpr std::size_t kModeOffset = 8;
    static constexpr std::size_t kSectorsOffset = 16;
    static constexpr std::size_t kLabelOffset = 44;
    static constexpr std::size_t kLabelSize = 11;

    std::uint8_t AreaIndex() const { return bytes[kAreaIndexOffset]; }
    std::uint32_t Mode() const { return ReadLE32(data() + kModeOffset); }
    std::uint64_t Sectors() const { return ReadLE64(data() + kSectorsOffset); }
    // Up to the first zero byte, at most kLabelSize bytes.
    std::string_view Label() const {
        const char* text = reinterpret_cast<const char*>(data() + kLabelOffset);
        std::size_t n = 0;
        while (n < kLabelSize && text[n] != '\0') {
            ++n;
        }
        return {text, n};
    }

    // The record as a first setup sends it: index, 0, 1, sectors and a label of at
    // most 10 ASCII characters (longer labels are cut).
    static FormatParams Make(std::uint8_t areaIndex, std::uint64_t sectors,
                             std::string_view label) {
        FormatParams p;
        p.bytes[kAreaIndexOffset] = areaIndex;
        WriteLE32(p.data() + kReservedOffset, 0);
        WriteLE32(p.data() + kModeOffset, 1);
        WriteLE64(p.data() + kSectorsOffset, sectors);
        for (std::size_t i = 0; i < label.size() && i + 1 < kLabelSize; ++i) {
            p.bytes[kLabelOffset + i] = static_cast<std::uint8_t>(label[i]);
        }
        return p;
    }
};

// The one byte at hint address 4095.
struct HintData : ByteRecord<1> {
    static constexpr std::uint32_t kAddress = 4095;
    static constexpr std::uint8_t kShowRemainingBit = 0x01;

    std::uint8_t Value() const { return bytes[0]; }
    bool ShowRemaining() const { return (bytes[0] & kShowRemainingBit) != 0; }
    void SetValue(std::uint8_t value) { bytes[0] = value; }
};

}  // namespace tavik
