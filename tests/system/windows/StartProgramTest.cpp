/*
 * Checks that arguments survive being joined into one command line, and that programs are started,
 * or refused, through the shell. The joining is undone by the system's own parser in Split, and
 * the real start is observed through the probe, which writes its path and arguments to the file
 * named in its environment.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include <shellapi.h>

#include "WinTest.h"
#include "system/StartProgram.h"
#include "text/Utf.h"

namespace {

namespace fs = std::filesystem;
using namespace wintest;

// What the program itself would see: the C run-time's split of the command line.
std::vector<std::u16string> Split(const std::u16string& line) {
    const std::wstring whole = L"program.exe " + std::wstring(line.begin(), line.end());
    int count = 0;
    LPWSTR* list = ::CommandLineToArgvW(whole.c_str(), &count);
    std::vector<std::u16string> args;
    for (int i = 1; list != nullptr && i < count; ++i) {
        const std::wstring_view arg(list[i]);
        args.emplace_back(arg.begin(), arg.end());
    }
    ::LocalFree(list);
    return args;
}

// An argument cannot become two, nor take in the next one, whatever it holds.
TEST(StartProgram, ArgumentsReachTheProgramAsTheyWere) {
    // The hard cases mix backslashes and quotes: in a quoted "C:\folder with space\" the last
    // backslash would escape the closing quote and pull in "next" unless it is doubled.
    const std::vector<std::vector<std::u16string>> cases = {
        {u"/admin"},
        {u"a b", u"c"},
        {u"say \"hi\"", u"x"},
        {u"C:\\folder with space\\", u"next"},
        {u"trailing\\\\", u"\\\"quoted\\\""},
        {u"", u"after empty"},
        {u"ドライブ", u"tab\there"},
    };
    for (const auto& args : cases) {
        EXPECT_EQ(Split(tavik::detail::CommandLineArguments(args)), args)
            << tavik::text::ToUtf8(tavik::detail::CommandLineArguments(args));
    }
}

// The shell's execute, as TavikApp starts TavikRestart and TavikRestart starts TavikApp.
TEST(StartProgram, TheShellStartsTheProgramWithItsArguments) {
    TempDir dir;
    const fs::path record = dir / u"record";
    {
        // Needed only while the program starts, since a process keeps its own copy of the
        // environment.
        const ScopedEnv env({{u"TAVIK_PROBE_RECORD", U16(record)}});
        ASSERT_TRUE(tavik::StartProgram(U16(ProbePath()), {u"/admin", u"two words"}));
    }
    EXPECT_EQ(WaitForText(record), Utf8(ProbePath()) + "\n/admin\ntwo words\n");
}

TEST(StartProgram, AMissingProgramIsNotStarted) {
    TempDir dir;
    EXPECT_FALSE(tavik::StartProgram(U16(dir / u"TavikRestart.exe"), {}));
    EXPECT_FALSE(tavik::StartElevated(U16(dir / u"TavikRestart.exe"), {}));
    EXPECT_FALSE(tavik::StartProgram(u"", {}));
}

TEST(StartProgram, TheManifestElevatesNotTheProgramItself) {
    EXPECT_FALSE(tavik::MustElevateItself());
}

}  // namespace
