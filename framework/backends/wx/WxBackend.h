#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/backends/script/WindowedBackend.h"
#include "framework/backends/wx/WindowHost.h"

namespace tavik::ui::wx {

class ShownWindow;
class ScriptDriver;

// Real windows with wxWidgets on GTK 3. Every framework window becomes a wx dialog built
// from its state; what a person does to the widgets becomes the framework's user actions.
// With TAVIK_UI_SCRIPT set, the script commands act on the widgets instead of a person.
class WxBackend : public WindowedBackend, public WindowHost {
  public:
    // Null, with the reason, when there is no display to show windows on.
    static std::unique_ptr<WxBackend> Create(std::string& whyNot);
    ~WxBackend() override;

    void WindowOpened(framework::Window& window) override;
    void RunModalLoop(framework::Window& window) override;
    void WindowClosed(framework::Window& window) override;
    void WindowEnded(framework::Window& window) override;
    void ControlChanged(framework::DialogState& dialog, int index) override;
    void CaptionChanged(framework::DialogState& dialog) override;
    void TimerChanged(framework::DialogState& dialog, UINT_PTR id) override;
    void WaitCursorChanged(bool busy) override;

    ShownWindow* Find(const framework::Window& window) const override;
    void WindowPainted() override;
    void Dispatch(const std::function<void()>& handler) override {
        WindowedBackend::Dispatch(handler);
    }

  private:
    WxBackend();
    void Post(std::function<void()> call) override;
    void EndInnermost() override;
    void AfterDispatch() override;

    std::map<const framework::Window*, ShownWindow*> windows_;  // owned by wx
    std::vector<ShownWindow*> modal_;  // running modal loops, innermost last
    std::unique_ptr<ScriptDriver> script_;
};

}  // namespace tavik::ui::wx
