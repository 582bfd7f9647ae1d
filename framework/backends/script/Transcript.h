#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Window.h"
#include "framework/backends/script/ScriptCommand.h"

// The lines the script backend prints: what a person would see.
namespace tavik::ui {

// Double-quoted UTF-8 with \n, \" and \\ escaped.
std::string Quote(std::u16string_view text);

std::string DialogOpenLine(const framework::DialogState& dialog);
std::string DialogEndLine(const framework::DialogState& dialog);
std::string MessageBoxLine(const framework::MessageBoxWindow& box);
// `ID KIND enabled|disabled [checked] "TEXT"`, a password edit masked.
std::string ControlLine(const framework::ControlState& control);
// `window ID "CAPTION"`, then one line per control in template order.
std::vector<std::string> DumpLines(int templateId, std::u16string_view caption,
                                   const std::vector<framework::ControlState>& controls);
// The same of the framework's state of the dialog.
std::vector<std::string> DumpLines(const framework::DialogState& dialog);

// "a message box" or "dialog ID", for the script's own messages.
std::string Describe(const framework::Window& window);
// Seconds as the script writes them: 0.5, 10.
std::string Seconds(double seconds);

// Why a command of the script's line `line` was refused.
std::string RefusalLine(int line, const Command& command, const std::string& why);
// Prints `error: MESSAGE` and ends the run at once with status 2: a worker thread may still
// be waiting for this thread.
[[noreturn]] void EndWithError(std::ostream& out, std::ostream& err, const std::string& message);

// Whether what is on screen now satisfies an `expect` command (true for any other verb).
bool ExpectationMet(const Command& command);

}  // namespace tavik::ui
