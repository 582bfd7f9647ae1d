#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "resources/DialogTemplate.h"
#include "resources/StringTable.h"

// The string table and the templates in the binary forms Windows keeps in a program's
// resources (RT_STRING blocks, DLGTEMPLATEEX). The build writes them into the programs with
// these functions and the Win32 backend builds its dialogs with the same ones, so what a
// resource editor shows and what the program runs cannot differ. No platform header needed.
namespace tavik::resources {

inline constexpr std::uint16_t kEnglishLanguageId = 0x0409;   // 1033, United States
inline constexpr std::uint16_t kJapaneseLanguageId = 0x0411;  // 1041
inline constexpr std::uint16_t kDialogType = 5;               // RT_DIALOG
inline constexpr std::uint16_t kStringType = 6;               // RT_STRING

std::uint16_t LanguageId(Language language);

// The template as DLGTEMPLATEEX in the language, each part at the alignment the system
// reads it at (the first byte at a DWORD boundary).
std::vector<std::uint8_t> DialogResource(const DialogTemplate& source, Language language);

// The string table's blocks of sixteen: block N holds ids 16(N-1) to 16N-1, each a length
// and its UTF-16 units; ids the table lacks are empty.
struct StringBlock {
    std::uint16_t id = 0;
    std::vector<std::uint8_t> bytes;
};
std::vector<StringBlock> StringBlocks(std::span<const StringEntry> table, Language language);
inline std::uint16_t StringBlockId(StringId id) {
    return static_cast<std::uint16_t>(id / 16 + 1);
}
// The string of id in its block; empty when the block is cut short.
std::u16string StringInBlock(std::span<const std::uint8_t> block, StringId id);

// A template with the caption, size, font, control texts and places a dialog resource
// gives it in one language, owning its texts.
class EditedTemplate {
  public:
    explicit EditedTemplate(const DialogTemplate& base) : dialog_(base) {}
    EditedTemplate(const EditedTemplate&) = delete;
    EditedTemplate& operator=(const EditedTemplate&) = delete;

    // False, and nothing taken, when the resource is malformed or holds other controls
    // (ids and classes in order) than the template: the program's code relies on those.
    bool Take(std::span<const std::uint8_t> resource, Language language);
    const DialogTemplate& Dialog() const { return dialog_; }

  private:
    std::u16string_view Keep(std::u16string text);

    DialogTemplate dialog_;
    std::vector<std::unique_ptr<std::u16string>> texts_;
};

}  // namespace tavik::resources
