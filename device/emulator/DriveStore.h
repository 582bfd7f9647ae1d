#pragma once
// One drive's state file in its folder: read under a shared lock, changed whole under an
// exclusive one (read, change, write to a temporary file, flush, rename), so a process
// killed at any moment leaves the old or the new state and concurrent changes all land.

#include <filesystem>
#include <functional>

#include "device/emulator/DriveState.h"

namespace tavik {

class DriveStore {
  public:
    explicit DriveStore(std::filesystem::path folder);

    const std::filesystem::path& folder() const { return folder_; }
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

  private:
    std::filesystem::path folder_;
};

}  // namespace tavik
