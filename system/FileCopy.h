#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavik {

// Copies source to target, replacing a target that exists, and gives the target the
// source's permission bits (an executable stays executable). The target is written
// under a temporary name and renamed into place, so a failed copy leaves any earlier
// target whole. Returns 0 on success, else the system's error number.
// The volume's room is checked first: a copy that would not fit fails as on a full volume
// (ENOSPC, ERROR_DISK_FULL) and writes nothing.
int CopyFileOverwrite(std::u16string_view source, std::u16string_view target);

namespace detail {

// Whether a file of `bytes` fits where one of `replaced` bytes (0: none) makes room, with
// `free` bytes left on the volume (nothing: no bound), each file in whole clusters.
bool Fits(std::uint64_t bytes, std::uint64_t replaced, std::optional<std::uint64_t> free);

}  // namespace detail

}  // namespace tavik
