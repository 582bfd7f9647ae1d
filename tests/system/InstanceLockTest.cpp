/*
 * Tests the single-instance lock between real processes, since a lock held for a whole process
 * cannot be shown from within one. The probe program either holds the lock until it is killed or
 * tries it once and tells the result by its exit status. The environment handed to the probe
 * decides where the lock file goes, so two probes compete only when they get the same folder. A
 * test reads "held" from the holder before it starts a second probe; without that step the second
 * could get there first.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/system/ChildProcess.h"
#include "tests/system/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kName = "KorvaneTavikWindowsApplication";
// The lock file is named after the lock, with ".lock" added.
constexpr const char* kLockFile = "KorvaneTavikWindowsApplication.lock";
// Must equal the status the probe ends with when the lock is taken.
constexpr int kHeld = 3;

using Env = std::map<std::string, std::optional<std::string>>;

// Puts the probe's own path in front, as a program expects its name as argument zero.
ChildOptions Probe(std::vector<std::string> args, const Env& env) {
    args.insert(args.begin(), ProbePath());
    return {args, env, {}};
}

// The folder name carries the effective user id, so user 1000 gets "tavik-1000" and users sharing
// a temporary folder do not meet.
std::string UserFolder() {
    return "tavik-" + std::to_string(geteuid());
}

class InstanceLock : public ::testing::Test {
  protected:
    TempDir m_dir;
    Env RuntimeDir() const { return {{"XDG_RUNTIME_DIR", m_dir.path().string()}}; }
    // XDG_RUNTIME_DIR gets no value here, which leaves TMPDIR to decide where the lock goes.
    Env TemporaryFolderOnly() const {
        return {{"XDG_RUNTIME_DIR", std::nullopt}, {"TMPDIR", m_dir.path().string()}};
    }
};

TEST_F(InstanceLock, HeldAcrossProcessesAndReleasedWhenTheHolderIsKilled) {
    ChildProcess holder(Probe({"hold-lock", kName}, RuntimeDir()));
    ASSERT_EQ(holder.ReadLine(), "held");
    EXPECT_EQ(RunToEnd(Probe({"try-lock", kName}, RuntimeDir())), kHeld);
    EXPECT_EQ(RunToEnd(Probe({"try-lock", "OtherName"}, RuntimeDir())), 0);

    holder.Kill();
    // Kill only sends the end on its way; waiting makes sure the process is gone, and its lock
    // with it, before the next try.
    holder.Wait();
    EXPECT_EQ(RunToEnd(Probe({"try-lock", kName}, RuntimeDir())), 0);
}

TEST_F(InstanceLock, EachRuntimeFolderHasItsOwnLock) {
    TempDir other;
    ChildProcess holder(Probe({"hold-lock", kName}, RuntimeDir()));
    ASSERT_EQ(holder.ReadLine(), "held");
    EXPECT_EQ(RunToEnd(Probe({"try-lock", kName}, {{"XDG_RUNTIME_DIR", other.path().string()}})),
              0);
}

TEST_F(InstanceLock, ProgramsStartedByTheHolderDoNotInheritIt) {
    // The holder takes the lock first and then starts a second probe, which lists its open files
    // on the output both share. An inherited lock would appear there under the lock file's name.
    ChildProcess holder(Probe({"hold-lock", kName, ProbePath(), "open-files"}, RuntimeDir()));
    ASSERT_EQ(holder.ReadLine(), "held");
    bool ended = false;
    // An empty line also stops the loop, so "ended" is needed to tell a complete list from one
    // that broke off.
    for (std::string line = holder.ReadLine(); !line.empty(); line = holder.ReadLine()) {
        if (line == "end") {
            ended = true;
            break;
        }
        EXPECT_EQ(line.find(kLockFile), std::string::npos) << line;
    }
    EXPECT_TRUE(ended);
}

TEST_F(InstanceLock, WithoutRuntimeFolderUsesAPrivateFolderInTheTemporaryFolder) {
    ChildProcess holder(Probe({"hold-lock", kName}, TemporaryFolderOnly()));
    ASSERT_EQ(holder.ReadLine(), "held");
    EXPECT_EQ(RunToEnd(Probe({"try-lock", kName}, TemporaryFolderOnly())), kHeld);

    const fs::path folder = m_dir / UserFolder();
    struct stat st {};
    // lstat does not follow links, so a link to a suitable folder would fail the next check.
    ASSERT_EQ(lstat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, geteuid());
    EXPECT_TRUE(fs::exists(folder / kLockFile));
}

// A folder planted by someone else is never used; the program still runs.
TEST_F(InstanceLock, RefusesAPlantedFolder) {
    struct Case {
        const char* name;
        // False when this user cannot set the case up.
        bool (*plant)(const fs::path& folder, const fs::path& elsewhere);
    };
    const Case cases[] = {
        {"symbolic link",
         [](const fs::path& folder, const fs::path& elsewhere) {
             // The folder behind the link has mode 0700 and the right owner, so only the link
             // itself gives a reason to refuse.
             fs::create_directory_symlink(elsewhere, folder);
             return true;
         }},
        {"open to others",
         [](const fs::path& folder, const fs::path&) {
             fs::create_directory(folder);
             // The mode is set in a separate step because the umask would cut it down at creation.
             return chmod(folder.c_str(), 0777) == 0;
         }},
        {"owned by another user",
         [](const fs::path& folder, const fs::path&) {
             fs::create_directory(folder);
             // Mode 0700 leaves the owner as the only thing wrong. Giving a folder away takes
             // privileges, so for an ordinary user chown fails and the case is skipped.
             return chmod(folder.c_str(), 0700) == 0 && chown(folder.c_str(), 65534, 65534) == 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        const fs::path elsewhere = tmp / "elsewhere";
        fs::create_directory(elsewhere);
        chmod(elsewhere.c_str(), 0700);
        const fs::path folder = tmp / UserFolder();
        if (!c.plant(folder, elsewhere)) {
            continue;
        }
        const Env env = {{"XDG_RUNTIME_DIR", std::nullopt}, {"TMPDIR", tmp.path().string()}};

        // Status 0 means the probe went on without a lock file; the next two checks show that it
        // wrote none in either place.
        EXPECT_EQ(RunToEnd(Probe({"try-lock", kName}, env)), 0);
        EXPECT_FALSE(fs::exists(elsewhere / kLockFile));
        EXPECT_FALSE(fs::exists(folder / kLockFile));
    }
}

}  // namespace
