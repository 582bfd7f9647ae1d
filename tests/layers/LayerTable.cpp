/*
 * Reads from a README's Layout table which folders may include which, then checks the table itself
 * and the include lines of a source tree against it. ReadLayerTable turns the rows into Layer
 * values in table order, and the other functions take that vector and know a row by its index, so
 * the order must stay as read. Folder names keep their trailing slash throughout, which makes a
 * prefix match end on a whole path part. Faults come back as text, and an empty vector means none
 * were found.
 */
#include "LayerTable.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace tavik::test {
namespace {

namespace fs = std::filesystem;

// Pairs up backquotes from left to right and keeps what stands between each pair. A backquote
// without a partner ends the search; the names found before it are still returned.
std::vector<std::string> Quoted(std::string_view cell) {
    std::vector<std::string> names;
    for (std::size_t open = cell.find('`'); open != std::string_view::npos;) {
        const std::size_t close = cell.find('`', open + 1);
        if (close == std::string_view::npos) {
            break;
        }
        names.emplace_back(cell.substr(open + 1, close - open - 1));
        open = cell.find('`', close + 1);
    }
    return names;
}

// The line must not be empty, as its first character is dropped unread. A cell ends at a bar, so
// text after the last bar is lost. The cells keep their blanks and point into the caller's line,
// so they are valid only while it is unchanged.
std::vector<std::string_view> Cells(std::string_view line) {
    std::vector<std::string_view> cells;
    line.remove_prefix(1);
    for (std::size_t bar = line.find('|'); bar != std::string_view::npos; bar = line.find('|')) {
        cells.push_back(line.substr(0, bar));
        line.remove_prefix(bar + 1);
    }
    return cells;
}

bool IsSource(const fs::path& path) {
    const std::string ext = path.extension().string();
    return ext == ".h" || ext == ".cpp" || ext == ".c" || ext == ".in";
}

// Build trees, the repository and other hidden folders hold nothing of ours to check.
bool Skipped(const fs::path& relative) {
    const std::string first = relative.begin()->string();
    return first.starts_with('.') || first.starts_with("build");
}

}  // namespace

std::vector<Layer> ReadLayerTable(std::string_view readme) {
    std::vector<Layer> layers;
    std::istringstream in{std::string(readme)};
    bool inLayout = false;
    for (std::string line; std::getline(in, line);) {
        // Any other heading of this level ends the section, so tables further down are not taken
        // for layers.
        if (line.starts_with("## ")) {
            inLayout = line == "## Layout";
            continue;
        }
        // The heading row and the dashes have no backquote after the first bar, so they drop out
        // here.
        if (!inLayout || !line.starts_with("| `")) {
            continue;
        }
        const std::vector<std::string_view> cells = Cells(line);
        if (cells.size() < 3) {
            continue;
        }
        Layer layer;
        for (const std::string& name : Quoted(cells[0])) {
            if (name.ends_with('/')) {
                layer.folders.push_back(name);
            }
        }
        layer.uses = Quoted(cells[2]);
        // The word counts only when the cell quotes no folder; a row with named folders stays
        // bound to them.
        layer.any = cells[2].find("any") != std::string_view::npos && layer.uses.empty();
        if (!layer.folders.empty()) {
            layers.push_back(std::move(layer));
        }
    }
    return layers;
}

std::optional<std::size_t> LayerOf(const std::vector<Layer>& layers, std::string_view path) {
    std::optional<std::size_t> best;
    std::size_t bestLength = 0;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        for (const std::string& folder : layers[i].folders) {
            // With rows for device/ and device/emulator/, the path device/emulator/Bay.h goes to
            // the second, whichever comes first. On equal length the earlier row keeps the path.
            if (path.starts_with(folder) && folder.size() > bestLength) {
                best = i;
                bestLength = folder.size();
            }
        }
    }
    return best;
}

std::vector<std::string> TableFaults(const std::vector<Layer>& layers) {
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        for (const std::string& use : layers[i].uses) {
            bool above = false;
            // Only rows before i are searched, so a row that names its own folder is a fault too.
            for (std::size_t j = 0; j < i; ++j) {
                const auto& folders = layers[j].folders;
                above = above || std::find(folders.begin(), folders.end(), use) != folders.end();
            }
            if (!above) {
                faults.push_back(layers[i].folders.front() + " may include " + use +
                                 ", which no row above it holds");
            }
        }
    }
    return faults;
}

std::vector<std::string> IncludeFaults(const std::vector<Layer>& layers, const fs::path& root) {
    std::vector<std::string> faults;
    std::vector<std::string> unheld;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        const fs::path relative = it->path().lexically_relative(root);
        if (Skipped(relative)) {
            if (it->is_directory()) {
                // Without this the iterator would still walk into the skipped folder at the next
                // step.
                it.disable_recursion_pending();
            }
            continue;
        }
        if (!it->is_regular_file() || !IsSource(relative)) {
            continue;
        }
        const std::string file = relative.generic_string();
        const auto own = LayerOf(layers, file);
        if (!own) {
            const std::string folder = relative.parent_path().generic_string() + "/";
            // One fault stands for the whole folder, however many sources it has.
            if (std::find(unheld.begin(), unheld.end(), folder) == unheld.end()) {
                unheld.push_back(folder);
                faults.push_back(folder + ": sources in a folder no row of the table holds");
            }
            continue;
        }
        const Layer& layer = layers[*own];
        if (layer.any) {
            continue;
        }
        std::ifstream in(it->path());
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            constexpr std::string_view kInclude = "#include \"";
            if (!line.starts_with(kInclude)) {
                continue;
            }
            const std::size_t end = line.find('"', kInclude.size());
            const std::string target = line.substr(kInclude.size(), end - kInclude.size());
            if (target.find('/') == std::string::npos) {
                continue;  // a file beside it
            }
            const auto to = LayerOf(layers, target);
            const std::string where = file + ":" + std::to_string(number) + ": ";
            if (!to) {
                faults.push_back(where + "includes " + target + ", in no row of the table");
                continue;
            }
            if (*to == *own) {
                continue;
            }
            const std::vector<std::string>& folders = layers[*to].folders;
            // Naming one folder of the target's row is enough to allow all folders of that row.
            const bool allowed = std::any_of(folders.begin(), folders.end(), [&](const auto& f) {
                return std::find(layer.uses.begin(), layer.uses.end(), f) != layer.uses.end();
            });
            if (!allowed) {
                faults.push_back(where + "includes " + target + ", but " + layer.folders.front() +
                                 " may not include " + folders.front());
            }
        }
    }
    std::sort(faults.begin(), faults.end());
    return faults;
}

}  // namespace tavik::test
