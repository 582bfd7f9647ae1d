#include <cstring>

#include "MainDialogFixture.h"

using Refresh = MainDialogTest;

namespace {

// The option controls, in template order, and OK.
const std::initializer_list<int> kOptions = {1,    1009, 1018, 1019, 1021, 1022, 1024,
                                             1025, 1029, 1047, 1049, 1050, 1058, 1054};

const std::string kAllOptionsOff =
    "1 button disabled \"OK\"\n"
    "1009 button disabled \"Password Settings\"\n"
    "1018 radio disabled \"AUTO\"\n"
    "1019 radio disabled \"Manual\"\n"
    "1021 button disabled \"Encryption Key\"\n"
    "1022 check disabled \"Enabled\"\n"
    "1024 check disabled \"Enabled\"\n"
    "1025 edit disabled \"\"\n"
    "1029 button disabled \"Area Settings\"\n"
    "1047 edit disabled \"\"\n"
    "1049 radio disabled \"Days\"\n"
    "1050 radio disabled \"Minutes for test purpose\"\n"
    "1058 check disabled \"Enabled\"\n"
    "1054 button disabled \"Erase Encryption key\"\n";

const std::string kSetUpAreas =
    "1011 list enabled rows=3 \"Disk1|Secure area|1000MB\" \"Disk2|Normal area|2000MB\" "
    "\"Disk3|Normal area|20MB\"\n";

}  // namespace

TEST_F(Refresh, SecureAreaAutomaticKeyOnePasswordSevenDaysTenMinutes) {
    SetUpDrive({.secure = true, .eraseSeconds = 7 * 86400, .idleSeconds = 600});
    const MainRun run = Run("dump\nkey escape\n");
    EXPECT_EQ(Controls(run.out, {1001, 1012, 1052, 1011}),
              "1001 combo disabled sel=0 \"Device 0 (E:,F:,G:,)\"\n"
              "1012 static enabled \"TOTAL 8192MB\"\n"
              "1052 static enabled \"FREE 5172MB\"\n" +
                  kSetUpAreas);
    EXPECT_EQ(Controls(run.out, kOptions),
              "1 button disabled \"OK\"\n"
              "1009 button enabled \"Password Settings\"\n"
              "1018 radio disabled checked \"AUTO\"\n"
              "1019 radio disabled \"Manual\"\n"
              "1021 button disabled \"Encryption Key\"\n"
              "1022 check enabled checked \"Enabled\"\n"
              "1024 check enabled checked \"Enabled\"\n"
              "1025 edit enabled \"10\"\n"
              "1029 button disabled \"Area Settings\"\n"
              "1047 edit enabled \"7\"\n"
              "1049 radio enabled checked \"Days\"\n"
              "1050 radio enabled \"Minutes for test purpose\"\n"
              "1058 check enabled checked \"Enabled\"\n"
              "1054 button enabled \"Erase Encryption key\"\n");
    const CTavikAppDlg& dialog = *run.dialog;
    EXPECT_FALSE(dialog.m_bNewSetup);
    EXPECT_TRUE(dialog.m_bSecureAreaOnDevice);
    EXPECT_EQ(dialog.m_nPasswordMode, 0);
    EXPECT_EQ(dialog.m_nEraseDays, 7);
    EXPECT_EQ(dialog.m_nEraseMinutes, 0);
    EXPECT_EQ(dialog.m_nIdleLockSeconds, 600);
    EXPECT_FALSE(dialog.m_bErasePeriodChanged);
    EXPECT_FALSE(dialog.m_bIdleLockChanged);
}

TEST_F(Refresh, TwoPasswordsAndManualKeyWithoutPeriods) {
    SetUpDrive({.secure = true, .twoPasswords = true, .manualKey = true});
    const MainRun run = Run("dump\nkey escape\n");
    EXPECT_EQ(Controls(run.out, kOptions),
              "1 button disabled \"OK\"\n"
              "1009 button enabled \"Password Settings\"\n"
              "1018 radio disabled \"AUTO\"\n"
              "1019 radio disabled checked \"Manual\"\n"
              "1021 button disabled \"Encryption Key\"\n"
              "1022 check enabled \"Enabled\"\n"
              "1024 check enabled \"Enabled\"\n"
              "1025 edit disabled \"\"\n"
              "1029 button disabled \"Area Settings\"\n"
              "1047 edit disabled \"\"\n"
              "1049 radio disabled \"Days\"\n"
              "1050 radio disabled \"Minutes for test purpose\"\n"
              "1058 check enabled checked \"Enabled\"\n"
              "1054 button enabled \"Erase Encryption key\"\n");
    EXPECT_EQ(run.dialog->m_nPasswordMode, 1);
}

