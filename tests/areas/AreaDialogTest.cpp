/*
 * Tests the area dialog alone, on top of a main dialog that is built but never run. SetUp reads a
 * new drive's table into the main dialog's working copy; each Run then opens a new area dialog on
 * that copy, plays a script and returns the transcript and result. OK writes the typed sizes and
 * secure mark back to the copy and cancel leaves it alone, so the tests look either at the
 * transcript or at m_areaInfos. Nothing here is sent to the drive.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "English.h"
#include "Ids.h"
#include "ScriptRun.h"
#include "TempBay.h"
#include "device/Records.h"
#include "device/TAVIKctrl.h"
#include "settings/SetAreaInfosDlg.h"
#include "settings/TavikAppDlg.h"
#include "tests/support/Portable.h"

namespace {

// Sizes are typed in MB but stored in sectors, so 100 MB becomes 204800.
constexpr std::uint64_t kMb = 2048;  // sectors

// A main dialog, never run, holding a fresh 8192 MB drive's table as its working copy.
class AreaDialog : public ::testing::Test {
  protected:
    // The order matters: the language is set before any dialog text is produced, and the drive
    // must exist before the search, which in turn must find it before handle 0 can be asked for.
    void SetUp() override {
        SpeakEnglish();
        bay_.NewDrive(8192);
        ASSERT_EQ(TAVIK_SearchDevices(), 1u);
        handle_ = TAVIK_GetDeviceHandle(0);
        ASSERT_NE(TAVIK_GetDeviceStatus(handle_, status_.data(), tavik::DeviceStatus::kSize), 0u);
        // The main dialog is given a pointer to status_, so status_ has to outlive it. Members are
        // destroyed in reverse order of declaration, which is why main_ is declared last.
        main_ = std::make_unique<CTavikAppDlg>(&status_, handle_);
        // Filled by hand, because the main dialog never runs here.
        ASSERT_NE(TAVIK_GetAreaInfos(handle_, main_->m_areaInfos.data(), tavik::AreaInfos::kSize),
                  0u);
    }

    // Runs the area dialog with the script; returns the transcript, the dialog's result
    // and its secure flag in what it left.
    ScriptRun Run(const std::string& script, bool* hasSecure = nullptr) {
        // A new dialog for each call, but always on the same main_: what one run accepts with OK
        // is what the next one shows.
        CSetAreaInfosDlg dialog(main_.get());
        ScriptRun run = RunScript(script, [&] { return dialog.DoModal(); });
        // Read after the modal loop has ended, while the dialog object still exists.
        if (hasSecure != nullptr) {
            *hasSecure = dialog.m_bHasSecureArea;
        }
        return run;
    }

    TempBay bay_;
    DeviceHandle handle_ = 0;
    tavik::DeviceStatus status_;
    std::unique_ptr<CTavikAppDlg> main_;
};

// Cuts a dump down to the size fields, secure boxes, free label and OK button; the dialog and
// window lines stay in.
std::string Controls(const std::string& transcript) {
    return Only(transcript, {IDC_DISK1_SIZE, IDC_DISK2_SIZE, IDC_DISK3_SIZE, IDC_DISK1_SECURE,
                             IDC_DISK2_SECURE, IDC_DISK3_SECURE, IDC_AREA_FREE, IDOK});
}

// Of the 8192 MB, 20 MB are kept back for the reserved area, so Disk1 is offered 8172 and nothing
// is left free.
TEST_F(AreaDialog, AFreshDriveOffersItsWholeSpaceBesideTheReservedArea) {
    const ScriptRun run = Run("dump\nclick IDCANCEL\n");
    EXPECT_EQ(Controls(run.out), Ids("dialog open IDD_SET_AREA_INFOS \"Area Settings\"\n"
                                     "window IDD_SET_AREA_INFOS \"Area Settings\"\n"
                                     "IDC_DISK1_SIZE edit enabled \"8172\"\n"
                                     "IDC_DISK2_SIZE edit enabled \"0\"\n"
                                     "IDC_DISK3_SIZE edit enabled \"0\"\n"
                                     "IDC_DISK1_SECURE check enabled \"Secure\"\n"
                                     "IDC_DISK2_SECURE check enabled \"Secure\"\n"
                                     "IDC_DISK3_SECURE check enabled \"Secure\"\n"
                                     "IDC_AREA_FREE static enabled \"FREE 0MB\"\n"
                                     "IDOK button enabled \"OK\"\n"
                                     "dialog end IDD_SET_AREA_INFOS IDCANCEL\n"));
}

TEST_F(AreaDialog, ShowsWhatFitsAndRefusesWhatDoesNot) {
    struct Case {
        const char* name;
        std::string disk1, disk2, disk3;
        std::string freeLabel;
        bool okEnabled;
    };
    // The sizes must add up to at most 8172 MB, and at least one must be above zero for OK to be
    // enabled. Text is read up to the first character that isn't part of a number, so "  +100abc"
    // counts as 100 and leaves 8072. The last two values are 100 above 2^32 and 100 above -2^32:
    // cut to 32 bits, both would pass as a valid 100, so they must be refused as over capacity.
    const std::vector<Case> cases = {
        {"exactly the space", "8000", "172", "0", "FREE 0MB", true},
        {"one MB more", "8000", "172", "1", "Capacity over", false},
        {"all zero", "0", "0", "0", "FREE 8172MB", false},
        {"blanks, sign and trailing text", "  +100abc", "-0", "", "FREE 8072MB", true},
        {"negative", "100", "-100", "0", "Capacity over", false},
        {"largest 32-bit MB", "2147483647", "0", "0", "Capacity over", false},
        {"beyond 32 bits", "2147483648", "0", "0", "Capacity over", false},
        {"would wrap to 100", "4294967396", "0", "0", "Capacity over", false},
        {"negative that would wrap", "-4294967196", "0", "0", "Capacity over", false},
    };
    // Every run ends with cancel, so each case starts from the same untouched table.
    for (const Case& c : cases) {
        const ScriptRun run =
            Run("type IDC_DISK1_SIZE \"" + c.disk1 + "\"\ntype IDC_DISK2_SIZE \"" + c.disk2 +
                "\"\ntype IDC_DISK3_SIZE \"" + c.disk3 + "\"\ndump\nclick IDCANCEL\n");
        const std::string ok = c.okEnabled ? "enabled" : "disabled";
        EXPECT_EQ(Only(run.out, {IDC_AREA_FREE, IDOK}),
                  Ids("dialog open IDD_SET_AREA_INFOS \"Area Settings\"\nwindow IDD_SET_AREA_INFOS "
                      "\"Area Settings\"\n"
                      "IDC_AREA_FREE static enabled \"") +
                      c.freeLabel + Ids("\"\nIDOK button ") + ok +
                      Ids(" \"OK\"\ndialog end IDD_SET_AREA_INFOS IDCANCEL\n"))
            << c.name;
    }
}

TEST_F(AreaDialog, OkSqueezesOutEmptyRowsAndKeepsTheCapacity) {
    const std::uint64_t capacity = main_->m_areaInfos.Capacity();
    // Starts as the opposite of the expected value, so the check proves that the dialog's flag was
    // read.
    bool hasSecure = true;
    // Secure on an empty row makes no secure area.
    const ScriptRun run =
        Run("type IDC_DISK1_SIZE \"0\"\ntype IDC_DISK2_SIZE \"100\"\ntype IDC_DISK3_SIZE "
            "\"200\"\nclick IDC_DISK1_SECURE\nclick IDOK\n",
            &hasSecure);
    EXPECT_EQ(run.result, IDOK);
    EXPECT_FALSE(hasSecure);

    // Disk1 is empty and drops out, so Disk2's 100 MB becomes entry 0 at sector 0 and Disk3's 200
    // MB becomes entry 1, starting where the first ends, at 204800. The count byte follows the two
    // entries left, while the capacity stays that of the whole drive.
    const tavik::AreaInfos& table = main_->m_areaInfos;
    EXPECT_EQ(table.Length(), 50);
    EXPECT_EQ(table.CountByte(), 2);
    EXPECT_EQ(table.Capacity(), capacity);
    const tavik::AreaEntry first = table.GetEntry(0);
    const tavik::AreaEntry second = table.GetEntry(1);
    EXPECT_EQ(first.Type(), 0x00);
    EXPECT_EQ(first.Flags(), 0x01);
    EXPECT_EQ(first.Start(), 0u);
    EXPECT_EQ(first.Size(), 100 * kMb);
    EXPECT_EQ(second.Type(), 0x00);
    EXPECT_EQ(second.Flags(), 0x01);
    EXPECT_EQ(second.Start(), 100 * kMb);
    EXPECT_EQ(second.Size(), 200 * kMb);
    // The entry behind the last used one must be blank, with nothing left over from an earlier
    // table.
    EXPECT_EQ(table.GetEntry(2), tavik::AreaEntry{});
}

TEST_F(AreaDialog, OneSecureAreaAtMostAndASecondVisitShowsIt) {
    bool hasSecure = false;
    const ScriptRun run = Run(
        "type IDC_DISK1_SIZE \"1000\"\ntype IDC_DISK2_SIZE \"500\"\n"
        "click IDC_DISK1_SECURE\nclick IDC_DISK2_SECURE\ndump\n"  // checking Disk2 unchecks Disk1
        "click IDC_DISK2_SECURE\ndump\n"                          // unchecking never checks another
        "click IDC_DISK2_SECURE\nclick IDOK\n",
        &hasSecure);
    // The first dump has only Disk2 checked although Disk1 was clicked first; the second has none,
    // since unchecking Disk2 doesn't bring Disk1 back. The last click before OK checks Disk2
    // again, which makes entry 1 the secure one.
    EXPECT_EQ(Only(run.out, {IDC_DISK1_SECURE, IDC_DISK2_SECURE, IDC_DISK3_SECURE}),
              Ids("dialog open IDD_SET_AREA_INFOS \"Area Settings\"\n"
                  "window IDD_SET_AREA_INFOS \"Area Settings\"\n"
                  "IDC_DISK1_SECURE check enabled \"Secure\"\n"
                  "IDC_DISK2_SECURE check enabled checked \"Secure\"\n"
                  "IDC_DISK3_SECURE check enabled \"Secure\"\n"
                  "window IDD_SET_AREA_INFOS \"Area Settings\"\n"
                  "IDC_DISK1_SECURE check enabled \"Secure\"\n"
                  "IDC_DISK2_SECURE check enabled \"Secure\"\n"
                  "IDC_DISK3_SECURE check enabled \"Secure\"\n"
                  "dialog end IDD_SET_AREA_INFOS IDOK\n"));
    EXPECT_TRUE(hasSecure);
    const tavik::AreaEntry secure = main_->m_areaInfos.GetEntry(1);
    // A secure area differs from a normal one in both bytes: type 0x40 instead of 0x00, and flags
    // 0x81 instead of 0x01.
    EXPECT_EQ(secure.Type(), 0x40);
    EXPECT_EQ(secure.Flags(), 0x81);
    EXPECT_EQ(secure.Start(), 1000 * kMb);
    EXPECT_EQ(secure.Size(), 500 * kMb);

    // The second visit fills its fields from the table that OK left, turning sectors back into MB;
    // the free space is 8172 - 1000 - 500 = 6672.
    const ScriptRun again = Run("dump\nclick IDCANCEL\n");
    EXPECT_EQ(Controls(again.out), Ids("dialog open IDD_SET_AREA_INFOS \"Area Settings\"\n"
                                       "window IDD_SET_AREA_INFOS \"Area Settings\"\n"
                                       "IDC_DISK1_SIZE edit enabled \"1000\"\n"
                                       "IDC_DISK2_SIZE edit enabled \"500\"\n"
                                       "IDC_DISK3_SIZE edit enabled \"0\"\n"
                                       "IDC_DISK1_SECURE check enabled \"Secure\"\n"
                                       "IDC_DISK2_SECURE check enabled checked \"Secure\"\n"
                                       "IDC_DISK3_SECURE check enabled \"Secure\"\n"
                                       "IDC_AREA_FREE static enabled \"FREE 6672MB\"\n"
                                       "IDOK button enabled \"OK\"\n"
                                       "dialog end IDD_SET_AREA_INFOS IDCANCEL\n"));
}

TEST_F(AreaDialog, CancelLeavesTheTableAsItWas) {
    // A copy, not a reference, so that it can't change along with the dialog's table.
    const tavik::AreaInfos before = main_->m_areaInfos;
    bool hasSecure = true;
    const ScriptRun run =
        Run("type IDC_DISK1_SIZE \"100\"\nclick IDC_DISK1_SECURE\nkey escape\n", &hasSecure);
    EXPECT_EQ(run.result, IDCANCEL);
    // The box was checked, but the flag is false because cancel accepted nothing.
    EXPECT_FALSE(hasSecure);
    EXPECT_EQ(main_->m_areaInfos, before);
}

TEST_F(AreaDialog, SpeaksJapanese) {
    // SetUp has already chosen English and built the main dialog, so the area dialog must pick up
    // the language when it opens. The variable belongs to the whole process, and later tests here
    // rely on SetUp to choose English again.
    tavik::test::SetEnv("LANG", "ja_JP.UTF-8");
    // 9000 MB is more than the 8172 available and gives the over-capacity label; 100 MB leaves
    // 8072. Both Japanese forms of the label are seen in one run.
    const ScriptRun run = Run(
        "type IDC_DISK1_SIZE \"9000\"\ndump\ntype IDC_DISK1_SIZE \"100\"\ndump\nclick IDCANCEL\n");
    EXPECT_EQ(Only(run.out, {IDC_AREA_FREE, IDC_DISK1_SECURE}),
              Ids("dialog open IDD_SET_AREA_INFOS \"領域設定\"\n"
                  "window IDD_SET_AREA_INFOS \"領域設定\"\n"
                  "IDC_DISK1_SECURE check enabled \"保護領域\"\n"
                  "IDC_AREA_FREE static enabled \"容量オーバー\"\n"
                  "window IDD_SET_AREA_INFOS \"領域設定\"\n"
                  "IDC_DISK1_SECURE check enabled \"保護領域\"\n"
                  "IDC_AREA_FREE static enabled \"空き容量 8072MB\"\n"
                  "dialog end IDD_SET_AREA_INFOS IDCANCEL\n"));
}

}  // namespace
