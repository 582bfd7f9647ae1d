// The records byte by byte, as the drive and the dialogs exchange them.
#include <gtest/gtest.h>

#include <vector>

#include "device/Records.h"

namespace tavik {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Pins the byte layout of the records, since drive and dialogs exchange them as raw bytes and a
// moved field would still compile. The tests set fields through the setters, compare the raw bytes
// with literal ones, and read values back through the getters. Byte order differs between records:
// clocks, periods and area entries are big-endian, while the error code and the format's sector
// count are little-endian. Slice cuts out a range to compare and does not check it against the
// record's size.
template <std::size_t N>
Bytes Slice(const ByteRecord<N>& r, std::size_t offset, std::size_t size) {
    return Bytes(r.bytes.begin() + offset, r.bytes.begin() + offset + size);
}

TEST(Records, SizesAreFixed) {
    EXPECT_EQ(ErrorInfo::kSize, 8u);
    EXPECT_EQ(DeviceStatus::kSize, 36u);
    EXPECT_EQ(TimeStatus::kSize, 28u);
    EXPECT_EQ(ClockRecord::kSize, 7u);
    EXPECT_EQ(AreaInfos::kSize, 512u);
    EXPECT_EQ(AreaEntry::kSize, 20u);
    EXPECT_EQ(FormatParams::kSize, 56u);
    EXPECT_EQ(HintData::kSize, 1u);
    EXPECT_EQ(AreaInfos::kMaxEntries, 25u);
    // The object is no larger than its bytes, so there is no padding or hidden member.
    EXPECT_EQ(sizeof(DeviceStatus), 36u);
}

TEST(Records, ClockRecordYear2013IsO7DD) {
    ClockRecord c;
    c.Set(2013, 7, 5, 14, 3, 9);
    // 2013 is 0x07DD, high byte first, and the other five fields take one byte each: 14 hours is
    // 0x0E.
    EXPECT_EQ(Bytes(c.bytes.begin(), c.bytes.end()),
              (Bytes{0x07, 0xDD, 0x07, 0x05, 0x0E, 0x03, 0x09}));
    EXPECT_EQ(c.Year(), 2013);
    EXPECT_EQ(c.Second(), 9);
}

TEST(Records, TimeStatusFieldsAreBigEndianAtTheirOffsets) {
    TimeStatus t;
    t.SetFlags(TimeStatus::kInaccurateFlag | TimeStatus::kExpiredFlag);
    t.SetClock(2013, 1, 2, 3, 4, 5);
    t.SetElapsed(0x01020304);
    // 604800 seconds is seven days and needs four bytes, whereas the idle period at offset 26 has
    // only two and so ends at 65535.
    t.SetErasePeriod(604800);  // 00 09 3A 80
    t.SetIdleLockPeriod(600);  // 02 58
    EXPECT_EQ(t.bytes[0], 0xC0);
    EXPECT_EQ(Slice(t, 2, 7), (Bytes{0x07, 0xDD, 0x01, 0x02, 0x03, 0x04, 0x05}));
    EXPECT_EQ(Slice(t, 18, 4), (Bytes{0x01, 0x02, 0x03, 0x04}));
    EXPECT_EQ(Slice(t, 22, 4), (Bytes{0x00, 0x09, 0x3A, 0x80}));
    EXPECT_EQ(Slice(t, 26, 2), (Bytes{0x02, 0x58}));
    EXPECT_TRUE(t.ClockInaccurate());
    EXPECT_TRUE(t.Expired());
    EXPECT_EQ(t.ErasePeriod(), 604800u);
    EXPECT_EQ(t.IdleLockPeriod(), 600u);
    // Bytes the layout does not name stay zero.
    EXPECT_EQ(t.bytes[1], 0);
    EXPECT_EQ(Slice(t, 9, 9), Bytes(9, 0));
}

TEST(Records, DeviceStatusStateByteAndIdentity) {
    DeviceStatus s;
    DeviceStatus::Identity id{};
    for (std::size_t i = 0; i < id.size(); ++i) {
        // Sixteen different values, 0xA0 to 0xAF, so a shifted or reversed identity would show.
        id[i] = static_cast<std::uint8_t>(0xA0 + i);
    }
    s.SetIdentity(id);
    // One byte carries the state and both flags: 0xC3 has to give the final stage, two passwords
    // and an automatic key at once.
    s.SetStateByte(0xC3);
    EXPECT_EQ(s.bytes[16], 0xA0);
    EXPECT_EQ(s.bytes[31], 0xAF);
    EXPECT_EQ(s.bytes[33], 0xC3);
    EXPECT_EQ(s.State(), kDeviceStateFinalStage);
    EXPECT_TRUE(s.TwoPasswords());
    EXPECT_TRUE(s.AutoKey());
    EXPECT_EQ(s.GetIdentity(), id);
    EXPECT_EQ(Slice(s, 0, 16), Bytes(16, 0));
}

TEST(Records, ErrorInfoCodeIsLittleEndianThenSense) {
    ErrorInfo e;
    // Four different bytes show the order: the lowest, 04, is stored first. The three sense bytes
    // follow, and the last byte stays zero.
    e.SetCode(0x01020304);
    e.SetSense(0x05, 0x74, 0x40);
    EXPECT_EQ(Bytes(e.bytes.begin(), e.bytes.end()),
              (Bytes{0x04, 0x03, 0x02, 0x01, 0x05, 0x74, 0x40, 0x00}));
    EXPECT_EQ(e.Code(), 0x01020304u);
}

// The sense is the drive's only when the code is 0; a condition ignores the sense key.
TEST(Records, ErrorInfoSenseCountsOnlyFromTheDrive) {
    ErrorInfo e;
    e.SetSense(kSenseWrongPassword);
    EXPECT_TRUE(e.HasSense(kSenseWrongPassword));
    EXPECT_FALSE(e.HasSense(kSenseWrongPasswordNotReady));
    EXPECT_TRUE(e.HasCondition(kSenseWrongPasswordNotReady));
    EXPECT_FALSE(e.HasCondition(kSenseKeyExists));
    // Only the first byte differs from kSenseKeyExists, so the condition matches while the full
    // sense does not.
    e.SetSense({0x07, 0x74, 0x00});
    EXPECT_TRUE(e.HasCondition(kSenseKeyExists));
    EXPECT_FALSE(e.HasSense(kSenseKeyExists));
    e.SetCode(5);
    EXPECT_FALSE(e.HasCondition(kSenseKeyExists));
    EXPECT_FALSE(e.HasSense({0x07, 0x74, 0x00}));
}

TEST(Records, AreaInfosHeaderAndEntries) {
    AreaInfos a;
    // The length leaves out its own two bytes, so the 12-byte header counts as 10. Two entries
    // give 10 + 40 = 50, or 0x32, and (50 - 10) / 20 gives the count of 2 back.
    a.SetLength(10 + 20 * 2);
    a.SetCountByte(2);
    a.SetCapacity(0x0000000001000000);
    AreaEntry e;
    e.SetType(kAreaTypeSecure);
    e.SetFlags(kAreaFlagInUse | kAreaFlagFirstSetup | kAreaFlagSecure);
    e.SetStart(204800);  // 00 03 20 00
    e.SetSize(kAreaSizeRest);
    // Entry 1 begins at 12 + 20 = 32, which is where the slice below starts.
    a.SetEntry(1, e);
    EXPECT_EQ(Slice(a, 0, 12), (Bytes{0x00, 0x32, 0x00, 0x02, 0, 0, 0, 0, 0x01, 0x00, 0x00, 0x00}));
    EXPECT_EQ(Slice(a, 32, 20),
              (Bytes{0x40, 0xC1, 0,    0,    0,    0,    0,    0,    0x00, 0x03,
                     0x20, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(a.EntryCount(), 2u);
    EXPECT_EQ(a.GetEntry(1), e);
    EXPECT_EQ(a.GetEntry(1).Start(), 204800u);
    EXPECT_EQ(a.Entries(), a.data() + 12);
    // A length below 10 wraps in unsigned division, as the dialogs compute it.
    a.SetLength(0);
    // The count can come out far above the 25 entries there is room for, so check it against
    // kMaxEntries before using it as an index.
    EXPECT_GT(a.EntryCount(), AreaInfos::kMaxEntries);
}

TEST(Records, FormatParamsOfTheToolArea) {
    const FormatParams p = FormatParams::Make(2, 40960, "TAVIK TOOL");
    Bytes expected(56, 0);
    expected[0] = 2;
    expected[8] = 1;
    expected[16] = 0x00;
    expected[17] = 0xA0;  // 40960 = 0xA000, little-endian
    const std::string label = "TAVIK TOOL";
    std::copy(label.begin(), label.end(), expected.begin() + 44);
    EXPECT_EQ(Bytes(p.bytes.begin(), p.bytes.end()), expected);
    EXPECT_EQ(p.Label(), "TAVIK TOOL");
    EXPECT_EQ(p.Sectors(), 40960u);
    // Ten characters are kept and the rest is cut off without an error.
    EXPECT_EQ(FormatParams::Make(0, 1, "TOO LONG A LABEL").Label(), "TOO LONG A");
}

TEST(Records, HintByte) {
    HintData h;
    // 3 is not 1 but still means show, so the getter does not compare the whole byte with 1.
    h.SetValue(0x03);
    EXPECT_TRUE(h.ShowRemaining());
    EXPECT_EQ(HintData::kAddress, 4095u);
}

}  // namespace
}  // namespace tavik

// Without C linkage the linker would look for a C++ name that the C file does not define.
extern "C" std::size_t TavikHeaderFunctionCount(void);

namespace tavik {
namespace {

TEST(Records, TheHeaderCompilesAsCAndDeclaresEveryFunction) {
    // The number must change together with the table in HeaderIsC.c.
    EXPECT_EQ(TavikHeaderFunctionCount(), 27u);
}

}  // namespace
}  // namespace tavik
