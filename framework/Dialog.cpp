#include "framework/Dialog.h"

#include <stdexcept>
#include <string>

#include "framework/Ui.h"
#include "framework/Window.h"
#include "resources/Language.h"
#include "resources/TemplateRegistry.h"

using tavik::framework::ControlState;
using tavik::framework::DialogState;
using tavik::framework::OnUiThread;
using tavik::framework::Ui;
using tavik::framework::Window;

void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
    control.Attach(*pDX->m_pDlgWnd, id);
}

void DDX_Text(CDataExchange* pDX, int id, std::u16string& value) {
    CWnd* control = pDX->m_pDlgWnd->GetDlgItem(id);
    if (control == nullptr) {
        throw std::logic_error("dialog " + std::to_string(pDX->m_pDlgWnd->GetTemplateId()) +
                               " has no control " + std::to_string(id));
    }
    if (pDX->m_bSaveAndValidate) {
        value = control->GetWindowText();
    } else {
        control->SetWindowText(value);
    }
}

CDialog::CDialog(UINT templateId, CWnd* /*parent*/) : templateId_(templateId) {
    dialog_ = this;
    id_ = 0;
}

// Defined here because the header only declares DialogState, and unique_ptr needs the full type to
// delete it.
CDialog::~CDialog() = default;

int CDialog::DoModal() {
    return OnUiThread([this] { return RunModal(); });
}

int CDialog::RunModal() {
    Ui& ui = Ui::Current();
    // Checked before Teardown exists, so a second DoModal throws without closing the run in
    // progress.
    if (state_) {
        throw std::logic_error("dialog " + std::to_string(templateId_) + " is already open");
    }
    const auto* source = tavik::resources::FindTemplate(static_cast<int>(templateId_));
    if (source == nullptr) {
        throw std::logic_error("no dialog template " + std::to_string(templateId_));
    }
    state_ = std::make_unique<DialogState>(*this, *source, tavik::resources::CurrentLanguage());
    serial_.store(state_->Serial());
    ui.Push(*state_);

    // Whatever way the run ends, the window leaves the screen and its state goes.
    struct Teardown {
        CDialog& dialog;
        Ui& ui;
        ~Teardown() {
            // The backend and the Ui still use the state, so it is freed last. This also runs when
            // OnInitDialog or the loop throws.
            ui.GetBackend().WindowClosed(*dialog.state_);
            ui.Pop(*dialog.state_);
            dialog.serial_.store(0);
            dialog.state_.reset();
        }
    } teardown{*this, ui};

    // true asks for the focus on the first control that takes it, as the platform does.
    if (OnInitDialog()) {
        // Chosen after OnInitDialog, so controls it disabled are passed over. With a label without
        // a tab stop, a disabled edit and an enabled button, the focus is 2; with no candidate it
        // stays -1.
        state_->focus = -1;
        for (std::size_t i = 0; i < state_->controls.size(); ++i) {
            const ControlState& control = state_->controls[i];
            if (control.enabled && control.source->HasTabStop()) {
                state_->focus = static_cast<int>(i);
                break;
            }
        }
    }
    ui.GetBackend().WindowOpened(*state_);
    state_->MarkShown();
    // OnInitDialog may already have called EndDialog; the loop is then skipped.
    if (!state_->Ended()) {
        ui.GetBackend().RunModalLoop(*state_);
    }
    // The result is read before Teardown frees the state.
    return state_->Result();
}

void CDialog::EndDialog(int result) {
    OnUiThread([&] {
        DialogState& state = OpenState();
        // Only marks the end. The state stays usable until the loop returns and RunModal unwinds,
        // so a handler can go on after this call.
        state.End(result);
        Ui::Current().GetBackend().WindowEnded(state);
    });
}

std::uintptr_t CDialog::GetSafeHwnd() const {
    return OnUiThread([this]() -> std::uintptr_t {
        return state_ ? Ui::Current().GetBackend().NativeHandle(*state_) : 0;
    });
}

bool CDialog::IsOpen() const {
    return serial_.load() != 0;
}

DialogState& CDialog::OpenState() const {
    if (!state_) {
        throw std::logic_error("dialog " + std::to_string(templateId_) + " is not open");
    }
    return *state_;
}

