/*
 * Converts strings between UTF-8 and UTF-16 through the Windows API, in two passes each: the first
 * call only measures, the second fills a string of exactly that size.
 */
#pragma once
// Names in the bay are UTF-8, as on Linux; Windows takes UTF-16.

#include <windows.h>

#include <string>

namespace tavik::windows {

inline std::wstring Wide(const std::string& name) {
    // The length is passed explicitly, so the count includes no terminator; an empty name gives 0
    // and so an empty string.
    const int size =
        ::MultiByteToWideChar(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), wide.data(),
                          size);
    return wide;
}

inline std::string Narrow(const std::wstring& name) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, name.data(), static_cast<int>(name.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), narrow.data(),
                          size, nullptr, nullptr);
    return narrow;
}

}  // namespace tavik::windows
