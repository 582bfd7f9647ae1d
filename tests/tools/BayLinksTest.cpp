// Root (an elevated TavikApp, or tavik-bay run as root) on a bay its user owns and can
// change: a link or a stranger's file planted anywhere in it makes the drive damaged, and
// nothing outside the bay is written, emptied, re-owned or re-moded.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "tests/device/BayFixture.h"
#include "tests/support/Portable.h"

namespace tavik::test {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kUser = 65534;  // nobody
constexpr gid_t kGroup = 65534;

// A file that is missing or cannot be read gives an empty string.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Everything that can be seen of a tree without reading through a link.
std::map<std::string, std::string> Picture(const fs::path& top) {
    // Maps each path to its mode, owner, change time and, for a regular file, content. Comparing
    // two pictures thus shows entries added or removed, and the time gives away even a rewrite
    // with the same bytes.
    std::map<std::string, std::string> picture;
    const auto add = [&](const fs::path& path) {
        struct stat st {};
        // lstat describes a link itself, not what it points to.
        if (::lstat(path.c_str(), &st) != 0) {
            return;
        }
        std::ostringstream line;
        line << std::oct << st.st_mode << std::dec << ' ' << st.st_uid << ':' << st.st_gid << ' '
             << st.st_mtim.tv_sec << '.' << st.st_mtim.tv_nsec;
        // Only regular files are read: opening a link would follow it, and a pipe could block.
        if (S_ISREG(st.st_mode)) {
            line << ' ' << Slurp(path);
        }
        picture[path.string()] = line.str();
    };
    add(top);
    // By default this iterator lists links to folders without going into them.
    for (const auto& entry : fs::recursive_directory_iterator(top)) {
        add(entry.path());
    }
    return picture;
}

// A status of -1 means that the tool did not end by itself with an exit code.
struct Output {
    int status = -1;
    std::string err;
};

class BayLinksTest : public BayTest {
  protected:
    void SetUp() override {
        // Only root can give files to another user and stand for the elevated program, so for
        // others the test body is skipped.
        if (::geteuid() != 0) {
            GTEST_SKIP() << "needs root";
        }
        BayTest::SetUp();
        outside_ = root() / "outside";
        fs::create_directories(outside_ / "victim");
        std::ofstream(outside_ / "rootfile") << "precious\n";
        std::ofstream(outside_ / "victim" / "keep") << "keep me\n";
        fs::permissions(outside_ / "victim", fs::perms(0755));
        fs::permissions(outside_ / "rootfile", fs::perms(0640));
    }

    // A set-up, unlocked drive in a bay of its own given to the user; its handle.
    DeviceHandle UsersDrive(const fs::path& bay) {
        // The drive is created and set up as root, and only then is the bay handed to the user.
        // The returned handle was opened before that and stays in use afterwards.
        fs::create_directories(bay);
        tavik::test::SetEnv("TAVIK_BAY", bay.string());
        Bay(bay).NewDrive(1024 * 2048);
        const DeviceHandle h = Open();
        FirstSetup(h, "pw");
        // Copies of the drive where links could lead: reading them would work.
        if (!fs::exists(outside_ / "drives")) {
            // Copied once, from the first bay while nothing is planted in it, and shared by all
            // later cases.
            fs::copy(bay / "drives", outside_ / "drives", fs::copy_options::recursive);
        }
        // The numbers repeat kUser and kGroup and must change with them.
        EXPECT_EQ(std::system(("chown -R 65534:65534 '" + bay.string() + "'").c_str()), 0);
        return h;
    }

    // The arguments go to the shell unquoted so that "clock 1 --skew 0" splits into words; pass
    // only plain text. The error file is overwritten by each run, so its text is read back at
    // once.
    Output Tool(const fs::path& bay, const std::string& args) const {
        const fs::path err = root() / "tool.err";
        const std::string command = std::string(TAVIK_BAY_TOOL) + " --bay '" + bay.string() + "' " +
                                    args + " > /dev/null 2> '" + err.string() + "'";
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(err)};
    }

    fs::path outside_;
};

void Link(const fs::path& target, const fs::path& at) {
    // A link cannot be made over an existing entry. Should the entry be a link already, remove_all
    // takes away the link and leaves its target alone.
    fs::remove_all(at);
    fs::create_symlink(target, at);
}

