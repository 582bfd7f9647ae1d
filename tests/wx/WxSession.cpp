#include "WxSession.h"

#include <stdexcept>
#include <string>

#include "framework/WinApp.h"

#include "framework/Ui.h"

tavik::ui::wx::WxBackend& Backend() {
    static const auto backend = [] {
        // The dialogs shown here are TavikApp's, and so are their boxes' captions.
        tavik::framework::SetProgramName(u"TavikApp");
        std::string whyNot;
        auto made = tavik::ui::wx::WxBackend::Create(whyNot);
        if (!made) {
            throw std::runtime_error("no real windows: " + whyNot);
        }
        return made;
    }();
    return *backend;
}

void WhenShown(std::function<void(tavik::framework::Window&)> body) {
    using tavik::framework::Ui;
    // The top window is looked up when the task runs, not when it is posted.
    Ui::Current().Queue().Post([body = std::move(body)] { body(*Ui::Current().Top()); });
}
