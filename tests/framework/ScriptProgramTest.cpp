/*
 * Starts the demo program as a separate process and compares its standard output, error output and
 * exit status with what is expected. Environment variables choose the backend and the script, and
 * arguments make the demo fail or behave in special ways. Longer transcripts are kept in files
 * beside the scripts, under the same name; short ones are written out here. The messages about a
 * missing display depend on the platform and on which backends were built, so they are chosen when
 * this is compiled.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "RunProgram.h"

namespace {

const std::filesystem::path kScripts = TAVIK_TEST_SCRIPTS;

std::string Script(const std::string& name) {
    return (kScripts / (name + ".script")).string();
}

// Opened as binary, so the line ends are compared exactly as stored. A file that cannot be opened
// gives an empty text, which then fails against the program's real output.
std::string Expected(const std::string& name) {
    std::ifstream file(kScripts / (name + ".out"), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// One run of the demo. An empty stdinPath means no input at all.
struct Case {
    std::string name;
    std::vector<std::pair<std::string, std::string>> env;
    std::vector<std::string> args;
    std::string stdinPath;
    int status;
    std::string out;
    std::string err;
};

const std::string kOpen = "dialog open 9000 \"Test dialog 1\"\n";
const std::string kDemo = "framework_script_demo";
// Both variables are emptied so that the outcome is the same on a machine with a desktop. TAVIK_UI
// is not inherited either, so no backend is chosen.
const std::vector<std::pair<std::string, std::string>> kNoDisplay{{"DISPLAY", ""},
                                                                  {"WAYLAND_DISPLAY", ""}};
#if defined(_WIN32)
// The test prefix's Wine has no display.
const std::string kNoWindows =
    kDemo +
    ": cannot create a window (no display to show windows on); TAVIK_UI=script runs "
    "without one\n";
const std::string kWindowsBackend = "win32";
#elif defined(TAVIK_WX_BUILT)
// DISPLAY is empty rather than absent in these runs, and the message treats the two alike.
const std::string kNoWindows =
    kDemo +
    ": no display to show windows on (DISPLAY is not set); TAVIK_UI=script runs "
    "without one\n";
#else
const std::string kNoWindows = kDemo + ": no display backend built; set TAVIK_UI=script\n";
#endif
#ifndef _WIN32
// The name stays "wx" even where that backend was not built; asking for it then gives the message
// that no display backend is built.
const std::string kWindowsBackend = "wx";
#endif
// The real windows chosen by name, where there is nothing to show them on.
const std::vector<std::pair<std::string, std::string>> kWindowsNoDisplay{
    {"TAVIK_UI", kWindowsBackend}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};

// Names the script in the environment. A run with only TAVIK_UI=script reads its commands from
// standard input instead.
std::vector<std::pair<std::string, std::string>> ScriptEnv(const std::string& name) {
    return {{"TAVIK_UI", "script"}, {"TAVIK_UI_SCRIPT", Script(name)}};
}

}  // namespace

// The status tells who ended the run: 10 and 20 are the dialog's results 1 and 2 times ten, 1
// means no usable backend, 2 a script that could not be carried out, and 3 a failure in the
// program itself. Script errors still show the "dialog open" line, because a line is read only
// when its turn comes; a script file that cannot be read fails before any dialog opens. The last
// two cases reuse the script "unknown", whose error must not appear, as the program fails before
// it asks for a command.
TEST(ScriptProgram, TranscriptsAndExitStatus) {
    const auto script = ScriptEnv;
    const Case cases[] = {
        {"type and OK", script("type_and_ok"), {}, {}, 10, Expected("type_and_ok"), ""},
        {"commands on standard input",
         {{"TAVIK_UI", "script"}},
         {},
         Script("type_and_ok"),
         10,
         Expected("type_and_ok"),
         ""},
        {"worker", script("worker"), {}, {}, 20, Expected("worker"), ""},
        {"list and combo box changed by the program",
         script("reshape"),
         {"/reshape"},
         {},
         20,
         Expected("reshape"),
         ""},
        {"ended by its timer",
         script("end_by_timer"),
         {"/end-after-ticks"},
         {},
         10,
         kOpen + "dialog end 9000 1\n",
         ""},
        {"disabled control",
         script("disabled"),
         {},
         {},
         2,
         kOpen,
         "error: line 1: click 1015: control 1015 is disabled\n"},
        {"unanswered box",
         script("unanswered"),
         {},
         {},
         2,
         kOpen + "msgbox information yesno \"Continue?\"\n",
         "error: the script ended while a message box is open\n"},
        {"malformed line",
         script("malformed"),
         {},
         {},
         2,
         kOpen,
         "error: line 1: a text is not closed by \"\n"},
        {"unknown command",
         script("unknown"),
         {},
         {},
         2,
         kOpen,
         "error: line 1: unknown command \"press\"\n"},
        {"script missing",
         {{"TAVIK_UI", "script"}, {"TAVIK_UI_SCRIPT", "/nonexistent/x"}},
         {},
         {},
         2,
         "",
         "error: cannot read the script /nonexistent/x\n"},
        {"no backend chosen", kNoDisplay, {}, {}, 1, "", kNoWindows},
        {"real windows without a display", kWindowsNoDisplay, {}, {}, 1, "", kNoWindows},
        {"unknown backend",
         {{"TAVIK_UI", "curses"}},
         {},
         {},
         1,
         "",
         kDemo + ": unknown TAVIK_UI \"curses\"; use " + kWindowsBackend + " or script\n"},
        {"failure of the program",
         script("unknown"),
         {"/missing-string"},
         {},
         3,
         "",
         kDemo + ": string 999 is not in the string table\n"},
        {"failure of a worker thread",
         script("unknown"),
         {"/worker-throws"},
         {},
         3,
         "",
         kDemo + ": the worker failed\n"},
    };
    for (const Case& c : cases) {
        // Adds the case's name to each failure reported in this round.
        SCOPED_TRACE(c.name);
        const ProgramResult result = RunProgram(TAVIK_DEMO_PROGRAM, c.args, c.env, c.stdinPath);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.status, c.status);
    }
}

// LANG is Linux's rule; on Windows the user's interface language, set as the test starts.
TEST(ScriptProgram, JapaneseTranscript) {
    // The inherited locale variables are dropped for the child, so LANG alone decides the
    // language.
    auto env = ScriptEnv("nested_japanese");
    env.emplace_back("LANG", "ja_JP.UTF-8");
    const ProgramResult result = RunProgram(TAVIK_DEMO_PROGRAM, {}, env);
    EXPECT_EQ(result.out, Expected("nested_japanese"));
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 20);
}

#ifndef _WIN32
// A script that never ends a line is refused once its line is too long, not read forever.
TEST(ScriptProgram, AnEndlessLineEndsTheRunWithAShortError) {
    // /dev/zero gives bytes without a line end, so the run finishes only because the reader gives
    // up after 4096 of them. The dialog is already open by then, which is why its line is still
    // printed.
    const ProgramResult result = RunProgram(
        TAVIK_DEMO_PROGRAM, {}, {{"TAVIK_UI", "script"}, {"TAVIK_UI_SCRIPT", "/dev/zero"}});
    EXPECT_EQ(result.out, kOpen);
    EXPECT_EQ(result.err,
              "error: line 1: longer than 4096 bytes: \"" + std::string(80, '?') + "...\"\n");
    EXPECT_EQ(result.status, 2);
}
#endif
