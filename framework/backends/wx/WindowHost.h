#pragma once

#include <functional>

namespace tavik::framework {
class Window;
}  // namespace tavik::framework

namespace tavik::ui::wx {

class ShownWindow;

// What the windows on screen and the script driver ask of the backend that shows them.
// They know the backend only by this, so it alone knows them all.
class WindowHost {
  public:
    // The window on screen for a framework window; null when it has none.
    virtual ShownWindow* Find(const framework::Window& window) const = 0;
    // A window has been painted for the first time: a script may go on.
    virtual void WindowPainted() = 0;
    // Runs what a widget or timer event asks of the program. A failure of the program ends
    // the modal loops one by one and reaches RunApp, as it does with the script backend.
    virtual void Dispatch(const std::function<void()>& handler) = 0;

  protected:
    ~WindowHost() = default;
};

}  // namespace tavik::ui::wx
