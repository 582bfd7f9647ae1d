#pragma once

// Links to folders as a user plants them in a bay.

#include <filesystem>

namespace tavik::test {

// Whether a test can plant a link here: Windows itself asks a right of its own for one,
// which a plain user lacks, and Wine makes none of its own (it shows a Unix link as one,
// which tests/tools/WineLinks.sh plants).
bool CanMakeFolderLinks();

// A link at `at` to the folder `target`; false when none could be made.
bool MakeFolderLink(const std::filesystem::path& target, const std::filesystem::path& at);

}  // namespace tavik::test
