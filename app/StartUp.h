#pragma once

#include <string>

#include "device/Records.h"
#include "device/TAVIKctrl.h"

// What the start-up holds for the drive it opened; the status record is lent to the main
// settings dialog and outlives it.
struct StartUpRun {
    DeviceHandle hDevice = 0;
    tavik::DeviceStatus status;
    std::u16string firstPrompt;
    std::u16string secondPrompt;
};

// Acts on the drive's state until the run ends: unlock, unlocked prompts, the clock check
// or the main settings dialog.
void DispatchDeviceState(StartUpRun& run);

// Runs the authentication dialog and returns its modal result.
int RunAuthDialog(DeviceHandle hDevice, int firstStage, const std::u16string& title,
                  const std::u16string& prompt);

// The first removable drive letter of the drive, as "E:"; empty when it has none.
std::u16string GetRemovableDriveLetter(DeviceHandle hDevice);
