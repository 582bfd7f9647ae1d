#include "system/StartProgram.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/system/ChildProcess.h"
#include "tests/system/TempDir.h"
#include "text/Utf.h"

namespace {

namespace fs = std::filesystem;
using tavik::text::FromUtf8;

// Writes its arguments after the first, one a line, to the file named by the first.
constexpr const char* kRecord = R"(#!/bin/sh
out="$1"; shift
printf '%s\n' "$@" > "$out.part" && mv "$out.part" "$out"
)";

// Records "started early" unless the file OUT.go appears first, so a caller that waits
// for it is caught.
constexpr const char* kWaitThenRecord = R"(#!/bin/sh
out="$1"; shift
i=0
while [ ! -e "$out.go" ]; do
    i=$((i+1))
    if [ $i -gt 200 ]; then echo "started early" > "$out"; exit 1; fi
    sleep 0.05
done
printf '%s\n' "$@" > "$out.part" && mv "$out.part" "$out"
)";

// 126 is the status pkexec ends with when the user dismisses its dialog.
constexpr const char* kRefuse = "#!/bin/sh\nexit 126\n";
// A target that does start but ends with an error.
constexpr const char* kFail = "#!/bin/sh\nexit 3\n";

// Stands in for pkexec: notes how it was called and the X cookie it was given, then runs
// the program in its place.
constexpr const char* kAccept = R"(#!/bin/sh
printf '%s\n' "$@" > "$(dirname "$0")/launcher.log"
printf '%s\n' "${XAUTHORITY-unset}" > "$(dirname "$0")/launcher.xauthority"
exec "$@"
)";

// The newline at the end of the text adds no extra entry, but an empty line counts: "a\n\n" gives
// "a" and "". The empty last argument in kAwkwardArguments depends on this.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Waits for a file that another process writes; empty when it never comes.
std::string AwaitFile(const fs::path& path) {
    // Up to 200 rounds of 50 ms, about ten seconds. If the file never comes, ReadFile finds
    // nothing to open and returns an empty string.
    for (int i = 0; i < 200 && !fs::exists(path); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return ReadFile(path);
}

class StartProgram : public ::testing::Test {
  protected:
    // mkdtemp makes the folder with mode 0700, so without this the user the probe turns into could
    // neither run the scripts nor write results here.
    StartProgram() {
        // The elevated tests run as another user, who must reach these files.
        chmod(m_dir.path().c_str(), 0777);
    }

    // WriteFile creates files without execute permission, so the mode is set afterwards. A second
    // call with the same name rewrites the same file.
    std::string Script(const std::string& name, const char* text) {
        const fs::path path = m_dir / name;
        WriteFile(path, text);
        chmod(path.c_str(), 0755);
        return path.string();
    }

    TempDir m_dir;
};

// Each of the first six would come out changed if a shell read it: "two words" would split, "*"
// would become file names, "a;b" would become two commands. The Japanese text checks the way
// through UTF-16, and the empty string would vanish if arguments were joined into one line.
const std::vector<std::string> kAwkwardArguments = {"two words", "$(touch PWNED)", "a;b",    "`id`",
                                                    "*",         "\"quoted\"",     "日本語", ""};

std::vector<std::u16string> Utf16(const std::vector<std::string>& args) {
    std::vector<std::u16string> result;
    for (const std::string& arg : args) {
        result.push_back(FromUtf8(arg));
    }
    return result;
}

TEST_F(StartProgram, PassesEveryArgumentAsItIsWithoutAShell) {
    const std::string out = (m_dir / "out").string();
    std::vector<std::string> args = kAwkwardArguments;
    // The script takes its first argument as the output file and records only those after it.
    args.insert(args.begin(), out);

    ASSERT_TRUE(tavik::StartProgram(FromUtf8(Script("record.sh", kRecord)), Utf16(args)));
    EXPECT_EQ(Lines(AwaitFile(out)), kAwkwardArguments);
    // A shell could have run the touch in the test's working folder or in the script's folder, so
    // both are checked.
    EXPECT_FALSE(fs::exists("PWNED"));
    EXPECT_FALSE(fs::exists(m_dir / "PWNED"));
}

TEST_F(StartProgram, ReturnsWithoutWaitingForTheProgram) {
    const std::string out = (m_dir / "out").string();
    ASSERT_TRUE(tavik::StartProgram(FromUtf8(Script("wait.sh", kWaitThenRecord)),
                                    {FromUtf8(out), u"/admin"}));
    // The script waits for this file, which appears only once StartProgram has returned. Had the
    // call waited for the script, the script would have given up after 200 rounds and written
    // "started early" instead.
    WriteFile(out + ".go", "");
    EXPECT_EQ(AwaitFile(out), "/admin\n");
}

TEST_F(StartProgram, FailsForWhatCannotRun) {
    WriteFile(m_dir / "plain.txt", "not a program\n");
    // Not even root can execute a file without any execute bit, so this case holds for every user
    // who runs the tests.
    chmod((m_dir / "plain.txt").c_str(), 0644);
    const std::vector<std::string> paths = {
        (m_dir / "missing").string(), (m_dir / "plain.txt").string(), m_dir.path().string(), ""};
    for (const std::string& path : paths) {
        EXPECT_FALSE(tavik::StartProgram(FromUtf8(path), {u"/admin"})) << path;
    }
}

TEST_F(StartProgram, ElevatedStartAsRootStartsDirectlyWithoutWaiting) {
    // Only root takes the direct path; other users would get the launcher and its dialog.
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root";
    }
    const std::string out = (m_dir / "out").string();
    ASSERT_TRUE(tavik::StartElevated(FromUtf8(Script("wait.sh", kWaitThenRecord)),
                                     {FromUtf8(out), u"/admin"}));
    // Works as in ReturnsWithoutWaitingForTheProgram: the script can record its arguments only if
    // the call came back first.
    WriteFile(out + ".go", "");
    EXPECT_EQ(AwaitFile(out), "/admin\n");
}

