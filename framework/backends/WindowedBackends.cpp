/*
 * Builds the table of windowed backends from the headers the build can reach, pairing each name
 * with a function that creates the backend.
 */
#include "framework/backends/WindowedBackends.h"

#include <vector>

// A backend's headers are reachable exactly when the build links it (cmake/Layers.cmake).
#if __has_include("framework/backends/win32/Win32Backend.h")
#include "framework/backends/win32/Win32Backend.h"
#endif
#if __has_include("framework/backends/wx/WxBackend.h")
#include "framework/backends/wx/WxBackend.h"
#endif

namespace tavik::ui {
namespace {

template <class Windows>
std::unique_ptr<framework::Backend> Create(std::string& whyNot) {
    return Windows::Create(whyNot);
}

}  // namespace

std::span<const NamedBackend> WindowedBackends() {
    // Static, so the returned span and pointers into it stay valid. The order matters: callers
    // take the first entry as the default.
    static const std::vector<NamedBackend> table = {
#if __has_include("framework/backends/win32/Win32Backend.h")
        {"win32", &Create<win32::Win32Backend>},
#endif
#if __has_include("framework/backends/wx/WxBackend.h")
        {"wx", &Create<wx::WxBackend>},
#endif
    };
    return table;
}

}  // namespace tavik::ui
