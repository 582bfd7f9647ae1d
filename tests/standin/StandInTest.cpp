// TavikApp.exe and TavikRestart.exe beside a TAVIKctrl.dll written from the interface
// alone, as beside the drive maker's: what the programs show, and what the stand-in's
// drive received, call by call.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Ids.h"
#include "Letters.h"
#include "RunProgram.h"
#include "TempBay.h"
#include "device/emulator/Crypto.h"
#include "tests/support/FirstSetupSeen.h"
#include "tests/support/Portable.h"

namespace {

namespace fs = std::filesystem;
using standin::test::MapLetter;
using standin::test::UnmapLetter;

// The letter X shows the test's normal folder as a removable drive, and the drive file's
// "removable" field carries the same letter, so the expected dialog titles read "Tavik Drive X:".
constexpr char kRemovable = 'X';
constexpr char kFixed = 'Y';

// Gives two lower-case digits a byte, high half first, so 0xC1 becomes "c1". The expected calls
// are compared with the log as exact text, so the case of the digits matters.
std::string Hex(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0F];
    }
    return text;
}

// SHA-256 of the password's bytes, the digest a drive is given.
std::string Digest(const std::string& password) {
    std::uint8_t digest[32];
    tavik::crypto::Sha256(reinterpret_cast<const std::uint8_t*>(password.data()), password.size(),
                          digest);
    // The braces hold two pointers, which build the vector from the range of 32 bytes, giving 64
    // digits.
    return Hex({digest, digest + 32});
}

// Writes the low `width` bytes of `value` from offset `at`, into a buffer that must already reach
// to at + width. With width 4 and value 1, big gives 00 00 00 01 and little gives 01 00 00 00.
void Put(std::vector<std::uint8_t>& bytes, std::size_t at, int width, std::uint64_t value,
         bool big) {
    for (int i = 0; i < width; ++i) {
        const int shift = 8 * (big ? width - 1 - i : i);
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> shift);
    }
}

// One entry of the area table as a drive holds it.
std::string Area(std::uint8_t type, std::uint8_t flags, std::uint64_t start, std::uint64_t size) {
    // An entry is 20 bytes, with start at 4 to 11 and size at 12 to 19, both big-endian; bytes 2
    // and 3 stay zero. Each therefore gives 40 digits, and entries can be joined without a
    // separator, as kSetUpAreas does.
    std::vector<std::uint8_t> entry(20, 0);
    entry[0] = type;
    entry[1] = flags;
    Put(entry, 4, 8, start, true);
    Put(entry, 12, 8, size, true);
    return Hex(entry);
}

// Area starts and sizes count units of 512 bytes, 2048 of them to a megabyte: the tool's 40960 are
// 20 * 2048, and its start is 300 * 2048 = 614400.
constexpr std::uint64_t kMb = 2048;
// A normal area of 100 MB, a secure one of 200 MB and the tool's 20 MiB behind them.
const std::string kSetUpAreas = Area(0x00, 0x41, 0, 100 * kMb) +
                                Area(0x40, 0xC1, 100 * kMb, 200 * kMb) +
                                Area(0x00, 0x41, 300 * kMb, 40960);

// The drive's file: a drive never set up, with these fields changed.
std::string DriveFile(const std::map<std::string, std::string>& changes = {}) {
    // A vector keeps the fields in the order they are written to the file, which a map would sort
    // by name.
    std::vector<std::pair<std::string, std::string>> fields = {
        {"identity",
         Hex({'S', 't', 'a', 'n', 'd', '-', 'i', 'n', ' ', 'd', 'r', 'i', 'v', 'e', ' ', '1'})},
        {"capacity", "1048576"},
        {"state", "0"},
        {"two_passwords", "0"},
        {"key", "none"},
        {"first", ""},
        {"final", ""},
        {"trials", "0"},
        {"failures", "0"},
        {"erase_period", "0"},
        {"idle_lock", "0"},
        {"hint", "0"},
        {"areas", Area(0x00, 0x01, 0, ~std::uint64_t{0})},
        {"tool_area", "-1"},
        {"tool_label", ""},
        {"formatted_at", "0"},
        {"attachment", "1"},
        {"clock_inaccurate", "0"},
        {"removable", std::string(1, kRemovable)},
        {"fixed", std::string(1, kFixed)},
    };
    std::string text;
    for (auto& [name, value] : fields) {
        // A change only replaces the value of a field listed above; a name that isn't in the list
        // is dropped without a word, so a new field has to be added there first.
        if (const auto change = changes.find(name); change != changes.end()) {
            value = change->second;
        }
        text += name + "=" + value + "\n";
    }
    return text;
}

