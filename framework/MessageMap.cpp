/*
 * Finds the handler row for a message; the first match wins, and base maps are tried in turn when
 * this one has none.
 */
#include "framework/MessageMap.h"

const MessageEntry* MessageMap::Find(UINT message, WPARAM wParam) const {
    for (const MessageEntry& entry : entries_) {
        if (entry.message != message) {
            continue;
        }
        // The id is sign-extended from 16 bits, so 0xFFFF matches a control id of -1.
        if (message != WM_COMMAND ||
            (entry.controlId == static_cast<int>(static_cast<std::int16_t>(LOWORD(wParam))) &&
             entry.code == HIWORD(wParam))) {
            return &entry;
        }
    }
    return base_ != nullptr ? base_->Find(message, wParam) : nullptr;
}
