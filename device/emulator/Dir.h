#pragma once
// A folder of the bay held open by its descriptor. Everything below it is reached by name
// relative to that descriptor and never through a link, so a process running as root on
// a bay its user owns reads, writes, empties, re-owns and re-modes nothing outside it,
// whatever the user planted there. A link, or a folder of the bay that is not a real
// folder of the bay's owner, is a damaged drive (StateError, kErrorFileCorrupt).

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "system/UniqueFd.h"

namespace tavik {

class Dir {
  public:
    // The bay's root: where the bay lives is its user's choice, so links on the way to it
    // are followed; its owner is the bay's owner. nullopt when it does not exist.
    static std::optional<Dir> OpenRoot(const std::filesystem::path& root);
    // The same, made with any missing parents first, each new one owned as its parent.
    static Dir MakeRoot(const std::filesystem::path& root);

    int fd() const { return fd_.get(); }
    uid_t owner() const { return owner_; }

    // The folder name below: nullopt when there is none; refused when it is a link,
    // not a folder, or not the bay owner's.
    std::optional<Dir> Sub(const std::string& name) const;
    // The same, made first (mode 0700, owned as this folder) when missing; its mode is
    // 0700 afterwards either way.
    Dir MakeSub(const std::string& name) const;
    // Makes the folder name; false when it exists already.
    bool MakeSubExclusive(const std::string& name) const;

    // Opens the file name (flags as open's, O_NOFOLLOW and O_CLOEXEC added); an invalid
    // UniqueFd with errno set when open fails, ENOENT for a missing file. An existing file that
    // is not a regular file of the bay's owner is refused. A file it creates is owned as
    // this folder.
    UniqueFd OpenFile(const std::string& name, int flags, mode_t mode = 0600) const;
    // Gives fd (made here) the owner and group of like, a stat of this folder or of the
    // file it replaces. Best effort, and only as root: a plain user cannot give files
    // away and needs not.
    static void KeepOwner(int fd, const struct stat& like);

    // lstat of name; nullopt when it does not exist.
    std::optional<struct stat> Stat(const std::string& name) const;
    const struct stat& Self() const { return self_; }
    // Whether an entry of this stat may stand in the bay: the bay owner's.
    bool Trusts(const struct stat& st) const;
    std::vector<std::string> Names() const;

    void Rename(const std::string& from, const std::string& to) const;
    // Removes the entry name, a folder with everything inside; links are removed, never
    // followed. Missing is fine.
    void Remove(const std::string& name) const;
    // Removes everything inside this folder.
    void Empty() const;
    void Sync() const;

  private:
    Dir(UniqueFd fd, const struct stat& self, uid_t owner)
        : fd_(std::move(fd)), self_(self), owner_(owner) {}

    UniqueFd fd_;
    struct stat self_ {};
    uid_t owner_ = 0;
};

// Writes text whole to fd; false with errno set when a write fails.
bool WriteWhole(int fd, std::string_view text);
// The rest of fd's file; nullopt with errno set when a read fails, EFBIG when it holds
// more than most bytes.
std::optional<std::string> ReadWhole(int fd, std::size_t most);

// The StateError of a bay entry that is not what it must be.
[[noreturn]] void Damaged(const std::string& what);

}  // namespace tavik
