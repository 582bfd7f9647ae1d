/*
 * Checks the file attributes, file copy, own path and sleep services against a real file system.
 * Tests that touch files build what they need in a temporary folder, hand paths over as UTF-16,
 * and inspect the outcome through the standard library or stat rather than through the service
 * under test. The own-path test relies on the copy service, since it runs a copied program as a
 * child process. The volume test sets TAVIK_BAY for the whole process and has to clear it for the
 * tests after it.
 */
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "system/FileAttributes.h"
#include "system/FileCopy.h"
#include "system/OwnPath.h"
#include "system/PathText.h"
#include "system/Sleep.h"
#include "tests/system/ChildProcess.h"
#include "tests/system/TempDir.h"
#include "text/Utf.h"

namespace {

namespace fs = std::filesystem;
using tavik::detail::FromPath;

std::u16string U16(const fs::path& path) {
    return FromPath(path);
}

// Keeps the permission bits with set-user, set-group and sticky, and drops the file type. Links
// are followed, and a path that can't be read gives 0.
unsigned Mode(const fs::path& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // A folder is listed in no particular order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FileAttributes, TellsFilesFoldersAndAbsentPaths) {
    TempDir dir;
    WriteFile(dir / "file", "x");
    fs::create_directory(dir / "folder");
    fs::create_symlink(dir / "file", dir / "link");
    fs::create_symlink(dir / "gone", dir / "dangling");

    struct Case {
        std::u16string path;
        bool exists;
        bool directory;
    };
    // Links are judged by what they lead to, so a dangling one counts as absent. A path that runs
    // through a plain file and an empty path are absent too.
    const std::vector<Case> cases = {
        {U16(dir / "file"), true, false},
        {U16(dir / "folder"), true, true},
        {U16(dir / "link"), true, false},
        {U16(dir / "dangling"), false, false},
        {U16(dir / "missing"), false, false},
        {U16(dir / "file" / "below"), false, false},
        {u"", false, false},
    };
    for (const Case& c : cases) {
        const tavik::FileAttributes attributes = tavik::GetFileAttributes(c.path);
        EXPECT_EQ(attributes.exists, c.exists) << tavik::text::ToUtf8(c.path);
        EXPECT_EQ(attributes.directory, c.directory) << tavik::text::ToUtf8(c.path);
    }
}

TEST(FileCopy, ReplacesTheTargetAndKeepsTheProgramExecutable) {
    TempDir dir;
    // The key lies outside the 16-bit range and takes two UTF-16 units, so the name also tests the
    // conversion of surrogate pairs.
    const fs::path source = dir / "ツール 🔑.bin";
    std::string content;
    for (int i = 0; i < 200000; ++i) {
        // The bytes repeat every 251, which no power-of-two buffer size lines up with, so a lost
        // or doubled block shows. The product stays below 2^31 for 200000 steps.
        content += static_cast<char>(i * 7919 % 251);
    }
    WriteFile(source, content);
    chmod(source.c_str(), 0751);
    fs::create_directory(dir / "drive");
    const fs::path target = dir / "drive" / "TavikApp";
    // The old target is 100000 bytes longer than the source, so a copy that failed to cut it off
    // would leave a tail of 'o'.
    WriteFile(target, std::string(300000, 'o'));
    chmod(target.c_str(), 0600);

    ASSERT_EQ(tavik::CopyFileOverwrite(U16(source), U16(target)), 0);
    EXPECT_EQ(ReadFile(target), content);
    EXPECT_EQ(Mode(target), 0751u);
    // Nothing else may remain in the folder, such as a temporary file of the copy.
    EXPECT_EQ(Entries(dir / "drive"), std::vector<std::string>{"TavikApp"});

    WriteFile(source, "short");
    ASSERT_EQ(tavik::CopyFileOverwrite(U16(source), U16(target)), 0);
    EXPECT_EQ(ReadFile(target), "short");
}

TEST(FileCopy, ReportsTheErrorNumberAndLeavesTheTargetAsItWas) {
    TempDir dir;
    WriteFile(dir / "source", "new");
    fs::create_directory(dir / "folder");
    fs::create_directory(dir / "drive");
    WriteFile(dir / "drive" / "target", "old");

    struct Case {
        const char* name;
        fs::path source;
        fs::path target;
        int error;
    };
    // A missing folder gives ENOENT, while a plain file in the folder's place gives ENOTDIR. A
    // folder as target is an error; the copy doesn't go inside it, hence the check below that it
    // is still empty.
    const std::vector<Case> cases = {
        {"missing source", dir / "missing", dir / "drive" / "target", ENOENT},
        {"source is a folder", dir / "folder", dir / "drive" / "target", EISDIR},
        {"target is a folder", dir / "source", dir / "folder", EISDIR},
        {"target folder missing", dir / "source", dir / "nowhere" / "target", ENOENT},
        {"target below a file", dir / "source", dir / "drive" / "target" / "x", ENOTDIR},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tavik::CopyFileOverwrite(U16(c.source), U16(c.target)), c.error) << c.name;
    }
    EXPECT_EQ(ReadFile(dir / "drive" / "target"), "old");
    EXPECT_EQ(Entries(dir / "drive"), std::vector<std::string>{"target"});
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
}

