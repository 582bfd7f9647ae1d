/*
 * Reads a script line by line and turns each line into a Command. ScriptReader::Next fetches a
 * length-limited line and passes it to ParseCommand, which splits it into tokens, checks their
 * number and converts the operands. Blank lines and comments yield no command and are skipped.
 * Each problem is thrown as ScriptSyntaxError, and Next puts the line number in front of those
 * from parsing.
 */
#include "framework/backends/script/ScriptCommand.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "framework/Types.h"
#include "resources/ResourceIdNames.h"
#include "text/Utf.h"

namespace tavik::ui {
namespace {

// The flag keeps a quoted text apart from a bare word with the same characters: "5" in quotes is
// no number, and an empty pair of quotes is still a token.
struct Token {
    std::string text;
    bool quoted = false;
};

// The carriage return counts as blank, so lines ending in CR LF parse like those ending in LF.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Splits at blanks, except inside quotes, and resolves the escapes there. The line type 5 "a
// \"b\"" gives three tokens: type, 5 and a "b", the last one marked as quoted.
std::vector<Token> Tokenize(std::string_view line) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        if (IsBlank(line[i])) {
            ++i;
            continue;
        }
        Token token;
        if (line[i] == '"') {
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c != '\\') {
                    token.text += c;
                    continue;
                }
                // A backslash as the last character escapes nothing; leaving the loop here reports
                // the text as not closed.
                if (i >= line.size()) {
                    break;
                }
                const char escaped = line[i++];
                if (escaped == 'n') {
                    token.text += '\n';
                } else if (escaped == '"' || escaped == '\\') {
                    token.text += escaped;
                } else {
                    throw ScriptSyntaxError(std::string("unknown escape \\") + escaped);
                }
            }
            if (!closed) {
                throw ScriptSyntaxError("a text is not closed by \"");
            }
            // Refuses "a"b, which would otherwise split silently into two tokens.
            if (i < line.size() && !IsBlank(line[i])) {
                throw ScriptSyntaxError("a text must be followed by a blank");
            }
        } else {
            while (i < line.size() && !IsBlank(line[i])) {
                if (line[i] == '"') {
                    throw ScriptSyntaxError("a text must start after a blank");
                }
                token.text += line[i++];
            }
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

int Integer(const Token& token, const char* what) {
    int value = 0;
    const char* end = token.text.data() + token.text.size();
    const auto [ptr, error] = std::from_chars(token.text.data(), end, value);
    // The whole token must be used up: "12x" stops early at the x, an empty token has no digits,
    // and a number too large for int sets the error.
    if (token.quoted || error != std::errc() || ptr != end) {
        throw ScriptSyntaxError(std::string(what) + " must be a whole number, not \"" +
                                Excerpt(token.text) + "\"");
    }
    return value;
}

// A window or control as a number or as resources/ResourceIds.h names it ("IDC_DAYS").
int Id(const Token& token) {
    if (!token.quoted && token.text.starts_with("ID")) {
        const long id = resources::FindResourceId(token.text);
        // A negative result means the name is unknown.
        if (id < 0) {
            throw ScriptSyntaxError("no id is named \"" + Excerpt(token.text) + "\"");
        }
        return static_cast<int>(id);
    }
    return Integer(token, "ID");
}

double Seconds(const Token& token) {
    double value = 0;
    const char* end = token.text.data() + token.text.size();
    const auto [ptr, error] = std::from_chars(token.text.data(), end, value);
    // from_chars also accepts "inf" and "nan". The finite test is needed for the latter, because
    // both range comparisons are false for it.
    if (token.quoted || error != std::errc() || ptr != end || !std::isfinite(value) || value < 0 ||
        value > 86400) {
        throw ScriptSyntaxError("seconds must be a number from 0 to 86400, not \"" +
                                Excerpt(token.text) + "\"");
    }
    return value;
}

// The counts include the verb itself, so 2 to 2 means exactly one operand.
void Expect(const std::vector<Token>& tokens, std::size_t least, std::size_t most,
            const char* usage) {
    if (tokens.size() < least || tokens.size() > most) {
        throw ScriptSyntaxError(std::string("usage: ") + usage);
    }
}

}  // namespace

