#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "Ids.h"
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
    std::string road;    // what comes before the main settings dialog
    std::string dialog;  // the dialog itself
};

// A set-up drive with a secure area, the drive's own key and one password, unlocked: its
// settings may change, its areas may not.
const std::string kChangeMode =
    Ids("dialog open IDD_TAVIKAPP_DIALOG \"Main Settings\"\n"
        "window IDD_TAVIKAPP_DIALOG \"Main Settings\"\n"
        "IDOK button disabled \"OK\"\n"
        "IDC_AREAS list enabled rows=3 \"Disk1|Normal area|100MB\" \"Disk2|Secure area|200MB\" "
        "\"Disk3|Normal area|20MB\"\n"
        "IDC_PASSWORD_SETTINGS button enabled \"Password Settings\"\n"
        "IDC_AUTO_KEY radio disabled checked \"AUTO\"\n"
        "IDC_MANUAL_KEY radio disabled \"Manual\"\n"
        "IDC_AUTO_CLEAR check enabled \"Enabled\"\n"
        "IDC_AREA_SETTINGS button disabled \"Area Settings\"\n"
        "IDC_SHOW_REMAINING check enabled \"Enabled\"\n"
        "IDC_ERASE_KEY button enabled \"Erase Encryption key\"\n"
        "dialog end IDD_TAVIKAPP_DIALOG IDCANCEL\n");

const SettingsRoad kRoads[] = {
    // A new drive's clock was never set.
    {"new drive",
     std::nullopt,
     {},
     "answer ok\ndump\nkey escape\n",
     "",
     Ids("dialog open IDD_TAVIKAPP_DIALOG \"Main Settings\"\n"
         "msgbox exclamation ok \"Inaccurate time \"\n"
         "window IDD_TAVIKAPP_DIALOG \"Main Settings\"\n"
         "IDOK button disabled \"OK\"\n"
         "IDC_AREAS list enabled rows=1 \"Disk1|Free area|All sectors\"\n"
         "IDC_PASSWORD_SETTINGS button disabled \"Password Settings\"\n"
         "IDC_AUTO_KEY radio disabled \"AUTO\"\n"
         "IDC_MANUAL_KEY radio disabled \"Manual\"\n"
         "IDC_AUTO_CLEAR check disabled \"Enabled\"\n"
         "IDC_AREA_SETTINGS button enabled \"Area Settings\"\n"
         "IDC_SHOW_REMAINING check disabled \"Enabled\"\n"
         "IDC_ERASE_KEY button disabled \"Erase Encryption key\"\n"
         "dialog end IDD_TAVIKAPP_DIALOG IDCANCEL\n")},
    {"setup after an unlock",
     DriveSetup{},
     {},
     "type IDC_PASSWORD \"secret\"\nkey enter\nclick IDC_SETUP\ndump\nkey escape\n",
     Ids("dialog open IDD_AUTH \"Tavik Drive E:\"\n"
         "dialog end IDD_AUTH IDOK\n"
         "dialog open IDD_UNLOCKED \"Tavik Drive E:\"\n"
         "dialog end IDD_UNLOCKED IDC_SETUP\n"),
     kChangeMode},
    {"setup of an unlocked drive",
     DriveSetup{.lock = false},
     {},
     "click IDC_SETUP\ndump\nkey escape\n",
     Ids("dialog open IDD_UNLOCKING \"Tavik Drive E:\"\n"
         "dialog end IDD_UNLOCKING IDC_SETUP\n"),
     kChangeMode},
    // Its areas are shown, but nothing can be set on it.
    {"lost drive",
     DriveSetup{.erasePeriod = 60},
     {{"age", "1", "61"}},
     "answer ok\ndump\nkey escape\n",
     "msgbox exclamation ok \"Tavik Drive Lost.\"\n",
     Ids("dialog open IDD_TAVIKAPP_DIALOG \"Main Settings\"\n"
         "window IDD_TAVIKAPP_DIALOG \"Main Settings\"\n"
         "IDOK button disabled \"OK\"\n"
         "IDC_AREAS list enabled rows=3 \"Disk1|Normal area|100MB\" \"Disk2|Secure area|200MB\" "
         "\"Disk3|Normal area|20MB\"\n"
         "IDC_PASSWORD_SETTINGS button disabled \"Password Settings\"\n"
         "IDC_AUTO_KEY radio disabled \"AUTO\"\n"
         "IDC_MANUAL_KEY radio disabled \"Manual\"\n"
         "IDC_AUTO_CLEAR check disabled \"Enabled\"\n"
         "IDC_AREA_SETTINGS button disabled \"Area Settings\"\n"
         "IDC_SHOW_REMAINING check disabled \"Enabled\"\n"
         "IDC_ERASE_KEY button disabled \"Erase Encryption key\"\n"
         "dialog end IDD_TAVIKAPP_DIALOG IDCANCEL\n")},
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
        EXPECT_EQ(
            Only(run.out, {IDOK, IDC_AREAS, IDC_PASSWORD_SETTINGS, IDC_AUTO_KEY, IDC_MANUAL_KEY,
                           IDC_AUTO_CLEAR, IDC_AREA_SETTINGS, IDC_ERASE_KEY, IDC_SHOW_REMAINING}),
            std::string(road.road) + road.dialog)
            << road.name;
        EXPECT_EQ(run.status, 0) << road.name << run.err;
    }
}

}  // namespace
