/*
 * Checks how one line of a user-interface script is parsed. A line has three possible outcomes,
 * and each has its test: a command with its verb and operands, no command for a blank or comment
 * line, or a ScriptSyntaxError. The tests are tables of lines, and each failure prints the line it
 * came from. No dialog or backend is needed, as ParseCommand works on the text alone.
 */
#include <gtest/gtest.h>

#include "framework/Types.h"
#include "framework/backends/script/ScriptCommand.h"

using tavik::ui::Command;
using tavik::ui::ParseCommand;
using tavik::ui::ScriptSyntaxError;
using tavik::ui::Verb;

TEST(ScriptCommand, ReadsEveryCommand) {
    struct Case {
        const char* line;
        Verb verb;
        int id;
        int number;
        double seconds;
    };
    // Operands a command doesn't have are expected at their defaults: 0 for id and number, 10 for
    // seconds. A bare "tick" is the exception and counts as one tick. The waiting time is the
    // optional last operand of an expect, so "expect end 140 70" means dialog 140 within 70
    // seconds.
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
        // ASSERT leaves the test here, since the lines below would dereference an empty optional.
        ASSERT_TRUE(command.has_value()) << c.line;
        EXPECT_EQ(command->verb, c.verb) << c.line;
        EXPECT_EQ(command->id, c.id) << c.line;
        EXPECT_EQ(command->number, c.number) << c.line;
        // Exact comparison is fine for these values: 2.5 and the whole numbers have exact binary
        // forms.
        EXPECT_EQ(command->seconds, c.seconds) << c.line;
    }
    // In this raw string the parser sees the backslashes themselves. It has to turn them into a
    // quote, a backslash and a line break, and the UTF-8 katakana into UTF-16.
    const auto typed = ParseCommand(R"(type 1042 "a \"b\" \\ c\nパス")");
    ASSERT_TRUE(typed.has_value());
    EXPECT_EQ(typed->text, u"a \"b\" \\ c\nパス");
}

TEST(ScriptCommand, SkipsBlankAndCommentLines) {
    // A carriage return counts as blank, and a comment may be indented.
    for (const char* line : {"", "   ", "\t\r", "# click 1", "  #dump"}) {
        EXPECT_FALSE(ParseCommand(line).has_value()) << line;
    }
}

TEST(ScriptCommand, MalformedLinesAreRefusedNeverCrash) {
    // Besides missing, surplus and unknown words, the table holds a number too large for 32 bits,
    // a text with no closing quote, an unknown escape, and quotes that touch the word before or
    // after them. Quoting also matters where a bare word is due, so "click" in quotes is no verb.
    // A nan needs its own refusal because it compares false with every bound, and the last line
    // ends right after a backslash, with nothing left to escape.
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