// A drive set up with the three areas, the drive's own key and one password, "secret".
std::map<std::string, std::string> SetUpDrive(std::map<std::string, std::string> changes) {
    // insert leaves keys that are already present alone, so the caller's changes win over these
    // defaults: {"state", "4"} stays 4 and doesn't become 3.
    changes.insert({{"state", "3"},
                    {"key", "auto"},
                    {"final", Digest("secret")},
                    {"areas", kSetUpAreas},
                    {"tool_area", "2"},
                    {"tool_label", "TAVIK TOOL"}});
    return changes;
}

const std::vector<std::string> kProgramFiles = {"TavikApp.exe", "TAVIKctrl.dll",
                                                "TavikRestart.exe"};

// Gives each test a folder of its own with the programs, the two lettered folders, the drive's
// file and the call log. A test writes the drive's file, runs a program on a script, then compares
// the printed dialogs, the logged calls and the drive's fields.
class StandIn : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!standin::test::CanMapLetters()) {
            // The skip returns from SetUp before root_ is set. TearDown still runs after it and
            // takes the empty root_ as the sign that there is nothing to undo.
            GTEST_SKIP() << "the stand-in's letters are made through Wine's mount manager";
        }
        root_ = tavik::test::MakeTempFolder("tavik-standin");
        fs::create_directories(app_ = root_ / "app");
        fs::create_directories(normal_ = root_ / "normal");
        fs::create_directories(tool_ = root_ / "tool");
        fs::copy_file(BinDir() / "TavikApp.exe", app_ / "TavikApp.exe");
        fs::copy_file(BinDir() / "TavikRestart.exe", app_ / "TavikRestart.exe");
        // The DLL gets the name the programs use and lies in their folder, where Windows looks
        // first. Under another name it would not take the library's place.
        fs::copy_file(TAVIK_STANDIN_DLL, app_ / "TAVIKctrl.dll");
        // A failed assertion here keeps the test body from running, but TearDown still follows and
        // takes the letters and the folder away.
        ASSERT_TRUE(MapLetter(kRemovable, DRIVE_REMOVABLE, normal_));
        ASSERT_TRUE(MapLetter(kFixed, DRIVE_FIXED, tool_));
        // The variables are set in the test's own process, and the programs it starts inherit
        // them; that is how the DLL inside them finds the drive and the log.
        tavik::test::SetEnv("TAVIK_STANDIN_DRIVE", (root_ / "drive.txt").string());
        tavik::test::SetEnv("TAVIK_STANDIN_LOG", (root_ / "calls.log").string());
    }

    void TearDown() override {
        if (root_.empty()) {
            return;
        }
        // The log has to be printed before the folder that holds it is removed.
        if (HasFailure()) {
            std::cerr << "The stand-in's calls:\n" << ReadWholeFile(root_ / "calls.log");
        }
        UnmapLetter(kRemovable);
        UnmapLetter(kFixed);
        // Later tests in this process would otherwise inherit paths into a deleted folder.
        tavik::test::UnsetEnv("TAVIK_STANDIN_DRIVE");
        tavik::test::UnsetEnv("TAVIK_STANDIN_LOG");
        // With an error code remove_all reports a failure instead of throwing, so a file still
        // held open does not fail the test during cleanup.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    void WriteDrive(const std::string& text) const {
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before a program starts. Binary mode keeps line feeds from becoming CR LF on Windows.
        std::ofstream(root_ / "drive.txt", std::ios::binary) << text;
    }

    // The drive's field as its file now holds it.
    std::string Field(const std::string& name) const {
        std::istringstream lines(ReadWholeFile(root_ / "drive.txt"));
        for (std::string line; std::getline(lines, line);) {
            // The "=" belongs to the match, so a name that merely begins with the wanted one is
            // passed over.
            if (line.starts_with(name + "=")) {
                return line.substr(name.size() + 1);
            }
        }
        // A missing field gives this text rather than an empty string, which is a valid value of
        // fields such as "first".
        return "(no " + name + ")";
    }

    // The calls that asked the drive to change, with what they gave it and what it
    // answered, in order; each run of a program adds to them.
    std::vector<std::string> Sent() const {
        // These are prefixes: "TAVIK_Set" takes in the calls for areas, encryption, passwords and
        // periods. The space after "TAVIK_FormatArea" limits that one to the exact name. A new
        // call that changes the drive must match a prefix here, or the tests won't see it.
        static const char* const kChanging[] = {
            "TAVIK_Set",          "TAVIK_Change",      "TAVIK_Clear",
            "TAVIK_Reset",        "TAVIK_FormatArea ", "TAVIK_WriteHintData",
            "TAVIK_Authenticate", "TAVIK_Logout",      "TAVIK_ReconnectDevice"};
        std::vector<std::string> sent;
        std::istringstream lines(ReadWholeFile(root_ / "calls.log"));
        for (std::string line; std::getline(lines, line);) {
            for (const char* prefix : kChanging) {
                if (line.starts_with(prefix)) {
                    sent.push_back(line);
                    // One match is enough; going on could add the same line twice.
                    break;
                }
            }
        }
        return sent;
    }

    // Runs a program with the script backend reading `script`.
    ProgramResult Run(const fs::path& program, const std::string& script) const {
        // Each run overwrites the script, while calls.log keeps growing. LANG is fixed because the
        // expected titles and messages are English.
        const fs::path file = root_ / "script.txt";
        std::ofstream(file, std::ios::binary) << script;
        return RunProgram(
            program.string(), {},
            {{"TAVIK_UI", "script"}, {"TAVIK_UI_SCRIPT", file.string()}, {"LANG", "en_US.UTF-8"}});
    }

    fs::path App() const { return app_ / "TavikApp.exe"; }

    // Empty until SetUp has made the folder, which TearDown relies on.
    fs::path root_;
    fs::path app_;
    fs::path normal_;
    fs::path tool_;
};

