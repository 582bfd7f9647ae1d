// The area dialog's rules on the working table alone: the rows it starts from and the
// table its OK stores.
#include <gtest/gtest.h>

#include "settings/AreaModel.h"

namespace {

using tavik::settings::AreaRowsValues;

// Sectors in one megabyte, at 512 bytes a sector.
constexpr std::uint64_t kMb = 2048;
constexpr std::uint64_t kCapacity = 8192 * kMb;

// Fills the entries in order from index 0 and then makes the header agree with them, so a test can
// state a table by its entries alone.
tavik::AreaInfos Table(std::initializer_list<tavik::AreaEntry> entries) {
    tavik::AreaInfos table;
    table.SetCapacity(kCapacity);
    std::size_t k = 0;
    for (const tavik::AreaEntry& entry : entries) {
        table.SetEntry(k++, entry);
    }
    // Ten bytes and twenty for each entry: two entries give 50, the length that StoredBackToBack
    // expects after storing two rows.
    table.SetLength(static_cast<std::uint16_t>(10 + 20 * k));
    table.SetCountByte(static_cast<std::uint8_t>(k));
    return table;
}

tavik::AreaEntry Entry(std::uint8_t type, std::uint8_t flags, std::uint64_t start,
                       std::uint64_t size) {
    tavik::AreaEntry entry;
    entry.SetType(type);
    entry.SetFlags(flags);
    entry.SetStart(start);
    entry.SetSize(size);
    return entry;
}

}  // namespace

TEST(AreaRows, FromTheTable) {
    // The reserved 20 MiB, 40960 sectors, is held back from the drive, so a size of "rest"
    // resolves to 16777216 - 40960 = 16736256 sectors.
    const std::uint64_t available = kCapacity - 40960;
    struct Row {
        const char* name;
        tavik::AreaInfos table;
        AreaRowsValues rows;
    };
    const Row cases[] = {
        {"never set up: the rest of the drive",
         Table({Entry(tavik::kAreaTypeNormal, 0x01, 0, tavik::kAreaSizeRest)}),
         {{{available, false}, {}, {}}}},
        {"secure second",
         Table({Entry(tavik::kAreaTypeNormal, 0x41, 0, 100 * kMb),
                Entry(tavik::kAreaTypeSecure, 0xC1, 100 * kMb, 200 * kMb)}),
         {{{100 * kMb, false}, {200 * kMb, true}, {}}}},
        {"other types leave their row empty",
         Table({Entry(0x20, 0x01, 0, 100 * kMb), Entry(tavik::kAreaTypeNormal, 0x01, 0, 5)}),
         {{{}, {5, false}, {}}}},
        {"a fourth entry has no row",
         Table({Entry(0, 1, 0, 1), Entry(0, 1, 1, 2), Entry(0, 1, 3, 3), Entry(0, 1, 6, 4)}),
         {{{1, false}, {2, false}, {3, false}}}},
    };
    for (const Row& c : cases) {
        EXPECT_EQ(tavik::settings::RowsOfTable(c.table), c.rows) << c.name;
    }

    // A drive smaller than the reserved area offers nothing.
    tavik::AreaInfos small = Table({Entry(0, 1, 0, tavik::kAreaSizeRest)});
    // 100 - 40960 is -40860, so the available count has to be signed; the row made from it must
    // stop at 0 and not wrap to a huge unsigned size.
    small.SetCapacity(100);
    EXPECT_LT(tavik::settings::AvailableSectors(small), 0);
    EXPECT_EQ(tavik::settings::RowsOfTable(small)[0].sectors, 0u);
}

TEST(AreaRows, StoredBackToBack) {
    tavik::AreaInfos table = Table({Entry(tavik::kAreaTypeNormal, 0x01, 0, tavik::kAreaSizeRest),
                                    Entry(0, 1, 9, 9), Entry(0, 1, 9, 9)});
    // The first row is ticked secure but has no sectors, so it is skipped and the next row moves
    // up to entry 0 with start 0. The third then starts where that one ends, at 100 MB.
    const bool secure =
        tavik::settings::StoreRows(table, {{{0, true}, {100 * kMb, false}, {200 * kMb, true}}});
    EXPECT_TRUE(secure);
    // The old table counted three entries, so both the count and the length must shrink with the
    // rows.
    EXPECT_EQ(table.CountByte(), 2);
    EXPECT_EQ(table.Length(), 50);
    EXPECT_EQ(table.Capacity(), kCapacity);
    EXPECT_EQ(table.GetEntry(0), Entry(tavik::kAreaTypeNormal, 0x01, 0, 100 * kMb));
    EXPECT_EQ(table.GetEntry(1), Entry(tavik::kAreaTypeSecure, 0x81, 100 * kMb, 200 * kMb));
    // Past the count the table keeps what it had; nothing reads it.
    EXPECT_EQ(table.GetEntry(2), Entry(0, 1, 9, 9));

    // Secure on an empty row stores no secure area.
    EXPECT_FALSE(tavik::settings::StoreRows(table, {{{0, true}, {kMb, false}, {}}}));
    EXPECT_EQ(table.CountByte(), 1);
}

TEST(AreaRows, TakenByTheMainDialog) {
    tavik::settings::SettingsModel model;
    EXPECT_FALSE(tavik::settings::TakeEditedAreas(model, false));
    EXPECT_TRUE(model.m_bAreasEdited);
    // True is returned only for the step from no secure area to one; repeating or removing it
    // gives false, while the model's flag follows the argument each time.
    EXPECT_TRUE(tavik::settings::TakeEditedAreas(model, true));   // added
    EXPECT_FALSE(tavik::settings::TakeEditedAreas(model, true));  // was there already
    EXPECT_TRUE(model.m_bSecureArea);
    EXPECT_FALSE(tavik::settings::TakeEditedAreas(model, false));
    EXPECT_FALSE(model.m_bSecureArea);
}
