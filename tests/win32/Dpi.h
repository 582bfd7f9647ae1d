#pragma once

#include <optional>
#include <string>

// The screen's DPI for tests of the real dialogs at another DPI: Wine reads the user's
// setting when a program starts, so the dialogs are looked at in a program started after.
namespace tavik::win32::dpi {

// The DPI this process draws at, once it has said it scales its windows itself, as the
// programs' manifests say.
int AwareDpi();
// This test program's own path.
std::string ThisProgram();

// While it lives, programs that start see a screen of that DPI; the user's own setting
// comes back after.
class ScreenDpi {
  public:
    explicit ScreenDpi(int dpi);
    ~ScreenDpi();
    ScreenDpi(const ScreenDpi&) = delete;
    ScreenDpi& operator=(const ScreenDpi&) = delete;

    bool Set() const { return set_; }

  private:
    std::optional<unsigned long> before_;
    bool set_ = false;
};

}  // namespace tavik::win32::dpi
