#include <filesystem>
#include <sstream>

#include "ApplyFixture.h"

using EndToEnd = ApplyTest;

namespace {

// The folder of the drive's fixed volume, its reserved area.
std::filesystem::path ReservedFolder(const TempBay& bay) {
    std::istringstream volumes(bay.Bay({"volumes"}).out);
    for (std::string line; std::getline(volumes, line);) {
        if (line.find(" fixed \"TAVIK TOOL\" ") != std::string::npos) {
            return line.substr(line.rfind(' ') + 1);
        }
    }
    return {};
}

}  // namespace

// TavikApp sets up a new drive and installs itself on it; the copy started from the drive
// then unlocks it with the new passwords.
TEST_F(EndToEnd, TheDriveCarriesTheToolThatUnlocksIt) {
    const std::string key(128, 'c');
    const ProgramResult setup =
        bay_.Run("TavikApp", script::Areas(100, 200, 1) + script::TwoPasswords("one", "two", 3) +
                                 "click 1019\nclick 1021\ntype 1051 \"" + key + "\"\nkey enter\n" +
                                 "click 1022\ntype 1047 \"1\"\nclick 1024\ntype 1025 \"999\"\n" +
                                 "click 1\n" + script::kInstalled);
    EXPECT_EQ(setup.status, 0) << setup.err;
    EXPECT_EQ(setup.out,
              "dialog open 102 \"Main Settings\"\n"
              "dialog open 129 \"Area Settings\"\n"
              "dialog end 129 1\n"
              "dialog open 138 \"Password Settings\"\n"
              "dialog end 138 1\n"
              "dialog open 132 \"Encryption Key\"\n"
              "dialog end 132 1\n"
              "dialog open 140 \"Setting\"\n"
              "msgbox information ok \"Re-connect USB cable after once unplug for more than 10 "
              "seconds.\"\n"
              "dialog end 140 1\n"
              "dialog end 102 1\n");
    EXPECT_EQ(ToolFiles(), "TavikApp same\nTavikRestart same\nlibTAVIKctrl.so same\n");
    EXPECT_EQ(Drive({"state", "key", "two_passwords", "erase_period", "idle_lock"}),
              "state=2\nkey=manual\ntwo_passwords=yes\nerase_period=86400\nidle_lock=59940\n");

    const std::filesystem::path copy = ReservedFolder(bay_) / "TavikApp";
    ASSERT_TRUE(std::filesystem::exists(copy));
    const ProgramResult unlock = bay_.Run(
        copy.string(), "type 1042 \"one\"\nkey enter\ntype 1042 \"two\"\nkey enter\nkey enter\n");
    EXPECT_EQ(unlock.status, 0) << unlock.err;
    EXPECT_EQ(unlock.out,
              "dialog open 131 \"Tavik Drive E:\"\n"
              "dialog end 131 1\n"
              "dialog open 131 \"Tavik Drive E:\"\n"
              "dialog end 131 1\n"
              "dialog open 136 \"Tavik Drive E:\"\n"
              "dialog end 136 1\n");
    EXPECT_EQ(bay_.Show(drive_, "state"), "4");
}
