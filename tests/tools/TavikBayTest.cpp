// tavik-bay as a test script or a person uses it.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/device/BayFixture.h"
#include "tests/framework/RunProgram.h"
#include "tests/support/VolumeTableText.h"

namespace tavik::test {
namespace {

// Runs the tool on the same bay folder that the test's own TAVIK_ calls use. What one side does,
// such as a command unplugging a drive, can so be checked through the other.
class TavikBayTest : public BayTest {
  protected:
    // ARGS are words split at spaces, as a person types them.
    ProgramResult Run(const std::string& args, bool withBay = true) {
        std::vector<std::string> words;
        if (withBay) {
            // --bay goes before the command. Without it the tool has to find the folder by itself,
            // which only the last test asks for.
            words = {"--bay", root().string()};
        }
        std::istringstream split(args);
        // The split knows no quotes, so an argument with a space in it cannot be passed. Several
        // spaces in a row give no empty words.
        for (std::string word; split >> word;) {
            words.push_back(word);
        }
        ProgramResult o = RunProgram(TAVIK_BAY_TOOL, words, {});
        // A console program on Windows ends its lines with CR LF.
        std::erase(o.out, '\r');
        std::erase(o.err, '\r');
        return o;
    }
    static std::string Slurp(const std::filesystem::path& path) {
        // A file that cannot be opened reads as "", the same as an empty one.
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The value of key in show N.
    std::string Show(unsigned n, const std::string& key) {
        // Each call runs the tool again, so the value is the one of this moment. The exit status
        // is not looked at here.
        std::istringstream lines(Run("show " + std::to_string(n)).out);
        for (std::string line; std::getline(lines, line);) {
            // The "=" belongs to the match: "clock" alone would otherwise also fit clock_skew and
            // clock_inaccurate.
            if (line.starts_with(key + "=")) {
                return line.substr(key.size() + 1);
            }
        }
        // Differs from an empty value, so a key that is gone cannot pass for one that is blank.
        return "<missing>";
    }
};

TEST_F(TavikBayTest, NewListShowVolumes) {
    EXPECT_EQ(Run("new").out, "1\n");
    EXPECT_EQ(Run("new --capacity-mb 64").out, "2\n");
    const ProgramResult list = Run("list");
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.out, "1 attached 0 E:\n2 attached 0 F:\n");

    const ProgramResult show = Run("show 2");
    EXPECT_EQ(show.status, 0);
    std::istringstream lines(show.out);
    std::vector<std::string> keys;
    for (std::string line; std::getline(lines, line);) {
        // A line without "=" is kept whole, since find gives npos, and so fails the comparison
        // below. The order of the keys counts too.
        keys.push_back(line.substr(0, line.find('=')));
    }
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "state", "attached", "letters", "identity", "capacity_mb", "two_passwords",
                        "trials_left", "key", "erase_period", "idle_lock", "elapsed", "expired",
                        "clock_inaccurate", "clock_skew", "hint", "areas", "formatted"}));
    EXPECT_EQ(Show(2, "capacity_mb"), "64");
    EXPECT_EQ(Show(2, "areas"), "00:01:0:rest");
    EXPECT_EQ(Show(2, "clock_inaccurate"), "yes");
    EXPECT_EQ(Show(2, "hint"), "1");

    EXPECT_EQ(Run("volumes").out,
              "E: 1 removable \"\" " + (root() / "drives" / "1" / "area-0").string() + "\n" +
                  "F: 2 removable \"\" " + (root() / "drives" / "2" / "area-0").string() + "\n");
}

