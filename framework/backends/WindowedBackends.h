#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "framework/Backend.h"

namespace tavik::ui {

// A backend of real windows, by the name TAVIK_UI gives it.
struct NamedBackend {
    std::string_view name;
    // Null, with the reason, when it cannot show windows (no display).
    std::unique_ptr<framework::Backend> (*create)(std::string& whyNot);
};

// The backends of real windows this build carries, the default first; none when the build
// has no toolkit.
std::span<const NamedBackend> WindowedBackends();

}  // namespace tavik::ui
