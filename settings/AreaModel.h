#pragma once

#include <array>
#include <cstdint>

#include "device/Records.h"
#include "settings/SettingsModel.h"

namespace tavik::settings {

// The area dialog's rules on the working table: the rows it starts from, the table its OK
// stores, and how the main dialog takes that table.

// One of the rows Disk1 to Disk3: its size in sectors (0 = no area), marked Secure or not.
struct AreaRowValues {
    std::uint64_t sectors = 0;
    bool secure = false;
    bool operator==(const AreaRowValues&) const = default;
};
using AreaRowsValues = std::array<AreaRowValues, 3>;

// Sectors the user's areas may take: the capacity in the table's header less the tool's
// reserved area; negative when the drive is too small for it.
std::int64_t AvailableSectors(const AreaInfos& table);

// The rows as the table holds them: an area of a normal or secure type in each of the
// first three entries; "the rest of the drive" is all the space available.
AreaRowsValues RowsOfTable(const AreaInfos& table);

// Writes the rows into the table, back to back from sector 0, empty rows squeezed out; the
// header's capacity stays. True when an area marked Secure was stored.
bool StoreRows(AreaInfos& table, const AreaRowsValues& rows);

// The main dialog takes the table the area dialog stored; true when that put a secure
// area into a table that had none.
bool TakeEditedAreas(SettingsModel& model, bool hasSecureArea);

}  // namespace tavik::settings
