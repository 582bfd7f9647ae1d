/*
 * Converts between volume entries and the table's text. Both directions put an entry through the
 * same test of letter, type and folder, and skip one that fails while the others go on. Nothing
 * here touches the disk, so a parsed folder may not exist.
 */
#include "system/VolumeTable.h"

#include <algorithm>
#include <charconv>

namespace tavik {
namespace {

constexpr std::string_view kHeader = "tavik-volumes 1";

bool KnownType(unsigned type) {
    return type == 2 || type == 3;
}

// Names only, '/' between them: nothing absolute, empty, "." or "..", no control bytes.
bool PlainRelative(std::string_view folder) {
    if (folder.empty()) {
        return false;
    }
    std::size_t start = 0;
    // The <= lets a trailing '/' be seen: for "a/" the second round starts at 2, the size, finds
    // an empty name and refuses it.
    while (start <= folder.size()) {
        const std::size_t end = std::min(folder.find('/', start), folder.size());
        const std::string_view name = folder.substr(start, end - start);
        if (name.empty() || name == "." || name == "..") {
            return false;
        }
        start = end + 1;
    }
    for (const char c : folder) {
        // A tab or newline in a folder would be read back as a separator. The cast keeps UTF-8
        // bytes from 0x80 up from counting as negative where char is signed.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

bool Carried(const VolumeEntry& e) {
    return e.letter >= 'A' && e.letter <= 'Z' && KnownType(e.type) && PlainRelative(e.folder);
}

}  // namespace

std::string FormatVolumeTable(const std::vector<VolumeEntry>& entries) {
    std::string text(kHeader);
    text += '\n';
    for (const VolumeEntry& e : entries) {
        if (Carried(e)) {
            text += e.letter;
            text += ' ';
            // One digit is enough, as Carried lets only 2 and 3 through.
            text += static_cast<char>('0' + e.type);
            text += ' ';
            text += e.folder;
            if (e.bytes != 0) {
                text += '\t';
                text += std::to_string(e.bytes);
            }
            text += '\n';
        }
    }
    return text;
}

std::vector<VolumeEntry> ParseVolumeTable(std::string_view text) {
    std::vector<VolumeEntry> entries;
    const std::size_t first = text.find('\n');
    if (first == std::string_view::npos || text.substr(0, first) != kHeader) {
        return entries;
    }
    text.remove_prefix(first + 1);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // A last line without its newline may be cut short: it names nothing.
        if (end == std::string_view::npos) {
            break;
        }
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        // The columns are fixed: letter at 0, type at 2, folder from 4, so the shortest line, with
        // a one-character folder, has 5 characters.
        if (line.size() < 5 || line[1] != ' ' || line[3] != ' ') {
            continue;
        }
        std::string_view folder = line.substr(4);
        std::uint64_t bytes = 0;
        if (const std::size_t tab = folder.find('\t'); tab != std::string_view::npos) {
            const std::string_view digits = folder.substr(tab + 1);
            const auto [end, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), bytes);
            // The number must fill the rest of the line. A written 0 is refused, since 0 in an
            // entry means that no size was given.
            if (error != std::errc() || end != digits.data() + digits.size() || bytes == 0) {
                continue;
            }
            folder = folder.substr(0, tab);
        }
        // A type character below '0' wraps to a huge unsigned value, which Carried then refuses.
        const VolumeEntry entry{line[0], static_cast<unsigned>(line[2] - '0'), std::string(folder),
                                bytes};
        if (!Carried(entry)) {
            continue;
        }
        bool taken = false;
        for (const VolumeEntry& e : entries) {
            taken = taken || e.letter == entry.letter;
        }
        // Only entries that passed the checks claim a letter, so a broken line for E does not
        // block a good one after it.
        if (!taken) {
            entries.push_back(entry);
        }
    }
    return entries;
}

}  // namespace tavik
