// TavikApp run as root for a user, as TavikRestart starts it through pkexec: it works on
// that user's bay only, whatever folder the user names, so root writes nowhere they chose.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "AppTestSupport.h"
#include "Ids.h"
#include "ScriptRun.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kUser = 65534;  // nobody

// The folder is given away by itself first, because the recursive walk yields only what lies below
// it. lchown changes a link itself and leaves the owner of its target alone.
void GiveToUser(const fs::path& folder) {
    ASSERT_EQ(::chown(folder.c_str(), kUser, kUser), 0);
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        ASSERT_EQ(::lchown(entry.path().c_str(), kUser, kUser), 0) << entry.path();
    }
}

// Every entry below folder with its owner and modification time: what a run that wrote
// nothing leaves as it was.
std::map<std::string, std::string> Entries(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // lstat describes a link rather than its target, so a link that was replaced shows up as a
        // change.
        struct stat st {};
        ::lstat(entry.path().c_str(), &st);
        // Keyed by the path below folder, with a value such as "65534 1700000000.5": owner,
        // seconds, then nanoseconds without padding. The folder's own owner and time are not in
        // the map.
        entries[entry.path().lexically_relative(folder).string()] =
            std::to_string(st.st_uid) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
            std::to_string(st.st_mtim.tv_nsec);
    }
    return entries;
}

// The selection dialog as it stands with no drive attached. A refused bay must look just like an
// empty one, with no error box.
const std::string kNoDrive =
    Ids("dialog open IDD_SELECT_TAVIK \"Tavik Drive Select\"\n"
        "window IDD_SELECT_TAVIK \"Tavik Drive Select\"\n"
        "IDC_DEVICE combo disabled sel=0 \"Not found Tavik Drive\"\n"
        "dialog end IDD_SELECT_TAVIK IDCANCEL\n");
const std::string kNewDrive =
    Ids("dialog open IDD_TAVIKAPP_DIALOG \"Main Settings\"\n"
        "window IDD_TAVIKAPP_DIALOG \"Main Settings\"\n"
        "dialog end IDD_TAVIKAPP_DIALOG IDCANCEL\n");

class ElevatedBay : public ::testing::Test {
  protected:
    // Skipping here keeps the test bodies from running, since only root can give files away. The
    // clock is set because a new drive with an unset clock would add an "Inaccurate time" box that
    // kNewDrive does not have.
    void SetUp() override {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "needs root";
        }
        bay_.NewDrive(512);
        bay_.Bay({"clock", "1", "--skew=0"});
    }

    // Stands in for pkexec by setting PKEXEC_UID to the asker. env is taken by value, so the added
    // entry does not reach the caller's list.
    ProgramResult RunFor(const std::string& asker,
                         std::vector<std::pair<std::string, std::string>> env = {}) {
        env.insert(env.begin(), {"PKEXEC_UID", asker});
        return bay_.Run("TavikApp", "dump\nkey escape\n", {"/admin"}, "en_US.UTF-8", env);
    }

    TempBay bay_;
};

TEST_F(ElevatedBay, AFolderTheUserNamesButDoesNotOwnIsNoBay) {
    struct Case {
        const char* name;
        std::string asker;  // PKEXEC_UID
        bool rootsFolder;   // the bay is root's, not the user's
        bool throughLink;   // TAVIK_BAY names a link to the bay
    };
    const std::string user = std::to_string(kUser);
    const std::vector<Case> cases = {
        {"root's folder", user, true, false},
        {"another user's folder", "1234", false, false},
        {"no user", "12x", false, false},
        {"a link to the user's folder", user, false, true},
    };
    // The link lies beside the bay and not in it, so Entries never lists it.
    const fs::path link = bay_.Path().parent_path() / "link-to-bay";
    fs::create_symlink(bay_.Path(), link);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from a bay that is wholly the user's, because the first case
        // leaves the folder with root. That case changes the folder alone; the entries below stay
        // the user's.
        GiveToUser(bay_.Path());
        if (c.rootsFolder) {
            ASSERT_EQ(::chown(bay_.Path().c_str(), 0, 0), 0);
        }
        // Taken after the owners are set, so that any difference later comes from the run.
        const auto before = Entries(bay_.Path());
        std::vector<std::pair<std::string, std::string>> env;
        if (c.throughLink) {
            env.push_back({"TAVIK_BAY", link.string()});
        }
        const ProgramResult result = RunFor(c.asker, env);
        EXPECT_EQ(Only(result.out, {IDC_DEVICE}), kNoDrive);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(Entries(bay_.Path()), before);
    }
}

TEST_F(ElevatedBay, TheUsersOwnBayHasTheirDrives) {
    GiveToUser(bay_.Path());
    const ProgramResult result = RunFor(std::to_string(kUser));
    EXPECT_EQ(Only(result.out, {}), kNewDrive);
    EXPECT_EQ(result.status, 0);
}

}  // namespace
