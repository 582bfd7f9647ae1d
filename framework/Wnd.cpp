/*
 * Lets dialog code reach a control, or the dialog itself, through a wrapper that holds only the
 * owning dialog and an id. The wrapper keeps no pointer to the control's state: Control() looks it
 * up on each use, and throws when the wrapper is unbound or the dialog is not open. The public
 * operations run through OnUiThread, so a worker may call them and waits for the outcome,
 * including any exception. Attach has to come before the other calls on a control wrapper.
 */
#include "framework/Wnd.h"

#include <stdexcept>
#include <string>

#include "framework/Dialog.h"
#include "framework/Ui.h"
#include "framework/Window.h"
#include "text/Wipe.h"

using tavik::framework::ControlState;
using tavik::framework::DialogState;
using tavik::framework::OnUiThread;
using tavik::framework::Ui;
using tavik::resources::ControlKind;

// The dialog's own wrapper is recognised by dialog_ pointing at the object itself. An unbound
// wrapper has a null dialog_ and gives false, so it goes on to Control(), which throws.
bool CWnd::IsDialogItself() const {
    return static_cast<const CWnd*>(dialog_) == this;
}

void CWnd::Attach(CDialog& dialog, int id) {
    OnUiThread([&] {
        if (dialog_ != nullptr) {
            // Binding again to the same dialog and id is a no-op, checked before the state is
            // asked for, so it also works while the dialog is not open.
            if (dialog_ == &dialog && id_ == id) {
                return;
            }
            throw std::logic_error("control " + std::to_string(id) + " is bound twice");
        }
        DialogState* state = dialog.State();
        if (state == nullptr) {
            throw std::logic_error("dialog " + std::to_string(dialog.GetTemplateId()) +
                                   " is not open");
        }
        const ControlState* control = state->Find(id);
        if (control == nullptr) {
            throw std::logic_error("dialog " + std::to_string(dialog.GetTemplateId()) +
                                   " has no control " + std::to_string(id));
        }
        if (!Accepts(control->kind)) {
            throw std::logic_error("control " + std::to_string(id) +
                                   " is not of the kind its member expects");
        }
        // Set only after every check has passed, so a failed Attach leaves the wrapper unbound.
        dialog_ = &dialog;
        id_ = id;
    });
}

// A plain CWnd takes any kind of control; Attach asks this before it binds.
bool CWnd::Accepts(ControlKind /*kind*/) const {
    return true;
}

// The reference points into the open dialog's state and must not be kept beyond the current
// operation.
ControlState& CWnd::Control() const {
    if (dialog_ == nullptr) {
        throw std::logic_error("a control member is used before it is bound");
    }
    DialogState* state = dialog_->State();
    if (state == nullptr) {
        throw std::logic_error("control " + std::to_string(id_) + " is used while dialog " +
                               std::to_string(dialog_->GetTemplateId()) + " is not open");
    }
    ControlState* control = state->Find(id_);
    if (control == nullptr) {
        throw std::logic_error("dialog " + std::to_string(dialog_->GetTemplateId()) +
                               " has no control " + std::to_string(id_));
    }
    return *control;
}

// Expects a control that Control() has just returned: that proves the dialog is open, and IndexOf
// needs the element itself.
void CWnd::Changed(ControlState& control) const {
    DialogState& state = *dialog_->State();
    Ui::Current().GetBackend().ControlChanged(state, state.IndexOf(control));
}

// Returns whether the control was disabled before the call. Disabling an enabled control gives
// false, and enabling it again gives true. The backend is told only on a real change, and for the
// dialog itself the call does nothing.
bool CWnd::EnableWindow(bool enable) {
    return OnUiThread([&] {
        if (IsDialogItself()) {
            return false;
        }
        ControlState& control = Control();
        const bool wasDisabled = !control.enabled;
        if (control.enabled != enable) {
            control.enabled = enable;
            DialogState& state = *dialog_->State();
            // The keyboard would die with the focus on a disabled control: it moves on.
            if (!enable && state.focus == state.IndexOf(control)) {
                // Becomes -1, no focus, when no other enabled tab stop exists.
                state.focus = state.NextTabStop(state.focus);
            }
            Changed(control);
        }
        return wasDisabled;
    });
}

bool CWnd::IsWindowEnabled() const {
    // The dialog itself always counts as enabled, matching EnableWindow, which leaves it alone.
    return OnUiThread([&] { return IsDialogItself() || Control().enabled; });
}

void CWnd::SetWindowText(std::u16string_view text) {
    OnUiThread([&] {
        if (IsDialogItself()) {
            DialogState* state = dialog_->State();
            if (state == nullptr) {
                throw std::logic_error("dialog " + std::to_string(dialog_->GetTemplateId()) +
                                       " is not open");
            }
            state->caption = std::u16string(text);
            Ui::Current().GetBackend().CaptionChanged(*state);
            return;
        }
        ControlState& control = Control();
        if (control.kind == ControlKind::Combo || control.kind == ControlKind::List) {
            return;  // a drop-down list shows its selected row; a list has no text
        }
        // What an edit held may be a password: overwritten, not just let go.
        tavik::text::Replace(control.text, std::u16string(text));
        // The backend is told before EN_CHANGE goes out, because the handler may set texts in
        // turn. The text is taken whole here; the control's limit applies only to what a person
        // types.
        Changed(control);
        if (control.kind == ControlKind::Edit) {
            dialog_->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(id_), EN_CHANGE), 0);
        }
    });
}

std::u16string CWnd::GetWindowText() const {
    return OnUiThread([&] {
        if (IsDialogItself()) {
            DialogState* state = dialog_->State();
            // A dialog that is not open gives an empty caption, whereas a control of such a dialog
            // throws in Control().
            return state != nullptr ? state->caption : std::u16string();
        }
        const ControlState& control = Control();
        if (control.kind == ControlKind::Combo) {
            // CB_ERR is negative, so a combo box without a selection gives an empty text and items
            // is not indexed.
            return control.selection >= 0
                       ? control.items[static_cast<std::size_t>(control.selection)].text
                       : std::u16string();
        }
        return control.kind == ControlKind::List ? std::u16string() : control.text;
    });
}

int CWnd::GetWindowTextLength() const {
    // Counts UTF-16 units, so a character outside the basic plane counts as two.
    return static_cast<int>(GetWindowText().size());
}

void CWnd::SetFocus() {
    OnUiThread([&] {
        if (IsDialogItself()) {
            return;
        }
        ControlState& control = Control();
        // A disabled control is passed over silently and the focus stays where it was.
        if (control.enabled) {
            DialogState& state = *dialog_->State();
            state.focus = state.IndexOf(control);
        }
    });
}
