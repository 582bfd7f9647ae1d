#pragma once
// An elevated TavikApp runs as root on the user's bay. What it makes or replaces there
// keeps the user as owner, or the user's later runs could no longer read their drives.
// Outside root these do nothing: a plain user cannot give files away and needs not.

#include <sys/types.h>

#include <filesystem>

namespace tavik {

// Gives the open file fd the owner and group of `like` when they differ. Best effort:
// the state written is whole either way.
void KeepOwner(int fd, const std::filesystem::path& like);

// Makes folder (mode 0700) and any missing parents (as the umask allows); each new one
// is owned as its parent.
void MakeOwnedFolder(const std::filesystem::path& folder);

// mkdir, the new folder owned as its parent; -1 with errno as mkdir left it on failure.
int MakeOwnedDirectory(const std::filesystem::path& folder, mode_t mode = 0700);

}  // namespace tavik