// A lost drive offers nothing but ClearAll and Cancel, even with its secure area.
TEST_F(Refresh, LostDriveGetsNoOptions) {
    SetUpDrive({.secure = true, .eraseSeconds = 7 * 86400, .idleSeconds = 600});
    ASSERT_NE(TAVIK_ClearEncryptionInfo(Handle(), 1, 0), 0u);
    ASSERT_EQ(bay_.Show(drive_, "state"), "5");
    const MainRun run = Run("dump\nkey escape\n");
    EXPECT_EQ(Controls(run.out, kOptions), kAllOptionsOff);
    EXPECT_EQ(Controls(run.out, {1007, 1011}), "1007 button enabled \"ClearAll\"\n" + kSetUpAreas);
    EXPECT_EQ(run.dialog->m_nEraseDays, 0);
}

TEST_F(Refresh, DriveWithoutSecureAreaGetsNoOptions) {
    SetUpDrive({.secure = false, .eraseSeconds = 600, .idleSeconds = 600});
    const MainRun run = Run("dump\nkey escape\n");
    EXPECT_EQ(Controls(run.out, kOptions), kAllOptionsOff);
    EXPECT_EQ(Controls(run.out, {1011}),
              "1011 list enabled rows=3 \"Disk1|Normal area|1000MB\" \"Disk2|Normal area|2000MB\" "
              "\"Disk3|Normal area|20MB\"\n");
}

