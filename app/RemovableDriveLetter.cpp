/*
 * Finds the lowest drive letter of a device that the system reports as removable, by walking the
 * device's letter mask from bit 0 (A) to bit 25 (Z).
 */
#include "app/StartUp.h"
#include "system/DriveLetters.h"

std::u16string GetRemovableDriveLetter(DeviceHandle hDevice) {
    const std::uint32_t mask = TAVIK_GetLogicalDrives(hDevice);
    for (int i = 0; i < 26; ++i) {
        if ((mask & (1u << i)) == 0) {
            continue;
        }
        const char16_t letter = static_cast<char16_t>(u'A' + i);
        const std::u16string root{letter, u':', u'\\'};
        // The type is asked of the full root, "E:\", and the backslash is cut off for the caller.
        // With mask 0x30, a fixed E: is passed over and a removable F: gives "F:".
        if (tavik::GetDriveType(root) == tavik::kDriveRemovable) {
            return root.substr(0, 2);
        }
    }
    return {};
}
