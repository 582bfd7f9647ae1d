#pragma once
// The bay: a folder of emulated drives, numbered from 1, each in drives/N with its state
// file and a folder per volume. It also plays the system's drive-letter table.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "device/emulator/DriveState.h"
#include "device/emulator/DriveStore.h"
#include "system/VolumeTable.h"

namespace tavik {

// TAVIK_BAY, else $XDG_STATE_HOME/tavik/bay, else ~/.local/state/tavik/bay.
std::filesystem::path DefaultBayRoot();

struct Volume {
    char letter = 0;
    unsigned drive = 0;
    std::size_t area = 0;
    bool fixed = false;
    std::string label;
    std::filesystem::path folder;
    std::uint64_t bytes = 0;  // room for files
};

// One drive as read at one moment, settled in memory; state is empty when its file
// could not be read (error says why).
struct DriveView {
    unsigned number = 0;
    std::optional<DriveState> state;
    std::string error;
    std::uint32_t errorCode = 0;
};

class Bay {
  public:
    explicit Bay(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path DriveFolder(unsigned number) const;
    DriveStore Store(unsigned number) const { return DriveStore(root_, number); }
    static std::filesystem::path AreaFolder(const std::filesystem::path& driveFolder,
                                            std::size_t area);
    // The name of an area's folder in its drive's folder.
    static std::string AreaName(std::size_t area);

    // Numbers of the drives that have a state file, or are damaged, ascending.
    std::vector<unsigned> DriveNumbers() const;
    // A new, never set up drive, attached; returns its number.
    unsigned NewDrive(std::uint64_t capacitySectors) const;

    std::vector<DriveView> Snapshot(std::int64_t wallMs) const;
    // Attached drives in number order: the order the library searches them in.
    static std::vector<const DriveView*> Attached(const std::vector<DriveView>& views);
    // What the library's search finds: the attached drives and, in their places among
    // them, the damaged ones, whose calls then fail with the damage's error.
    static std::vector<const DriveView*> Found(const std::vector<DriveView>& views);
    // The attached drives' volumes, drive by drive, area by area. A volume keeps the letter
    // the table before gave it (a program started from it relies on its letter); each new
    // one takes the lowest letter left from E, while letters last.
    std::vector<Volume> Volumes(const std::vector<DriveView>& views,
                                const std::vector<VolumeEntry>& before = {}) const;

    // Before a new area table is written: a folder for each of its areas in use.
    void MakeAreaFolders(unsigned number, const DriveState& state) const;
    // After the area table changed: every volume folder emptied, one per area in use, the
    // others gone. A folder of an area in use is never missing on the way.
    void ResetAreaFolders(unsigned number, const DriveState& state) const;
    void EmptyAreaFolder(unsigned number, std::size_t area) const;

  private:
    std::filesystem::path root_;
};

// Bit i set = letter 'A' + i is a volume of that drive.
std::uint32_t LetterMask(const std::vector<Volume>& volumes, unsigned drive);

}  // namespace tavik
