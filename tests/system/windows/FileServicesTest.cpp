/*
 * Puts the attribute, copy, own-path and sleep functions through their work on Windows, with real
 * files in a temporary folder. Paths go in as UTF-16, several of them with Japanese names, so that
 * a detour through a narrower character set would show. The copy tests look at three things: the
 * content of the target, the error number returned, and the names left in the folder. The own-path
 * test depends on a working copy, because it runs the probe from where CopyFileOverwrite put it.
 */
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WinTest.h"
#include "system/FileAttributes.h"
#include "system/FileCopy.h"
#include "system/OwnPath.h"
#include "system/Sleep.h"
#include "text/Utf.h"

namespace {

namespace fs = std::filesystem;
using namespace wintest;

TEST(FileAttributes, TellsFilesFoldersAndAbsentPaths) {
    TempDir dir;
    WriteFile(dir / u"file", "x");
    fs::create_directory(dir / u"フォルダ");

    struct Case {
        std::u16string path;
        bool exists;
        bool directory;
    };
    const std::vector<Case> cases = {
        {U16(dir / u"file"), true, false},
        {U16(dir / u"フォルダ"), true, true},
        {U16(dir / u"missing"), false, false},
        {U16(dir / u"file") + u"\\below", false, false},
        {u"", false, false},
    };
    for (const Case& c : cases) {
        const tavik::FileAttributes attributes = tavik::GetFileAttributes(c.path);
        EXPECT_EQ(attributes.exists, c.exists) << tavik::text::ToUtf8(c.path);
        EXPECT_EQ(attributes.directory, c.directory) << tavik::text::ToUtf8(c.path);
    }
}

TEST(FileCopy, ReplacesAnExistingTarget) {
    TempDir dir;
    const fs::path source = dir / u"ツール 🔑.exe";
    std::string content;
    for (int i = 0; i < 200000; ++i) {
        // The bytes repeat every 251, which fits no power-of-two block size, so blocks lost or
        // written twice change the content.
        content += static_cast<char>(i * 7919 % 251);
    }
    WriteFile(source, content);
    fs::create_directory(dir / u"drive");
    const fs::path target = dir / u"drive" / L"TavikApp.exe";
    // Longer than the new content, so that a target not cut to size would keep a tail of 'o'.
    WriteFile(target, std::string(300000, 'o'));

    ASSERT_EQ(tavik::CopyFileOverwrite(U16(source), U16(target)), 0);
    EXPECT_EQ(ReadFile(target), content);
    // The target must be the only name left; a helper file from the copy would appear here.
    EXPECT_EQ(Entries(dir / u"drive"), std::vector<std::u16string>{u"TavikApp.exe"});

    WriteFile(source, "short");
    ASSERT_EQ(tavik::CopyFileOverwrite(U16(source), U16(target)), 0);
    EXPECT_EQ(ReadFile(target), "short");
}

// The number is the system's own error code, as message 315 shows it.
TEST(FileCopy, ReportsTheSystemErrorAndLeavesTheTargetAsItWas) {
    TempDir dir;
    WriteFile(dir / u"source", "new");
    fs::create_directory(dir / u"folder");
    fs::create_directory(dir / u"drive");
    const fs::path target = dir / u"drive" / L"target";
    WriteFile(target, "old");

    struct Case {
        const char* name;
        fs::path source;
        fs::path target;
        int error;
    };
    // The system tells a missing file from a missing folder on the way to it, and the function
    // must pass on that difference.
    const std::vector<Case> cases = {
        {"missing source", dir / u"missing", target, ERROR_FILE_NOT_FOUND},
        {"target folder missing", dir / u"source", dir / u"nowhere" / L"target",
         ERROR_PATH_NOT_FOUND},
        {"target is a folder", dir / u"source", dir / u"folder", ERROR_ACCESS_DENIED},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tavik::CopyFileOverwrite(U16(c.source), U16(c.target)), c.error) << c.name;
    }
    // The cases leave the old target in place, whether it was named as the target or not, so one
    // check after the loop is enough.
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_EQ(Entries(dir / u"drive"), std::vector<std::u16string>{u"target"});
    EXPECT_TRUE(fs::is_empty(dir / u"folder"));
}

// A target that another program holds open (a running copy of the tool) is not replaced
// and not cut short, and nothing is left beside it.
TEST(FileCopy, ATargetHeldOpenStaysWhole) {
    TempDir dir;
    WriteFile(dir / u"source", "new");
    const fs::path target = dir / u"target";
    WriteFile(target, "old");
    // Sharing is granted for reading only. While this handle is open, nobody can write to the
    // file, delete it or put another in its place.
    const HANDLE held = ::CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // Only failure is asked for, not a certain number.
    EXPECT_NE(tavik::CopyFileOverwrite(U16(dir / u"source"), U16(target)), 0);
    ::CloseHandle(held);
    EXPECT_EQ(ReadFile(target), "old");
    // Both files from the set-up and nothing else: a copy that failed must clear away whatever it
    // had begun.
    EXPECT_EQ(Entries(dir.path()), (std::vector<std::u16string>{u"source", u"target"}));
}

TEST(OwnPath, NamesTheRunningProgramWhereverItWasCopied) {
    TempDir dir;
    fs::create_directory(dir / u"ドライブ");
    const fs::path copy = dir / u"ドライブ" / L"probe.exe";
    ASSERT_EQ(tavik::CopyFileOverwrite(U16(ProbePath()), U16(copy)), 0);

    Child probe(copy, {u"own-path"});
    // The probe prints its path first and then its folder, which ends in a backslash.
    EXPECT_EQ(probe.ReadLine(), Utf8(copy));
    EXPECT_EQ(probe.ReadLine(), Utf8(dir / u"ドライブ") + "\\");
    EXPECT_EQ(probe.Wait(), 0);
}

TEST(Sleep, WaitsAtLeastTheGivenTime) {
    // The steady clock is not moved by changes to the system time, so the measured span is the
    // real wait.
    const auto start = std::chrono::steady_clock::now();
    tavik::SleepMilliseconds(30);
    // The system's tick may round the wait a little either way.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(25));
}

}  // namespace
