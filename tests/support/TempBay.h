#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "RunProgram.h"

// A bay of emulated drives in a temporary folder of its own, with its own runtime folder for
// the single-instance lock, removed at the end of the test. The test process itself uses
// the bay too (TAVIK_BAY is set), so library calls made in the test see the same drives;
// the variable gets its earlier value back at the end.
class TempBay {
  public:
    TempBay();
    ~TempBay();
    TempBay(const TempBay&) = delete;
    TempBay& operator=(const TempBay&) = delete;

    const std::filesystem::path& Path() const { return bay_; }
    const std::filesystem::path& RuntimeDir() const { return runtime_; }

    // tavik-bay with this bay; e.g. Bay({"new"}), Bay({"fail", "1", "Authenticate"}).
    ProgramResult Bay(std::vector<std::string> args) const;
    // tavik-bay new, returning the drive number it printed.
    int NewDrive(int capacityMb = 0) const;
    // One key=value of tavik-bay show N.
    std::string Show(int drive, const std::string& key) const;

    // Runs a program of build/bin (e.g. "TavikApp", without ".exe") with the script backend reading
    // `script`, on this bay, in English unless `lang` says otherwise. TAVIK_TEST_UI set
    // (win32, wx) runs the script on the real windows instead.
    ProgramResult Run(const std::string& program, const std::string& script,
                      const std::vector<std::string>& args = {},
                      const std::string& lang = "en_US.UTF-8",
                      std::vector<std::pair<std::string, std::string>> env = {}) const;

  private:
    std::filesystem::path root_;
    std::filesystem::path bay_;
    std::filesystem::path runtime_;
    std::optional<std::string> previousBay_;
};

// The folder of the built programs.
std::filesystem::path BinDir();

// A program's file name on this system ("TavikApp.exe" on Windows).
std::string ProgramFile(const std::string& program);

// The device-control library's file name on this system.
#ifdef _WIN32
inline constexpr const char* kLibraryFile = "TAVIKctrl.dll";
#else
inline constexpr const char* kLibraryFile = "libTAVIKctrl.so";
#endif
