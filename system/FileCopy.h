#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace tavik {

// Copies source to target, replacing a target that exists, and gives the target the
// source's permission bits (an executable stays executable). The target is written
// under a temporary name and renamed into place, so a failed copy leaves any earlier
// target whole. Returns 0 on success, else the system's error number. The paths are the
// system's own, so a folder whose name is no valid text is reached as well as any other.
// The volume's room is checked first: a copy that would not fit fails as on a full volume
// (ENOSPC, ERROR_DISK_FULL) and writes nothing.
int CopyFileOverwrite(const std::filesystem::path& source, const std::filesystem::path& target);

namespace detail {

// Whether a file of `bytes` fits where one of `replaced` bytes (0: none) makes room, with
// `free` bytes left on the volume (nothing: no bound), each file in whole clusters.
bool Fits(std::uint64_t bytes, std::uint64_t replaced, std::optional<std::uint64_t> free);

}  // namespace detail

}  // namespace tavik
