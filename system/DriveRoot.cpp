/*
 * Works on the text of drive paths: RootLetter reads the letter out of a root, and
 * ResolveDrivePath maps a full path into a volume's folder. The volume lookup itself is left to
 * DriveFolder, so RootLetter can name a letter that no volume uses.
 */
#include "system/DriveLetters.h"

#include <string>

namespace tavik {
namespace {

bool IsSeparator(char16_t c) {
    return c == u'\\' || c == u'/';
}

}  // namespace

// The size test comes first, so that root[1] and root[2] exist when they are read. u"f:/" gives
// 'F', while u"F:x" and u"F:\\x" give nothing.
std::optional<char> detail::RootLetter(std::u16string_view root) {
    if (root.size() < 2 || root.size() > 3 || root[1] != u':' ||
        (root.size() == 3 && !IsSeparator(root[2]))) {
        return std::nullopt;
    }
    const char16_t c = root[0];
    if (c >= u'a' && c <= u'z') {
        return static_cast<char>(c - u'a' + 'A');
    }
    if (c >= u'A' && c <= u'Z') {
        return static_cast<char>(c);
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> ResolveDrivePath(std::u16string_view path) {
    if (path.size() < 2) {
        return std::nullopt;
    }
    auto folder = DriveFolder(path.substr(0, 2));
    if (!folder) {
        return std::nullopt;
    }
    std::u16string_view rest = path.substr(2);
    // Every pass removes at least one character, a separator or part of a name, so the loop ends.
    while (!rest.empty()) {
        while (!rest.empty() && IsSeparator(rest.front())) {
            rest.remove_prefix(1);
        }
        std::size_t end = 0;
        while (end < rest.size() && !IsSeparator(rest[end])) {
            ++end;
        }
        const std::u16string_view part = rest.substr(0, end);
        rest.remove_prefix(end);
        if (part.empty() || part == u".") {
            continue;
        }
        if (part == u"..") {
            return std::nullopt;
        }
        *folder /= std::filesystem::path(std::u16string(part));
    }
    return folder;
}

}  // namespace tavik
