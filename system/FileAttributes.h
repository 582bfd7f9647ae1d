#pragma once

#include <string_view>

// windows.h spells the system's own function as a macro; this one is ours.
#ifdef GetFileAttributes
#undef GetFileAttributes
#endif

namespace tavik {

struct FileAttributes {
    bool exists = false;
    bool directory = false;
};

// What the system knows of a path, following symbolic links; a path that cannot be
// examined counts as absent.
FileAttributes GetFileAttributes(std::u16string_view path);

}  // namespace tavik
