// An elevated TavikApp (root) working on a user's bay leaves everything the user's.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "tests/device/BayFixture.h"

namespace tavik::test {
namespace {

constexpr uid_t kUser = 65534;  // nobody
constexpr gid_t kGroup = 65534;

class OwnerTest : public BayTest {
  protected:
    void SetUp() override {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "needs root";
        }
        BayTest::SetUp();
    }

    // The bay as the user left it: every entry theirs.
    void GiveBayToUser() const {
        ASSERT_EQ(::chown(root().c_str(), kUser, kGroup), 0);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root())) {
            ASSERT_EQ(::lchown(entry.path().c_str(), kUser, kGroup), 0) << entry.path();
        }
    }

    // Exit status of tavik-hammer run as the user on this bay: 0 when it found and read
    // the drive.
    int HammerAsUser() const {
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(kGroup) != 0 || ::setuid(kUser) != 0) {
                ::_exit(126);
            }
            ::execl(TAVIK_HAMMER, TAVIK_HAMMER, root().c_str(), "status", "1", "3", nullptr);
            ::_exit(127);
        }
        int status = 0;
        EXPECT_EQ(::waitpid(pid, &status, 0), pid);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(OwnerTest, WritesAsRootLeaveTheUsersBayTheirs) {
    NewDrive();
    GiveBayToUser();
    const DeviceHandle h = Open();
    // A new state file, new area folders and a lock made again.
    ASSERT_EQ(SendAreas(h, {100, 200}, 1), 1u) << ErrorOf(h);
    std::filesystem::remove(bay().DriveFolder(1) / "lock");
    ASSERT_EQ(TAVIK_SetErasePeriod(h, 600), 1u) << ErrorOf(h);
    // A new drive in the user's bay, and a bay's first folders.
    bay().NewDrive(2048 * 100);
    Bay(root() / "more" / "bay").NewDrive(2048 * 100);

    for (const auto& entry : std::filesystem::recursive_directory_iterator(root())) {
        struct stat st {};
        ASSERT_EQ(::lstat(entry.path().c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, kUser) << entry.path();
        EXPECT_EQ(st.st_gid, kGroup) << entry.path();
    }
    EXPECT_EQ(StateOf(1).erasePeriod, 600u);
    EXPECT_EQ(HammerAsUser(), 0) << "the user's own run reads the drive";
}

}  // namespace
}  // namespace tavik::test
