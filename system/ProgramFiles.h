#pragma once
// The platform's names for the files of the system: the programs find each other by
// them, and a first setup copies them onto the drive in this order.

#include <array>
#include <string_view>

namespace tavik {

#ifdef _WIN32
inline constexpr std::u16string_view kTavikAppFile = u"TavikApp.exe";
inline constexpr std::u16string_view kDeviceLibraryFile = u"TAVIKctrl.dll";
inline constexpr std::u16string_view kTavikRestartFile = u"TavikRestart.exe";
#else
inline constexpr std::u16string_view kTavikAppFile = u"TavikApp";
inline constexpr std::u16string_view kDeviceLibraryFile = u"libTAVIKctrl.so";
inline constexpr std::u16string_view kTavikRestartFile = u"TavikRestart";
#endif

inline constexpr std::array<std::u16string_view, 3> kToolFiles = {kTavikAppFile, kDeviceLibraryFile,
                                                                  kTavikRestartFile};

}  // namespace tavik
