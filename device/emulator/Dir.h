#pragma once
// A folder of the bay held open by its handle. Everything below it is reached by name
// and never through a link, so a process running with more rights than the bay's user
// (root, an elevated program) reads, writes, empties, re-owns and re-modes nothing
// outside it, whatever the user planted there. A link, or a folder of the bay that is not
// a real folder of the bay's owner, is a damaged drive (StateError, kErrorFileCorrupt).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "device/emulator/BayFile.h"

namespace tavik {

enum class EntryKind { kFile, kFolder, kLink, kOther };

struct Entry {
    EntryKind kind = EntryKind::kOther;
    // The bay owner's, or otherwise one that may stand in the bay.
    bool trusted = false;
};

enum class FileAccess {
    kRead,
    kReadWrite,
    // A new file for writing, made only when none is there (errno EEXIST otherwise).
    kCreate,
};

class Dir {
  public:
    // The bay's root: where the bay lives is its user's choice, so links on the way to it
    // are followed; its owner is the bay's owner. nullopt when it does not exist.
    static std::optional<Dir> OpenRoot(const std::filesystem::path& root);
    // The same, made with any missing parents first, each new one owned as its parent.
    static Dir MakeRoot(const std::filesystem::path& root);

    // What tells a folder found before: its identity and the bay owner it was found for.
    struct Mark {
        FileId id;
        std::uint64_t owner = 0;
    };
    std::optional<Mark> Marked() const {
        const std::optional<FileId> id = Id();
        return id ? std::optional<Mark>(Mark{*id, owner_}) : std::nullopt;
    }
    // The folder path names, when it is still the folder marked, unchanged (its entries and
    // its owner, by its change time): opened at once, without the walk from the root, but
    // never through a link at its end. Reached so, the folder found before is as safe as it
    // was. With its identity now; nullopt when path names another folder, or nothing.
    static std::optional<std::pair<Dir, FileId>> Reopen(const std::filesystem::path& path,
                                                        const Mark& mark);
    // Whether a folder may stay open between calls: on Windows a folder held open keeps
    // another process from removing the drive.
    static bool MayStayOpen();
    // For a caller holding the folder marked open: its identity now when path still names
    // it unchanged, as Reopen tells it, without opening it again; nullopt otherwise, and
    // always where no folder stays open.
    static std::optional<FileId> StillMarked(const std::filesystem::path& path, const Mark& mark);

    // The folder name below: nullopt when there is none; refused when it is a link,
    // not a folder, or not the bay owner's.
    std::optional<Dir> Sub(const std::string& name) const;
    // The same, made first (for the owner only, owned as this folder) when missing; for
    // the owner only afterwards either way.
    Dir MakeSub(const std::string& name) const;
    // Makes the folder name; false when it exists already.
    bool MakeSubExclusive(const std::string& name) const;

    // Opens the file name, never through a link; an invalid BayFile with errno set when
    // that fails, ENOENT for a missing file. An existing file that is not a regular file
    // of the bay's owner is refused. A file it creates is owned as this folder.
    BayFile OpenFile(const std::string& name, FileAccess access) const;
    // Gives file, made here to replace the entry like, that entry's owner and group, or
    // this folder's when like is no regular file. Only where a process may give files
    // away (root): a plain user needs not.
    void KeepOwner(const BayFile& file, const std::string& like) const;

    // What the entry name is, not following a link; nullopt when it does not exist.
    std::optional<Entry> Stat(const std::string& name) const;
    // The identity of the file name as BayFile::Id gives it; nullopt when it is missing.
    std::optional<FileId> Id(const std::string& name) const;
    // This folder's own identity: its modification time moves whenever an entry is added,
    // removed or renamed.
    std::optional<FileId> Id() const;
    std::vector<std::string> Names() const;

    // Replaces to with from.
    void Rename(const std::string& from, const std::string& to) const;
    // Removes the entry name, a folder with everything inside; links are removed, never
    // followed. Missing is fine.
    void Remove(const std::string& name) const;
    // Removes everything inside this folder.
    void Empty() const;
    void Sync() const;

  private:
    Dir(BayFile handle, std::filesystem::path path, std::uint64_t owner)
        : handle_(std::move(handle)), path_(std::move(path)), owner_(owner) {}

    BayFile handle_;
    std::filesystem::path path_;
    std::uint64_t owner_ = 0;
};

// The StateError of a bay entry that is not what it must be.
[[noreturn]] void Damaged(const std::string& what);

}  // namespace tavik
