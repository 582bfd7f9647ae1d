/*
 * Feeds a script reader one line at a time, choosing each line only when the reader has used up
 * the last one. A read that finds the buffer empty looks at the top window, takes the next line of
 * the plan kept for that window's serial, and puts it in the buffer. A plan is built once, the
 * first time its window is seen on top.
 */
#include "fuzz/AutoPilot.h"

#include <algorithm>
#include <cstdlib>

#include "framework/Ui.h"

namespace tavik::fuzz {

using framework::BoxButtons;
using framework::DialogState;
using framework::MessageBoxWindow;
using framework::Window;

std::string AutoPilot::Quote(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '\n') {
            quoted += "\\n";
        } else if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (c != '\r') {
            quoted += c;
        }
    }
    return quoted + '"';
}

namespace {

constexpr char kIfEnabled = '?';

// Whether a step made by IfEnabled may run on this window now.
bool MayRun(Window& top, const std::string& step) {
    // A plain line runs on whatever window is on top; only marked steps are tested.
    if (step.empty() || step[0] != kIfEnabled) {
        return true;
    }
    if (top.GetKind() != Window::Kind::Dialog) {
        return false;
    }
    // The id is the number after the first space: "?click 12" gives 12. A step without a space
    // gets -1.
    const std::size_t space = step.find(' ');
    const int id = space == std::string::npos ? -1 : std::atoi(step.c_str() + space + 1);
    const auto* control = static_cast<DialogState&>(top).Find(id);
    return control != nullptr && control->enabled;
}

}  // namespace

std::string AutoPilot::IfEnabled(const std::string& step) {
    return kIfEnabled + step;
}

std::string AutoPilot::NextLine() {
    Window* top = framework::Ui::Current().Top();
    if (top == nullptr) {
        return "dump";
    }
    // A used-up plan stays in the map as an empty list, so a window that remains on top is not
    // planned anew.
    auto [plan, fresh] = plans_.try_emplace(top->Serial());
    std::vector<std::string>& lines = plan->second;
    if (fresh) {
        // Kept in reverse: the next line is at the back.
        if (top->GetKind() == Window::Kind::MessageBox) {
            const auto& box = static_cast<MessageBoxWindow&>(*top);
            lines = {box.Buttons() == BoxButtons::YesNo      ? "answer no"
                     : box.Buttons() == BoxButtons::OkCancel ? "answer cancel"
                                                             : "answer ok"};
        } else {
            auto& dialog = static_cast<DialogState&>(*top);
            lines = {"dump", "tick"};
            for (std::string& step : steps_(dialog)) {
                lines.push_back(std::move(step));
            }
            lines.push_back("dump");
            lines.push_back(dialog.HasCloseBox() ? "close" : "key escape");
            std::reverse(lines.begin(), lines.end());
        }
    }
    while (!lines.empty() && !MayRun(*top, lines.back())) {
        lines.pop_back();
    }
    if (lines.empty()) {
        // The window stayed: a person would press Escape, and at last give up.
        return ++stuck_ < kPatience ? "key escape" : "click -1";
    }
    std::string line = std::move(lines.back());
    lines.pop_back();
    return line[0] == kIfEnabled ? line.substr(1) : line;
}

AutoPilot::int_type AutoPilot::underflow() {
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    current_ = NextLine() + '\n';
    // The get area points into current_, which must stay unchanged until the reader has consumed
    // the line. The stream never reports its end.
    setg(current_.data(), current_.data(), current_.data() + current_.size());
    return traits_type::to_int_type(*gptr());
}

}  // namespace tavik::fuzz
