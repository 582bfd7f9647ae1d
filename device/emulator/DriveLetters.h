#pragma once
// The system's drive letters for the bay's volumes. On Linux the volume table is all
// there is; on Windows each volume is also a real drive letter, of its type, showing its
// folder, so that the system's own calls (drive types, file copies) reach it.

#include <filesystem>
#include <vector>

#include "system/VolumeTable.h"

namespace tavik {

// Makes the letters of now show their folders (relative to bayRoot) and takes away those
// of before that now lacks. Best effort: a letter that something else holds is left to it.
void ShowDriveLetters(const std::filesystem::path& bayRoot, const std::vector<VolumeEntry>& before,
                      const std::vector<VolumeEntry>& now);

}  // namespace tavik
