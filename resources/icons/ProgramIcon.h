#pragma once

#include <string_view>

namespace tavik::resources {

// The program icon as SVG text, for the backends that draw windows.
std::string_view ProgramIconSvg();

}  // namespace tavik::resources
