#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tavik::ui {

enum class Verb {
    Click,
    Type,
    Select,
    KeyEnter,
    KeyEscape,
    Close,
    Answer,
    Tick,
    ExpectMessageBox,
    ExpectDialog,
    ExpectEnd,
    Dump,
    SystemMenu,
    Shot,
};

struct Command {
    Verb verb = Verb::Dump;
    int id = 0;           // control, dialog or system-menu command
    int number = 0;       // row for select, rounds for tick, button for answer
    std::u16string text;  // type; the file of shot
    double seconds = 10;  // expect
    std::string source;   // the line as written
};

class ScriptSyntaxError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One line of a script; nothing for a blank line or a comment. A line that is not a command
// throws ScriptSyntaxError saying why.
std::optional<Command> ParseCommand(std::string_view line);

}  // namespace tavik::ui