// The volumes that tavik-bay lists are the system's: each command writes its table.
TEST_F(TavikBayTest, EveryCommandKeepsTheSystemsVolumeTable) {
    Run("new");
    Run("new");
    // Each volume offers its area's room less what its file system takes (256 KiB).
    EXPECT_EQ(
        Slurp(root() / "volumes"),
        VolumeTableAsWritten(
            "tavik-volumes 1\nE 2 drives/1/area-0\t8589672448\nF 2 drives/2/area-0\t8589672448\n"));
    EXPECT_EQ(Run("unplug 1").status, 0);
    EXPECT_EQ(Slurp(root() / "volumes"),
              VolumeTableAsWritten("tavik-volumes 1\nF 2 drives/2/area-0\t8589672448\n"));
    EXPECT_EQ(Run("plug 1").status, 0);
    EXPECT_EQ(
        Slurp(root() / "volumes"),
        VolumeTableAsWritten(
            "tavik-volumes 1\nE 2 drives/1/area-0\t8589672448\nF 2 drives/2/area-0\t8589672448\n"));
    EXPECT_EQ(Run("unplug 1").status, 0);
    EXPECT_EQ(Run("new").status, 0);
    EXPECT_EQ(Run("plug 1").status, 0);
    EXPECT_EQ(Run("list").out, "1 attached 0 G:\n2 attached 0 F:\n3 attached 0 E:\n");
}

TEST_F(TavikBayTest, ShowsASetUpDriveWithoutItsSecrets) {
    NewDrive();
    const DeviceHandle h = Open();
    FirstSetup(h, "first", "second", 3, nullptr, 86400, 600);
    EXPECT_EQ(Show(1, "state"), "4");
    EXPECT_EQ(Show(1, "letters"), "E:,F:,G:");
    EXPECT_EQ(Show(1, "two_passwords"), "yes");
    EXPECT_EQ(Show(1, "trials_left"), "3");
    EXPECT_EQ(Show(1, "key"), "auto");
    EXPECT_EQ(Show(1, "erase_period"), "86400");
    EXPECT_EQ(Show(1, "idle_lock"), "600");
    // The third field of an area is its start and the fourth its length: 0 + 204800 gives the
    // second start, 204800 + 409600 = 614400 the third.
    EXPECT_EQ(Show(1, "areas"), "00:41:0:204800 40:c1:204800:409600 00:41:614400:40960");
    EXPECT_EQ(Show(1, "formatted"), "2:TAVIK TOOL");
    // The whole output is searched for the two words, so a new key with "salt" or "check" in its
    // name would fail here as well.
    const std::string all = Run("show 1").out + Run("list").out + Run("volumes").out;
    EXPECT_EQ(all.find("salt"), std::string::npos);
    EXPECT_EQ(all.find("check"), std::string::npos);
    EXPECT_NE(Run("volumes").out.find("G: 1 fixed \"TAVIK TOOL\""), std::string::npos);
}

TEST_F(TavikBayTest, PlugUnplugAgeAndClock) {
    StillCounters();
    NewDrive();
    const DeviceHandle h = Open();
    // The 100 is the erase period in seconds; the ageing below adds up to it, 60 + 40.
    FirstSetup(h, "pw", {}, 0, nullptr, 100);
    EXPECT_EQ(Run("unplug 1").status, 0);
    EXPECT_EQ(Run("list").out, "1 detached 3 -\n");
    // The library in this process sees at once that the tool unplugged the drive.
    EXPECT_EQ(TAVIK_SearchDevices(), 0u);
    EXPECT_EQ(Run("plug 1").status, 0);
    EXPECT_EQ(Run("list").out, "1 attached 3 E:,F:\n");

    EXPECT_EQ(Run("age 1 60").status, 0);
    // Real seconds count too since the unplug locked it: a loaded machine adds some.
    const int elapsed = std::stoi(Show(1, "elapsed"));
    EXPECT_GE(elapsed, 60);
    EXPECT_LT(elapsed, 100);
    // At least 60 seconds have passed, so 40 more reach the period of 100 whatever the real time
    // added.
    EXPECT_EQ(Run("age 1 40").status, 0);
    EXPECT_EQ(Show(1, "state"), "5");
    EXPECT_EQ(Show(1, "expired"), "yes");
    EXPECT_EQ(Show(1, "key"), "none");

    EXPECT_EQ(Run("clock 1 --skew -3600").status, 0);
    EXPECT_EQ(Show(1, "clock_skew"), "-3600");
    // Setting a skew also marks the clock accurate; --inaccurate takes that back.
    EXPECT_EQ(Show(1, "clock_inaccurate"), "no");
    EXPECT_EQ(Run("clock 1 --inaccurate").status, 0);
    EXPECT_EQ(Show(1, "clock_inaccurate"), "yes");
    EXPECT_TRUE(Times(Open()).ClockInaccurate());

    // The last year the drive's clock keeps, with an hour to spare.
    const std::int64_t skew = kClockMaxS - WallMillis() / 1000 - 3600;
    EXPECT_EQ(Run("clock 1 --skew " + std::to_string(skew)).status, 0);
    // 7200 more would put the clock 3600 seconds past the maximum. The refused command must leave
    // the stored skew as it was.
    EXPECT_EQ(Run("clock 1 --skew " + std::to_string(skew + 7200)).status, 1);
    EXPECT_EQ(Show(1, "clock_skew"), std::to_string(skew));
    const TimeStatus t = Times(Open());
    EXPECT_FALSE(t.ClockInaccurate());
    EXPECT_EQ(t.Year(), 9999u);
}