// A volume of the system's table holds no more than its size: a copy that does not fit
// fails as on a full volume and writes nothing; one that replaces a file gets its room.
TEST(FileCopy, ACopyPastTheVolumesRoomFailsAsOnAFullVolume) {
    TempDir bay;
    ::setenv("TAVIK_BAY", bay.path().c_str(), 1);
    fs::create_directory(bay / "tool");
    WriteFile(bay / "volumes", "tavik-volumes 1\nF 3 tool\t16384\n");
    WriteFile(bay / "small", std::string(8192, 's'));
    WriteFile(bay / "large", std::string(12288, 'l'));

    EXPECT_EQ(tavik::CopyFileOverwrite(U16(bay / "small"), U16(bay / "tool" / "a")), 0);
    // The volume has room for 16384 bytes and 8192 are taken, so 12288 more would make 20480.
    // Replacing the first file frees its 8192, and then 12288 fits.
    EXPECT_EQ(tavik::CopyFileOverwrite(U16(bay / "large"), U16(bay / "tool" / "b")), ENOSPC);
    EXPECT_EQ(Entries(bay / "tool"), std::vector<std::string>{"a"});
    // In place of the first it fits.
    EXPECT_EQ(tavik::CopyFileOverwrite(U16(bay / "large"), U16(bay / "tool" / "a")), 0);
    EXPECT_EQ(ReadFile(bay / "tool" / "a"), std::string(12288, 'l'));
    ::unsetenv("TAVIK_BAY");
}

TEST(OwnPath, NamesTheRunningProgramWhereverItWasCopied) {
    TempDir dir;
    fs::create_directory(dir / "ドライブ");
    const fs::path copy = dir / "ドライブ" / "probe";
    // The copy can be started because copying keeps the source's permission bits.
    ASSERT_EQ(tavik::CopyFileOverwrite(tavik::text::FromUtf8(ProbePath()), U16(copy)), 0);

    ChildProcess probe({{copy.string(), "own-path"}, {}, {}});
    // The probe prints its own path, then its folder with the closing slash.
    EXPECT_EQ(probe.ReadLine(), copy.string());
    EXPECT_EQ(probe.ReadLine(), (dir / "ドライブ").string() + "/");
    EXPECT_EQ(probe.Wait(), 0);
}

// Only the lower bound is checked, since a busy machine may wake the test much later. The steady
// clock ignores changes to the system's time.
TEST(Sleep, WaitsAtLeastTheGivenTime) {
    const auto start = std::chrono::steady_clock::now();
    tavik::SleepMilliseconds(30);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}

}  // namespace
