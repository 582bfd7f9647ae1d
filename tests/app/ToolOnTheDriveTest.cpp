// The whole life of the tool on a drive: TavikApp sets up a new drive and installs itself
// on the drive's reserved area, as the system shows that area (its drive letter on
// Windows); the copy started from there unlocks the drive and restarts as administrator.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "AppTestSupport.h"
#include "Ids.h"
#include "RestartRoad.h"
#include "tests/support/FirstSetupSeen.h"

namespace {

// Where the system shows the drive's reserved area: on Windows its letter, the root a
// user starts the tool from; on Linux the folder behind it.
std::filesystem::path ReservedRoot(const TempBay& bay) {
    std::istringstream volumes(bay.Bay({"volumes"}).out);
    for (std::string line; std::getline(volumes, line);) {
        if (line.find(" fixed \"TAVIK TOOL\" ") != std::string::npos) {
#ifdef _WIN32
            return line.substr(0, 2) + "\\";
#else
            return line.substr(line.rfind(' ') + 1);
#endif
        }
    }
    return {};
}

// The files in the folder, each marked "same" when it is byte for byte the built file of
// that name.
std::set<std::string> Files(const std::filesystem::path& folder) {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        const bool same = ReadWholeFile(entry.path()) == ReadWholeFile(BinDir() / name);
        files.insert(name + (same ? " same" : " differs"));
    }
    return files;
}

TEST(ToolOnTheDrive, SetUpInstalledUnlockedAndRestartedFromTheDrive) {
    TempBay bay;
    const int drive = bay.NewDrive(512);
    ASSERT_EQ(bay.Bay({"clock", std::to_string(drive), "--skew=0"}).status, 0);
    ProgramCopy program;
    program.AddBuiltRestart();

    const ProgramResult setup = bay.Run(program.App(),
                                        "click IDC_AREA_SETTINGS\n"
                                        "type IDC_DISK1_SIZE \"100\"\n"
                                        "type IDC_DISK2_SIZE \"200\"\n"
                                        "click IDC_DISK2_SECURE\n"
                                        "key enter\n"
                                        "click IDC_PASSWORD_SETTINGS\n"
                                        "type IDC_1ST_PASSWORD \"one\"\n"
                                        "type IDC_1ST_PASSWORD_AGAIN \"one\"\n"
                                        "click IDC_FIRST_AND_SECOND\n"
                                        "type IDC_2ND_PASSWORD \"two\"\n"
                                        "type IDC_2ND_PASSWORD_AGAIN \"two\"\n"
                                        "type IDC_TRIALS \"3\"\n"
                                        "key enter\n"
                                        "click IDOK\n"
                                        "expect msgbox 120\n"
                                        "answer ok\n"
                                        "expect end IDD_SETTING 120\n");
    ASSERT_EQ(setup.status, 0) << setup.err;
    EXPECT_EQ(setup.out, Ids(kFirstSetupSeen));
    EXPECT_EQ(bay.Show(drive, "state"), "2");
    EXPECT_EQ(bay.Show(drive, "two_passwords"), "yes");
    EXPECT_EQ(bay.Show(drive, "areas"), "00:41:0:204800 40:c1:204800:409600 00:41:614400:40960");

    const std::filesystem::path locked = ReservedRoot(bay);
    ASSERT_FALSE(locked.empty());
    EXPECT_EQ(Files(locked), (std::set<std::string>{ProgramFile("TavikApp") + " same",
                                                    ProgramFile("TavikRestart") + " same",
                                                    std::string(kLibraryFile) + " same"}));

    const ProgramResult unlock =
        bay.Run((locked / ProgramFile("TavikApp")).string(),
                "type IDC_PASSWORD \"one\"\nkey enter\ntype IDC_PASSWORD \"two\"\nkey "
                "enter\nkey enter\n");
    EXPECT_EQ(unlock.status, 0) << unlock.err;
    EXPECT_EQ(unlock.out, Ids("dialog open IDD_AUTH \"Tavik Drive E:\"\n"
                              "dialog end IDD_AUTH IDOK\n"
                              "dialog open IDD_AUTH \"Tavik Drive E:\"\n"
                              "dialog end IDD_AUTH IDOK\n"
                              "dialog open IDD_UNLOCKED \"Tavik Drive E:\"\n"
                              "dialog end IDD_UNLOCKED IDOK\n"));
    ASSERT_EQ(bay.Show(drive, "state"), "4");

    if (!RestartAsksNoOne()) {
        return;  // the rest needs a TavikRestart that asks no one for its rights
    }
    // The restart button is offered where two drives are plugged in. The unlocked secure
    // area took a letter of its own: the reserved area keeps the one the copy started from.
    bay.NewDrive(512);
    const std::filesystem::path unlocked = ReservedRoot(bay);
    EXPECT_EQ(unlocked, locked);
    TakeRestartRoad(bay, (unlocked / ProgramFile("TavikApp")).string(),
                    "\"Device 0 (E:,F:,G:,)\" \"Device 1 (H:,)\"");
}

}  // namespace
