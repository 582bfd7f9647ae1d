/*
 * Checks how one script line becomes a Command, and how ScriptReader takes lines from a stream.
 * ParseCommand has three outcomes, each with its own test: a command, no value for a line with
 * nothing to do, or a ScriptSyntaxError. The last test goes through the reader, which adds the
 * line number and the limits on a line's length and on how much of it an error quotes.
 */
#include <gtest/gtest.h>

#include <array>
#include <istream>
#include <sstream>
#include <streambuf>
#include <string>

#include "framework/Types.h"
#include "framework/backends/script/ScriptCommand.h"

using tavik::ui::Command;
using tavik::ui::ParseCommand;
using tavik::ui::ScriptSyntaxError;
using tavik::ui::Verb;

// A field that the command does not use stays 0. Left out, the count of a tick is 1 and the wait
// is 10 seconds, which is also the value for commands that never wait. An id gives the same
// command as a number or as a name: "click 1007" and "click IDC_CLEAR_ALL" are equal.
TEST(ScriptCommand, ReadsEveryCommand) {
    struct Case {
        const char* line;
        Verb verb;
        int id;
        int number;
        double seconds;
    };
    const Case cases[] = {
        {"click 1007", Verb::Click, IDC_CLEAR_ALL, 0, 10},
        {"  select 1001 2  ", Verb::Select, IDC_DRIVE, 2, 10},
        {"key enter", Verb::KeyEnter, 0, 0, 10},
        {"key escape", Verb::KeyEscape, 0, 0, 10},
        {"close", Verb::Close, 0, 0, 10},
        {"answer yes", Verb::Answer, 0, IDYES, 10},
        {"answer cancel", Verb::Answer, 0, IDCANCEL, 10},
        {"tick", Verb::Tick, 0, 1, 10},
        {"tick 60", Verb::Tick, 0, 60, 10},
        {"expect msgbox", Verb::ExpectMessageBox, 0, 0, 10},
        {"expect msgbox 2.5", Verb::ExpectMessageBox, 0, 0, 2.5},
        {"expect dialog 131", Verb::ExpectDialog, IDD_AUTH, 0, 10},
        {"expect end 140 70", Verb::ExpectEnd, IDD_SETTING, 0, 70},
        {"dump", Verb::Dump, 0, 0, 10},
        {"sysmenu 16", Verb::SystemMenu, IDM_ABOUTBOX, 0, 10},
        // Ids as resources/ResourceIds.h names them.
        {"click IDC_CLEAR_ALL", Verb::Click, IDC_CLEAR_ALL, 0, 10},
        {"expect end IDD_SETTING 70", Verb::ExpectEnd, IDD_SETTING, 0, 70},
        {"sysmenu IDM_ABOUTBOX", Verb::SystemMenu, IDM_ABOUTBOX, 0, 10},
    };
    for (const Case& c : cases) {
        const auto command = ParseCommand(c.line);
        // Stops the test here, as the checks below read the value.
        ASSERT_TRUE(command.has_value()) << c.line;
        EXPECT_EQ(command->verb, c.verb) << c.line;
        EXPECT_EQ(command->id, c.id) << c.line;
        EXPECT_EQ(command->number, c.number) << c.line;
        EXPECT_EQ(command->seconds, c.seconds) << c.line;
    }
    const auto typed = ParseCommand(R"(type 1042 "a \"b\" \\ c\nパス")");
    ASSERT_TRUE(typed.has_value());
    EXPECT_EQ(typed->text, u"a \"b\" \\ c\nパス");
}

// A carriage return counts as blank, and a comment may be indented.
TEST(ScriptCommand, SkipsBlankAndCommentLines) {
    for (const char* line : {"", "   ", "\t\r", "# click 1", "  #dump"}) {
        EXPECT_FALSE(ParseCommand(line).has_value()) << line;
    }
}

