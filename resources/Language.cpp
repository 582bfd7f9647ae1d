/*
 * Reduces a locale name or a Windows language identifier to one of the two languages, with English
 * for whatever is not Japanese.
 */
#include "resources/Language.h"

#include <string_view>

namespace tavik::resources {

Language LanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* value : {lcAll, lcMessages, lang}) {
        // The first non-empty value ends the search: LC_ALL=C gives English even when LANG is
        // ja_JP.UTF-8.
        if (value != nullptr && *value != '\0') {
            return std::string_view(value).starts_with("ja") ? Language::Japanese
                                                             : Language::English;
        }
    }
    return Language::English;
}

Language LanguageFromUiLanguage(std::uint16_t languageId) {
    constexpr std::uint16_t kPrimaryMask = 0x3FF;
    constexpr std::uint16_t kJapanese = 0x11;
    // The bits above the mask hold the region: 0x0411 & 0x3FF leaves 0x11, Japanese.
    return (languageId & kPrimaryMask) == kJapanese ? Language::Japanese : Language::English;
}

}  // namespace tavik::resources
