#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "resources/Language.h"

namespace tavik::resources {

using StringId = std::uint32_t;

struct StringEntry {
    StringId id;
    std::u16string_view english;
    std::u16string_view japanese;

    std::u16string_view In(Language language) const {
        return language == Language::Japanese ? japanese : english;
    }
};

// The whole table, in id order.
std::span<const StringEntry> StringTable();

const StringEntry* FindString(StringId id);

// The text in the user's language; empty when the id is not in the table.
std::u16string LoadString(StringId id);
std::u16string LoadString(StringId id, Language language);

// A pattern must exist: a missing one is the framework's failure, never an empty text.
class MissingString : public std::runtime_error {
  public:
    explicit MissingString(StringId id);
};
std::u16string LoadPattern(StringId id);

}  // namespace tavik::resources
