/*
 * Maps the Windows user's default UI language to the program's Language value.
 */
#include <windows.h>

#include "resources/Language.h"

namespace tavik::resources {

Language CurrentLanguage() {
    return LanguageFromUiLanguage(::GetUserDefaultUILanguage());
}

}  // namespace tavik::resources
