#pragma once
// The system's drive letters, read from its table of volumes (system/VolumeTable.h):
// each letter in use has a type and a folder behind it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

// windows.h spells the system's own function as a macro; this one is ours.
#ifdef GetDriveType
#undef GetDriveType
#endif

namespace tavik {

// The system's drive types (GetDriveType): no such root, removable, fixed.
constexpr unsigned kDriveNoRootDir = 1;
constexpr unsigned kDriveRemovable = 2;
constexpr unsigned kDriveFixed = 3;

// Bit i set = letter 'A' + i is in use, over every attached drive.
std::uint32_t GetLogicalDrives();

// The type of a root such as u"F:\\" (also "F:" or "F:/", either case).
unsigned GetDriveType(std::u16string_view root);

// The folder behind a root such as u"F:\\"; nullopt when no volume has that letter.
std::optional<std::filesystem::path> DriveFolder(std::u16string_view root);

// A path on a drive letter, such as u"F:\\TavikApp", as a path in that volume's folder;
// nullopt when the letter is not in use or the path would leave the volume ("..").
std::optional<std::filesystem::path> ResolveDrivePath(std::u16string_view path);

// Bytes that files may still take on the volume holding folder, each file counted in whole
// clusters of kClusterBytes; nothing when the system gives no bound (no volume holds the
// folder, or its size is not known).
std::optional<std::uint64_t> FreeBytes(const std::filesystem::path& folder);
inline constexpr std::uint64_t kClusterBytes = 4096;

namespace detail {

// The letter, in upper case, of "F:", "F:\\" or "F:/" (either case); nothing else names a root.
std::optional<char> RootLetter(std::u16string_view root);

}  // namespace detail

}  // namespace tavik
