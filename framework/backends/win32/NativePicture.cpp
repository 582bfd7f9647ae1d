// `shot`: the client area of a window as the screen shows it.
#include <windows.h>

#include <filesystem>
#include <fstream>

#include "framework/backends/win32/Native.h"
#include "framework/backends/win32/Png.h"

namespace tavik::ui::win32::native {

// Gives nullopt on success, otherwise the reason as text. Pixels go from the window's device
// context into a 32-bit bitmap, are repacked as RGB bytes, encoded by EncodePng and written to the
// path. The GDI objects are freed before the copy's outcome is reported, so both outcomes release
// them.
std::optional<std::string> SavePicture(Handle window, const std::u16string& path) {
    const auto hwnd = static_cast<HWND>(window);
    // Whatever is still to be drawn is drawn first, so the picture shows every change.
    RedrawWindow(hwnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT client{};
    GetClientRect(hwnd, &client);
    const int width = client.right;
    const int height = client.bottom;
    // A client rectangle starts at 0,0, so right and bottom are its size. The zeroed rectangle
    // also ends up here if GetClientRect fails.
    if (width <= 0 || height <= 0) {
        return "the window has no area to picture";
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A positive height would store the bottom row first, and EncodePng takes the top row first.
    info.bmiHeader.biHeight = -height;  // top down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const HDC screen = GetDC(hwnd);
    const HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool copied = false;
    if (bitmap != nullptr && memory != nullptr) {
        const HGDIOBJ old = SelectObject(memory, bitmap);
        copied = BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY) != FALSE;
        // GDI may batch its calls; the copy must be finished before the bitmap's memory is read
        // directly.
        GdiFlush();
        // A bitmap cannot be deleted while it is selected into a device context.
        SelectObject(memory, old);
    }
    std::vector<std::uint8_t> rgb;
    if (copied) {
        const auto* pixels = static_cast<const std::uint8_t*>(bits);
        const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        rgb.reserve(count * 3);
        for (std::size_t i = 0; i < count; ++i) {
            // Each pixel is stored as blue, green, red and an unused byte. Rows of 4-byte pixels
            // need no padding, so one index covers the picture: at width 2, i = 3 is row 1, column
            // 1, at bytes 12 to 14.
            rgb.push_back(pixels[i * 4 + 2]);
            rgb.push_back(pixels[i * 4 + 1]);
            rgb.push_back(pixels[i * 4]);
        }
    }
    if (bitmap != nullptr) {
        DeleteObject(bitmap);
    }
    if (memory != nullptr) {
        DeleteDC(memory);
    }
    ReleaseDC(hwnd, screen);
    if (!copied) {
        return "cannot copy the window's pixels";
    }
    const std::vector<std::uint8_t> png = EncodePng(width, height, rgb);
    const std::filesystem::path picture(std::wstring(path.begin(), path.end()));
    std::ofstream file(picture, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // The stream keeps an earlier failure, so this one test covers opening, writing and flushing.
    if (!file.flush()) {
        const std::u8string name = picture.u8string();
        return "cannot write " + std::string(name.begin(), name.end());
    }
    return std::nullopt;
}

}  // namespace tavik::ui::win32::native
