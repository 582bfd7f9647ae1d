#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "resources/Language.h"

namespace tavik::resources {

// Positions and sizes in dialog units, as the templates give them.
struct DluRect {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    bool operator==(const DluRect&) const = default;
};

struct DluSize {
    int cx = 0;
    int cy = 0;
    bool operator==(const DluSize&) const = default;
};

struct Font {
    std::u16string_view face{};
    int points = 8;
};

enum class ControlKind {
    Button,         // push button
    DefaultButton,  // the default push button: Enter presses it
    Check,          // automatic check box
    Radio,          // automatic radio button; its group is delimited by kGroup
    Edit,
    Static,
    Combo,  // drop-down list
    List,   // list view in report view
};

// Style bits of a control. Tab stops follow the kind as resource scripts give them (buttons,
// check boxes, edits, combos and lists have one; statics and radio buttons do not);
// kTabStop and kNoTabStop change that.
enum ControlStyle : unsigned {
    kGroup = 1u << 0,  // starts a group: radio buttons up to the next group start are one set
    kTabStop = 1u << 1,
    kNoTabStop = 1u << 2,
    kPassword = 1u << 3,    // edit: shows one mask character per character
    kDigitsOnly = 1u << 4,  // edit: typing takes digits only (pasted text is not filtered)
    kReadOnly = 1u << 5,    // edit
    kDisabled = 1u << 6,    // starts disabled
    kCentred = 1u << 7,     // static: centred text
    kSorted = 1u << 8,      // combo: rows kept in order of their texts
    kBorder = 1u << 9,
    kAutoHScroll = 1u << 10,
    kVScroll = 1u << 11,
    kIcon = 1u << 12,  // static: the program's icon (resource 128) in place of a text
};

struct ControlTemplate {
    int id = -1;  // -1: a control without an id
    ControlKind kind = ControlKind::Static;
    std::u16string_view text{};    // English
    std::u16string_view textJa{};  // Japanese
    DluRect rect{};                // English
    unsigned style = 0;
    std::optional<DluRect> rectJa{};  // when the Japanese template places it differently
    int limit = 0;                    // edit: character limit at creation, 0 = none

    std::u16string_view Text(Language language) const {
        return language == Language::Japanese ? textJa : text;
    }
    DluRect Rect(Language language) const {
        return language == Language::Japanese && rectJa ? *rectJa : rect;
    }
    bool HasTabStop() const;
};

// Window styles of a dialog.
enum DialogStyle : unsigned {
    kSystemMenu = 1u << 0,  // the caption has a system menu and a close box
    kMinimizeBox = 1u << 1,
    kAppWindow = 1u << 2,  // shown in the task bar
    kVisible = 1u << 3,    // on screen as soon as it is made, before its first message
};

// A dialog template: the controls in template order, which is also the tab order.
struct DialogTemplate {
    int id = 0;
    std::u16string_view caption{};
    std::u16string_view captionJa{};
    DluSize size{};
    Font font{};
    std::vector<ControlTemplate> controls{};
    unsigned style = kSystemMenu;
    std::optional<DluSize> sizeJa{};
    std::optional<Font> fontJa{};

    std::u16string_view Caption(Language language) const {
        return language == Language::Japanese ? captionJa : caption;
    }
    DluSize Size(Language language) const {
        return language == Language::Japanese && sizeJa ? *sizeJa : size;
    }
    Font FontFor(Language language) const {
        return language == Language::Japanese && fontJa ? *fontJa : font;
    }
};

}  // namespace tavik::resources
