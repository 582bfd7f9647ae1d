#include "Win32Session.h"

#include <stdexcept>
#include <string>

tavik::ui::win32::Win32Backend& Backend() {
    static const auto backend = [] {
        std::string whyNot;
        auto made = tavik::ui::win32::Win32Backend::Create(whyNot);
        if (!made) {
            throw std::runtime_error("no windows: " + whyNot);
        }
        return made;
    }();
    return *backend;
}
