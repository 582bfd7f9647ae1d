#pragma once

#include <string>

namespace tavik {

// Full path of the running program; empty when the system cannot tell.
std::u16string OwnProgramPath();

// The folder of the running program with its trailing '/', so that a file name can be
// appended directly; empty when the system cannot tell.
std::u16string OwnProgramFolder();

}  // namespace tavik
