/*
 * Checks what the main dialog shows after reading a drive: the areas and sizes, the state of the
 * options, and the periods in their units. A test brings the drive to some state through
 * SetUpDrive, the bay or the drive calls, opens a new dialog on it and compares the dump, with
 * members read where the screen does not tell enough. Other tests make one of the reads fail, or
 * write a table into the open dialog and refresh from that. The last one needs no drive and checks
 * the byte order conversion alone.
 */
#include <cstring>

#include "Ids.h"
#include "MainDialogFixture.h"

using Refresh = MainDialogTest;

namespace {

// The option controls, in template order, and OK.
const std::initializer_list<int> kOptions = {IDOK,
                                             IDC_PASSWORD_SETTINGS,
                                             IDC_AUTO_KEY,
                                             IDC_MANUAL_KEY,
                                             IDC_ENCRYPTION_KEY,
                                             IDC_AUTO_CLEAR,
                                             IDC_AUTO_LOG_OFF,
                                             IDC_IDLE_MINUTES,
                                             IDC_AREA_SETTINGS,
                                             IDC_ERASE_PERIOD,
                                             IDC_DAYS,
                                             IDC_MINUTES,
                                             IDC_SHOW_REMAINING,
                                             IDC_ERASE_KEY};

// Goes with kOptions. Lines come out in the order of the dump, so these must follow the template's
// order too. Area Settings is disabled here, which sets this state apart from a new drive.
const std::string kAllOptionsOff =
    Ids("IDOK button disabled \"OK\"\n"
        "IDC_PASSWORD_SETTINGS button disabled \"Password Settings\"\n"
        "IDC_AUTO_KEY radio disabled \"AUTO\"\n"
        "IDC_MANUAL_KEY radio disabled \"Manual\"\n"
        "IDC_ENCRYPTION_KEY button disabled \"Encryption Key\"\n"
        "IDC_AUTO_CLEAR check disabled \"Enabled\"\n"
        "IDC_AUTO_LOG_OFF check disabled \"Enabled\"\n"
        "IDC_IDLE_MINUTES edit disabled \"\"\n"
        "IDC_AREA_SETTINGS button disabled \"Area Settings\"\n"
        "IDC_ERASE_PERIOD edit disabled \"\"\n"
        "IDC_DAYS radio disabled \"Days\"\n"
        "IDC_MINUTES radio disabled \"Minutes for test purpose\"\n"
        "IDC_SHOW_REMAINING check disabled \"Enabled\"\n"
        "IDC_ERASE_KEY button disabled \"Erase Encryption key\"\n");

// The areas SetUpDrive makes with Disk1 secure, in the English texts; Disk3 is the tool's 20 MB.
const std::string kSetUpAreas =
    Ids("IDC_AREAS list enabled rows=3 \"Disk1|Secure area|1000MB\" \"Disk2|Normal area|2000MB\" "
        "\"Disk3|Normal area|20MB\"\n");

}  // namespace

