#include "device/emulator/Bay.h"
#include "system/VolumeTable.h"

namespace tavik {

std::filesystem::path DefaultBayRoot() {
    // The system's volume table lives in the bay: one place says where that is.
    return VolumeTableFolder();
}

}  // namespace tavik