// Among the less obvious ones: 99999999999 does not fit a 32-bit int, "nan" would slip through a
// plain test for negative numbers, and a quoted word is not taken for a verb or an id. The last
// line ends right after a backslash, where there is no next character to read.
TEST(ScriptCommand, MalformedLinesAreRefusedNeverCrash) {
    for (const char* line : {"click",
                             "click x",
                             "click IDC_NO_SUCH_CONTROL",
                             "click \"IDOK\"",
                             "click 1 2",
                             "click 99999999999",
                             "type 1 text",
                             "type 1 \"a",
                             "type 1 \"a\\q\"",
                             "type 1 \"a\"b",
                             "type 1\"a\"",
                             "type \"1\" \"a\"",
                             "select 1",
                             "key",
                             "key space",
                             "answer maybe",
                             "tick -1",
                             "tick many",
                             "expect",
                             "expect msgbox -1",
                             "expect msgbox nan",
                             "expect dialog",
                             "expect end 1 2 3",
                             "expect nothing",
                             "dump all",
                             "\"click\" 1",
                             "frobnicate",
                             "type 1 \"\\"}) {
        EXPECT_THROW(ParseCommand(line), ScriptSyntaxError) << line;
    }
}

namespace {

// Zeros without end, as a device that never ends gives them.
class Endless : public std::streambuf {
  protected:
    // Refills the same buffer whenever it has been read to its end and never reports end of file,
    // so only the reader's own limit can stop the reading.
    int_type underflow() override {
        buffer_.fill('\0');
        setg(buffer_.data(), buffer_.data(), buffer_.data() + buffer_.size());
        return traits_type::to_int_type('\0');
    }

  private:
    std::array<char, 4096> buffer_{};
};

// Reads on past the good lines until one is refused and returns its message. The fixed text for a
// stream without errors equals no expected message, so a missing refusal fails the comparison.
std::string Refusal(std::istream& in) {
    tavik::ui::ScriptReader reader(in);
    try {
        while (reader.Next()) {
        }
    } catch (const ScriptSyntaxError& error) {
        return error.what();
    }
    return "no refusal";
}

}  // namespace

TEST(ScriptCommand, ALineHasALimitAndAnErrorQuotesOnlyItsStart) {
    Endless zeros;
    std::istream endless(&zeros);
    // Each zero byte is shown as a question mark, so the message stays printable.
    const std::string question(80, '?');
    EXPECT_EQ(Refusal(endless), "line 1: longer than 4096 bytes: \"" + question + "...\"");

    // 4096 bytes are still allowed: the line is read whole and fails only as an unknown command.
    // One more byte, below, is refused for its length.
    std::istringstream longest("dump\n" + std::string(4096, 'x') + "\n");
    EXPECT_EQ(Refusal(longest), "line 2: unknown command \"" + std::string(80, 'x') + "...\"");

    std::istringstream tooLong("dump\n" + std::string(4097, 'x') + "\ndump\n");
    EXPECT_EQ(Refusal(tooLong),
              "line 2: longer than 4096 bytes: \"" + std::string(80, 'x') + "...\"");

    // Cut before a character that would not fit whole, never inside it.
    std::istringstream wide("click " + std::string(73, 'y') + "\xe6\x97\xa5" + "z\n");
    // The quoted word has 73 + 3 + 1 = 77 bytes, within the 80, and is shown whole.
    EXPECT_EQ(Refusal(wide), "line 1: ID must be a whole number, not \"" + std::string(73, 'y') +
                                 "\xe6\x97\xa5" + "z\"");
    // Here 79 + 3 = 82 bytes would pass the 80, so the three-byte character is dropped entirely
    // and 79 bytes remain.
    std::istringstream cut("click " + std::string(79, 'y') + "\xe6\x97\xa5" + "z\n");
    EXPECT_EQ(Refusal(cut),
              "line 1: ID must be a whole number, not \"" + std::string(79, 'y') + "...\"");
}