TEST_F(Refresh, SecureAreaAutomaticKeyOnePasswordSevenDaysTenMinutes) {
    SetUpDrive({.secure = true, .eraseSeconds = 7 * 86400, .idleSeconds = 600});
    const MainRun run = Run("dump\nkey escape\n");
    EXPECT_EQ(Controls(run.out, {IDC_DRIVE, IDC_TOTAL, IDC_FREE, IDC_AREAS}),
              Ids("IDC_DRIVE combo disabled sel=0 \"Device 0 (E:,F:,G:,)\"\n"
                  "IDC_TOTAL static enabled \"TOTAL 8192MB\"\n"
                  "IDC_FREE static enabled \"FREE 5172MB\"\n") +
                  kSetUpAreas);
    // 604800 seconds show as 7 days and 600 as 10 minutes. The key choice and Area Settings are
    // disabled on a drive already set up, and OK waits for a first change.
    EXPECT_EQ(Controls(run.out, kOptions),
              Ids("IDOK button disabled \"OK\"\n"
                  "IDC_PASSWORD_SETTINGS button enabled \"Password Settings\"\n"
                  "IDC_AUTO_KEY radio disabled checked \"AUTO\"\n"
                  "IDC_MANUAL_KEY radio disabled \"Manual\"\n"
                  "IDC_ENCRYPTION_KEY button disabled \"Encryption Key\"\n"
                  "IDC_AUTO_CLEAR check enabled checked \"Enabled\"\n"
                  "IDC_AUTO_LOG_OFF check enabled checked \"Enabled\"\n"
                  "IDC_IDLE_MINUTES edit enabled \"10\"\n"
                  "IDC_AREA_SETTINGS button disabled \"Area Settings\"\n"
                  "IDC_ERASE_PERIOD edit enabled \"7\"\n"
                  "IDC_DAYS radio enabled checked \"Days\"\n"
                  "IDC_MINUTES radio enabled \"Minutes for test purpose\"\n"
                  "IDC_SHOW_REMAINING check enabled checked \"Enabled\"\n"
                  "IDC_ERASE_KEY button enabled \"Erase Encryption key\"\n"));
    const CTavikAppDlg& dialog = *run.dialog;
    EXPECT_FALSE(dialog.m_bNewSetup);
    EXPECT_TRUE(dialog.m_bSecureAreaOnDevice);
    EXPECT_EQ(dialog.m_nPasswordMode, 0);
    EXPECT_EQ(dialog.m_nEraseDays, 7);
    EXPECT_EQ(dialog.m_nEraseMinutes, 0);
    EXPECT_EQ(dialog.m_nIdleLockSeconds, 600);
    // The refresh fills the edits itself. If that counted as typing, OK would be enabled with
    // nothing changed.
    EXPECT_FALSE(dialog.m_bErasePeriodChanged);
    EXPECT_FALSE(dialog.m_bIdleLockChanged);
}

TEST_F(Refresh, TwoPasswordsAndManualKeyWithoutPeriods) {
    // Periods of 0 show as unchecked boxes with empty, disabled edits. The Encryption Key button
    // stays disabled although Manual is checked, unlike in a first setup.
    SetUpDrive({.secure = true, .twoPasswords = true, .manualKey = true});
    const MainRun run = Run("dump\nkey escape\n");
    EXPECT_EQ(Controls(run.out, kOptions),
              Ids("IDOK button disabled \"OK\"\n"
                  "IDC_PASSWORD_SETTINGS button enabled \"Password Settings\"\n"
                  "IDC_AUTO_KEY radio disabled \"AUTO\"\n"
                  "IDC_MANUAL_KEY radio disabled checked \"Manual\"\n"
                  "IDC_ENCRYPTION_KEY button disabled \"Encryption Key\"\n"
                  "IDC_AUTO_CLEAR check enabled \"Enabled\"\n"
                  "IDC_AUTO_LOG_OFF check enabled \"Enabled\"\n"
                  "IDC_IDLE_MINUTES edit disabled \"\"\n"
                  "IDC_AREA_SETTINGS button disabled \"Area Settings\"\n"
                  "IDC_ERASE_PERIOD edit disabled \"\"\n"
                  "IDC_DAYS radio disabled \"Days\"\n"
                  "IDC_MINUTES radio disabled \"Minutes for test purpose\"\n"
                  "IDC_SHOW_REMAINING check enabled checked \"Enabled\"\n"
                  "IDC_ERASE_KEY button enabled \"Erase Encryption key\"\n"));
    EXPECT_EQ(run.dialog->m_nPasswordMode, 1);
}

// A lost drive offers nothing but ClearAll and Cancel, even with its secure area.
TEST_F(Refresh, LostDriveGetsNoOptions) {
    SetUpDrive({.secure = true, .eraseSeconds = 7 * 86400, .idleSeconds = 600});
    // A return of 0 means failure. The checks are ASSERTs because the dump would prove nothing if
    // the drive had not reached this state.
    ASSERT_NE(TAVIK_ClearEncryptionInfo(Handle(), 1, 0), 0u);
    ASSERT_EQ(bay_.Show(drive_, "state"), "5");
    const MainRun run = Run("dump\nkey escape\n");
    EXPECT_EQ(Controls(run.out, kOptions), kAllOptionsOff);
    EXPECT_EQ(Controls(run.out, {IDC_CLEAR_ALL, IDC_AREAS}),
              Ids("IDC_CLEAR_ALL button enabled \"ClearAll\"\n") + kSetUpAreas);
    // The seven days set above do not reach the member either.
    EXPECT_EQ(run.dialog->m_nEraseDays, 0);
}

