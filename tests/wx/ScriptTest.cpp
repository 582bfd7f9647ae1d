// The script commands on real widgets: the same transcript, errors and exit status as the
// script backend gives for the same script, plus what only real windows do.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "RunProgram.h"

namespace {

using Env = std::vector<std::pair<std::string, std::string>>;

const std::filesystem::path kScripts = TAVIK_TEST_SCRIPTS;

struct ScriptRun {
    std::string script;  // a file of the framework's test scripts, or a path
    std::vector<std::string> args;
    Env env;
};

// A bare name such as "worker" becomes worker.script in kScripts, while anything with a slash is
// passed on unchanged. The environment is copied, so the same run can be used for both backends.
ProgramResult RunWith(const std::string& backend, const ScriptRun& run) {
    Env env = run.env;
    env.emplace_back("TAVIK_UI", backend);
    const std::filesystem::path path = run.script.find('/') == std::string::npos
                                           ? kScripts / (run.script + ".script")
                                           : std::filesystem::path(run.script);
    env.emplace_back("TAVIK_UI_SCRIPT", path.string());
    return RunProgram(TAVIK_DEMO_PROGRAM, run.args, env);
}

std::filesystem::path WriteScript(const std::string& name, const std::string& text) {
    const auto path = std::filesystem::path(TAVIK_WX_TEST_OUTPUT) / (name + ".script");
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the whole script is
    // on disk before a program is started on it.
    std::ofstream(path) << text;
    return path;
}

// The script backend's result is the expected value, so no transcript is written down here. The
// last entry names a file that does not exist, which compares how both report a script they cannot
// open.
TEST(WxScript, SameAsTheScriptBackend) {
    const ScriptRun runs[] = {
        {"type_and_ok", {}, {}},
        {"worker", {}, {}},
        {"nested_japanese", {}, {{"LANG", "ja_JP.UTF-8"}}},
        {"end_by_timer", {"/end-after-ticks"}, {}},
        {"disabled", {}, {}},
        {"unanswered", {}, {}},
        {"malformed", {}, {}},
        {"unknown", {}, {}},
        {"reshape", {"/reshape"}, {}},
        {"/nonexistent/x", {}, {}},
    };
    for (const ScriptRun& run : runs) {
        SCOPED_TRACE(run.script);
        const ProgramResult script = RunWith("script", run);
        const ProgramResult wx = RunWith("wx", run);
        EXPECT_EQ(wx.out, script.out);
        EXPECT_EQ(wx.err, script.err);
        EXPECT_EQ(wx.status, script.status);
    }
}

TEST(WxScript, ChoosesARowAndTakesAPicture) {
    const auto picture = std::filesystem::path(TAVIK_WX_TEST_OUTPUT) / "chosen.png";
    // A picture left by an earlier run would otherwise satisfy the size check below.
    std::filesystem::remove(picture);
    const auto script =
        WriteScript("chosen", "select 1010 1\nshot " + picture.string() + "\ndump\nclose\n");
    const ProgramResult result = RunWith("wx", {script.string(), {}, {}});
    EXPECT_NE(result.out.find("\n1010 combo enabled sel=1 \"Alpha\" \"Beta\"\n"), std::string::npos)
        << result.out;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 20);
    // file_size throws when the file is missing, which also fails the test.
    EXPECT_GT(std::filesystem::file_size(picture), 1000u);

    const ProgramResult noWindows = RunWith("script", {script.string(), {}, {}});
    EXPECT_NE(noWindows.err.find("a picture needs real windows"), std::string::npos);
    EXPECT_EQ(noWindows.status, 2);
}

TEST(WxScript, TimersRunInRealTimeUnderANestedDialog) {
    const auto script = WriteScript(
        "nested_ticks", "click 1012\nexpect dialog 9000\ntick 3\nkey escape\ndump\nclose\n");
    const ProgramResult result = RunWith("wx", {script.string(), {}, {}});
    std::smatch ticks;
    // The match must be an ASSERT, because stoi below would throw on an empty capture. The match
    // points into result.out, so result has to outlive it.
    ASSERT_TRUE(
        std::regex_search(result.out, ticks, std::regex("1016 static enabled \"ticks=(\\d+)\"")))
        << result.out;
    // The timers run on the real clock, so the test asks for at least 2 and not for an exact
    // count.
    EXPECT_GE(std::stoi(ticks[1]), 2) << "the dialog below stopped ticking";
    EXPECT_EQ(result.status, 20);
}

TEST(WxScript, NoDisplayIsOneLineAndStatus1) {
    const struct {
        std::vector<std::string> env;  // as env(1) takes them
        std::string err;
    } cases[] = {
        {{"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"},
         "framework_script_demo: no display to show windows on (DISPLAY is not set); "
         "TAVIK_UI=script runs without one\n"},
        {{"-u", "WAYLAND_DISPLAY", "DISPLAY=:64999"},
         "framework_script_demo: cannot open the display \":64999\"\n"},
    };
    // env(1) can take variables away with -u, and it treats the first word that is neither an
    // option nor an assignment as the command, so the program goes last. WAYLAND_DISPLAY is
    // removed in both cases to keep GTK from finding a display there.
    for (const auto& c : cases) {
        std::vector<std::string> args = c.env;
        args.push_back(TAVIK_DEMO_PROGRAM);
        const ProgramResult result = RunProgram("/usr/bin/env", args, {});
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.status, 1);
    }
}

}  // namespace
