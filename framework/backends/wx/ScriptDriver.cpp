/*
 * Carries out script commands on live wx windows and prints what their widgets show. Steps are
 * queued on the wx event loop and run through the host's Dispatch. Ready tells whether the window
 * on top has been shown and painted, Act performs a command through the same window methods that
 * keys and clicks reach, and Dump reads the widgets back as lines of text. A picture takes two
 * rounds over shot_: Act stores the request and asks for a repaint, and a later Ready saves the
 * file.
 */
#include "framework/backends/wx/ScriptDriver.h"

#include <gtk/gtk.h>
#include <wx/app.h>

#include <utility>

#include "framework/backends/script/Transcript.h"
#include "framework/backends/wx/BoxWindow.h"
#include "framework/backends/wx/DialogWindow.h"
#include "framework/backends/wx/Look.h"
#include "framework/backends/wx/Picture.h"
#include "framework/backends/wx/WindowHost.h"
#include "text/Utf.h"

namespace tavik::ui::wx {

using framework::MessageBoxWindow;
using framework::Window;

ScriptDriver::ScriptDriver(WindowHost& backend, std::unique_ptr<std::istream> input,
                           std::ostream& out, std::ostream& err)
    : LiveScript(std::move(input), out, err), backend_(backend) {
    // Waits for time to pass and for windows to be painted are looked at this often.
    heartbeat_.Start(20);
    // A picture shows a change at once, not part way through a transition.
    g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, nullptr);
}

ScriptDriver::~ScriptDriver() {
    // Each tick calls back into this driver, so the ticks end before its members go.
    heartbeat_.Stop();
}

void ScriptDriver::Schedule(std::function<void()> step) {
    // CallAfter only queues, so the closure owns the step, which runs after Schedule has returned.
    // It also holds this: the driver must still exist when the queue is worked off.
    wxTheApp->CallAfter([this, step = std::move(step)] { backend_.Dispatch(step); });
}

bool ScriptDriver::Ready(Window& top) {
    ShownWindow* shown = backend_.Find(top);
    if (shown == nullptr || !shown->IsShown() || !shown->Painted()) {
        return false;
    }
    if (shot_) {
        // A request made at 7 paints is held until the count reaches 8.
        if (shown->Paints() <= shot_->paints) {
            return false;
        }
        // The request is cleared before the picture is written, so a failed save is reported once
        // and not tried again on the next call.
        const Command command = std::exchange(shot_, std::nullopt)->command;
        if (auto refused = SavePicture(*shown, text::ToUtf8(command.text))) {
            Refuse(command, *refused);
        }
    }
    return true;
}

framework::ActionRefused ScriptDriver::Act(const Command& command, Window& top) {
    // Needs a window that Find knows, as Ready has checked; the pointer is not tested again.
    ShownWindow& shown = *backend_.Find(top);
    auto* dialog = dynamic_cast<DialogWindow*>(&shown);
    const auto needDialog = [&]() -> DialogWindow& {
        if (dialog == nullptr) {
            Refuse(command, "a message box is on top");
        }
        return *dialog;
    };
    switch (command.verb) {
        case Verb::Click:
            return needDialog().Click(command.id);
        case Verb::Type:
            return needDialog().Type(command.id, command.text);
        case Verb::Select:
            return needDialog().Select(command.id, command.number);
        case Verb::SystemMenu:
            return needDialog().ChooseSystemCommand(static_cast<UINT>(command.id));
        case Verb::KeyEnter:
            return shown.PressKey(WXK_RETURN);
        case Verb::KeyEscape:
            return shown.PressKey(WXK_ESCAPE);
        case Verb::Close:
            return shown.CloseBox();
        case Verb::Answer:
            if (auto* box = dynamic_cast<BoxWindow*>(&shown)) {
                return box->Answer(command.number);
            }
            Refuse(command, "no message box to answer");
        case Verb::Shot:
            // GTK brings styles up to date when it lays out a frame: the picture is taken
            // once the next frame is drawn.
            shot_ = Shot{command, shown.Paints()};
            // An idle window may not paint by itself, and Ready would then go on returning false.
            shown.Refresh();
            return std::nullopt;
        default:
            return "not a command on windows";
    }
}

// What the widgets show, in the script backend's words.
void ScriptDriver::Dump(Window& top) {
    ShownWindow& shown = *backend_.Find(top);
    if (auto* box = dynamic_cast<BoxWindow*>(&shown)) {
        // The box is rebuilt as a framework message box from the text on screen, so the printed
        // line shows the widget's text and not the model's.
        const MessageBoxWindow boxShown(FromWx(box->Text()), box->Box().Icon(),
                                        box->Box().Buttons());
        Print(MessageBoxLine(boxShown));
        return;
    }
    // The cast is unchecked: a shown window that is not a message box has to be a DialogWindow.
    auto& dialog = static_cast<DialogWindow&>(shown);
    for (const std::string& line :
         DumpLines(dialog.State().TemplateId(), FromWx(dialog.GetTitle()), dialog.ReadControls())) {
        Print(line);
    }
}

}  // namespace tavik::ui::wx
