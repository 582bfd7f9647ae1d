/*
 * Turns the bay's folder tree into drive states, volumes and drive letters. Bay holds just the
 * root path, so each call looks at the disk afresh; a caller takes one Snapshot and passes the
 * same views to Attached, Found and Volumes, which keeps their answers consistent with each other.
 * Attached and Found return pointers into the caller's vector, which must outlive them and not be
 * resized meanwhile.
 */
#include "device/emulator/Bay.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string_view>

#include "device/emulator/Dir.h"
#include "device/emulator/Drive.h"
#include "device/emulator/StateError.h"

namespace tavik {
namespace fs = std::filesystem;
namespace {

// The letters before E are the system's own.
constexpr char kFirstLetter = 'E';

// Accepts a number just as std::to_string writes it, so that folder name and number map one to
// one: "7" gives 7, while "07", "0", "7a" and a number too big for unsigned give nullopt. An empty
// name already fails in from_chars, so front() has a character to read.
std::optional<unsigned> DriveNumber(std::string_view name) {
    unsigned number = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (ec != std::errc() || end != name.data() + name.size() || number == 0 ||
        name.front() == '0') {
        return std::nullopt;
    }
    return number;
}

// The volume folders a state calls for: one per area in use, or area 0 for the whole of a
// drive never set up.
std::vector<std::string> AreaFoldersInUse(const DriveState& state) {
    if (state.areas.empty()) {
        return {Bay::AreaName(0)};
    }
    std::vector<std::string> names;
    // The name carries the position in the table, not a running count: with areas 0 and 2 in use
    // the folders are area-0 and area-2.
    for (std::size_t i = 0; i < state.areas.size(); ++i) {
        if ((state.areas[i].flags & kAreaFlagInUse) != 0) {
            names.push_back(Bay::AreaName(i));
        }
    }
    return names;
}

}  // namespace

fs::path Bay::DriveFolder(unsigned number) const {
    return root_ / "drives" / std::to_string(number);
}

fs::path Bay::AreaFolder(const fs::path& driveFolder, std::size_t area) {
    return driveFolder / AreaName(area);
}

std::string Bay::AreaName(std::size_t area) {
    return "area-" + std::to_string(area);
}

std::vector<unsigned> Bay::DriveNumbers() const {
    const auto root = Dir::OpenRoot(root_);
    const auto drives = root ? root->Sub("drives") : std::nullopt;
    if (!drives) {
        return {};
    }
    std::vector<unsigned> numbers;
    for (const std::string& name : drives->Names()) {
        const auto number = DriveNumber(name);
        if (number && Store(*number).Exists()) {
            numbers.push_back(*number);
        }
    }
    // Sorted as numbers, so 10 follows 9; NewDrive relies on back() being the highest.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

unsigned Bay::NewDrive(std::uint64_t capacitySectors) const {
    const Dir drives = Dir::MakeRoot(root_).MakeSub("drives");
    const std::vector<unsigned> taken = DriveNumbers();
    // mkdir is atomic: of two processes creating drives at once, each gets its own number.
    for (unsigned number = taken.empty() ? 1 : taken.back() + 1;; ++number) {
        // A folder that DriveNumbers left out can still hold the number, so a failed attempt moves
        // on to the next. Gaps are not filled: with 1 and 3 taken, the first try is 4.
        if (!drives.MakeSubExclusive(std::to_string(number))) {
            continue;
        }
        Store(number).Create(NewDriveState(capacitySectors));
        Store(number).OpenFolder().MakeSub(AreaName(0));
        return number;
    }
}

std::vector<DriveView> Bay::Snapshot(std::int64_t wallMs) const {
    std::vector<DriveView> views;
    for (unsigned number : DriveNumbers()) {
        DriveView view;
        view.number = number;
        // A StateError is kept in the view, so one unreadable drive does not hide the others.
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

std::vector<const DriveView*> Bay::Found(const std::vector<DriveView>& views) {
    std::vector<const DriveView*> found;
    for (const DriveView& v : views) {
        // A drive that went while it was read is simply gone.
        const bool damaged = !v.state && v.errorCode != kErrorDeviceNotConnected;
        if (damaged || (v.state && v.state->attached)) {
            found.push_back(&v);
        }
    }
    return found;
}

std::vector<Volume> Bay::Volumes(const std::vector<DriveView>& views,
                                 const std::vector<VolumeEntry>& before) const {
    std::vector<Volume> volumes;
    for (const DriveView* view : Attached(views)) {
        // A copy, so that the Drive built on it leaves the caller's snapshot as it was.
        DriveState state = *view->state;
        const Drive drive(state, 0);
        for (const DriveVolume& v : drive.Volumes()) {
            volumes.push_back({0, view->number, v.area, v.fixed, v.label,
                               AreaFolder(DriveFolder(view->number), v.area), v.bytes});
        }
    }
    std::uint32_t taken = 0;
    const auto take = [&taken](Volume& v, char letter) {
        taken |= 1u << (letter - 'A');
        v.letter = letter;
    };
    // Kept letters are settled for the whole list before new ones are given out. If drive 2's
    // volume had E and drive 1 is new, drive 1 gets F; in a single pass it would have taken E
    // first.
    for (Volume& v : volumes) {
        const std::string folder = v.folder.lexically_relative(root_).generic_string();
        const auto kept = std::find_if(before.begin(), before.end(),
                                       [&](const VolumeEntry& e) { return e.folder == folder; });
        // The range test also guards the shift. An entry outside E to Z, or one whose letter is
        // already taken, counts as no entry, and the volume gets a new letter below.
        if (kept != before.end() && kept->letter >= kFirstLetter && kept->letter <= 'Z' &&
            (taken & (1u << (kept->letter - 'A'))) == 0) {
            take(v, kept->letter);
        }
    }
    for (Volume& v : volumes) {
        // The test for letter 0 skips volumes that kept theirs and ends the search once one is
        // taken.
        for (char letter = kFirstLetter; v.letter == 0 && letter <= 'Z'; ++letter) {
            if ((taken & (1u << (letter - 'A'))) == 0) {
                take(v, letter);
            }
        }
    }
    // E to Z makes 22 letters; a 23rd volume is dropped here.
    std::erase_if(volumes, [](const Volume& v) { return v.letter == 0; });
    return volumes;
}

void Bay::MakeAreaFolders(unsigned number, const DriveState& state) const {
    const Dir folder = Store(number).OpenFolder();
    for (const std::string& area : AreaFoldersInUse(state)) {
        folder.MakeSub(area);
    }
}

void Bay::ResetAreaFolders(unsigned number, const DriveState& state) const {
    const Dir folder = Store(number).OpenFolder();
    const std::vector<std::string> inUse = AreaFoldersInUse(state);
    std::vector<Dir> areas;
    for (const std::string& area : inUse) {
        areas.push_back(folder.MakeSub(area));
    }
    // Runs after the folders in use exist and before they are emptied. Names without the area-
    // prefix are left alone.
    for (const std::string& name : folder.Names()) {
        if (name.starts_with("area-") &&
            std::find(inUse.begin(), inUse.end(), name) == inUse.end()) {
            folder.Remove(name);
        }
    }
    for (const Dir& area : areas) {
        area.Empty();
    }
}

void Bay::EmptyAreaFolder(unsigned number, std::size_t area) const {
    Store(number).OpenFolder().MakeSub(AreaName(area)).Empty();
}

// Expects volumes that have their letter, as Volumes returns them: E and G give bits 4 and 6,
// 0x50. A drive with no volumes gives 0.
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
