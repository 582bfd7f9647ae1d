#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "English.h"
#include "ScriptRun.h"
#include "TempBay.h"
#include "device/Records.h"
#include "device/TAVIKctrl.h"
#include "settings/SetAreaInfosDlg.h"
#include "settings/TavikAppDlg.h"

namespace {

constexpr std::uint64_t kMb = 2048;  // sectors

// A main dialog, never run, holding a fresh 8192 MB drive's table as its working copy.
class AreaDialog : public ::testing::Test {
  protected:
    void SetUp() override {
        SpeakEnglish();
        bay_.NewDrive(8192);
        ASSERT_EQ(TAVIK_SearchDevices(), 1u);
        handle_ = TAVIK_GetDeviceHandle(0);
        ASSERT_NE(TAVIK_GetDeviceStatus(handle_, status_.data(), tavik::DeviceStatus::kSize), 0u);
        main_ = std::make_unique<CTavikAppDlg>(&status_, handle_);
        ASSERT_NE(TAVIK_GetAreaInfos(handle_, main_->m_areaInfos.data(), tavik::AreaInfos::kSize),
                  0u);
    }

    // Runs the area dialog with the script; returns the transcript, the dialog's result
    // and its secure flag in what it left.
    ScriptRun Run(const std::string& script, bool* hasSecure = nullptr) {
        CSetAreaInfosDlg dialog(main_.get());
        ScriptRun run = RunScript(script, [&] { return dialog.DoModal(); });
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

std::string Controls(const std::string& transcript) {
    return Only(transcript, {1025, 1029, 1033, 1028, 1032, 1036, 1040, 1});
}

TEST_F(AreaDialog, AFreshDriveOffersItsWholeSpaceBesideTheReservedArea) {
    const ScriptRun run = Run("dump\nclick 2\n");
    EXPECT_EQ(Controls(run.out),
              "dialog open 129 \"Area Settings\"\n"
              "window 129 \"Area Settings\"\n"
              "1025 edit enabled \"8172\"\n"
              "1029 edit enabled \"0\"\n"
              "1033 edit enabled \"0\"\n"
              "1028 check enabled \"Secure\"\n"
              "1032 check enabled \"Secure\"\n"
              "1036 check enabled \"Secure\"\n"
              "1040 static enabled \"FREE 0MB\"\n"
              "1 button enabled \"OK\"\n"
              "dialog end 129 2\n");
}

TEST_F(AreaDialog, ShowsWhatFitsAndRefusesWhatDoesNot) {
    struct Case {
        const char* name;
        std::string disk1, disk2, disk3;
        std::string freeLabel;
        bool okEnabled;
    };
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
    for (const Case& c : cases) {
        const ScriptRun run = Run("type 1025 \"" + c.disk1 + "\"\ntype 1029 \"" + c.disk2 +
                                  "\"\ntype 1033 \"" + c.disk3 + "\"\ndump\nclick 2\n");
        const std::string ok = c.okEnabled ? "enabled" : "disabled";
        EXPECT_EQ(Only(run.out, {1040, 1}),
                  "dialog open 129 \"Area Settings\"\nwindow 129 \"Area Settings\"\n"
                  "1040 static enabled \"" +
                      c.freeLabel + "\"\n1 button " + ok + " \"OK\"\ndialog end 129 2\n")
            << c.name;
    }
}

TEST_F(AreaDialog, OkSqueezesOutEmptyRowsAndKeepsTheCapacity) {
    const std::uint64_t capacity = main_->m_areaInfos.Capacity();
    bool hasSecure = true;
    // Secure on an empty row makes no secure area.
    const ScriptRun run = Run(
        "type 1025 \"0\"\ntype 1029 \"100\"\ntype 1033 \"200\"\nclick 1028\nclick 1\n", &hasSecure);
    EXPECT_EQ(run.result, IDOK);
    EXPECT_FALSE(hasSecure);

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
    EXPECT_EQ(table.GetEntry(2), tavik::AreaEntry{});
}

TEST_F(AreaDialog, OneSecureAreaAtMostAndASecondVisitShowsIt) {
    bool hasSecure = false;
    const ScriptRun run =
        Run("type 1025 \"1000\"\ntype 1029 \"500\"\n"
            "click 1028\nclick 1032\ndump\n"  // checking Disk2 unchecks Disk1
            "click 1032\ndump\n"              // unchecking never checks another
            "click 1032\nclick 1\n",
            &hasSecure);
    EXPECT_EQ(Only(run.out, {1028, 1032, 1036}),
              "dialog open 129 \"Area Settings\"\n"
              "window 129 \"Area Settings\"\n"
              "1028 check enabled \"Secure\"\n"
              "1032 check enabled checked \"Secure\"\n"
              "1036 check enabled \"Secure\"\n"
              "window 129 \"Area Settings\"\n"
              "1028 check enabled \"Secure\"\n"
              "1032 check enabled \"Secure\"\n"
              "1036 check enabled \"Secure\"\n"
              "dialog end 129 1\n");
    EXPECT_TRUE(hasSecure);
    const tavik::AreaEntry secure = main_->m_areaInfos.GetEntry(1);
    EXPECT_EQ(secure.Type(), 0x40);
    EXPECT_EQ(secure.Flags(), 0x81);
    EXPECT_EQ(secure.Start(), 1000 * kMb);
    EXPECT_EQ(secure.Size(), 500 * kMb);

    const ScriptRun again = Run("dump\nclick 2\n");
    EXPECT_EQ(Controls(again.out),
              "dialog open 129 \"Area Settings\"\n"
              "window 129 \"Area Settings\"\n"
              "1025 edit enabled \"1000\"\n"
              "1029 edit enabled \"500\"\n"
              "1033 edit enabled \"0\"\n"
              "1028 check enabled \"Secure\"\n"
              "1032 check enabled checked \"Secure\"\n"
              "1036 check enabled \"Secure\"\n"
              "1040 static enabled \"FREE 6672MB\"\n"
              "1 button enabled \"OK\"\n"
              "dialog end 129 2\n");
}

TEST_F(AreaDialog, CancelLeavesTheTableAsItWas) {
    const tavik::AreaInfos before = main_->m_areaInfos;
    bool hasSecure = true;
    const ScriptRun run = Run("type 1025 \"100\"\nclick 1028\nkey escape\n", &hasSecure);
    EXPECT_EQ(run.result, IDCANCEL);
    EXPECT_FALSE(hasSecure);
    EXPECT_EQ(main_->m_areaInfos, before);
}

TEST_F(AreaDialog, SpeaksJapanese) {
    ::setenv("LANG", "ja_JP.UTF-8", 1);
    const ScriptRun run = Run("type 1025 \"9000\"\ndump\ntype 1025 \"100\"\ndump\nclick 2\n");
    EXPECT_EQ(Only(run.out, {1040, 1028}),
              "dialog open 129 \"領域設定\"\n"
              "window 129 \"領域設定\"\n"
              "1028 check enabled \"保護領域\"\n"
              "1040 static enabled \"容量オーバー\"\n"
              "window 129 \"領域設定\"\n"
              "1028 check enabled \"保護領域\"\n"
              "1040 static enabled \"空き容量 8072MB\"\n"
              "dialog end 129 2\n");
}

}  // namespace
