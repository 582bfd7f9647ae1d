#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ScriptRun.h"
#include "TempBay.h"
#include "device/Records.h"
#include "settings/TavikAppDlg.h"

// What a drive is set up with before a test opens the dialog on it: the areas (Disk1 of
// 1000 MB, Disk2 of 2000 MB and the tool's 20 MB), a key and passwords when Disk1 is
// secure, and the two periods.
struct DriveSetup {
    bool secure = true;
    bool twoPasswords = false;
    bool manualKey = false;
    std::uint32_t eraseSeconds = 0;
    std::uint32_t idleSeconds = 0;
};

// One run of the main settings dialog: its transcript, its result and the dialog itself
// (ended, its model still there to read).
struct MainRun {
    std::string out;
    int result = 0;
    std::unique_ptr<tavik::DeviceStatus> status;
    std::unique_ptr<CTavikAppDlg> dialog;
};

// Code run on the dialog at a line "#! NAME" of a script.
using DialogHooks = std::map<std::string, std::function<void(CTavikAppDlg&)>>;

// A bay with one drive (number 1, its clock set), English, and a zone nine hours east of
// UTC.
class MainDialogTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // tavik-bay with this bay; the test fails when it does.
    void Bay(std::vector<std::string> args);
    DeviceHandle Handle() const;
    void SetUpDrive(const DriveSetup& setup);

    // Opens the dialog on the drive's current status and runs script; a line "#! NAME"
    // runs hooks[NAME] on the dialog at that point of the script.
    MainRun Run(const std::string& script, const DialogHooks& hooks = {});

    TempBay bay_;
    int drive_ = 0;
};

// What the area settings dialog does on OK: the table of these sizes (MB), the one at
// secureRow (if any) secure, then a refresh.
void EditAreas(CTavikAppDlg& dialog, const std::vector<std::uint32_t>& sizesMb, int secureRow = -1);

// The dump lines of the controls named, as Only() keeps them.
std::string Controls(const std::string& transcript, std::initializer_list<int> ids);
