#pragma once

namespace tavik::resources {

enum class Language { English, Japanese };

// Japanese when the first of LC_ALL, LC_MESSAGES, LANG that is set and not empty begins
// with "ja"; English otherwise. Null stands for an unset variable.
Language LanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang);

// The user's language, read from the environment each time it is asked for.
Language CurrentLanguage();

}  // namespace tavik::resources
