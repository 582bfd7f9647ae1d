/*
 * Plays the user by producing one script line at a time, chosen from the window on top at the
 * moment the backend reads. Message boxes are answered at once, while dialogs work through a plan
 * kept by window serial, so a dialog resumes where it was after a box.
 */
#include "Person.h"

#include "framework/Ui.h"

namespace matrix {

using tavik::framework::BoxButtons;
using tavik::framework::DialogState;
using tavik::framework::MessageBoxWindow;
using tavik::framework::Ui;
using tavik::framework::Window;

std::string Person::Next() {
    Window* top = Ui::Current().Top();
    if (top->GetKind() == Window::Kind::MessageBox) {
        return static_cast<MessageBoxWindow*>(top)->Buttons() == BoxButtons::YesNo ? "answer yes"
                                                                                   : "answer ok";
    }
    auto& dialog = static_cast<DialogState&>(*top);
    const int id = dialog.TemplateId();
    auto [plan, fresh] = plans_.try_emplace(top->Serial());
    // A new serial means a new visit, counted per dialog id. A visit beyond those listed gets no
    // steps of its own.
    if (fresh) {
        const int visit = ++seen_[id];
        const auto& visits = visits_[id];
        if (static_cast<std::size_t>(visit) <= visits.size()) {
            plan->second.steps = visits[static_cast<std::size_t>(visit) - 1];
        }
        if (!dialog.HasCloseBox()) {
            // A dialog a person cannot close ends by itself after its box has been answered.
            plan->second.steps.push_back("expect msgbox 70");
            plan->second.steps.push_back("expect end " + std::to_string(id) + " 10");
        }
        onVisit_(id, visit);
    }
    Plan& steps = plan->second;
    if (steps.next < steps.steps.size()) {
        return steps.steps[steps.next++];
    }
    // A dialog that stays after close or Escape: a person would give up at some point.
    if (++idle_ > 50) {
        return "click -1";
    }
    return dialog.HasCloseBox() ? "close" : "key escape";
}

Person::int_type Person::underflow() {
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    // The text lives in a member because the read pointers set below point into it. End of input
    // is not reported, as there is always a next line.
    line_ = Next() + '\n';
    setg(line_.data(), line_.data(), line_.data() + line_.size());
    return traits_type::to_int_type(*gptr());
}

}  // namespace matrix