TEST_F(Refresh, DriveWithoutSecureAreaGetsNoOptions) {
    // The periods are set on purpose: without a secure area they must not show or enable anything.
    SetUpDrive({.secure = false, .eraseSeconds = 600, .idleSeconds = 600});
    const MainRun run = Run("dump\nkey escape\n");
    EXPECT_EQ(Controls(run.out, kOptions), kAllOptionsOff);
    EXPECT_EQ(Controls(run.out, {IDC_AREAS}), Ids("IDC_AREAS list enabled rows=3 \"Disk1|Normal "
                                                  "area|1000MB\" \"Disk2|Normal area|2000MB\" "
                                                  "\"Disk3|Normal area|20MB\"\n"));
}

TEST_F(Refresh, PeriodsShowInMinutesUpTo999AndInDaysBeyond) {
    // One drive serves all cases; each writes its periods over those of the case before.
    SetUpDrive({.secure = true});
    struct Case {
        std::uint32_t erase;
        std::uint32_t idle;
        std::string shown;  // lines of the log-off edit, the period and its units
    };
    // An erase period of up to 59940 seconds, 999 minutes, shows in minutes. One second more
    // switches to days, and 59941 / 86400 gives 0 because the rest is dropped. The log-off period
    // stays in minutes whatever its size: 65535 / 60 shows as 1092.
    const Case cases[] = {
        {59940, 60,
         Ids("IDC_IDLE_MINUTES edit enabled \"1\"\nIDC_ERASE_PERIOD edit enabled \"999\"\n"
             "IDC_DAYS radio enabled \"Days\"\nIDC_MINUTES radio enabled checked \"Minutes for "
             "test purpose\"\n")},
        {59941, 59940,
         Ids("IDC_IDLE_MINUTES edit enabled \"999\"\nIDC_ERASE_PERIOD edit enabled \"0\"\n"
             "IDC_DAYS radio enabled checked \"Days\"\nIDC_MINUTES radio enabled \"Minutes for "
             "test purpose\"\n")},
        {60, 119,  // a period of part minutes shows the whole minutes below it
         Ids("IDC_IDLE_MINUTES edit enabled \"1\"\nIDC_ERASE_PERIOD edit enabled \"1\"\n"
             "IDC_DAYS radio enabled \"Days\"\nIDC_MINUTES radio enabled checked \"Minutes for "
             "test purpose\"\n")},
        {9999 * 86400, 65535,
         Ids("IDC_IDLE_MINUTES edit enabled \"1092\"\nIDC_ERASE_PERIOD edit enabled \"9999\"\n"
             "IDC_DAYS radio enabled checked \"Days\"\nIDC_MINUTES radio enabled \"Minutes for "
             "test purpose\"\n")},
    };
    for (const Case& c : cases) {
        ASSERT_NE(TAVIK_SetErasePeriod(Handle(), c.erase), 0u);
        ASSERT_NE(TAVIK_SetIdleLockPeriod(Handle(), c.idle), 0u);
        // The periods are read when the dialog opens, so each case needs a new one.
        const MainRun run = Run("dump\nkey escape\n");
        EXPECT_EQ(Controls(run.out, {IDC_IDLE_MINUTES, IDC_ERASE_PERIOD, IDC_DAYS, IDC_MINUTES}),
                  c.shown)
            << c.erase;
    }
    // The edit keeps the shown minutes: 119 seconds are kept as one minute.
    ASSERT_NE(TAVIK_SetIdleLockPeriod(Handle(), 119), 0u);
    EXPECT_EQ(Run("key escape\n").dialog->m_nIdleLockSeconds, 60);
}