TEST_F(TavikBayTest, FailMakesTheNextCallsFail) {
    NewDrive();
    const DeviceHandle h = Open();
    // The failures are counted: two calls fail with this sense, the third works again.
    ASSERT_EQ(Run("fail 1 GetTimeStatus --sense 05-74-40 --times 2").status, 0);
    TimeStatus t;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(TAVIK_GetTimeStatus(h, t.data(), 28, 0), 0u);
        EXPECT_EQ(ErrorOf(h), kWrongPassword);
    }
    EXPECT_EQ(TAVIK_GetTimeStatus(h, t.data(), 28, 0), 1u);

    // The function may be named with or without its TAVIK_ prefix. Without --times the one call
    // made here fails.
    ASSERT_EQ(Run("fail 1 TAVIK_Logout").status, 0);
    EXPECT_EQ(TAVIK_Logout(h), 0u);
    EXPECT_EQ(ErrorOf(h), (SenseBytes{5, 0, 0, 0}));

    ASSERT_EQ(Run("fail 1 SearchDevices --error 31").status, 0);
    EXPECT_EQ(TAVIK_SearchDevices(), 0u);
    EXPECT_EQ(TAVIK_SearchDevices(), 1u);

    ASSERT_EQ(Run("fail 1 GetDeviceStatus --times 5").status, 0);
    // --times 0 takes back the five failures ordered just before, so the status can be read again.
    ASSERT_EQ(Run("fail 1 GetDeviceStatus --times 0").status, 0);
    EXPECT_EQ(StateOfHandle(h), kDeviceStateNew);
}

