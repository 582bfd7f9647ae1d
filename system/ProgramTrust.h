#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace tavik {

// A program with administrator rights starts or loads only what no one else can change,
// or any user could have their own code run with those rights. The first place someone
// without those rights could change what the absolute path holds: the path itself, or a
// folder on the way to it. nullopt when only administrators can. A missing file counts as
// its folder, since only who may write there could add it.
//
// On Linux that is root: every name on the way owned by root and writable by no group and
// no other user, no link; a folder above the last may be open to all with the sticky bit,
// which keeps others from moving root's entries. On Windows nullopt: the system's prompt
// names the program it elevates, and an installer's folder is what keeps it the one
// installed.
std::optional<std::filesystem::path> ChangeableByOthers(std::u16string_view path);

}  // namespace tavik
