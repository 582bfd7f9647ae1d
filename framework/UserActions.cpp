/*
 * Turns a person's input into changes of the window state and messages to the dialog's owner. An
 * action on a control first passes Usable, then moves the focus, changes the state, tells the
 * backend, and sends WM_COMMAND last, so the handler sees the finished change. A refusal returns
 * its reason before anything has been altered. Message boxes have no owner to notify: their
 * actions all lead to Answer, which ends the box. Handlers run inside SendMessage and may end
 * windows, so little is touched after a send.
 */
#include "framework/UserActions.h"

#include <utility>
#include <vector>

#include "framework/Dialog.h"
#include "framework/Ui.h"
#include "text/Wipe.h"

namespace tavik::framework {
namespace {

using resources::ControlKind;

std::string Name(const ControlState& control) {
    return "control " + std::to_string(control.id);
}

// Looks the control up and hands it back through the reference. The pointer is null for an unknown
// id, and also for -1, which Find does not match; callers may use it only when nothing is
// returned.
ActionRefused Usable(DialogState& dialog, int id, ControlState*& control) {
    control = dialog.Find(id);
    if (control == nullptr) {
        return "dialog " + std::to_string(dialog.TemplateId()) + " has no control " +
               std::to_string(id);
    }
    if (!control->enabled) {
        return Name(*control) + " is disabled";
    }
    return std::nullopt;
}

// Packs the id into the low word and the notification code into the high word, as WM_COMMAND
// carries them.
void Notify(DialogState& dialog, int id, UINT code) {
    dialog.Owner().SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(id), code), 0);
}

void Changed(DialogState& dialog, const ControlState& control) {
    Ui::Current().GetBackend().ControlChanged(dialog, dialog.IndexOf(control));
}

// A group runs from the nearest control at or before index that carries kGroup up to, but not
// including, the next one that does. With kGroup on controls 3 and 7 and index 5, first steps back
// 5, 4, 3 and last goes 6, 7, so controls 3 to 6 are covered. Without any kGroup the range is the
// whole dialog.
void CheckRadio(DialogState& dialog, int index) {
    auto& controls = dialog.controls;
    std::size_t first = static_cast<std::size_t>(index);
    while (first > 0 && (controls[first].style & resources::kGroup) == 0) {
        --first;
    }
    std::size_t last = static_cast<std::size_t>(index) + 1;
    while (last < controls.size() && (controls[last].style & resources::kGroup) == 0) {
        ++last;
    }
    for (std::size_t i = first; i < last; ++i) {
        ControlState& control = controls[i];
        const bool checked = static_cast<int>(i) == index;
        // Other kinds of control inside the group are passed over, and the backend hears only of
        // radio buttons whose state really changes.
        if (control.kind == ControlKind::Radio && control.checked != checked) {
            control.checked = checked;
            Changed(dialog, control);
        }
    }
}

bool IsPushButton(const ControlState& control) {
    return control.kind == ControlKind::Button || control.kind == ControlKind::DefaultButton;
}

}  // namespace

ActionRefused Click(DialogState& dialog, int id) {
    ControlState* control = nullptr;
    if (auto refused = Usable(dialog, id, control)) {
        return refused;
    }
    if (!control->IsButtonLike()) {
        return Name(*control) + " is not a button";
    }
    dialog.focus = dialog.IndexOf(*control);
    if (control->kind == ControlKind::Check) {
        control->checked = !control->checked;
        Changed(dialog, *control);
    } else if (control->kind == ControlKind::Radio) {
        CheckRadio(dialog, dialog.IndexOf(*control));
    }
    // Sent for every kind of button, even for a radio button that was already checked. The control
    // pointer is not used afterwards, since the handler may do anything to the dialog.
    Notify(dialog, id, BN_CLICKED);
    return std::nullopt;
}

ActionRefused Type(DialogState& dialog, int id, std::u16string_view text) {
    ControlState* control = nullptr;
    if (auto refused = Usable(dialog, id, control)) {
        return refused;
    }
    if (control->kind != ControlKind::Edit) {
        return Name(*control) + " is not an edit";
    }
    if ((control->style & resources::kReadOnly) != 0) {
        return Name(*control) + " is read-only";
    }
    dialog.focus = dialog.IndexOf(*control);
    // The text is cut first, so the stored text never exceeds a positive limit. Replace overwrites
    // the old content, which may be a password.
    tavik::text::Replace(control->text,
                         std::u16string(text.substr(0, CutAt(text, control->limit))));
    Changed(dialog, *control);
    Notify(dialog, id, EN_CHANGE);
    return std::nullopt;
}

ActionRefused Select(DialogState& dialog, int id, int row) {
    ControlState* control = nullptr;
    if (auto refused = Usable(dialog, id, control)) {
        return refused;
    }
    if (control->kind != ControlKind::Combo) {
        return Name(*control) + " is not a combo box";
    }
    // The test for a negative row comes first, because the cast would turn -1 into a huge number.
    // An empty list refuses every row.
    if (row < 0 || static_cast<std::size_t>(row) >= control->items.size()) {
        return Name(*control) + " has no row " + std::to_string(row);
    }
    dialog.focus = dialog.IndexOf(*control);
    // Choosing the row that is already selected still counts as a change and is notified.
    control->selection = row;
    Changed(dialog, *control);
    Notify(dialog, id, CBN_SELCHANGE);
    return std::nullopt;
}

