#include "resources/StringTable.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "resources/ModuleResources.h"

namespace tavik::resources {

const StringEntry* FindString(StringId id) {
    const auto table = StringTable();
    // The binary search relies on ascending ids; an entry out of order could be missed though it
    // is there.
    const auto it = std::lower_bound(table.begin(), table.end(), id,
                                     [](const StringEntry& e, StringId key) { return e.id < key; });
    // lower_bound stops at the first id not below the key, so 205 lands on 207 and must be
    // rejected here.
    return it != table.end() && it->id == id ? &*it : nullptr;
}

std::u16string LoadString(StringId id) {
    return LoadString(id, CurrentLanguage());
}

std::u16string LoadString(StringId id, Language language) {
    if (std::optional<std::u16string> text = ModuleString(id, language)) {
        return std::move(*text);
    }
    const StringEntry* entry = FindString(id);
    return entry != nullptr ? std::u16string(entry->In(language)) : std::u16string();
}

MissingString::MissingString(StringId id)
    : std::runtime_error("string " + std::to_string(id) + " is not in the string table") {}

std::u16string LoadPattern(StringId id) {
    std::u16string pattern = LoadString(id);
    if (pattern.empty() && FindString(id) == nullptr) {
        throw MissingString(id);
    }
    return pattern;
}

}  // namespace tavik::resources
