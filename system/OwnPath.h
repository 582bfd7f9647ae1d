#pragma once

#include <filesystem>
#include <string>

namespace tavik {

// Full path of the running program; empty when the system cannot tell.
std::u16string OwnProgramPath();

// The folder of the running program with its trailing '/', so that a file name can be
// appended directly; empty when the system cannot tell.
std::u16string OwnProgramFolder();

// The same folder as the system names it, for opening files in it: a folder whose name is
// no valid text keeps its name whole. Empty when the system cannot tell.
std::filesystem::path OwnProgramFolderPath();

}  // namespace tavik
