/*
 * Shows the framework's windows as wx dialogs and runs their modal loops. Create starts wx and,
 * when a script is named, makes a driver for it. A framework window then passes through
 * WindowOpened, which builds its wx window, RunModalLoop, which blocks until that window ends, and
 * WindowClosed, which destroys it. In between, windows_ leads from one to the other, while modal_
 * stacks the running loops, of which just the top one can be ended directly.
 */
#include "framework/backends/wx/WxBackend.h"

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <utility>

#include "framework/backends/wx/BoxWindow.h"
#include "framework/backends/wx/DialogWindow.h"
#include "framework/backends/wx/Look.h"
#include "framework/backends/wx/ScriptDriver.h"
#include "resources/Language.h"
#include "system/OwnPath.h"
#include "text/Utf.h"

namespace tavik::ui::wx {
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
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

}  // namespace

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
        // From /usr/bin/tool the last slash is at 8, so substr(9) leaves tool; a path without a
        // slash is taken whole.
        const std::string path = text::ToUtf8(OwnProgramPath());
        const auto slash = path.rfind('/');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }();
    static char* argv[] = {name.data(), nullptr};
    int argc = 1;
    // Nothing here draws with OpenGL, yet GDK probes for it when it opens the display,
    // loading Mesa on every start: a fifth of the time to the first window. A value the
    // user set stays.
    setenv("GDK_GL", "disable", 0);
    wxApp::SetInstance(new Application);  // wx owns it
    wxLog::EnableLogging(false);          // GTK's own complaint would be a second line
    if (!wxEntryStart(argc, argv)) {
        // DISPLAY may be null here, when WAYLAND_DISPLAY alone let the check above pass, and a
        // null pointer must not go into a std::string.
        const char* display = std::getenv("DISPLAY");
        whyNot = std::string("cannot open the display ") +
                 (display != nullptr ? std::string("\"") + display + "\"" : "");
        return nullptr;
    }
    wxLog::EnableLogging(true);
    // SetActiveTarget hands back the former target, which is then the caller's to delete.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxSetAssertHandler(ReportAssertion);
    InstallCompactStyle();

    std::unique_ptr<WxBackend> backend(new WxBackend);
    // The driver is given the backend itself, so that has to exist first. Returning the unique_ptr
    // moves the pointer alone, and the object stays where it is.
    if (auto script = OpenNamedScript()) {
        backend->script_ =
            std::make_unique<ScriptDriver>(*backend, std::move(script), std::cout, std::cerr);
    }
    return backend;
}

WxBackend::~WxBackend() {
    // Members are destroyed after this body, when wx is already shut down. The driver works on
    // widgets, so it has to go first.
    script_.reset();
    wxEntryCleanup();
}

ShownWindow* WxBackend::Find(const Window& window) const {
    const auto found = windows_.find(&window);
    return found != windows_.end() ? found->second : nullptr;
}

void WxBackend::WindowOpened(Window& window) {
    wxWindow* parent = modal_.empty() ? nullptr : modal_.back();
    ShownWindow* shown = nullptr;
    UseToolkitLanguage(window.GetKind() == Window::Kind::Dialog
                           ? static_cast<DialogState&>(window).Language()
                           : resources::CurrentLanguage());
    if (window.GetKind() == Window::Kind::Dialog) {
        shown = new DialogWindow(*this, static_cast<DialogState&>(window), parent);
    } else {
        shown = new BoxWindow(*this, static_cast<MessageBoxWindow&>(window), parent,
                              ToWx(BoxCaption()));
    }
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
    modal_.push_back(shown);
    {
        // Pops on every way out, a throw from RunLoop included. The block ends before the check
        // below, which therefore sees the window underneath on top.
        struct Leave {
            std::vector<ShownWindow*>& modal;
            ~Leave() { modal.pop_back(); }
        } leave{modal_};
        RunLoop([shown] { shown->ShowModal(); });
    }
    // A window below that the program ended while this one was on top ends now.
    if (!modal_.empty() && modal_.back()->Model().Ended() && modal_.back()->IsModal()) {
        // Say A runs below B and ends first: WindowEnded(A) did nothing, as B was on top. Once B's
        // loop returns, A is on top and ends with its own result.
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
    windows_.erase(found);
    if (script_) {
        script_->WindowClosed(window);
    }
    // wx deletes a destroyed dialog later, from its event loop, so the object can outlive the
    // framework window and is detached from it first.
    shown->Detach();
    shown->Hide();
    shown->Destroy();
}

void WxBackend::ControlChanged(DialogState& dialog, int index) {
    // A dialog that is not on screen has no widgets to update. The cast holds because WindowOpened
    // makes a DialogWindow for each dialog.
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
        // wx counts these calls: the normal cursor returns after as many ends as begins.
        wxBeginBusyCursor();
    } else {
        wxEndBusyCursor();
    }
}

void WxBackend::Post(std::function<void()> call) {
    wxTheApp->CallAfter(std::move(call));
}

void WxBackend::WindowPainted() {
    if (script_) {
        script_->Poke();
    }
}

void WxBackend::EndInnermost() {
    if (!modal_.empty() && modal_.back()->IsModal()) {
        // The code passed here decides nothing: RunModalLoop drops what ShowModal returns.
        modal_.back()->EndModal(IDCANCEL);
    }
}

void WxBackend::AfterDispatch() {
    if (!modal_.empty() && !modal_.back()->Detached()) {
        modal_.back()->CatchUp();
    }
}

}  // namespace tavik::ui::wx