bool CDialog::UpdateData(bool saveAndValidate) {
    CDataExchange exchange(*this, saveAndValidate);
    DoDataExchange(&exchange);
    return true;
}

CWnd* CDialog::GetDlgItem(int id) {
    return OnUiThread([&]() -> CWnd* {
        if (!state_ || state_->Find(id) == nullptr) {
            return nullptr;
        }
        // Wrappers are made on first request and kept as long as the dialog object, so a returned
        // pointer stays the same across calls.
        auto& item = items_[id];
        if (!item) {
            item = std::make_unique<CWnd>();
            item->Attach(*this, id);
        }
        return item.get();
    });
}

UINT_PTR CDialog::SetTimer(UINT_PTR id, UINT elapse) {
    return OnUiThread([&] {
        DialogState& state = OpenState();
        state.timers[id] = elapse;
        Ui::Current().GetBackend().TimerChanged(state, id);
        return id;
    });
}

bool CDialog::KillTimer(UINT_PTR id) {
    return OnUiThread([&] {
        DialogState& state = OpenState();
        const bool had = state.timers.erase(id) > 0;
        if (had) {
            Ui::Current().GetBackend().TimerChanged(state, id);
        }
        return had;
    });
}

bool CDialog::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const std::uint64_t serial = serial_.load();
    if (serial == 0) {
        return false;
    }
    Ui::Current().Queue().Post([this, serial, message, wParam, lParam] {
        // The lookup must come before any use of this: the dialog may have closed or been
        // destroyed since the message was queued. The serial ties the message to the run it was
        // posted in.
        const Window* window = Ui::Current().FindWindow(serial);
        if (window != nullptr && !window->Ended()) {
            SendMessage(message, wParam, lParam);
        }
    });
    return true;
}

LRESULT CDialog::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return OnUiThread([&]() -> LRESULT {
        // A mapped handler replaces the default below; it has to call OnTimer or OnSysCommand
        // itself to keep that.
        if (const MessageEntry* entry = GetMessageMap().Find(message, wParam)) {
            return entry->handler(*this, wParam, lParam);
        }
        switch (message) {
            case WM_COMMAND:
                // The low word is the control id and the high word the notification, so a click on
                // OK arrives as wParam 1.
                if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDOK) {
                    OnOK();
                } else if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDCANCEL) {
                    OnCancel();
                }
                break;
            case WM_TIMER:
                OnTimer(static_cast<UINT_PTR>(wParam));
                break;
            case WM_SYSCOMMAND:
                OnSysCommand(static_cast<UINT>(wParam), lParam);
                break;
            default:
                break;
        }
        return 0;
    });
}

CMenu* CDialog::GetSystemMenu(bool revert) {
    return OnUiThread([&]() -> CMenu* {
        DialogState& state = OpenState();
        if ((state.Template().style & tavik::resources::kSystemMenu) == 0) {
            return nullptr;
        }
        if (revert) {
            state.systemMenu = {tavik::framework::CloseCommand(state.Language())};
        }
        return &systemMenu_;
    });
}

HICON CDialog::SetIcon(HICON icon, bool bigIcon) {
    return OnUiThread([&] {
        DialogState& state = OpenState();
        HICON& slot = bigIcon ? state.bigIcon : state.smallIcon;
        const HICON previous = slot;
        slot = icon;
        return previous;
    });
}

bool CDialog::OnInitDialog() {
    // This first exchange is what binds the control members; an override that skips it must not
    // use them yet.
    UpdateData(false);
    return true;
}

void CDialog::OnOK() {
    if (!UpdateData(true)) {
        return;
    }
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange* /*pDX*/) {}

const MessageMap& CDialog::GetMessageMap() const {
    static const MessageMap empty;
    return empty;
}

void CDialog::OnTimer(UINT_PTR /*id*/) {}

void CDialog::OnSysCommand(UINT id, LPARAM /*lParam*/) {
    // The platform uses the low four bits of a system command itself: 0xF063 masks to 0xF060,
    // SC_CLOSE.
    if ((id & 0xFFF0) != SC_CLOSE) {
        return;
    }
    // The close box is Cancel, unless Cancel is there and disabled.
    const ControlState* cancel = OpenState().Find(IDCANCEL);
    if (cancel == nullptr || cancel->enabled) {
        // Posted as a click, so a handler mapped to Cancel gets it too.
        PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
}
