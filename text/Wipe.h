#pragma once
// Passwords and a manual key are held as text only as long as the dialogs need them, and
// overwritten before their memory goes back: freed memory keeps what it held, for the next
// reader of the process's memory or of a dump.

#include <cstddef>
#include <string>
#include <utility>

namespace tavik::text {

// Overwrites every unit the string's buffer has room for, and empties it.
inline void Wipe(std::u16string& secret) {
    secret.resize(secret.capacity());  // within its room: nothing is moved or freed
    volatile char16_t* units = secret.data();
    for (std::size_t i = 0; i < secret.size(); ++i) {
        units[i] = 0;
    }
    secret.clear();
}

// Puts next in place of a held secret: a plain assignment could free the old buffer as it
// was, and a moved-from short text keeps its units.
inline void Replace(std::u16string& held, std::u16string next) {
    Wipe(held);
    held = std::move(next);
    Wipe(next);
}

}  // namespace tavik::text
