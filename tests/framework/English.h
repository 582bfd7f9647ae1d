#pragma once

#include <cstdlib>

// Texts in English whatever this machine's locale: the language follows LC_ALL, then
// LC_MESSAGES, then LANG.
inline void SpeakEnglish() {
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    ::setenv("LANG", "en_US.UTF-8", 1);
}
