#pragma once

#include <string_view>

namespace tavik {

struct FileAttributes {
    bool exists = false;
    bool directory = false;
};

// What the system knows of a path, following symbolic links; a path that cannot be
// examined counts as absent.
FileAttributes GetFileAttributes(std::u16string_view path);

}  // namespace tavik
