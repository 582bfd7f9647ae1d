/*
 * Runs the program's modal windows on wx and carries events and failures between them.
 * WindowOpened creates the window on screen and enters it in windows_, RunModalLoop puts it on the
 * modal_ stack and blocks in ShowModal, and WindowClosed takes it out again. Events from widgets,
 * timers and posted work go through Dispatch, which keeps exceptions out of the toolkit: Fail
 * stores the first one and ends the top loop, and RunModalLoop throws it again for the loop below.
 */
#include "framework/backends/wx/WxBackend.h"

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <utility>

#include "framework/Ui.h"
#include "framework/WinApp.h"
#include "framework/backends/Main.h"
#include "framework/backends/wx/BoxWindow.h"
#include "framework/backends/wx/DialogWindow.h"
#include "framework/backends/wx/Look.h"
#include "framework/backends/wx/ScriptDriver.h"
#include "resources/Language.h"
#include "system/OwnPath.h"
#include "text/Utf.h"

namespace tavik::ui {
namespace {

using framework::DialogState;
using framework::MessageBoxWindow;
using framework::Window;

// The program's flow runs outside the application object, one modal window after another.
class Application : public wxApp {};

void ReportAssertion(const wxString& file, int line, const wxString& /*function*/,
                     const wxString& condition, const wxString& message) {
    std::cerr << "wx: " << file << ':' << line << ": " << condition << ' ' << message << std::endl;
}

bool IsSet(const char* variable) {
    // A variable that is set but empty counts as not set.
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

framework::Ui* CurrentUi() {
    try {
        return &framework::Ui::Current();
    } catch (const std::logic_error&) {
        return nullptr;  // the run has ended
    }
}

wxString BoxCaption() {
    const CWinApp* app = AfxGetApp();
    return app != nullptr && !app->m_pszAppName.empty() ? ToWx(app->m_pszAppName)
                                                        : wxString("TavikApp");
}

}  // namespace

std::unique_ptr<framework::Backend> CreateInteractiveBackend(std::string& whyNot) {
    return WxBackend::Create(whyNot);
}

WxBackend::WxBackend() = default;

std::unique_ptr<WxBackend> WxBackend::Create(std::string& whyNot) {
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) {
        whyNot =
            "no display to show windows on (DISPLAY is not set); TAVIK_UI=script runs "
            "without one";
        return nullptr;
    }
    // GTK names the windows' class after the program, as the desktop entry expects.
    static std::string name = [] {
        // "/usr/bin/tool" gives "tool"; a path without a slash is used whole.
        const std::string path = text::ToUtf8(OwnProgramPath());
        const auto slash = path.rfind('/');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }();
    // The name and the array are static because the toolkit may keep pointers to them. The
    // program's own arguments are not passed on.
    static char* argv[] = {name.data(), nullptr};
    int argc = 1;
    // Nothing here draws with OpenGL, yet GDK probes for it when it opens the display,
    // loading Mesa on every start: a fifth of the time to the first window. A value the
    // user set stays.
    setenv("GDK_GL", "disable", 0);
    wxApp::SetInstance(new Application);  // wx owns it
    wxLog::EnableLogging(false);          // GTK's own complaint would be a second line
    // This starts the toolkit without entering a main loop; events are handled later, inside each
    // ShowModal.
    if (!wxEntryStart(argc, argv)) {
        const char* display = std::getenv("DISPLAY");
        whyNot = std::string("cannot open the display ") +
                 (display != nullptr ? std::string("\"") + display + "\"" : "");
        return nullptr;
    }
    wxLog::EnableLogging(true);
    // SetActiveTarget returns the previous target, which now belongs to the caller and is deleted.
    // Log messages go to the error stream from here on.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxSetAssertHandler(ReportAssertion);
    InstallCompactStyle();

