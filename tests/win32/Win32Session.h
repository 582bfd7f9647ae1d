#pragma once

#include "framework/backends/win32/Win32Backend.h"

// The real windows in a test process: one backend for the whole process, as a program has.
tavik::ui::win32::Win32Backend& Backend();