TEST_F(Refresh, PeriodsShowInMinutesUpTo999AndInDaysBeyond) {
    SetUpDrive({.secure = true});
    struct Case {
        std::uint32_t erase;
        std::uint32_t idle;
        const char* shown;  // lines of 1025, 1047, 1049, 1050
    };
    const Case cases[] = {
        {59940, 60,
         "1025 edit enabled \"1\"\n1047 edit enabled \"999\"\n"
         "1049 radio enabled \"Days\"\n1050 radio enabled checked \"Minutes for test purpose\"\n"},
        {59941, 59940,
         "1025 edit enabled \"999\"\n1047 edit enabled \"0\"\n"
         "1049 radio enabled checked \"Days\"\n1050 radio enabled \"Minutes for test purpose\"\n"},
        {60, 119,  // a period of part minutes shows the whole minutes below it
         "1025 edit enabled \"1\"\n1047 edit enabled \"1\"\n"
         "1049 radio enabled \"Days\"\n1050 radio enabled checked \"Minutes for test purpose\"\n"},
        {9999 * 86400, 65535,
         "1025 edit enabled \"1092\"\n1047 edit enabled \"9999\"\n"
         "1049 radio enabled checked \"Days\"\n1050 radio enabled \"Minutes for test purpose\"\n"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(TAVIK_SetErasePeriod(Handle(), c.erase), 0u);
        ASSERT_NE(TAVIK_SetIdleLockPeriod(Handle(), c.idle), 0u);
        const MainRun run = Run("dump\nkey escape\n");
        EXPECT_EQ(Controls(run.out, {1025, 1047, 1049, 1050}), c.shown) << c.erase;
    }
    // The edit keeps the shown minutes: 119 seconds are kept as one minute.
    ASSERT_NE(TAVIK_SetIdleLockPeriod(Handle(), 119), 0u);
    EXPECT_EQ(Run("key escape\n").dialog->m_nIdleLockSeconds, 60);
}

// Tables that cannot come from a drive: sizes in KB below one MB, unknown types, a length
// field below an empty table's or beyond the buffer, areas larger than the drive.
TEST_F(Refresh, ListsTheTableAsItStands) {
    const auto table = [](std::uint16_t length, std::vector<std::pair<int, std::uint64_t>> areas) {
        return [=](CTavikAppDlg& dialog) {
            tavik::AreaInfos& t = dialog.m_areaInfos;
            t.SetLength(length);
            for (std::size_t i = 0; i < areas.size(); ++i) {
                tavik::AreaEntry entry;
                entry.SetType(static_cast<std::uint8_t>(areas[i].first));
                entry.SetSize(areas[i].second);
                t.SetEntry(i, entry);
            }
            dialog.RefreshDriveStatus(false);
        };
    };
    std::vector<std::pair<int, std::uint64_t>> many(25, {0, 1});
    const MainRun run = Run(
        "#! sizes\ndump\n#! short\ndump\n#! long\ndump\n#! over\ndump\nkey escape\n",
        {{"sizes", table(70, {{0, 2047}, {0, 2048}, {0x13, 1}})},
         {"short", table(9, {{0, 2048}})},
         {"long", table(10 + 20 * 30, many)},
         {"over", table(50, {{0, std::uint64_t{8000} << 11}, {0, std::uint64_t{8000} << 11}})}});
    const std::string rows25 = [] {
        std::string rows;
        for (int i = 1; i <= 25; ++i) {
            rows += " \"Disk" + std::to_string(i) + "|Normal area|0KB\"";
        }
        return rows;
    }();
    EXPECT_EQ(Controls(run.out, {1011, 1052}),
              "1052 static enabled \"FREE 8170MB\"\n"
              "1011 list enabled rows=3 \"Disk1|Normal area|1023KB\" \"Disk2|Normal area|1MB\" "
              "\"Disk3|13h|0KB\"\n"
              "1052 static enabled \"FREE 8172MB\"\n"
              "1011 list enabled rows=0\n"
              "1052 static enabled \"FREE 8171MB\"\n"
              "1011 list enabled rows=25" +
                  rows25 +
                  "\n"
                  "1052 static enabled \"FREE 0MB\"\n"
                  "1011 list enabled rows=2 \"Disk1|Normal area|8000MB\" "
                  "\"Disk2|Normal area|8000MB\"\n");
}

TEST_F(Refresh, AreaTableNotReadableEndsTheDialog) {
    Bay({"fail", "1", "GetAreaInfos"});
    const MainRun run = Run("answer ok\n");
    EXPECT_EQ(run.out,
              "dialog open 102 \"Main Settings\"\n"
              "msgbox error ok \"The error occurred in SCSI command execution.\\n\\nERROR: 5\"\n"
              "dialog end 102 2\n");
    EXPECT_EQ(run.result, IDCANCEL);
}

// The dialog stays with nothing read: no areas, the template's labels, no options, and no
// OK, since there would be nothing to apply.
TEST_F(Refresh, TimeStatusNotReadableAtFirstLeavesTheDialogEmpty) {
    SetUpDrive({.secure = true, .eraseSeconds = 600});
    Bay({"fail", "1", "GetTimeStatus", "--sense", "07-74-71"});
    const MainRun run = Run("answer ok\ndump\nkey escape\n");
    EXPECT_EQ(Only(run.out, {1007, 1011, 1012, 1052}),
              "dialog open 102 \"Main Settings\"\n"
              "msgbox error ok \"The error occurred in SCSI command execution.\\n\\nSENSE: "
              "07-74-71\"\n"
              "window 102 \"Main Settings\"\n"
              "1012 static enabled \"TOTAL xxxxx MB\"\n"
              "1052 static enabled \"FREE xxxxx MB\"\n"
              "1007 button enabled \"ClearAll\"\n"
              "1011 list disabled rows=0\n"
              "dialog end 102 2\n");
    EXPECT_EQ(Controls(run.out, kOptions), kAllOptionsOff);
}

TEST_F(Refresh, HintNotReadableLeavesItsBoxDisabled) {
    SetUpDrive({.secure = true, .eraseSeconds = 600});
    Bay({"fail", "1", "ReadHintData"});
    const MainRun run = Run("answer ok\ndump\nkey escape\n");
    EXPECT_EQ(Only(run.out, {1058, 1009, 1047}),
              "dialog open 102 \"Main Settings\"\n"
              "msgbox error ok \"The error occurred in SCSI command execution.\\n\\nERROR: 5\"\n"
              "window 102 \"Main Settings\"\n"
              "1009 button enabled \"Password Settings\"\n"
              "1047 edit enabled \"10\"\n"
              "1058 check disabled \"Enabled\"\n"
              "dialog end 102 2\n");
}

// Once, at the first refresh; a refresh after the areas were edited reads nothing.
TEST_F(Refresh, InaccurateClockIsToldOnce) {
    Bay({"clock", "1", "--inaccurate"});
    const MainRun run =
        Run("answer ok\n#! areas\ndump\nkey escape\n", {{"areas", [](CTavikAppDlg& dialog) {
                                                             EditAreas(dialog, {100, 200}, 0);
                                                         }}});
    EXPECT_EQ(Only(run.out, {1011}),
              "dialog open 102 \"Main Settings\"\n"
              "msgbox exclamation ok \"Inaccurate time \"\n"
              "window 102 \"Main Settings\"\n"
              "1011 list enabled rows=2 \"Disk1|Secure area|100MB\" \"Disk2|Normal area|200MB\"\n"
              "dialog end 102 2\n");
}

// A big-endian field of the table read as a host integer gives its value, and back.
TEST(ByteSwap64, TurnsTableFieldsIntoValuesAndBack) {
    tavik::AreaInfos table;
    table.SetCapacity(0x0102030405060708);
    std::uint64_t raw = 0;
    std::memcpy(&raw, table.data() + tavik::AreaInfos::kCapacityOffset, sizeof raw);
    EXPECT_EQ(CTavikAppDlg::ByteSwap64(raw), 0x0102030405060708u);
    const std::uint64_t field = CTavikAppDlg::ByteSwap64(16777216);
    std::memcpy(table.data() + tavik::AreaInfos::kCapacityOffset, &field, sizeof field);
    EXPECT_EQ(table.Capacity(), 16777216u);
}
