#include "settings/AreaModel.h"

#include <algorithm>
#include <limits>

namespace tavik::settings {

namespace {

// The length field counts the bytes after it: the rest of the header and the entries.
constexpr std::uint16_t kLengthOfNoEntries = 10;

}  // namespace

std::int64_t AvailableSectors(const AreaInfos& table) {
    // A capacity past what the signed count holds is taken as the most it holds, rather
    // than wrapping to a drive too small for anything.
    const std::uint64_t capacity = std::min<std::uint64_t>(
        table.Capacity(), static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()));
    return static_cast<std::int64_t>(capacity) - static_cast<std::int64_t>(kReservedAreaSectors);
}

AreaRowsValues RowsOfTable(const AreaInfos& table) {
    AreaRowsValues rows{};
    const std::int64_t available = AvailableSectors(table);
    const std::uint32_t entries = table.EntryCount();
    for (std::uint32_t i = 0; i < entries && i < rows.size(); ++i) {
        const AreaEntry entry = table.GetEntry(i);
        if (entry.Type() != kAreaTypeNormal && entry.Type() != kAreaTypeSecure) {
            continue;
        }
        AreaRowValues& row = rows[i];
        row.sectors = entry.Size();
        if (row.sectors == kAreaSizeRest) {
            row.sectors = available > 0 ? static_cast<std::uint64_t>(available) : 0;
        }
        row.secure = (entry.Flags() & kAreaFlagSecure) != 0;
    }
    return rows;
}

bool StoreRows(AreaInfos& table, const AreaRowsValues& rows) {
    bool hasSecure = false;
    std::uint8_t k = 0;
    std::uint64_t start = 0;
    for (const AreaRowValues& row : rows) {
        table.SetEntry(k, AreaEntry{});
        if (row.sectors == 0) {
            continue;  // empty rows are squeezed out
        }
        AreaEntry entry;
        std::uint8_t flags = kAreaFlagInUse;
        std::uint8_t type = kAreaTypeNormal;
        if (row.secure) {
            hasSecure = true;
            flags |= kAreaFlagSecure;
            type = kAreaTypeSecure;
        }
        entry.SetFlags(flags);
        entry.SetType(type);
        entry.SetStart(start);
        entry.SetSize(row.sectors);
        table.SetEntry(k, entry);
        start += row.sectors;
        ++k;
    }
    table.SetLength(static_cast<std::uint16_t>(kLengthOfNoEntries + AreaEntry::kSize * k));
    table.SetCountByte(k);
    return hasSecure;
}

bool TakeEditedAreas(SettingsModel& model, bool hasSecureArea) {
    model.m_bAreasEdited = true;
    const bool added = !model.m_bSecureArea && hasSecureArea;
    model.m_bSecureArea = hasSecureArea;
    return added;
}

}  // namespace tavik::settings