TEST_F(StandIn, UnlocksAOnePasswordDrive) {
    WriteDrive(DriveFile(SetUpDrive({})));
    // The first Enter submits the password and the second closes the dialog that says the drive is
    // unlocked, hence the two "dialog end" lines.
    const ProgramResult run = Run(App(), "type IDC_PASSWORD \"secret\"\nkey enter\nkey enter\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, Ids("dialog open IDD_AUTH \"Tavik Drive X:\"\n"
                           "dialog end IDD_AUTH IDOK\n"
                           "dialog open IDD_UNLOCKED \"Tavik Drive X:\"\n"
                           "dialog end IDD_UNLOCKED IDOK\n"));
    // The drive receives the digest, not the password, and the number after the arrow is its
    // answer. An accepted password takes the state from 3 to 4.
    EXPECT_EQ(Sent(),
              std::vector<std::string>{"TAVIK_Authenticate 1 0 " + Digest("secret") + " -> 1"});
    EXPECT_EQ(Field("state"), "4");
}

TEST_F(StandIn, ChangesThePeriodsAndTheHint) {
    // State 4 means already unlocked, so the program opens IDD_UNLOCKING without asking for a
    // password.
    WriteDrive(DriveFile(SetUpDrive(
        {{"state", "4"}, {"erase_period", "604800"}, {"idle_lock", "600"}, {"hint", "1"}})));
    const ProgramResult run =
        Run(App(),
            "click IDC_SETUP\ntype IDC_ERASE_PERIOD \"30\"\ntype IDC_IDLE_MINUTES \"15\"\n"
            "click IDC_SHOW_REMAINING\nclick IDOK\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, Ids("dialog open IDD_UNLOCKING \"Tavik Drive X:\"\n"
                           "dialog end IDD_UNLOCKING IDC_SETUP\n"
                           "dialog open IDD_TAVIKAPP_DIALOG \"Main Settings\"\n"
                           "dialog end IDD_TAVIKAPP_DIALOG IDOK\n"));
    // Days and minutes are typed but seconds are sent: 30 * 86400 = 2592000 and 15 * 60 = 900. The
    // hint was on, so the click turns it off and 00 is written.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"TAVIK_SetErasePeriod 1 2592000 -> 1",
                                                "TAVIK_SetIdleLockPeriod 1 900 -> 1",
                                                "TAVIK_WriteHintData 1 4095 00 1 1 -> 1"}));
    EXPECT_EQ(Field("erase_period") + " " + Field("idle_lock") + " " + Field("hint"),
              "2592000 900 0");
    // Settings changed on their own must leave the password as it was; no call for areas or
    // passwords is among those sent either.
    EXPECT_EQ(Field("final"), Digest("secret"));
}

