#include "system/OwnPath.h"

#include <filesystem>
#include <system_error>

#include "system/PathText.h"

namespace tavik {

std::u16string OwnProgramPath() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return {};
    }
    return detail::FromPath(exe);
}

std::filesystem::path OwnProgramFolderPath() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || !exe.has_parent_path()) {
        return {};
    }
    return exe.parent_path();
}

std::u16string OwnProgramFolder() {
    std::u16string path = OwnProgramPath();
    const auto slash = path.rfind(u'/');
    if (slash == std::u16string::npos) {
        return {};
    }
    // The slash stays: "/opt/a/b" becomes "/opt/a/", ready for a file name.
    path.resize(slash + 1);
    return path;
}

}  // namespace tavik
