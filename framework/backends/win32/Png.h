#pragma once

#include <cstdint>
#include <vector>

namespace tavik::ui::win32 {

// A PNG file of 8-bit RGB pixels, rows top down, without compression: the Windows build
// has no deflate library, and a picture of a dialog is small.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgb);

}  // namespace tavik::ui::win32
