#include "framework/backends/script/Transcript.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "framework/Ui.h"
#include "text/Utf.h"

namespace tavik::ui {
namespace {

using framework::BoxButtons;
using framework::BoxIcon;
using framework::ControlState;
using resources::ControlKind;

// A default button is named like any other push button, so the transcript does not tell them
// apart. The return after the switch serves a value that has no case.
const char* KindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::Button:
        case ControlKind::DefaultButton:
            return "button";
        case ControlKind::Check:
            return "check";
        case ControlKind::Radio:
            return "radio";
        case ControlKind::Edit:
            return "edit";
        case ControlKind::Static:
            return "static";
        case ControlKind::Combo:
            return "combo";
        case ControlKind::List:
            return "list";
    }
    return "control";
}

std::u16string Masked(std::u16string_view text) {
    // One mask per character: a surrogate pair is one character.
    const auto lows = std::count_if(text.begin(), text.end(),
                                    [](char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; });
    // Low surrogates are the second halves of pairs, so leaving them out counts a pair once: two
    // letters and one emoji are 4 units with 1 low surrogate and give ***.
    return std::u16string(text.size() - static_cast<std::size_t>(lows), u'*');
}

}  // namespace

// A push button reads `1 button enabled "OK"`. A combo box shows sel= and its items instead of a
// text, and a list shows rows= and one quoted string per row.
std::string ControlLine(const ControlState& control) {
    std::string line = std::to_string(control.id) + ' ' + KindName(control.kind) + ' ' +
                       (control.enabled ? "enabled" : "disabled");
    if ((control.kind == ControlKind::Check || control.kind == ControlKind::Radio) &&
        control.checked) {
        line += " checked";
    }
    switch (control.kind) {
        case ControlKind::Combo:
            line += " sel=" + std::to_string(control.selection);
            for (const auto& item : control.items) {
                line += ' ' + Quote(item.text);
            }
            break;
        case ControlKind::List: {
            line += " rows=" + std::to_string(control.rows.size());
            // Each row is filled up to the column count, so its number of bars is the same
            // throughout the list: with 3 columns the cells a and b give "a|b|". Cells past the
            // columns are left out, and a list without columns shows its first cell.
            const std::size_t columns = std::max<std::size_t>(1, control.columns.size());
            for (const auto& cells : control.rows) {
                std::u16string joined;
                for (std::size_t c = 0; c < columns; ++c) {
                    if (c > 0) {
                        joined += u'|';
                    }
                    if (c < cells.size()) {
                        joined += cells[c];
                    }
                }
                line += ' ' + Quote(joined);
            }
            break;
        }
        case ControlKind::Edit:
            // The style decides, not the kind: a password box is an Edit with kPassword set, and
            // its length still shows.
            line += ' ' + Quote((control.style & resources::kPassword) != 0 ? Masked(control.text)
                                                                            : control.text);
            break;
        default:
            line += ' ' + Quote(control.text);
            break;
    }
    return line;
}

namespace {

const char* IconName(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::Error:
            return "error";
        case BoxIcon::Exclamation:
            return "exclamation";
        case BoxIcon::Information:
            return "information";
        case BoxIcon::None:
            break;
    }
    return "none";
}

const char* ButtonsName(BoxButtons buttons) {
    switch (buttons) {
        case BoxButtons::OkCancel:
            return "okcancel";
        case BoxButtons::YesNo:
            return "yesno";
        case BoxButtons::Ok:
            break;
    }
    return "ok";
}

}  // namespace

// Works on UTF-8 bytes, which cannot split a character: the three escaped ones are ASCII, and
// bytes of longer sequences are all 0x80 or above. The escapes are those Tokenize reads, so a
// printed text can be pasted into a `type` command.
std::string Quote(std::u16string_view text) {
    std::string quoted = "\"";
    for (const char c : text::ToUtf8(text)) {
        switch (c) {
            case '\n':
                quoted += "\\n";
                break;
            case '"':
                quoted += "\\\"";
                break;
            case '\\':
                quoted += "\\\\";
                break;
            default:
                quoted += c;
                break;
        }
    }
    return quoted + '"';
}

std::string DialogOpenLine(const framework::DialogState& dialog) {
    return "dialog open " + std::to_string(dialog.TemplateId()) + ' ' + Quote(dialog.caption);
}

// The template id comes first, then the result: `dialog end 101 1`.
std::string DialogEndLine(const framework::DialogState& dialog) {
    return "dialog end " + std::to_string(dialog.TemplateId()) + ' ' +
           std::to_string(dialog.Result());
}

std::string MessageBoxLine(const framework::MessageBoxWindow& box) {
    return std::string("msgbox ") + IconName(box.Icon()) + ' ' + ButtonsName(box.Buttons()) + ' ' +
           Quote(box.Text());
}

std::vector<std::string> DumpLines(int templateId, std::u16string_view caption,
                                   const std::vector<ControlState>& controls) {
    std::vector<std::string> lines;
    lines.push_back("window " + std::to_string(templateId) + ' ' + Quote(caption));
    for (const ControlState& control : controls) {
        lines.push_back(ControlLine(control));
    }
    return lines;
}

std::vector<std::string> DumpLines(const framework::DialogState& dialog) {
    return DumpLines(dialog.TemplateId(), dialog.caption, dialog.controls);
}

// Answers for this moment only and does not wait. GetKind is tested before each cast to
// DialogState, since a message box has no template id.
bool ExpectationMet(const Command& command) {
    using framework::DialogState;
    using framework::Window;
    const framework::Ui& ui = framework::Ui::Current();
    const Window* top = ui.Top();
    switch (command.verb) {
        case Verb::ExpectMessageBox:
            return top != nullptr && top->GetKind() == Window::Kind::MessageBox;
        case Verb::ExpectDialog:
            // Only the top window counts, so a dialog underneath a message box does not satisfy
            // `expect dialog`.
            return top != nullptr && top->GetKind() == Window::Kind::Dialog && top->Shown() &&
                   !top->Ended() &&
                   static_cast<const DialogState*>(top)->TemplateId() == command.id;
        case Verb::ExpectEnd:
            // Looks through all windows, not just the top one, as the dialog may be covered. It
            // also holds for a dialog that was never opened.
            for (const Window* window : ui.Windows()) {
                if (window->GetKind() == Window::Kind::Dialog && !window->Ended() &&
                    static_cast<const DialogState*>(window)->TemplateId() == command.id) {
                    return false;
                }
            }
            return true;
        default:
            return true;
    }
}

// Whatever is not a message box is cast to DialogState, so a new window kind needs its own branch
// here.
std::string Describe(const framework::Window& window) {
    if (window.GetKind() == framework::Window::Kind::MessageBox) {
        return "a message box";
    }
    return "dialog " +
           std::to_string(static_cast<const framework::DialogState&>(window).TemplateId());
}

// Stream formatting drops trailing zeros, where std::to_string would give 10.000000 for 10.
std::string Seconds(double seconds) {
    std::ostringstream text;
    text << seconds;
    return text.str();
}

std::string RefusalLine(int line, const Command& command, const std::string& why) {
    return "line " + std::to_string(line) + ": " + Excerpt(command.source) + ": " + why;
}

void EndWithError(std::ostream& out, std::ostream& err, const std::string& message) {
    // Flushed before the error is written, so that the transcript so far comes out ahead of it.
    out.flush();
    err << "error: " << message << '\n' << std::flush;
    // std::_Exit runs no destructors or atexit handlers and need not flush C streams, so whatever
    // stdio still holds has to be written here.
    std::fflush(nullptr);
    std::_Exit(2);
}

}  // namespace tavik::ui
