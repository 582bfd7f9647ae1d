#include "Win32Session.h"

#include <stdexcept>
#include <string>

#include "framework/WinApp.h"

tavik::ui::win32::Win32Backend& Backend() {
    static const auto backend = [] {
        // The dialogs shown here are TavikApp's, and so are their boxes' captions.
        tavik::framework::SetProgramName(u"TavikApp");
        std::string whyNot;
        auto made = tavik::ui::win32::Win32Backend::Create(whyNot);
        if (!made) {
            throw std::runtime_error("no windows: " + whyNot);
        }
        return made;
    }();
    return *backend;
}
