#pragma once
// The system's table of volumes on this platform: the drive letters in use, each one's
// type and the folder that holds its files. Whatever attaches volumes writes it whole
// (the emulated drives do); the drive-letter services only read it.
//
// The file is `volumes` in the table's folder, UTF-8 text:
//
//     tavik-volumes 1
//     E 2 drives/1/area-0
//     G 3 drives/1/area-2<TAB>20709376
//
// After the first line, one line per volume: its letter (A to Z), its drive type (2
// removable, 3 fixed) and its folder relative to the table's folder, '/' between names,
// none of them empty, "." or "..", and then, after a tab, the bytes its files may take
// (none given: as many as the folder holds). A line that breaks these rules names no
// volume.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tavik {

struct VolumeEntry {
    char letter = 0;
    unsigned type = 0;
    std::string folder;       // relative to the table's folder
    std::uint64_t bytes = 0;  // room for files; 0 = not given
    bool operator==(const VolumeEntry&) const = default;
};

inline constexpr std::string_view kVolumeTableFile = "volumes";

// TAVIK_BAY, else $XDG_STATE_HOME/tavik/bay, else ~/.local/state/tavik/bay: the bay of
// emulated drives, whose volumes this table lists. Root running for the user pkexec names
// uses that user's bay only, when the folder is theirs, through the descriptor it was
// checked on; else a path that names no folder.
std::filesystem::path VolumeTableFolder();

// The text of a table; entries that the format cannot carry are left out.
std::string FormatVolumeTable(const std::vector<VolumeEntry>& entries);

// The entries of a table's text, in order, the first of each letter only; nothing when
// the first line is not the format's.
std::vector<VolumeEntry> ParseVolumeTable(std::string_view text);

}  // namespace tavik
