// The area table, formatting, volumes and the hint byte of the emulated drive.
#include "device/emulator/Drive.h"

namespace tavik {
namespace {

// Entries without the in-use flag stay in the table and keep their index, but AreaTableFits,
// FormatArea and Volumes all pass over them.
bool InUse(const AreaState& a) {
    return (a.flags & kAreaFlagInUse) != 0;
}

// A never set up drive shows its whole capacity as one area.
AreaState WholeDrive() {
    // Gives FillAreaInfos something to report while the table is empty. It is never stored,
    // because an empty s_.areas is what makes DeviceState answer "new".
    AreaState a;
    a.type = kAreaTypeNormal;
    a.flags = kAreaFlagInUse;
    a.start = 0;
    a.size = kAreaSizeRest;
    return a;
}

// Turns the "rest of the drive" size into a real count: with capacity 1000 and start 400 it gives
// 600. A start at or past the capacity gives 0, where the unsigned subtraction would wrap.
std::uint64_t Sectors(const AreaState& a, std::uint64_t capacity) {
    if (a.size != kAreaSizeRest) {
        return a.size;
    }
    return capacity > a.start ? capacity - a.start : 0;
}

// Accepts 0x20 to 0x7E, and an empty label. Bytes from 0x80 up are refused whether char is signed
// (they are negative, so below 0x20) or unsigned (above 0x7E).
bool PrintableLabel(std::string_view label) {
    for (char c : label) {
        if (c < 0x20 || c > 0x7E) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool AreaTableFits(const std::vector<AreaState>& areas, std::uint64_t capacity) {
    std::uint64_t next = 0;
    int secure = 0;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const AreaState& a = areas[i];
        if (!InUse(a)) {
            continue;
        }
        // In order, apart, inside the drive; the rest of the drive only at the end.
        const bool rest = a.size == kAreaSizeRest;
        // Last means the last entry of the table, not the last one in use, so an unused entry
        // after a rest-sized area makes the table fail.
        const bool last = i + 1 == areas.size();
        // The order of the tests matters: start is known to be below capacity before the
        // subtraction, which therefore cannot wrap, and start + size is never formed from
        // unchecked values. With capacity 1000, start 100 and size 900 fit, while size 901 does
        // not. Gaps between areas are allowed, since start need only reach next.
        if ((a.type != kAreaTypeNormal && a.type != kAreaTypeSecure) || a.size == 0 ||
            a.start < next || a.start >= capacity || (rest && !last) ||
            (!rest && a.size > capacity - a.start)) {
            return false;
        }
        secure += a.type == kAreaTypeSecure ? 1 : 0;
        next = rest ? capacity : a.start + a.size;
    }
    return secure <= 1;
}

void Drive::FillAreaInfos(AreaInfos& infos) const {
    infos = {};
    const std::vector<AreaState> whole{WholeDrive()};
    // Both operands are const vectors, so this binds to one of them without a copy; whole must
    // therefore live as long as areas does.
    const std::vector<AreaState>& areas = s_.areas.empty() ? whole : s_.areas;
    infos.SetLength(static_cast<std::uint16_t>(10 + AreaEntry::kSize * areas.size()));
    infos.SetCountByte(static_cast<std::uint8_t>(areas.size()));
    infos.SetCapacity(s_.capacity);
    for (std::size_t i = 0; i < areas.size(); ++i) {
        AreaEntry entry;
        entry.SetType(areas[i].type);
        entry.SetFlags(areas[i].flags);
        entry.SetStart(areas[i].start);
        entry.SetSize(areas[i].size);
        infos.SetEntry(i, entry);
    }
}

Result Drive::SetAreaInfos(const std::uint8_t* entries, std::uint32_t length) {
    if (Result r = RequireOpen(); !r.ok()) {
        return r;
    }
    // The layout is frozen while a key exists. ClearEncryptionInfo has to come first, and on a
    // drive with passwords that leaves it lost, so only ResetAreaInfos leads on from there.
    if (HasKey()) {
        return Result::Failed(kSenseKeyExists);
    }
    const std::size_t count = length / AreaEntry::kSize;
    if (length % AreaEntry::kSize != 0 || count == 0 || count > AreaInfos::kMaxEntries) {
        return Result::Failed(kSenseInvalidParameter);
    }
    std::vector<AreaState> areas;
    for (std::size_t i = 0; i < count; ++i) {
        AreaEntry entry;
        std::copy(entries + i * AreaEntry::kSize, entries + (i + 1) * AreaEntry::kSize,
                  entry.bytes.begin());
        // Each area starts unformatted and unlabelled, so a new table, even one equal to the old,
        // needs FormatArea again. The table is built aside and moved in only once it fits.
        areas.push_back({entry.Type(), entry.Flags(), entry.Start(), entry.Size(), false, {}});
    }
    if (!AreaTableFits(areas, s_.capacity)) {
        return Result::Failed(kSenseInvalidParameter);
    }
    s_.areas = std::move(areas);
    return Result::Ok();
}

// Needs no open drive, only one without a key, so this is the way out of the lost state. Whatever
// is not copied into fresh falls back to its default: areas, passwords, trial counts, the lost and
// expired flags and both periods. A field added to DriveState that must survive a reset has to be
// copied here too.
Result Drive::ResetAreaInfos() {
    if (HasKey()) {
        return Result::Failed(kSenseKeyExists);
    }
    DriveState fresh;
    fresh.identity = s_.identity;
    fresh.capacity = s_.capacity;
    fresh.attached = s_.attached;
    fresh.generation = s_.generation;
    fresh.returnAtMs = s_.returnAtMs;
    fresh.hint = s_.hint;
    fresh.agedMs = s_.agedMs;
    fresh.clockInaccurate = s_.clockInaccurate;
    fresh.clockSkewS = s_.clockSkewS;
    fresh.faults = s_.faults;
    s_ = fresh;
    return Result::Ok();
}

Result Drive::FormatArea(const FormatParams& params) {
    if (Result r = RequireOpen(); !r.ok()) {
        return r;
    }
    const std::size_t index = params.AreaIndex();
    // A drive that was never set up is refused here, although FillAreaInfos shows it with one
    // area.
    if (s_.areas.empty() || index >= s_.areas.size() || !InUse(s_.areas[index])) {
        return Result::Failed(kSenseInvalidParameter);
    }
    AreaState& area = s_.areas[index];
    const std::string_view label = params.Label();
    // The caller must name the area's real sector count, with a rest-sized area already worked
    // out, so a request based on an outdated table fails. The label may have at most kLabelSize -
    // 1 characters.
    if (params.Sectors() != Sectors(area, s_.capacity) ||
        label.size() >= FormatParams::kLabelSize || !PrintableLabel(label)) {
        return Result::Failed(kSenseInvalidParameter);
    }
    area.formatted = true;
    area.label = std::string(label);
    return Result::Ok();
}

std::vector<DriveVolume> Drive::Volumes() const {
    const auto room = [](std::uint64_t sectors) -> std::uint64_t {
#ifdef TAVIK_INSTRUMENTED_BUILD
        // An instrumented build's tool does not fit: its volumes take whatever it copies.
        static_cast<void>(sectors);
        return 0;
#else
        // 40960 sectors are 20971520 bytes and leave 20709376 for files; 512 sectors or fewer
        // leave 0 instead of wrapping.
        const std::uint64_t bytes = sectors * 512;
        return bytes > kFileSystemBytes ? bytes - kFileSystemBytes : 0;
#endif
    };
    if (s_.areas.empty()) {
        return {DriveVolume{0, false, {}, room(s_.capacity)}};
    }
    const bool unlocked = DeviceState() == kDeviceStateUnlocked;
    std::vector<DriveVolume> volumes;
    for (std::size_t i = 0; i < s_.areas.size(); ++i) {
        const AreaState& a = s_.areas[i];
        // DeviceState also says unlocked for a drive without passwords, so its secure area shows
        // during setup. On a locked or lost drive it is hidden.
        if (!InUse(a) || (a.type == kAreaTypeSecure && !unlocked)) {
            continue;
        }
        // The index is the area's place in the table, not in the returned list, so it stays the
        // same when a secure area before it is hidden.
        volumes.push_back({i, a.formatted && a.label == kReservedAreaLabel, a.label, room(a.size)});
    }
    return volumes;
}

// The drive's state is not asked, so the hint can be read while the drive is locked, before any
// password is given.
Result Drive::ReadHint(std::uint32_t address, std::uint32_t length, std::uint8_t* out) const {
    if (address != HintData::kAddress || length != 1) {
        return Result::Failed(kSenseInvalidField);
    }
    *out = s_.hint;
    return Result::Ok();
}

Result Drive::WriteHint(std::uint32_t address, std::uint32_t length, const std::uint8_t* in) {
    // The hint guards nothing, so a lost drive still takes it; a locked one does not.
    const std::uint8_t state = DeviceState();
    // Tested before the address, so a locked drive answers kSenseLocked even to a malformed
    // request.
    if (state == kDeviceStateFirstStage || state == kDeviceStateFinalStage) {
        return Result::Failed(kSenseLocked);
    }
    if (address != HintData::kAddress || length != 1) {
        return Result::Failed(kSenseInvalidField);
    }
    s_.hint = *in;
    return Result::Ok();
}

}  // namespace tavik