// Tables that cannot come from a drive: sizes in KB below one MB, unknown types, a length
// field below an empty table's or beyond the buffer, areas larger than the drive.
TEST_F(Refresh, ListsTheTableAsItStands) {
    // Builds a hook that writes a table into the dialog's own copy, each area a pair of type and
    // size in sectors. The hook captures by value because length and areas are gone when the
    // script runs it.
    const auto table = [](std::uint16_t length, std::vector<std::pair<int, std::uint64_t>> areas) {
        return [=](CTavikAppDlg& dialog) {
            tavik::AreaInfos& t = dialog.m_areaInfos;
            // The length counts bytes, 10 for an empty table and 20 for each entry, so 70 means
            // three areas. It is passed apart from the areas so that the two can disagree.
            t.SetLength(length);
            for (std::size_t i = 0; i < areas.size(); ++i) {
                tavik::AreaEntry entry;
                entry.SetType(static_cast<std::uint8_t>(areas[i].first));
                entry.SetSize(areas[i].second);
                t.SetEntry(i, entry);
            }
            // With false the refresh lists the table just written; reading the drive again would
            // replace it.
            dialog.RefreshDriveStatus(false);
        };
    };
    // 25 areas of one sector each fill the table, while the length of 10 + 20 * 30 claims 30.
    std::vector<std::pair<int, std::uint64_t>> many(25, {0, 1});
    // The four hooks share one dialog, so entries of an earlier table stay in the buffer. The
    // length decides how many are listed, up to what the buffer holds.
    const MainRun run = Run(
        "#! sizes\ndump\n#! short\ndump\n#! long\ndump\n#! over\ndump\nkey escape\n",
        {{"sizes", table(70, {{0, 2047}, {0, 2048}, {0x13, 1}})},
         {"short", table(9, {{0, 2048}})},
         {"long", table(10 + 20 * 30, many)},
         {"over", table(50, {{0, std::uint64_t{8000} << 11}, {0, std::uint64_t{8000} << 11}})}});
    // One sector is half a KB and shows as 0KB. Each row has a space before it in the transcript,
    // the first one included.
    const std::string rows25 = [] {
        std::string rows;
        for (int i = 1; i <= 25; ++i) {
            rows += " \"Disk" + std::to_string(i) + "|Normal area|0KB\"";
        }
        return rows;
    }();
    // 2047 + 2048 + 1 sectors make 2 MB, so 8172 falls to 8170. The 25 sectors take only part of a
    // MB, and rounding down gives 8171. Two areas of 8000 MB exceed the drive, and the free size
    // stops at 0 instead of wrapping round. An unknown type shows as its hex value.
    EXPECT_EQ(
        Controls(run.out, {IDC_AREAS, IDC_FREE}),
        Ids("IDC_FREE static enabled \"FREE 8170MB\"\n"
            "IDC_AREAS list enabled rows=3 \"Disk1|Normal area|1023KB\" \"Disk2|Normal area|1MB\" "
            "\"Disk3|13h|0KB\"\n"
            "IDC_FREE static enabled \"FREE 8172MB\"\n"
            "IDC_AREAS list enabled rows=0\n"
            "IDC_FREE static enabled \"FREE 8171MB\"\n"
            "IDC_AREAS list enabled rows=25") +
            rows25 +
            Ids("\n"
                "IDC_FREE static enabled \"FREE 0MB\"\n"
                "IDC_AREAS list enabled rows=2 \"Disk1|Normal area|8000MB\" "
                "\"Disk2|Normal area|8000MB\"\n"));
}

TEST_F(Refresh, AreaTableNotReadableEndsTheDialog) {
    Bay({"fail", "1", "GetAreaInfos"});
    // The script has no Escape: once the message is answered, the dialog has to end by itself.
    const MainRun run = Run("answer ok\n");
    EXPECT_EQ(
        run.out,
        Ids("dialog open IDD_TAVIKAPP_DIALOG \"Main Settings\"\n"
            "msgbox error ok \"The error occurred in SCSI command execution.\\n\\nERROR: 5\"\n"
            "dialog end IDD_TAVIKAPP_DIALOG IDCANCEL\n"));
    EXPECT_EQ(run.result, IDCANCEL);
}

// The dialog stays with nothing read: no areas, the template's labels, no options, and no
// OK, since there would be nothing to apply.
TEST_F(Refresh, TimeStatusNotReadableAtFirstLeavesTheDialogEmpty) {
    SetUpDrive({.secure = true, .eraseSeconds = 600});
    // Comes after SetUpDrive, so that the failure meets the dialog's reading and not the setup.
    // The sense code given here appears in the message in place of an error number.
    Bay({"fail", "1", "GetTimeStatus", "--sense", "07-74-71"});
    const MainRun run = Run("answer ok\ndump\nkey escape\n");
    // The list has no row at all, not even the free-space row of a new drive, and the two sizes
    // keep their placeholder text.
    EXPECT_EQ(Only(run.out, {IDC_CLEAR_ALL, IDC_AREAS, IDC_TOTAL, IDC_FREE}),
              Ids("dialog open IDD_TAVIKAPP_DIALOG \"Main Settings\"\n"
                  "msgbox error ok \"The error occurred in SCSI command execution.\\n\\nSENSE: "
                  "07-74-71\"\n"
                  "window IDD_TAVIKAPP_DIALOG \"Main Settings\"\n"
                  "IDC_TOTAL static enabled \"TOTAL xxxxx MB\"\n"
                  "IDC_FREE static enabled \"FREE xxxxx MB\"\n"
                  "IDC_CLEAR_ALL button enabled \"ClearAll\"\n"
                  "IDC_AREAS list disabled rows=0\n"
                  "dialog end IDD_TAVIKAPP_DIALOG IDCANCEL\n"));
    EXPECT_EQ(Controls(run.out, kOptions), kAllOptionsOff);
}

