#pragma once
// The layers as README's Layout table draws them: one row per folder, with the folders
// it may include. A row may name only folders of the rows above it, so the includes
// point one way, down the table.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::test {

struct Layer {
    std::vector<std::string> folders;  // "device/emulator/", ...
    std::vector<std::string> uses;     // the folders it may include besides its own
    bool any = false;                  // tests and tools of the build: may include anything
};

// The rows of the table under "## Layout" in a README's text; empty when there is none.
std::vector<Layer> ReadLayerTable(std::string_view readme);

// The row a path below the source root belongs to: the longest folder that starts it.
std::optional<std::size_t> LayerOf(const std::vector<Layer>& layers, std::string_view path);

// Faults of the table itself: a row that names a folder no row above holds.
std::vector<std::string> TableFaults(const std::vector<Layer>& layers);

// Every include that crosses the layers, as "FILE:LINE: ...", over the source files (.h,
// .cpp, .c, .in) below root; also every folder of sources that no row holds.
std::vector<std::string> IncludeFaults(const std::vector<Layer>& layers,
                                       const std::filesystem::path& root);

}  // namespace tavik::test
