#include "Links.h"

#include <system_error>

namespace tavik::test {

bool CanMakeFolderLinks() {
#ifdef _WIN32
    // tests/tools/WineLinks.sh plants Wine's links from the Unix side.
    return false;
#else
    return true;
#endif
}

bool MakeFolderLink(const std::filesystem::path& target, const std::filesystem::path& at) {
    if (!CanMakeFolderLinks()) {
        return false;
    }
    std::error_code error;
    std::filesystem::create_directory_symlink(target, at, error);
    return !error;
}

}  // namespace tavik::test