// A first setup installs the three files, this DLL among them, on the drive's fixed
// letter; the copy started from there unlocks the drive in two stages.
TEST_F(StandIn, FirstSetupInstallsTheToolThatUnlocksTheDrive) {
    WriteDrive(DriveFile());
    const ProgramResult setup = Run(App(),
                                    "click IDC_AREA_SETTINGS\n"
                                    "type IDC_DISK1_SIZE \"100\"\n"
                                    "type IDC_DISK2_SIZE \"200\"\n"
                                    "click IDC_DISK2_SECURE\n"
                                    "key enter\n"
                                    "click IDC_PASSWORD_SETTINGS\n"
                                    "type IDC_1ST_PASSWORD \"one\"\n"
                                    "type IDC_1ST_PASSWORD_AGAIN \"one\"\n"
                                    "click IDC_FIRST_AND_SECOND\n"
                                    "type IDC_2ND_PASSWORD \"two\"\n"
                                    "type IDC_2ND_PASSWORD_AGAIN \"two\"\n"
                                    "type IDC_TRIALS \"3\"\n"
                                    "key enter\n"
                                    "click IDC_AUTO_CLEAR\n"
                                    "type IDC_ERASE_PERIOD \"1\"\n"
                                    "click IDC_AUTO_LOG_OFF\n"
                                    "type IDC_IDLE_MINUTES \"999\"\n"
                                    "click IDC_SHOW_REMAINING\n"
                                    "click IDOK\n"
                                    "expect msgbox 120\n"
                                    "answer ok\n"
                                    "expect end IDD_SETTING 120\n");
    // Fatal, because the second half runs the program that this setup installs.
    ASSERT_EQ(setup.status, 0) << setup.err;
    EXPECT_EQ(setup.out, Ids(kFirstSetupSeen));

    // Numbers in this block are little-endian, unlike those in the area table: the tool area's
    // 40960 is 00 a0 followed by six zero bytes. The label's ten bytes start at 44 and end at 53,
    // leaving the last two zero.
    std::vector<std::uint8_t> format(56, 0);
    format[0] = 2;
    Put(format, 8, 4, 1, false);
    Put(format, 16, 8, 40960, false);
    const std::string label = "TAVIK TOOL";
    std::copy(label.begin(), label.end(), format.begin() + 44);
    // The order is checked along with the values, and the reconnect comes last. The second
    // password goes into both password calls, the first only into L2. One day gives 86400 seconds,
    // and 999 minutes give 59940.
    const std::vector<std::string> setupSent = {
        "TAVIK_SetAreaInfos 1 " + kSetUpAreas + " 60 0 -> 1",
        "TAVIK_SetEncryptionInfo 1 none 1 0 -> 1",
        "TAVIK_SetAuthInfo_L1 1 " + Digest("two") + " 1 0 3 0 0 0 -> 1",
        "TAVIK_SetAuthInfo_L2 1 " + Digest("one") + " " + Digest("two") + " 1 0 0 0 0 0 -> 1",
        "TAVIK_SetErasePeriod 1 86400 -> 1",
        "TAVIK_SetIdleLockPeriod 1 59940 -> 1",
        "TAVIK_FormatArea 1 " + Hex(format) + " -> 1",
        "TAVIK_WriteHintData 1 4095 01 1 1 -> 1",
        "TAVIK_ReconnectDevice 1 -> 1"};
    EXPECT_EQ(Sent(), setupSent);
    // With two passwords the drive rests in state 2, where a one-password drive rests in 3. The
    // attachment has gone from 1 to 2, and the calls of the next run carry that 2.
    EXPECT_EQ(Field("state") + " " + Field("two_passwords") + " " + Field("key") + " " +
                  Field("trials") + " " + Field("attachment"),
              "2 1 auto 3 2");

    // What the fixed letter shows: the three files, each the one beside the program.
    std::set<std::string> installed;
    // Each name is joined with the outcome of its comparison, so one set shows a missing, an extra
    // or an altered file, whatever order the folder lists them in.
    for (const auto& entry : fs::directory_iterator(tool_)) {
        const std::string name = entry.path().filename().string();
        installed.insert(name + (ReadWholeFile(entry.path()) == ReadWholeFile(app_ / name)
                                     ? " same"
                                     : " differs"));
    }
    EXPECT_EQ(installed, (std::set<std::string>{"TAVIKctrl.dll same", "TavikApp.exe same",
                                                "TavikRestart.exe same"}));
    EXPECT_NE(ReadWholeFile(tool_ / "TAVIKctrl.dll"), ReadWholeFile(BinDir() / "TAVIKctrl.dll"));

    // The wrong password brings a message and leaves its dialog open for another try. The right
    // first password closes it, and a second IDD_AUTH asks for the other one.
    const ProgramResult unlock = Run(std::string(1, kFixed) + ":\\TavikApp.exe",
                                     "type IDC_PASSWORD \"wrong\"\nkey enter\nanswer ok\n"
                                     "type IDC_PASSWORD \"one\"\nkey enter\n"
                                     "type IDC_PASSWORD \"two\"\nkey enter\nkey enter\n");
    EXPECT_EQ(unlock.status, 0) << unlock.err;
    EXPECT_EQ(unlock.out, Ids("dialog open IDD_AUTH \"Tavik Drive X:\"\n"
                              "msgbox error ok \"AUTHENTICATION FAILED.\"\n"
                              "dialog end IDD_AUTH IDOK\n"
                              "dialog open IDD_AUTH \"Tavik Drive X:\"\n"
                              "dialog end IDD_AUTH IDOK\n"
                              "dialog open IDD_UNLOCKED \"Tavik Drive X:\"\n"
                              "dialog end IDD_UNLOCKED IDOK\n"));
    const std::vector<std::string> sent = Sent();
    // The log still holds the setup's calls. Fewer lines than those would put the iterator below
    // past the end, so the test stops here.
    ASSERT_GE(sent.size(), setupSent.size());
    const std::vector<std::string> unlockSent(
        sent.begin() + static_cast<std::ptrdiff_t>(setupSent.size()), sent.end());
    // The number before the digest tells the stages apart: 1 with the first password, 0 with the
    // final one, as in the one-password test. The refused try is logged with answer 0 and its
    // sense numbers, and the stage stays the same.
    EXPECT_EQ(unlockSent, (std::vector<std::string>{
                              "TAVIK_Authenticate 2 1 " + Digest("wrong") + " -> 0 sense 05-74-40",
                              "TAVIK_Authenticate 2 1 " + Digest("one") + " -> 1",
                              "TAVIK_Authenticate 2 0 " + Digest("two") + " -> 1"}));
    EXPECT_EQ(Field("state"), "4");
}

}  // namespace