TEST_F(BayLinksTest, APlantedLinkOrStrangersEntryIsADamagedDriveAndNothingOutsideIsTouched) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below cannot capture; they get the drive's
        // folder and the outside folder as parameters.
        void (*plant)(const fs::path& drive, const fs::path& outside);
    };
    // Together the cases cover the state file, its temporary file, the lock, two area folders, the
    // drive's folder and the folder above it. The last two plant no link: an entry owned by root
    // in the user's bay must count as damage just the same.
    const Case cases[] = {
        {"state.json",
         [](const fs::path& d, const fs::path& o) {
             Link(o / "drives/1/state.json", d / "state.json");
         }},
        {"state.json.tmp",
         [](const fs::path& d, const fs::path& o) { Link(o / "rootfile", d / "state.json.tmp"); }},
        {"lock", [](const fs::path& d, const fs::path& o) { Link(o / "rootfile", d / "lock"); }},
        {"area-0", [](const fs::path& d, const fs::path& o) { Link(o / "victim", d / "area-0"); }},
        {"area-2", [](const fs::path& d, const fs::path& o) { Link(o / "victim", d / "area-2"); }},
        {"drives/1", [](const fs::path& d, const fs::path& o) { Link(o / "drives/1", d); }},
        {"drives",
         [](const fs::path& d, const fs::path& o) { Link(o / "drives", d.parent_path()); }},
        {"state.json of root",
         [](const fs::path& d, const fs::path&) {
             ASSERT_EQ(::lchown((d / "state.json").c_str(), 0, 0), 0);
         }},
        {"area-0 of root",
         [](const fs::path& d, const fs::path&) {
             ASSERT_EQ(::lchown((d / "area-0").c_str(), 0, 0), 0);
         }},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh bay for each case (bay-0, bay-1 and so on), since the one before has been
        // damaged.
        const fs::path bay = root() / ("bay-" + std::to_string(index++));
        const DeviceHandle h = UsersDrive(bay);
        // Planted after the drive was opened and unlocked, so a check made only on opening would
        // miss it: each call below has to look again.
        c.plant(bay / "drives" / "1", outside_);
        // Taken after the planting, so that any difference found later comes from the calls and
        // the tool.
        const auto before = Picture(outside_);

        // Every road that writes the state or empties, makes or removes a folder.
        const FormatParams format = FormatParams::Make(0, 100 * 2048, "");
        TimeStatus times;
        const std::pair<const char*, std::function<std::uint32_t()>> calls[] = {
            {"GetTimeStatus", [&] { return TAVIK_GetTimeStatus(h, times.data(), 28, 0); }},
            {"SetErasePeriod", [&] { return TAVIK_SetErasePeriod(h, 0); }},
            {"FormatArea", [&] { return TAVIK_FormatArea(h, format.data()); }},
            {"Logout", [&] { return TAVIK_Logout(h); }},
            {"ClearEncryptionInfo", [&] { return TAVIK_ClearEncryptionInfo(h, 1, 0); }},
            {"ResetAreaInfos", [&] { return TAVIK_ResetAreaInfos(h, 1, 0); }},
        };
        for (const auto& [call, run] : calls) {
            // The calls return 0 on failure, and the reason is then read from the handle. As every
            // one must fail, Logout in the middle does not change what the later ones find.
            EXPECT_EQ(run(), 0u) << call;
            EXPECT_EQ(ErrorOf(h), kCorrupt) << call;
        }
        // "list" names no drive, yet it must report the damaged one as well.
        for (const char* args : {"clock 1 --skew 0", "plug 1", "show 1", "list"}) {
            const Output o = Tool(bay, args);
            EXPECT_EQ(o.status, 1) << args;
            EXPECT_TRUE(o.err.starts_with("tavik-bay: ")) << args << ": " << o.err;
            EXPECT_NE(o.err.find("damaged"), std::string::npos) << args << ": " << o.err;
            // Exactly one line end: the user gets a single message, not a trail of errors.
            EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << args << ": " << o.err;
        }
        EXPECT_EQ(Picture(outside_), before);
        // The picture is taken anew for each case; these fixed texts also catch harm done before
        // it was taken.
        EXPECT_EQ(Slurp(outside_ / "rootfile"), "precious\n");
        EXPECT_EQ(Slurp(outside_ / "victim" / "keep"), "keep me\n");
    }
}

// Links inside an area are ordinary volume content, unlike links in the drive's own structure, so
// formatting must succeed and delete the links themselves.
TEST_F(BayLinksTest, AVolumesOwnLinksAreRemovedWithItNotFollowed) {
    const fs::path bay = root() / "bay";
    const DeviceHandle h = UsersDrive(bay);
    const fs::path area = bay / "drives/1/area-0";
    // One link lies directly in the area and one in a subfolder, so that emptying is checked at
    // both depths. All of this is made after the hand-over and belongs to root, which inside an
    // area is no damage.
    fs::create_directories(area / "folder");
    fs::create_symlink(outside_ / "victim", area / "to-victim");
    fs::create_symlink(outside_ / "rootfile", area / "folder" / "to-rootfile");
    const auto before = Picture(outside_);

    const FormatParams format = FormatParams::Make(0, 100 * 2048, "DATA");
    ASSERT_EQ(TAVIK_FormatArea(h, format.data()), 1u) << ErrorOf(h);
    EXPECT_TRUE(fs::is_empty(area));
    EXPECT_EQ(Picture(outside_), before);

    struct stat st {};
    ASSERT_EQ(::stat(area.c_str(), &st), 0);
    // Root did the formatting, but the folder must still be the user's, or the user could no
    // longer write to the volume.
    EXPECT_EQ(st.st_uid, kUser);
    EXPECT_EQ(st.st_gid, kGroup);
}

}  // namespace
}  // namespace tavik::test
