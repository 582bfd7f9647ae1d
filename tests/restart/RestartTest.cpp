#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "Ids.h"
#include "RunProgram.h"
#include "tests/support/Portable.h"

namespace {

namespace fs = std::filesystem;

// Stands in for TavikApp: waits for the test's go-ahead, then notes its arguments, so a
// TavikRestart that waited for it would be caught.
constexpr const char* kStandIn = R"(#!/bin/sh
here=$(dirname "$0")
i=0
while [ ! -e "$here/go" ]; do
    i=$((i+1))
    if [ $i -gt 200 ]; then exit 1; fi
    sleep 0.05
done
printf '%s\n' "$@" > "$here/args.part" && mv "$here/args.part" "$here/args"
)";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr fs::perms kReadAndRun = fs::perms::owner_all | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read |
                                  fs::perms::others_exec;

// A folder that every user may enter and only its owner change, holding a copy of
// TavikRestart and maybe a TavikApp, as an installed program's folder is.
class Restart : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = tavik::test::MakeTempFolder("tavik-restart");
        fs::permissions(dir_, kReadAndRun);
        fs::copy_file(TAVIK_RESTART_PROGRAM, dir_ / "TavikRestart");
        fs::permissions(dir_ / "TavikRestart", kReadAndRun);
        std::ofstream(dir_ / "script.txt");
    }
    void TearDown() override { fs::remove_all(dir_); }

    void AddStandIn() {
        std::ofstream(dir_ / "TavikApp") << kStandIn;
        fs::permissions(dir_ / "TavikApp", kReadAndRun);
    }

    ProgramResult Run(const std::vector<std::string>& prefix = {}) {
        std::vector<std::string> args = prefix;
        std::string program = (dir_ / "TavikRestart").string();
        if (!prefix.empty()) {
            args.push_back(program);
            program = args.front();
            args.erase(args.begin());
        }
        return RunProgram(program, args,
                          {{"TAVIK_UI", "script"}, {"TAVIK_UI_SCRIPT", (dir_ / "script.txt")}});
    }

    // What the stand-in noted once it may go on; empty when it never ran.
    std::string StandInArguments(int tries = 200) {
        std::ofstream(dir_ / "go");
        for (int i = 0; i < tries && !fs::exists(dir_ / "args"); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return ReadFile(dir_ / "args");
    }

    fs::path dir_;
};

const std::string kNeverSeen = Ids(
    "dialog open IDD_TAVIKRESTART_DIALOG \"Restart\"\ndialog end IDD_TAVIKRESTART_DIALOG IDOK\n");

TEST_F(Restart, AsRootStartsTavikAppBesideItWithAdminAndEndsWithoutWaiting) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root";
    }
    AddStandIn();
    const ProgramResult result = Run();
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, kNeverSeen);
    EXPECT_EQ(result.err, "");
    EXPECT_FALSE(fs::exists(dir_ / "args"));  // TavikRestart has ended before TavikApp went on
    EXPECT_EQ(StandInArguments(), "/admin\n");
}

TEST_F(Restart, WithoutTavikAppBesideItEndsQuietly) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root";
    }
    const ProgramResult result = Run();
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, kNeverSeen);
    EXPECT_EQ(result.err, "");
}

// Root runs what is in its folder: whoever else could change that folder, a folder above
// it or a file in it could have root run their own program. As when TavikApp cannot
// start, nothing is shown; the status and one line tell why.
TEST_F(Restart, AsRootRefusesAFolderSomeoneElseCanChange) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root";
    }
    constexpr uid_t kUser = 65534;  // nobody
    struct Case {
        const char* name;
        // Makes the folder so, and names the place the refusal must name.
        std::function<fs::path(const fs::path&)> make;
    };
    const auto chmodTo = [](const fs::path& path, fs::perms perms) {
        fs::permissions(path, perms);
        return path;
    };
    const auto chownTo = [](const fs::path& path) {
        EXPECT_EQ(::lchown(path.c_str(), kUser, kUser), 0) << path;
        return path;
    };
    const std::vector<Case> cases = {
        {"folder open to all", [&](const fs::path& d) { return chmodTo(d, fs::perms::all); }},
        {"folder open to all, sticky",
         [&](const fs::path& d) { return chmodTo(d, fs::perms::all | fs::perms::sticky_bit); }},
        {"folder open to its group",
         [&](const fs::path& d) { return chmodTo(d, kReadAndRun | fs::perms::group_write); }},
        {"folder of a user", [&](const fs::path& d) { return chownTo(d); }},
        {"TavikApp open to all",
         [&](const fs::path& d) { return chmodTo(d / "TavikApp", fs::perms::all); }},
        {"TavikApp of a user", [&](const fs::path& d) { return chownTo(d / "TavikApp"); }},
        {"the library a link",
         [&](const fs::path& d) {
             fs::create_symlink("/tmp/somewhere", d / "libTAVIKctrl.so");
             return d / "libTAVIKctrl.so";
         }},
        {"TavikRestart open to all",
         [&](const fs::path& d) { return chmodTo(d / "TavikRestart", fs::perms::all); }},
        {"a folder above of a user", [&](const fs::path& d) { return chownTo(d.parent_path()); }},
    };
    const fs::path top = dir_;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder of its own below the test's, so that a folder above it can be given away.
        dir_ = top / "case" / "tools";
        fs::create_directories(dir_);
        fs::permissions(top / "case", kReadAndRun);
        fs::permissions(dir_, kReadAndRun);
        fs::copy_file(top / "TavikRestart", dir_ / "TavikRestart");
        fs::copy_file(top / "script.txt", dir_ / "script.txt");
        AddStandIn();
        const fs::path open = c.make(dir_);

        const ProgramResult result = Run();
        EXPECT_EQ(result.status, 3);
        EXPECT_EQ(result.out, kNeverSeen);
        EXPECT_EQ(result.err,
                  "TavikRestart: TavikApp is not started as administrator: users "
                  "other than root can change " +
                      open.string() + "\n");
        EXPECT_EQ(StandInArguments(20), "");
        fs::remove_all(top / "case");
    }
    dir_ = top;
}

// Without root it asks for it and does nothing itself; here the prompt cannot be had.
TEST_F(Restart, WithoutRootNeverStartsTavikAppItself) {
    if (::geteuid() != 0 || !fs::exists("/usr/bin/setpriv")) {
        GTEST_SKIP() << "needs root to become another user";
    }
    AddStandIn();
    const ProgramResult result =
        Run({"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(StandInArguments(20), "");
}

}  // namespace