TEST_F(Refresh, HintNotReadableLeavesItsBoxDisabled) {
    SetUpDrive({.secure = true, .eraseSeconds = 600});
    // The failure stays with the hint: the password button works, and 600 seconds still show as 10
    // minutes.
    Bay({"fail", "1", "ReadHintData"});
    const MainRun run = Run("answer ok\ndump\nkey escape\n");
    EXPECT_EQ(
        Only(run.out, {IDC_SHOW_REMAINING, IDC_PASSWORD_SETTINGS, IDC_ERASE_PERIOD}),
        Ids("dialog open IDD_TAVIKAPP_DIALOG \"Main Settings\"\n"
            "msgbox error ok \"The error occurred in SCSI command execution.\\n\\nERROR: 5\"\n"
            "window IDD_TAVIKAPP_DIALOG \"Main Settings\"\n"
            "IDC_PASSWORD_SETTINGS button enabled \"Password Settings\"\n"
            "IDC_ERASE_PERIOD edit enabled \"10\"\n"
            "IDC_SHOW_REMAINING check disabled \"Enabled\"\n"
            "dialog end IDD_TAVIKAPP_DIALOG IDCANCEL\n"));
}

// Once, at the first refresh; a refresh after the areas were edited reads nothing.
TEST_F(Refresh, InaccurateClockIsToldOnce) {
    Bay({"clock", "1", "--inaccurate"});
    // The hook's EditAreas causes the second refresh. A second message would add a line to the
    // transcript, and the script has an answer for one only.
    const MainRun run =
        Run("answer ok\n#! areas\ndump\nkey escape\n", {{"areas", [](CTavikAppDlg& dialog) {
                                                             EditAreas(dialog, {100, 200}, 0);
                                                         }}});
    EXPECT_EQ(Only(run.out, {IDC_AREAS}), Ids("dialog open IDD_TAVIKAPP_DIALOG \"Main Settings\"\n"
                                              "msgbox exclamation ok \"Inaccurate time \"\n"
                                              "window IDD_TAVIKAPP_DIALOG \"Main Settings\"\n"
                                              "IDC_AREAS list enabled rows=2 \"Disk1|Secure "
                                              "area|100MB\" \"Disk2|Normal area|200MB\"\n"
                                              "dialog end IDD_TAVIKAPP_DIALOG IDCANCEL\n"));
}

// A big-endian field of the table read as a host integer gives its value, and back.
TEST(ByteSwap64, TurnsTableFieldsIntoValuesAndBack) {
    tavik::AreaInfos table;
    // Eight different bytes reveal one that lands in the wrong place. The table stores them from
    // 01 to 08, so a little-endian host reads 0x0807060504030201, and the swap restores the value.
    table.SetCapacity(0x0102030405060708);
    std::uint64_t raw = 0;
    // Copied with memcpy, since a field inside a byte buffer need not be aligned for a 64-bit
    // integer.
    std::memcpy(&raw, table.data() + tavik::AreaInfos::kCapacityOffset, sizeof raw);
    EXPECT_EQ(CTavikAppDlg::ByteSwap64(raw), 0x0102030405060708u);
    // The way back: the swapped value is copied in as raw bytes, and Capacity must read 16777216
    // from them, which is 8192 MB in sectors.
    const std::uint64_t field = CTavikAppDlg::ByteSwap64(16777216);
    std::memcpy(table.data() + tavik::AreaInfos::kCapacityOffset, &field, sizeof field);
    EXPECT_EQ(table.Capacity(), 16777216u);
}
