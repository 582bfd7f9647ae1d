#pragma once

#include <functional>

#include "framework/Window.h"
#include "framework/backends/wx/WxBackend.h"

// The real windows in a test process: one wx backend for the whole process, since the
// toolkit starts once, on the private display XvfbMain gives the process.
tavik::ui::wx::WxBackend& Backend();

// Runs body inside the modal loop of the window that comes on top next, as a person would
// act on it once it is on screen.
void WhenShown(std::function<void(tavik::framework::Window&)> body);
