#pragma once

#include <cstdlib>

#include "tests/support/Portable.h"

// Texts in English whatever this machine's locale: the language follows LC_ALL, then
// LC_MESSAGES, then LANG.
inline void SpeakEnglish() {
    tavik::test::UnsetEnv("LC_ALL");
    tavik::test::UnsetEnv("LC_MESSAGES");
    tavik::test::SetEnv("LANG", "en_US.UTF-8");
}
