#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "ScriptRun.h"

namespace {

// The roads of the start-up into the main settings dialog, each ending in a dump of the
// dialog's mode: the area list, the password and key controls, Area Settings, the erase
// key button and OK.
struct SettingsRoad {
    const char* name;
    std::optional<DriveSetup> setup;            // none: a new drive
    std::vector<std::vector<std::string>> bay;  // tavik-bay commands on drive 1
    const char* script;
    const char* road;    // what comes before the main settings dialog
    const char* dialog;  // the dialog itself
};

// A set-up drive with a secure area, the drive's own key and one password, unlocked: its
// settings may change, its areas may not.
constexpr const char* kChangeMode =
    "dialog open 102 \"Main Settings\"\n"
    "window 102 \"Main Settings\"\n"
    "1 button disabled \"OK\"\n"
    "1011 list enabled rows=3 \"Disk1|Normal area|100MB\" \"Disk2|Secure area|200MB\" "
    "\"Disk3|Normal area|20MB\"\n"
    "1009 button enabled \"Password Settings\"\n"
    "1018 radio disabled checked \"AUTO\"\n"
    "1019 radio disabled \"Manual\"\n"
    "1022 check enabled \"Enabled\"\n"
    "1029 button disabled \"Area Settings\"\n"
    "1058 check enabled \"Enabled\"\n"
    "1054 button enabled \"Erase Encryption key\"\n"
    "dialog end 102 2\n";

const SettingsRoad kRoads[] = {
    // A new drive's clock was never set.
    {"new drive",
     std::nullopt,
     {},
     "answer ok\ndump\nkey escape\n",
     "",
     "dialog open 102 \"Main Settings\"\n"
     "msgbox exclamation ok \"Inaccurate time \"\n"
     "window 102 \"Main Settings\"\n"
     "1 button disabled \"OK\"\n"
     "1011 list enabled rows=1 \"Disk1|Free area|All sectors\"\n"
     "1009 button disabled \"Password Settings\"\n"
     "1018 radio disabled \"AUTO\"\n"
     "1019 radio disabled \"Manual\"\n"
     "1022 check disabled \"Enabled\"\n"
     "1029 button enabled \"Area Settings\"\n"
     "1058 check disabled \"Enabled\"\n"
     "1054 button disabled \"Erase Encryption key\"\n"
     "dialog end 102 2\n"},
    {"setup after an unlock",
     DriveSetup{},
     {},
     "type 1042 \"secret\"\nkey enter\nclick 1056\ndump\nkey escape\n",
     "dialog open 131 \"Tavik Drive E:\"\n"
     "dialog end 131 1\n"
     "dialog open 136 \"Tavik Drive E:\"\n"
     "dialog end 136 1056\n",
     kChangeMode},
    {"setup of an unlocked drive",
     DriveSetup{.lock = false},
     {},
     "click 1056\ndump\nkey escape\n",
     "dialog open 137 \"Tavik Drive E:\"\n"
     "dialog end 137 1056\n",
     kChangeMode},
    // Its areas are shown, but nothing can be set on it.
    {"lost drive",
     DriveSetup{.erasePeriod = 60},
     {{"age", "1", "61"}},
     "answer ok\ndump\nkey escape\n",
     "msgbox exclamation ok \"Tavik Drive Lost.\"\n",
     "dialog open 102 \"Main Settings\"\n"
     "window 102 \"Main Settings\"\n"
     "1 button disabled \"OK\"\n"
     "1011 list enabled rows=3 \"Disk1|Normal area|100MB\" \"Disk2|Secure area|200MB\" "
     "\"Disk3|Normal area|20MB\"\n"
     "1009 button disabled \"Password Settings\"\n"
     "1018 radio disabled \"AUTO\"\n"
     "1019 radio disabled \"Manual\"\n"
     "1022 check disabled \"Enabled\"\n"
     "1029 button disabled \"Area Settings\"\n"
     "1058 check disabled \"Enabled\"\n"
     "1054 button disabled \"Erase Encryption key\"\n"
     "dialog end 102 2\n"},
};

TEST(SettingsRoads, EachRoadOpensTheMainSettingsInItsMode) {
    ProgramCopy program;
    for (const SettingsRoad& road : kRoads) {
        TempBay bay;
        bay.NewDrive(512);
        if (road.setup) {
            SetUpDrive(0, *road.setup);
        }
        for (const std::vector<std::string>& command : road.bay) {
            ASSERT_EQ(bay.Bay(command).status, 0) << road.name;
        }
        const ProgramResult run = bay.Run(program.App(), road.script);
        EXPECT_EQ(Only(run.out, {1, 1011, 1009, 1018, 1019, 1022, 1029, 1054, 1058}),
                  std::string(road.road) + road.dialog)
            << road.name;
        EXPECT_EQ(run.status, 0) << road.name << run.err;
    }
}

}  // namespace
