/*
 * Takes the language from the process environment, handing on getenv's null for an unset variable
 * unchanged.
 */
#include <cstdlib>

#include "resources/Language.h"

namespace tavik::resources {

Language CurrentLanguage() {
    return LanguageFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                              std::getenv("LANG"));
}

}  // namespace tavik::resources
