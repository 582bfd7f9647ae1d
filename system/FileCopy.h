#pragma once

#include <filesystem>

namespace tavik {

// Copies source to target, replacing a target that exists, and gives the target the
// source's permission bits (an executable stays executable). The target is written
// under a temporary name and renamed into place, so a failed copy leaves any earlier
// target whole. Returns 0 on success, else the system's error number. The paths are the
// system's own, so a folder whose name is no valid text is reached as well as any other.
int CopyFileOverwrite(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace tavik