    std::unique_ptr<WxBackend> backend(new WxBackend);
    if (IsSet("TAVIK_UI_SCRIPT")) {
        const char* path = std::getenv("TAVIK_UI_SCRIPT");
        auto script = std::make_unique<std::ifstream>(path);
        if (!*script) {
            std::cerr << "error: cannot read the script " << path << std::endl;
            // A script that cannot be read ends the program with status 2, unlike a missing
            // display, which returns null and fills whyNot.
            std::exit(2);
        }
        backend->script_ =
            std::make_unique<ScriptDriver>(*backend, std::move(script), std::cout, std::cerr);
    }
    return backend;
}

WxBackend::~WxBackend() {
    // The driver holds a wx timer and a reference to this backend, so it has to go while the
    // toolkit is still up.
    script_.reset();
    wxEntryCleanup();
}

ShownWindow* WxBackend::Find(const Window& window) const {
    const auto found = windows_.find(&window);
    return found != windows_.end() ? found->second : nullptr;
}

void WxBackend::WindowOpened(Window& window) {
    // The innermost modal window becomes the parent, so the new one stays above it.
    wxWindow* parent = modal_.empty() ? nullptr : modal_.back();
    ShownWindow* shown = nullptr;
    UseToolkitLanguage(window.GetKind() == Window::Kind::Dialog
                           ? static_cast<DialogState&>(window).Language()
                           : resources::CurrentLanguage());
    if (window.GetKind() == Window::Kind::Dialog) {
        shown = new DialogWindow(*this, static_cast<DialogState&>(window), parent);
    } else {
        shown = new BoxWindow(*this, static_cast<MessageBoxWindow&>(window), parent, BoxCaption());
    }
    // The entry comes before the script is told, so that Find already knows the window.
    windows_[&window] = shown;
    if (script_) {
        script_->WindowOpened(window);
    }
}

void WxBackend::RunModalLoop(Window& window) {
    ShownWindow* shown = Find(window);
    if (shown == nullptr) {
        throw std::logic_error("a window runs that was never opened");
    }
    // The window is pushed before its loop starts, because WindowEnded, Fail and AfterDispatch all
    // act on the top of the stack.
    modal_.push_back(shown);
    Wake();  // what was posted before the loop ran
    shown->ShowModal();
    modal_.pop_back();
    if (failure_) {
        // The failure is cleared and thrown after the pop. If this call was made from a handler of
        // an outer window, that window's Dispatch catches it, stores it again and ends the next
        // loop; otherwise it leaves through the caller.
        std::rethrow_exception(std::exchange(failure_, nullptr));
    }
    // A window below that the program ended while this one was on top ends now.
    if (!modal_.empty() && modal_.back()->Model().Ended() && modal_.back()->IsModal()) {
        modal_.back()->EndModal(modal_.back()->Model().Result());
    }
}

void WxBackend::WindowEnded(Window& window) {
    // Only the innermost loop can end now; RunModalLoop ends the others in turn.
    if (!modal_.empty() && &modal_.back()->Model() == &window && modal_.back()->IsModal()) {
        modal_.back()->EndModal(window.Result());
    }
}

void WxBackend::WindowClosed(Window& window) {
    const auto found = windows_.find(&window);
    if (found == windows_.end()) {
        return;
    }
    ShownWindow* shown = found->second;
    // Once the entry is gone Find returns null, and later changes to this window are ignored.
    windows_.erase(found);
    if (script_) {
        script_->WindowClosed(window);
    }
    // Destroy deletes a top-level window later, from the event loop, so events can still arrive in
    // between; Detach comes first to have them dropped.
    shown->Detach();
    shown->Hide();
    shown->Destroy();
}

void WxBackend::ControlChanged(DialogState& dialog, int index) {
    // The cast holds because WindowOpened makes a DialogWindow for each window of the dialog kind.
    // A dialog that is not on screen gives null and the change is skipped.
    if (auto* shown = static_cast<DialogWindow*>(Find(dialog))) {
        shown->Refresh(index);
    }
}

void WxBackend::CaptionChanged(DialogState& dialog) {
    if (auto* shown = static_cast<DialogWindow*>(Find(dialog))) {
        shown->RefreshCaption();
    }
}

void WxBackend::TimerChanged(DialogState& dialog, UINT_PTR id) {
    if (auto* shown = static_cast<DialogWindow*>(Find(dialog))) {
        shown->RefreshTimer(id);
    }
}

void WxBackend::WaitCursorChanged(bool busy) {
    if (busy) {
        // The toolkit counts these calls, so each true has to be matched by one false.
        wxBeginBusyCursor();
    } else {
        wxEndBusyCursor();
    }
}

void WxBackend::Wake() {
    // The exchange tests and sets the flag in one step, so however often Wake is called before the
    // queued call runs, one call is queued.
    if (wakePending_.exchange(true)) {
        return;
    }
    wxTheApp->CallAfter([this] {
        // The flag is cleared before the delivery, so something posted while it runs queues
        // another call; cleared afterwards, that wake would be lost.
        wakePending_.store(false);
        Dispatch([] {
            if (framework::Ui* ui = CurrentUi()) {
                ui->DeliverPending();
            }
        });
    });
}

void WxBackend::WindowPainted() {
    if (script_) {
        script_->Poke();
    }
}

void WxBackend::Dispatch(const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        // An exception must not travel through GTK's C code, so whatever the handler throws is
        // kept here.
        Fail(std::current_exception());
    }
    AfterDispatch();
}

void WxBackend::Fail(std::exception_ptr failure) {
    // The first failure wins; later ones, raised while the loops unwind, are dropped.
    if (!failure_) {
        failure_ = std::move(failure);
    }
    if (!modal_.empty() && modal_.back()->IsModal()) {
        // The IDCANCEL is needed just to end the loop, as RunModalLoop ignores what ShowModal
        // returns.
        modal_.back()->EndModal(IDCANCEL);
    }
}

void WxBackend::AfterDispatch() {
    // The handler may have closed the top window, which stays on the stack until its ShowModal
    // returns.
    if (!modal_.empty() && !modal_.back()->Detached()) {
        modal_.back()->CatchUp();
    }
}

}  // namespace tavik::ui
