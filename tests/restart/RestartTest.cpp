#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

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

// A folder, open to every user, holding a copy of TavikRestart and maybe a TavikApp.
class Restart : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = tavik::test::MakeTempFolder("tavik-restart");
        fs::permissions(dir_, fs::perms::all);
        fs::copy_file(TAVIK_RESTART_PROGRAM, dir_ / "TavikRestart");
        std::ofstream(dir_ / "script.txt");
    }
    void TearDown() override { fs::remove_all(dir_); }

    void AddStandIn() {
        std::ofstream(dir_ / "TavikApp") << kStandIn;
        fs::permissions(dir_ / "TavikApp", fs::perms::all);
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