ActionRefused PressEnter(Window& window) {
    if (window.GetKind() == Window::Kind::MessageBox) {
        auto& box = static_cast<MessageBoxWindow&>(window);
        // The default button is Yes on a Yes/No box and OK on the other two.
        return Answer(box, box.Buttons() == BoxButtons::YesNo ? IDYES : IDOK);
    }
    // Window has just two kinds, so whatever is not a message box is a dialog and the cast holds.
    auto& dialog = static_cast<DialogState&>(window);
    if (dialog.focus >= 0) {
        const ControlState& focused = dialog.controls[static_cast<std::size_t>(dialog.focus)];
        // A focused check box, radio button or edit does not take Enter; the search for the
        // default button follows, as it does when the focused push button is disabled.
        if (IsPushButton(focused) && focused.enabled) {
            Notify(dialog, focused.id, BN_CLICKED);
            return std::nullopt;
        }
    }
    for (const ControlState& control : dialog.controls) {
        if (control.kind == ControlKind::DefaultButton) {
            if (control.enabled) {
                Notify(dialog, control.id, BN_CLICKED);
            }
            // A disabled default button swallows the key: returning here keeps the IDOK below from
            // being sent in its place.
            return std::nullopt;
        }
    }
    Notify(dialog, IDOK, BN_CLICKED);
    return std::nullopt;
}

ActionRefused PressEscape(Window& window) {
    if (window.GetKind() == Window::Kind::MessageBox) {
        auto& box = static_cast<MessageBoxWindow&>(window);
        switch (box.Buttons()) {
            case BoxButtons::Ok:
                return Answer(box, IDOK);
            case BoxButtons::OkCancel:
                return Answer(box, IDCANCEL);
            case BoxButtons::YesNo:
                return "a Yes/No message box does not take Escape";
        }
    }
    // Goes to the owner whether or not the dialog has a control with the id IDCANCEL.
    Notify(static_cast<DialogState&>(window), IDCANCEL, BN_CLICKED);
    return std::nullopt;
}

ActionRefused Close(Window& window) {
    if (window.GetKind() == Window::Kind::MessageBox) {
        auto& box = static_cast<MessageBoxWindow&>(window);
        if (box.Buttons() == BoxButtons::YesNo) {
            return "a Yes/No message box has no close box";
        }
        // Only OK and OK/Cancel boxes get this far, and Escape answers those with OK and Cancel
        // respectively.
        return PressEscape(box);
    }
    auto& dialog = static_cast<DialogState&>(window);
    if (!dialog.HasCloseBox()) {
        return "dialog " + std::to_string(dialog.TemplateId()) + " has no close box";
    }
    dialog.Owner().SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    return std::nullopt;
}

ActionRefused ChooseSystemCommand(DialogState& dialog, UINT id) {
    for (const MenuItem& item : dialog.systemMenu) {
        if (!item.separator && item.id == id) {
            dialog.Owner().SendMessage(WM_SYSCOMMAND, id, 0);
            // Leaves at once, because the handler may have changed the menu this loop walks over.
            return std::nullopt;
        }
    }
    return "the system menu of dialog " + std::to_string(dialog.TemplateId()) + " has no command " +
           std::to_string(id);
}

ActionRefused Answer(MessageBoxWindow& box, int button) {
    if (!box.HasButton(button)) {
        return "the message box has no such button";
    }
    // The result is recorded before the backend is told, so the backend finds Ended() and Result()
    // already set.
    box.End(button);
    Ui::Current().GetBackend().WindowEnded(box);
    return std::nullopt;
}

// Works in two passes: it first notes the serial and timer id of everything due, then fires from
// that list. Handlers can therefore change the window stack and the timer maps without disturbing
// a loop over them. A timer started during the round waits for the next one. The intervals play no
// part.
void FireTimerRound() {
    Ui& ui = Ui::Current();
    std::vector<std::pair<std::uint64_t, UINT_PTR>> due;
    for (const Window* window : ui.Windows()) {
        if (window->GetKind() == Window::Kind::Dialog && !window->Ended()) {
            for (const auto& timer : static_cast<const DialogState*>(window)->timers) {
                due.emplace_back(window->Serial(), timer.first);
            }
        }
    }
    // A handler may end windows or stop timers: each one is looked up again before it fires.
    for (const auto& [serial, id] : due) {
        Window* window = ui.FindWindow(serial);
        if (window == nullptr || window->Ended()) {
            continue;
        }
        // Only dialogs were noted and serials are not reused, so the window found is a dialog.
        auto* dialog = static_cast<DialogState*>(window);
        if (dialog->timers.contains(id)) {
            dialog->Owner().SendMessage(WM_TIMER, id, 0);
        }
    }
}

// For the units a, b, high surrogate, low surrogate and a limit of 3, the cut would fall after the
// high surrogate, so it moves back to 2. With a limit of 1, a text that starts with a pair is cut
// to nothing. A text that fits is returned at full length without looking at its units.
std::size_t CutAt(std::u16string_view text, int limit) {
    if (limit <= 0 || text.size() <= static_cast<std::size_t>(limit)) {
        return text.size();
    }
    std::size_t cut = static_cast<std::size_t>(limit);
    // Never keep half of a surrogate pair.
    if (cut > 0 && text[cut - 1] >= 0xD800 && text[cut - 1] <= 0xDBFF) {
        --cut;
    }
    return cut;
}

}  // namespace tavik::framework
