#include "device/emulator/Bay.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string_view>

#include "device/emulator/Drive.h"
#include "device/emulator/Ownership.h"
#include "device/emulator/StateError.h"
#include "system/VolumeTable.h"

namespace tavik {
namespace fs = std::filesystem;
namespace {

std::optional<unsigned> DriveNumber(std::string_view name) {
    unsigned number = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (ec != std::errc() || end != name.data() + name.size() || number == 0 ||
        name.front() == '0') {
        return std::nullopt;
    }
    return number;
}

// Entries are gathered first: removing while iterating may skip some.
void RemoveEntries(const fs::path& folder, std::string_view prefix) {
    std::vector<fs::path> doomed;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.path().filename().native().starts_with(prefix)) {
            doomed.push_back(entry.path());
        }
    }
    for (const fs::path& path : doomed) {
        fs::remove_all(path, ec);
    }
}

// The volume folders a state calls for: one per area in use, or area 0 for the whole of a
// drive never set up.
std::vector<fs::path> AreaFoldersInUse(const fs::path& driveFolder, const DriveState& state) {
    if (state.areas.empty()) {
        return {Bay::AreaFolder(driveFolder, 0)};
    }
    std::vector<fs::path> folders;
    for (std::size_t i = 0; i < state.areas.size(); ++i) {
        if ((state.areas[i].flags & kAreaFlagInUse) != 0) {
            folders.push_back(Bay::AreaFolder(driveFolder, i));
        }
    }
    return folders;
}

}  // namespace

fs::path DefaultBayRoot() {
    // The system's volume table lives in the bay: one place says where that is.
    return VolumeTableFolder();
}

fs::path Bay::DriveFolder(unsigned number) const {
    return root_ / "drives" / std::to_string(number);
}

fs::path Bay::AreaFolder(const fs::path& driveFolder, std::size_t area) {
    return driveFolder / ("area-" + std::to_string(area));
}

std::vector<unsigned> Bay::DriveNumbers() const {
    std::vector<unsigned> numbers;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(root_ / "drives", ec)) {
        const auto number = DriveNumber(entry.path().filename().native());
        if (number && DriveStore(entry.path()).Exists()) {
            numbers.push_back(*number);
        }
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

unsigned Bay::NewDrive(std::uint64_t capacitySectors) const {
    MakeOwnedFolder(root_ / "drives");
    const std::vector<unsigned> taken = DriveNumbers();
    // mkdir is atomic: of two processes creating drives at once, each gets its own number.
    for (unsigned number = taken.empty() ? 1 : taken.back() + 1;; ++number) {
        const fs::path folder = DriveFolder(number);
        if (MakeOwnedDirectory(folder) != 0) {
            if (errno == EEXIST) {
                continue;
            }
            throw fs::filesystem_error("cannot create a drive", folder,
                                       std::error_code(errno, std::generic_category()));
        }
        DriveStore(folder).Create(NewDriveState(capacitySectors));
        MakeOwnedFolder(AreaFolder(folder, 0));
        return number;
    }
}

std::vector<DriveView> Bay::Snapshot(std::int64_t wallMs) const {
    std::vector<DriveView> views;
    for (unsigned number : DriveNumbers()) {
        DriveView view;
        view.number = number;
        try {
            DriveState state = Store(number).Read();
            Drive(state, wallMs).Settle();
            view.state = std::move(state);
        } catch (const StateError& e) {
            view.error = e.what();
            view.errorCode = e.code();
        }
        views.push_back(std::move(view));
    }
    return views;
}

std::vector<const DriveView*> Bay::Attached(const std::vector<DriveView>& views) {
    std::vector<const DriveView*> attached;
    for (const DriveView& v : views) {
        if (v.state && v.state->attached) {
            attached.push_back(&v);
        }
    }
    return attached;
}

std::vector<Volume> Bay::Volumes(const std::vector<DriveView>& views) const {
    std::vector<Volume> volumes;
    char letter = 'E';
    for (const DriveView* view : Attached(views)) {
        DriveState state = *view->state;
        const Drive drive(state, 0);
        for (const DriveVolume& v : drive.Volumes()) {
            if (letter > 'Z') {
                return volumes;
            }
            volumes.push_back({letter++, view->number, v.area, v.fixed, v.label,
                               AreaFolder(DriveFolder(view->number), v.area)});
        }
    }
    return volumes;
}

void Bay::MakeAreaFolders(unsigned number, const DriveState& state) const {
    for (const fs::path& area : AreaFoldersInUse(DriveFolder(number), state)) {
        MakeOwnedFolder(area);
    }
}

void Bay::ResetAreaFolders(unsigned number, const DriveState& state) const {
    const fs::path folder = DriveFolder(number);
    const std::vector<fs::path> inUse = AreaFoldersInUse(folder, state);
    MakeAreaFolders(number, state);
    std::vector<fs::path> others;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.path().filename().native().starts_with("area-") &&
            std::find(inUse.begin(), inUse.end(), entry.path()) == inUse.end()) {
            others.push_back(entry.path());
        }
    }
    for (const fs::path& area : others) {
        fs::remove_all(area, ec);
    }
    for (const fs::path& area : inUse) {
        RemoveEntries(area, "");
    }
}

void Bay::EmptyAreaFolder(unsigned number, std::size_t area) const {
    const fs::path folder = AreaFolder(DriveFolder(number), area);
    MakeOwnedFolder(folder);
    RemoveEntries(folder, "");
}

std::uint32_t LetterMask(const std::vector<Volume>& volumes, unsigned drive) {
    std::uint32_t mask = 0;
    for (const Volume& v : volumes) {
        if (v.drive == drive) {
            mask |= 1u << (v.letter - 'A');
        }
    }
    return mask;
}

}  // namespace tavik
