/*
 * Shows a modal message box and returns its result. The type is split into buttons and icon first,
 * then the box is pushed on the Ui, opened and run by the backend on the user-interface thread,
 * and removed again even if the loop throws.
 */
#include "framework/MessageBox.h"

#include <stdexcept>
#include <string>

#include "framework/Ui.h"
#include "framework/Window.h"
#include "resources/StringTable.h"

using tavik::framework::BoxButtons;
using tavik::framework::BoxIcon;
using tavik::framework::MessageBoxWindow;
using tavik::framework::Ui;

namespace {

BoxButtons ButtonsOf(UINT type) {
    // The low four bits choose the buttons and the next four the icon: 0x34 is MB_YESNO (4) with
    // MB_ICONEXCLAMATION (0x30). Higher bits are ignored.
    switch (type & 0x0F) {
        case MB_OK:
            return BoxButtons::Ok;
        case MB_OKCANCEL:
            return BoxButtons::OkCancel;
        case MB_YESNO:
            return BoxButtons::YesNo;
        default:
            throw std::logic_error("message box buttons " + std::to_string(type & 0x0F) +
                                   " are not supported");
    }
}

BoxIcon IconOf(UINT type) {
    switch (type & 0xF0) {
        case 0:
            return BoxIcon::None;
        case MB_ICONERROR:
            return BoxIcon::Error;
        case MB_ICONEXCLAMATION:
            return BoxIcon::Exclamation;
        case MB_ICONINFORMATION:
            return BoxIcon::Information;
        default:
            throw std::logic_error("message box icon " + std::to_string(type & 0xF0) +
                                   " is not supported");
    }
}

}  // namespace

int AfxMessageBox(std::u16string_view text, UINT type, UINT /*helpId*/) {
    // Decoded before a window exists, so an unsupported type throws with nothing to undo.
    const BoxButtons buttons = ButtonsOf(type);
    const BoxIcon icon = IconOf(type);
    return tavik::framework::OnUiThread([&] {
        Ui& ui = Ui::Current();
        MessageBoxWindow box(std::u16string(text), icon, buttons);
        ui.Push(box);
        struct Teardown {
            Ui& ui;
            MessageBoxWindow& box;
            // Declared after box, so this runs while the box is still alive.
            ~Teardown() {
                ui.GetBackend().WindowClosed(box);
                ui.Pop(box);
            }
        } teardown{ui, box};
        ui.GetBackend().WindowOpened(box);
        box.MarkShown();
        ui.GetBackend().RunModalLoop(box);
        return box.Result();
    });
}

int AfxMessageBox(UINT promptId, UINT type, UINT helpId) {
    return AfxMessageBox(tavik::resources::LoadString(promptId), type, helpId);
}