std::optional<Command> ParseCommand(std::string_view line) {
    const std::vector<Token> tokens = Tokenize(line);
    // A quoted "#" does not start a comment; it falls through to the unknown command error.
    if (tokens.empty() || (!tokens[0].quoted && tokens[0].text.starts_with('#'))) {
        return std::nullopt;
    }
    Command command;
    command.source = std::string(line);
    // The source is quoted in later messages, so trailing blanks, including a carriage return, are
    // dropped.
    while (!command.source.empty() && IsBlank(command.source.back())) {
        command.source.pop_back();
    }
    // A quoted first word becomes an empty verb, which matches no command and is refused at the
    // end of the chain.
    const std::string& verb = tokens[0].quoted ? std::string() : tokens[0].text;
    if (verb == "click") {
        Expect(tokens, 2, 2, "click ID");
        command.verb = Verb::Click;
        command.id = Id(tokens[1]);
    } else if (verb == "type") {
        Expect(tokens, 3, 3, "type ID \"TEXT\"");
        command.verb = Verb::Type;
        command.id = Id(tokens[1]);
        // Quotes are required even for one word, so type 5 12 is refused while type 5 "12" is
        // accepted.
        if (!tokens[2].quoted) {
            throw ScriptSyntaxError("usage: type ID \"TEXT\"");
        }
        command.text = text::FromUtf8(tokens[2].text);
    } else if (verb == "select") {
        Expect(tokens, 3, 3, "select ID ROW");
        command.verb = Verb::Select;
        command.id = Id(tokens[1]);
        command.number = Integer(tokens[2], "ROW");
    } else if (verb == "key") {
        Expect(tokens, 2, 2, "key enter|escape");
        if (tokens[1].text == "enter" && !tokens[1].quoted) {
            command.verb = Verb::KeyEnter;
        } else if (tokens[1].text == "escape" && !tokens[1].quoted) {
            command.verb = Verb::KeyEscape;
        } else {
            throw ScriptSyntaxError("usage: key enter|escape");
        }
    } else if (verb == "close") {
        Expect(tokens, 1, 1, "close");
        command.verb = Verb::Close;
    } else if (verb == "answer") {
        Expect(tokens, 2, 2, "answer ok|cancel|yes|no");
        command.verb = Verb::Answer;
        const std::string& button = tokens[1].text;
        if (button == "ok") {
            command.number = IDOK;
        } else if (button == "cancel") {
            command.number = IDCANCEL;
        } else if (button == "yes") {
            command.number = IDYES;
        } else if (button == "no") {
            command.number = IDNO;
        } else {
            throw ScriptSyntaxError("usage: answer ok|cancel|yes|no");
        }
    } else if (verb == "tick") {
        Expect(tokens, 1, 2, "tick [N]");
        command.verb = Verb::Tick;
        command.number = tokens.size() == 2 ? Integer(tokens[1], "N") : 1;
        if (command.number < 0 || command.number > 1000000) {
            throw ScriptSyntaxError("N must be from 0 to 1000000");
        }
    } else if (verb == "expect") {
        Expect(tokens, 2, 4, "expect msgbox [SECONDS] | expect dialog|end ID [SECONDS]");
        const std::string& what = tokens[1].text;
        // Index at which the optional SECONDS would stand: 2 after msgbox, 3 after a dialog's ID.
        // "expect end 7 2.5" has four tokens, so token 3 is read as 2.5 seconds.
        std::size_t next = 2;
        if (what == "msgbox") {
            command.verb = Verb::ExpectMessageBox;
        } else if ((what == "dialog" || what == "end") && tokens.size() >= 3) {
            command.verb = what == "dialog" ? Verb::ExpectDialog : Verb::ExpectEnd;
            command.id = Id(tokens[2]);
            next = 3;
        } else {
            throw ScriptSyntaxError(
                "usage: expect msgbox [SECONDS] | expect dialog|end ID [SECONDS]");
        }
        // The count check above allows four tokens for either form, so "expect msgbox 5 6" is
        // caught only here.
        if (tokens.size() > next + 1) {
            throw ScriptSyntaxError(
                "usage: expect msgbox [SECONDS] | expect dialog|end ID [SECONDS]");
        }
        // Without SECONDS the command keeps the default its type gives it.
        if (tokens.size() == next + 1) {
            command.seconds = Seconds(tokens[next]);
        }
    } else if (verb == "dump") {
        Expect(tokens, 1, 1, "dump");
        command.verb = Verb::Dump;
    } else if (verb == "shot") {
        Expect(tokens, 2, 2, "shot FILE.png");
        command.verb = Verb::Shot;
        command.text = text::FromUtf8(tokens[1].text);
    } else if (verb == "sysmenu") {
        Expect(tokens, 2, 2, "sysmenu ID");
        command.verb = Verb::SystemMenu;
        command.id = Id(tokens[1]);
    } else {
        throw ScriptSyntaxError("unknown command \"" + Excerpt(tokens[0].text) + "\"");
    }
    return command;
}

namespace {

// One line without its newline, nothing at the end of the input. Reads no further than the
// limit allows, so an endless line (a device that never ends) cannot grow without bound.
std::optional<std::string> ReadLine(std::istream& input, int line) {
    std::string text;
    std::istream::int_type c = 0;
    while ((c = input.get()) != std::istream::traits_type::eof()) {
        if (c == '\n') {
            return text;
        }
        // Tested before the byte is added, so a line of exactly the limit still passes and one
        // more byte fails.
        if (text.size() == kMaxScriptLine) {
            throw ScriptSyntaxError("line " + std::to_string(line) + ": longer than " +
                                    std::to_string(kMaxScriptLine) + " bytes: \"" + Excerpt(text) +
                                    "\"");
        }
        text += static_cast<char>(c);
    }
    // A last line without a newline still counts as a line; only an empty rest means the end of
    // the input.
    return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

}  // namespace

// Shortens text for messages to at most 80 bytes, plus "..." when something was cut off.
std::string Excerpt(std::string_view text) {
    constexpr std::size_t kMost = 80;
    std::size_t end = text.size();
    if (end > kMost) {
        end = kMost;
        // Not inside a UTF-8 sequence: its continuation bytes are 10xxxxxx.
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            --end;
        }
    }
    std::string excerpt(text.substr(0, end));
    // Control characters would garble the terminal the message goes to.
    for (char& c : excerpt) {
        // The cast matters where char is signed: UTF-8 bytes would be negative there and turn into
        // question marks.
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) {
            c = '?';
        }
    }
    return end < text.size() ? excerpt + "..." : excerpt;
}

std::optional<Command> ScriptReader::Next() {
    // The counter still holds the previous line's number, hence the plus one. ReadLine adds the
    // number to its own error, so it stays outside the try block, which would add it twice.
    while (const std::optional<std::string> read = ReadLine(input_, line_ + 1)) {
        const std::string& text = *read;
        // Counts skipped lines too, and stays at the returned command's line, so a later refusal
        // can name it.
        ++line_;
        try {
            if (auto command = ParseCommand(text)) {
                return command;
            }
        } catch (const ScriptSyntaxError& error) {
            throw ScriptSyntaxError("line " + std::to_string(line_) + ": " + error.what());
        }
    }
    return std::nullopt;
}

}  // namespace tavik::ui
