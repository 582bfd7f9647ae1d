#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "Probe.h"

// A picture the programs saved (8-bit RGB PNG of stored deflate blocks, as they write it),
// read back for what it shows.
namespace tavik::win32::picture {

struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Colour&) const = default;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Colour> pixels;  // rows top down

    Colour At(int x, int y) const;
    // The colour most of the picture has: a dialog's background.
    Colour Commonest() const;
    // How many pixels of the area (clipped to the picture) differ from the colour.
    int CountOtherThan(Colour colour, const probe::Rect& area) const;
};

// Nothing when the file is not such a PNG or is damaged (a check sum does not match).
std::optional<Picture> ReadPng(const std::filesystem::path& file);

}  // namespace tavik::win32::picture
