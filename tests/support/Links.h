#pragma once

// Links to folders as a user plants them in a bay, on Linux and under Wine.

#include <filesystem>

namespace tavik::test {

// Whether a test can plant a link here: Windows itself asks a right of its own for one,
// which a plain user lacks; Wine makes none of its own, but shows a Unix link as one.
bool CanMakeFolderLinks();

// A link at `at` to the folder `target`; false when none could be made. Under Wine it is the
// Unix link a user there plants, made by the system's own ln.
bool MakeFolderLink(const std::filesystem::path& target, const std::filesystem::path& at);

}  // namespace tavik::test
