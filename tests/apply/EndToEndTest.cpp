/*
 * Runs the built TavikApp as a separate program, once to set up a new drive and once from the copy
 * it installed there. The first run sets areas, passwords, key and periods and leaves the drive
 * locked; the second must open it with the passwords alone. Between the two, the test reads the
 * drive's state and finds the copy in the reserved area's folder.
 */
#include <filesystem>
#include <sstream>

#include "ApplyFixture.h"
#include "Ids.h"

using EndToEnd = ApplyTest;

namespace {

// The folder of the drive's fixed volume, its reserved area.
std::filesystem::path ReservedFolder(const TempBay& bay) {
    // Each volume is one line of the listing. The match needs both the fixed kind and the label,
    // and the folder is whatever follows the line's last space.
    std::istringstream volumes(bay.Bay({"volumes"}).out);
    for (std::string line; std::getline(volumes, line);) {
        if (line.find(" fixed \"TAVIK TOOL\" ") != std::string::npos) {
            return line.substr(line.rfind(' ') + 1);
        }
    }
    // Without such a volume the path is empty, and the caller's check for the copy then looks for
    // the bare program name.
    return {};
}

}  // namespace

// TavikApp sets up a new drive and installs itself on it; the copy started from the drive
// then unlocks it with the new passwords.
TEST_F(EndToEnd, TheDriveCarriesTheToolThatUnlocksIt) {
    const std::string key(128, 'c');
    const ProgramResult setup =
        bay_.Run("TavikApp", script::Areas(100, 200, 1) + script::TwoPasswords("one", "two", 3) +
                                 "click IDC_MANUAL_KEY\nclick IDC_ENCRYPTION_KEY\ntype IDC_KEY \"" +
                                 key + "\"\nkey enter\n" +
                                 "click IDC_AUTO_CLEAR\ntype IDC_ERASE_PERIOD \"1\"\nclick "
                                 "IDC_AUTO_LOG_OFF\ntype IDC_IDLE_MINUTES \"999\"\n" +
                                 "click IDOK\n" + script::kInstalled);
    EXPECT_EQ(setup.status, 0) << setup.err;
    EXPECT_EQ(setup.out,
              Ids("dialog open IDD_TAVIKAPP_DIALOG \"Main Settings\"\n"
                  "dialog open IDD_SET_AREA_INFOS \"Area Settings\"\n"
                  "dialog end IDD_SET_AREA_INFOS IDOK\n"
                  "dialog open IDD_SET_PASSWORD \"Password Settings\"\n"
                  "dialog end IDD_SET_PASSWORD IDOK\n"
                  "dialog open IDD_SET_ENCRYPTION_KEY \"Encryption Key\"\n"
                  "dialog end IDD_SET_ENCRYPTION_KEY IDOK\n"
                  "dialog open IDD_SETTING \"Setting\"\n"
                  "msgbox information ok \"Re-connect USB cable after once unplug for more than 10 "
                  "seconds.\"\n"
                  "dialog end IDD_SETTING IDOK\n"
                  "dialog end IDD_TAVIKAPP_DIALOG IDOK\n"));
    EXPECT_EQ(ToolFiles(), EveryToolFileSame());
    // The periods are stored in seconds: 1 day is 86400 and 999 minutes are 59940. State 2 is the
    // drive waiting for the first of two passwords.
    EXPECT_EQ(Drive({"state", "key", "two_passwords", "erase_period", "idle_lock"}),
              "state=2\nkey=manual\ntwo_passwords=yes\nerase_period=86400\nidle_lock=59940\n");

    const std::filesystem::path copy = ReservedFolder(bay_) / ProgramFile("TavikApp");
    // Fatal, because the second half has nothing to run without the copy.
    ASSERT_TRUE(std::filesystem::exists(copy));
    // The first two enters each send a password to its own dialog, and the third closes the box
    // that reports the drive unlocked.
    const ProgramResult unlock = bay_.Run(
        copy.string(),
        "type IDC_PASSWORD \"one\"\nkey enter\ntype IDC_PASSWORD \"two\"\nkey enter\nkey enter\n");
    EXPECT_EQ(unlock.status, 0) << unlock.err;
    EXPECT_EQ(unlock.out, Ids("dialog open IDD_AUTH \"Tavik Drive E:\"\n"
                              "dialog end IDD_AUTH IDOK\n"
                              "dialog open IDD_AUTH \"Tavik Drive E:\"\n"
                              "dialog end IDD_AUTH IDOK\n"
                              "dialog open IDD_UNLOCKED \"Tavik Drive E:\"\n"
                              "dialog end IDD_UNLOCKED IDOK\n"));
    // Read after the copy has exited, so the drive must stay unlocked once the program is gone.
    EXPECT_EQ(bay_.Show(drive_, "state"), "4");
}
