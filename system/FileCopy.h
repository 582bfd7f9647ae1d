#pragma once

#include <string_view>

namespace tavik {

// Copies source to target, replacing a target that exists, and gives the target the
// source's permission bits (an executable stays executable). The target is written
// under a temporary name and renamed into place, so a failed copy leaves any earlier
// target whole. Returns 0 on success, else the system's error number.
int CopyFileOverwrite(std::u16string_view source, std::u16string_view target);

}  // namespace tavik
