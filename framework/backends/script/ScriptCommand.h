#pragma once

#include <cstddef>
#include <istream>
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

// The longest line a script may hold, in bytes: far more than any command needs.
constexpr std::size_t kMaxScriptLine = 4096;

// The start of a text for an error message, cut on a character's boundary, "..." after it
// when something was left off: a line of a script can be long, and is not echoed whole.
std::string Excerpt(std::string_view text);

// One line of a script; nothing for a blank line or a comment. A line that is not a command
// throws ScriptSyntaxError saying why.
std::optional<Command> ParseCommand(std::string_view line);

// A script read one command at a time, its lines counted.
class ScriptReader {
  public:
    explicit ScriptReader(std::istream& input) : input_(input) {}

    // The next command, nothing at the end. A line that is not a command, or longer than
    // kMaxScriptLine, throws ScriptSyntaxError saying where and why.
    std::optional<Command> Next();
    // The line of the command read last.
    int Line() const { return line_; }

  private:
    std::istream& input_;
    int line_ = 0;
};

}  // namespace tavik::ui