TEST_F(TavikBayTest, BadRequestsGiveOneLineErrors) {
    NewDrive();
    struct Case {
        std::string args;
        int status;
        std::string err;
    };
    // The extreme --skew values would overflow 64 bits if simply added to the present time.
    // 253402300799 is refused as well, because a skew counts from now and not from zero.
    for (const Case& c : {
             Case{"show 9", 1, "tavik-bay: no drive 9\n"},
             Case{"plug 9", 1, "tavik-bay: no drive 9\n"},
             Case{"fail 1 Frobnicate", 1, "tavik-bay: no library function Frobnicate\n"},
             Case{"fail 1 Logout --sense 5-74-40", 1,
                  "tavik-bay: sense must be KK-AA-QQ in hexadecimal: 5-74-40\n"},
             Case{"age 1 -5", 1, "tavik-bay: a drive cannot grow younger\n"},
             Case{"age 1 9223372036854775807", 1,
                  "tavik-bay: a drive cannot be aged more than 253402300799 seconds in all\n"},
             Case{"clock 1 --skew 9223372036854775807", 1,
                  "tavik-bay: the drive's clock keeps the years 1 to 9999; --skew "
                  "9223372036854775807 leaves them\n"},
             Case{"clock 1 --skew -9223372036854775808", 1,
                  "tavik-bay: the drive's clock keeps the years 1 to 9999; --skew "
                  "-9223372036854775808 leaves them\n"},
             Case{"clock 1 --skew 253402300799", 1,
                  "tavik-bay: the drive's clock keeps the years 1 to 9999; --skew "
                  "253402300799 leaves them\n"},
             Case{"clock 1", 1, "tavik-bay: clock needs --skew SECONDS or --inaccurate\n"},
             Case{"new --capacity-mb 20", 1, "tavik-bay: capacity must be at least 21 MB\n"},
         }) {
        const ProgramResult o = Run(c.args);
        EXPECT_EQ(o.status, c.status) << c.args;
        EXPECT_EQ(o.err, c.err) << c.args;
        EXPECT_EQ(o.out, "") << c.args;
    }
    // --error and --sense exclude each other. A command line that does not parse gives status 2, a
    // request that cannot be carried out gives 1.
    const ProgramResult parse = Run("fail 1 Logout --error 5 --sense 05-74-40");
    EXPECT_EQ(parse.status, 2);
    EXPECT_EQ(std::count(parse.err.begin(), parse.err.end(), '\n'), 1);
}

TEST_F(TavikBayTest, ACorruptDriveIsReportedAndTheOthersStillListed) {
    NewDrive();
    NewDrive();
    // The temporary stream closes at the end of this statement, so the cut-off text is on disk
    // before the tool runs.
    std::ofstream(bay().DriveFolder(1) / "state.json", std::ios::trunc) << "{\"format\": 1";
    const ProgramResult list = Run("list");
    EXPECT_EQ(list.status, 1);
    // The corrupt drive takes no letter, so drive 2 has E:. Status 1 still tells a script that the
    // list is not complete.
    EXPECT_EQ(list.out, "2 attached 0 E:\n");
    // rfind from position 0 tests only the start, which leaves the rest of the message free.
    EXPECT_EQ(list.err.rfind("tavik-bay: drive 1: state file is corrupt", 0), 0u) << list.err;
    const ProgramResult show = Run("show 1");
    EXPECT_EQ(show.status, 1);
    EXPECT_EQ(std::count(show.err.begin(), show.err.end(), '\n'), 1);
    EXPECT_EQ(Run("plug 1").status, 1);
    // The failed commands must not write over the damaged file.
    EXPECT_EQ(Slurp(bay().DriveFolder(1) / "state.json"), "{\"format\": 1");
}

TEST_F(TavikBayTest, TheBayComesFromTheEnvironment) {
    EXPECT_EQ(Run("new", false).out, "1\n");
    // Shows that the drive was made in this test's folder and not in some other bay.
    EXPECT_TRUE(bay().Store(1).Exists());
}

// A folder named with a separator at its end, as a shell's completion leaves it, is made
// the same as without one.
TEST_F(TavikBayTest, ANewBayMayBeNamedWithASeparatorAtItsEnd) {
    const std::string separator(1, static_cast<char>(std::filesystem::path::preferred_separator));
    const std::filesystem::path byArgument = root() / "new" / "by-argument";
    const std::filesystem::path byEnvironment = root() / "new" / "by-environment";
    const ProgramResult argument =
        RunProgram(TAVIK_BAY_TOOL, {"--bay", byArgument.string() + separator, "new"}, {});
    EXPECT_EQ(argument.status, 0) << argument.err;
    const ProgramResult environment =
        RunProgram(TAVIK_BAY_TOOL, {"new"}, {{"TAVIK_BAY", byEnvironment.string() + separator}});
    EXPECT_EQ(environment.status, 0) << environment.err;
    EXPECT_TRUE(Bay(byArgument).Store(1).Exists());
    EXPECT_TRUE(Bay(byEnvironment).Store(1).Exists());
}

}  // namespace
}  // namespace tavik::test
