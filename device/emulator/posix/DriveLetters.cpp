#include "device/emulator/DriveLetters.h"

namespace tavik {

// system/ reads the volume table itself: nothing else to show.
void ShowDriveLetters(const std::filesystem::path&, const std::vector<VolumeEntry>&,
                      const std::vector<VolumeEntry>&) {}

}  // namespace tavik
