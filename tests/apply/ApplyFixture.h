#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "MainDialogFixture.h"

// The main settings dialog on drive 1 of a temporary bay, with the drive's re-attach and
// the progress dialog's polling shortened.
class ApplyTest : public MainDialogTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Unplugs the drive and puts a new one (its clock set) in its place, for the next case
    // of a table.
    void FreshDrive();
    // The named lines of tavik-bay show for the drive, as "key=value" lines.
    std::string Drive(std::initializer_list<std::string> keys) const;
    // A script line that runs hook `name` (see Run), and the hooks that make the next
    // calls of a library function fail: "fail NAME" for tavik-bay fail 1 NAME.
    // The files on the drive's fixed volume (its reserved area), each marked "same" when
    // it is a copy of the program of that name beside the tests, one per line.
    std::string ToolFiles() const;
    void FailHook(DialogHooks& hooks, const std::string& function,
                  std::vector<std::string> options = {});
};

// What ToolFiles() shows of a drive that holds a copy of each of the three programs.
std::string EveryToolFileSame();

// Logs the drive out and unlocks it with the 1st password (stage 1) and then the final
// one, or with the final one only when first is empty; true when it is unlocked after.
bool Unlock(DeviceHandle h, const std::u16string& first, const std::u16string& final);

// What the user saw of a run: the message boxes and how the main dialog ended.
std::string Seen(const std::string& transcript);
// The error box of a failed call with that error code, or those sense bytes (KK-AA-QQ).
std::string ErrorBox(unsigned code);
std::string SenseBox(const std::string& sense);

// Script lines of the dialogs opened from the main one.
namespace script {

// The area dialog closed with OK on Disk1 and Disk2 of these sizes; secureRow 0 or 1
// marks that row Secure.
std::string Areas(unsigned disk1Mb, unsigned disk2Mb, int secureRow = -1);
// The password settings dialog with one password, or two with the trials.
std::string OnePassword(const std::string& first);
std::string TwoPasswords(const std::string& first, const std::string& second, unsigned trials);
// The password change dialog of a one- or two-password drive.
std::string ChangeOne(const std::string& current, const std::string& next);
std::string ChangeTwo(const std::string& current1, const std::string& next1,
                      const std::string& current2, const std::string& next2, unsigned trials);
// The progress dialog to its end after a first setup that installed the tool.
extern const char* const kInstalled;

}  // namespace script
