/*
 * Edits the system menu of an open dialog. The items live in the DialogState, not in CMenu, so
 * they go when the dialog closes; from then on changes return false and the count is -1.
 */
#include "framework/Menu.h"

#include <algorithm>

#include "framework/Dialog.h"
#include "framework/Ui.h"
#include "framework/Window.h"

using tavik::framework::MenuItem;
using tavik::framework::OnUiThread;

bool CMenu::AppendMenu(UINT flags, UINT_PTR id, std::u16string_view text) {
    return OnUiThread([&] {
        auto* state = dialog_.State();
        if (state == nullptr) {
            return false;
        }
        if ((flags & MF_SEPARATOR) != 0) {
            // A separator ignores the id and text passed in and is stored with id 0.
            state->systemMenu.push_back({0, {}, true});
        } else {
            state->systemMenu.push_back({static_cast<UINT>(id), std::u16string(text), false});
        }
        return true;
    });
}

bool CMenu::DeleteMenu(UINT id, UINT /*flags*/) {
    return OnUiThread([&] {
        auto* state = dialog_.State();
        if (state == nullptr) {
            return false;
        }
        auto& items = state->systemMenu;
        // Separators are skipped, or deleting id 0 would remove one. If two items share an id,
        // only the first goes.
        const auto it = std::find_if(items.begin(), items.end(), [id](const MenuItem& item) {
            return !item.separator && item.id == id;
        });
        if (it == items.end()) {
            return false;
        }
        items.erase(it);
        return true;
    });
}

int CMenu::GetMenuItemCount() const {
    return OnUiThread([&] {
        auto* state = dialog_.State();
        return state != nullptr ? static_cast<int>(state->systemMenu.size()) : -1;
    });
}
