#pragma once

#include <cstdint>

namespace tavik::resources {

enum class Language { English, Japanese };

// Japanese when the first of LC_ALL, LC_MESSAGES, LANG that is set and not empty begins
// with "ja"; English otherwise. Null stands for an unset variable.
Language LanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang);

// Japanese when the primary language of a Windows language identifier (its low ten
// bits) is Japanese, whatever its region; English otherwise.
Language LanguageFromUiLanguage(std::uint16_t languageId);

// The user's interface language, read each time it is asked for: on Linux from the
// environment, on Windows from the user's interface language.
Language CurrentLanguage();

}  // namespace tavik::resources
