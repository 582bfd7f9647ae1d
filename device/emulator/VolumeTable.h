#pragma once
// The bay lists its volumes in the system's volume table (system/VolumeTable.h), as a
// system lists the volumes of the drives plugged into it: whatever changes them
// publishes the table again.

#include <vector>

#include "device/emulator/Bay.h"
#include "device/emulator/Drive.h"

namespace tavik {

// What of one drive the table shows: its volumes while it is attached.
std::vector<DriveVolume> ShownVolumes(const DriveState& state);

// The drives as read for one publication, and their volumes with the letters the table got.
struct PublishedBay {
    std::vector<DriveView> drives;
    std::vector<Volume> volumes;
};

// The bay's volumes as its drives stand now, written to its table when the table says
// otherwise. The table is the memory of the letters: a volume it names keeps its letter.
// Throws as Bay::Snapshot does; a table that cannot be written keeps the old one, since
// the drives have done what they did either way. Never call it holding a drive's lock:
// it takes the table's lock first, then the drives'.
PublishedBay PublishBay(const Bay& bay);
std::vector<Volume> PublishVolumes(const Bay& bay);

}  // namespace tavik
