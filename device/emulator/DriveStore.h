#pragma once
// One drive's state file in its folder: read under a shared lock, changed whole under an
// exclusive one (read, change, write to a temporary file, flush, rename), so a process
// killed at any moment leaves the old or the new state and concurrent changes all land.
// Every file and folder is reached through Dir, never through a link.

#include <filesystem>
#include <functional>

#include "device/emulator/Dir.h"
#include "device/emulator/DriveState.h"

namespace tavik {

class DriveStore {
  public:
    DriveStore(std::filesystem::path bayRoot, unsigned number);

    // False only when the drive is plainly not there (no folder, or a folder without a
    // state file yet); a damaged drive exists, and reading it says what is wrong.
    bool Exists() const;

    // Throws StateError when the drive is missing or its file is unreadable.
    DriveState Read() const;

    // Runs change on the current state under the exclusive lock and writes the result
    // when change altered it; then, still under the lock, afterWrite with the state as
    // written. Throws StateError as Read does, and when writing fails.
    void Update(const std::function<void(DriveState&)>& change,
                const std::function<void(const DriveState&)>& afterWrite = {}) const;

    // Writes the first state of a new drive into an empty folder.
    void Create(const DriveState& state) const;

    // The drive's folder, checked: no link in it, its files and area folders the bay
    // owner's. StateError kErrorDeviceNotConnected when there is no such drive,
    // kErrorFileCorrupt when it is damaged.
    Dir OpenFolder() const;

  private:
    std::filesystem::path FolderPath() const;
    // The state file's path, naming it in the cache of parsed states.
    std::string StatePath() const;

    std::filesystem::path root_;
    unsigned number_;
};

}  // namespace tavik