// A user who is not root goes through the launcher; as root the probe first becomes
// the user "nobody".
class ElevatedStart : public StartProgram {
  protected:
    // Returns the probe's exit status: 0 when the start succeeded, 1 when it failed and 2 when the
    // probe could not change its user. The id 65534 matters only if the tests run as root;
    // otherwise the probe stays the user it is. An empty cwd and env are the defaults.
    int Elevate(const std::string& launcher, const std::string& target,
                std::vector<std::string> args, const std::string& cwd = {},
                std::map<std::string, std::optional<std::string>> env = {}) {
        std::vector<std::string> argv = {ProbePath(), "elevate", "65534", launcher, target};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunToEnd({argv, env, cwd});
    }
};

// pkexec is asked to run the target itself, so that its prompt and the polkit action it
// picks name that program; what reaches the target of the caller's environment is
// pkexec's to choose (the display and its cookie, for TavikRestart's action).
TEST_F(ElevatedStart, AsksTheLauncherForTheAbsoluteTargetItself) {
    const std::string launcher = Script("pkexec", kAccept);
    const std::string target = Script("record.sh", kRecord);
    const std::string out = (m_dir / "out").string();

    EXPECT_EQ(Elevate(launcher, "./record.sh", {out, "/admin", "two words"}, m_dir.path(),
                      {{"DISPLAY", ":7"},
                       {"XAUTHORITY", "/home/someone/.Xauthority"},
                       {"TAVIK_BAY", (m_dir / "bay").string()}}),
              0);
    EXPECT_EQ(ReadFile(out), "/admin\ntwo words\n");
    EXPECT_EQ(Lines(ReadFile(m_dir / "launcher.log")),
              (std::vector<std::string>{target, out, "/admin", "two words"}));
    EXPECT_EQ(ReadFile(m_dir / "launcher.xauthority"), "/home/someone/.Xauthority\n");

    // No program path is read as anything else.
    const std::string odd = Script("a=b.sh", kRecord);
    EXPECT_EQ(Elevate(launcher, odd, {out + "2"}), 0);
    EXPECT_EQ(Lines(ReadFile(m_dir / "launcher.log")), (std::vector<std::string>{odd, out + "2"}));
}

// X clients without XAUTHORITY read the home folder's cookie, and root's home is not the
// user's: pkexec is told where the user's is.
TEST_F(ElevatedStart, NamesTheHomeFoldersCookieWhenTheCallerReliesOnIt) {
    const std::string launcher = Script("pkexec", kAccept);
    const std::string target = Script("record.sh", kRecord);
    const std::string out = (m_dir / "out").string();
    const fs::path home = m_dir / "home";
    fs::create_directory(home);
    chmod(home.c_str(), 0777);

    EXPECT_EQ(Elevate(launcher, target, {out}, {},
                      {{"XAUTHORITY", std::nullopt}, {"HOME", home.string()}}),
              0);
    EXPECT_EQ(ReadFile(m_dir / "launcher.xauthority"), "unset\n") << "no cookie there";

    WriteFile(home / ".Xauthority", "cookie");
    EXPECT_EQ(Elevate(launcher, target, {out}, {},
                      {{"XAUTHORITY", std::nullopt}, {"HOME", home.string()}}),
              0);
    EXPECT_EQ(ReadFile(m_dir / "launcher.xauthority"), (home / ".Xauthority").string() + "\n");
}

TEST_F(ElevatedStart, FailsVisiblyWhenTheStartDoesNotHappen) {
    struct Case {
        const char* name;
        std::string launcher;
        std::string target;
    };
    const std::string record = Script("record.sh", kRecord);
    const std::vector<Case> cases = {
        {"user refuses", Script("refuse", kRefuse), record},
        {"no launcher", (m_dir / "no-pkexec").string(), record},
        {"target fails", Script("pkexec", kAccept), Script("fail.sh", kFail)},
        {"target missing", Script("pkexec", kAccept), (m_dir / "missing").string()},
    };
    for (const Case& c : cases) {
        const std::string out = (m_dir / (std::string(c.name) + ".out")).string();
        EXPECT_EQ(Elevate(c.launcher, c.target, {out}), 1) << c.name;
        EXPECT_FALSE(fs::exists(out)) << c.name;
    }
}

}  // namespace
