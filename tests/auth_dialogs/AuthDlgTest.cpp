/*
 * Drives the password dialog with scripted key strokes against an emulated drive, then checks the
 * transcript, the dialog's result and the drive's state. A test makes a drive in a temporary bay,
 * lets Prepare set it up and open a handle, changes the drive through bay commands such as ageing
 * or faults, and calls Run with the script. Prepare must come before Run, because Run opens the
 * dialog on the stored handle. Label texts are picked out of the transcript's dumps by control
 * number, and clock texts are matched by pattern because their value depends on the moment and the
 * time zone.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <streambuf>
#include <string>
#include <variant>
#include <vector>

#include "AppTestSupport.h"
#include "Ids.h"
#include "ScriptRun.h"
#include "auth/AuthDlg.h"
#include "tests/support/Portable.h"

namespace {

// Script input that runs an action of the test between two commands: the backend reads a
// line only when it needs the next command.
class ActingInput : public std::streambuf {
  public:
    using Part = std::variant<std::string, std::function<void()>>;
    explicit ActingInput(std::vector<Part> parts) : parts_(std::move(parts)) {}

  protected:
    // Called only when the current text is used up, which gives the order: an action runs after
    // the backend has read each line before it and before it gets the next one. Passing the last
    // part ends the input.
    int_type underflow() override {
        while (next_ < parts_.size()) {
            Part& part = parts_[next_++];
            if (auto* action = std::get_if<std::function<void()>>(&part)) {
                (*action)();
                // An action yields no characters, so the loop goes on to the next part; returning
                // here would have to signal the end of the input.
                continue;
            }
            // The stream reads straight out of this member, so the text must stay here until the
            // next call. Overwriting it is fine at this point because the earlier text has been
            // read to its end.
            current_ = std::get<std::string>(part);
            // An empty text is skipped, since underflow must either leave at least one readable
            // character or report the end.
            if (!current_.empty()) {
                setg(current_.data(), current_.data(), current_.data() + current_.size());
                return traits_type::to_int_type(current_[0]);
            }
        }
        return traits_type::eof();
    }

  private:
    std::vector<Part> parts_;
    std::size_t next_ = 0;
    std::string current_;
};

class AuthDlg : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set before the dialog is created, so that the expected English texts match whatever the
        // locale of the machine.
        tavik::test::SetEnv("LC_ALL", "en_US.UTF-8");
        // The time left shown is then exactly the period less what a test aged the drive.
        tavik::test::SetEnv("TAVIK_STILL_COUNTERS", "1");
        drive_ = bay_.NewDrive(512);
    }
    void TearDown() override {
        // The environment belongs to the whole process, so tests run afterwards would otherwise
        // inherit both settings.
        tavik::test::UnsetEnv("LC_ALL");
        tavik::test::UnsetEnv("TAVIK_STILL_COUNTERS");
    }

    // Sets the drive up, locks it and opens it as the start-up does.
    void Prepare(const DriveSetup& setup = {}) {
        SetUpDrive(0, setup);
        // Exactly one device must be found, which makes index 0 the drive just set up. Tests that
        // loop over cases create a bay of their own, and this check also shows that the drive in
        // bay_ is not counted beside the one in the newer bay.
        ASSERT_EQ(TAVIK_SearchDevices(), 1u);
        handle_ = TAVIK_GetDeviceHandle(0);
        ASSERT_NE(handle_, 0u);
    }
    // Acts on bay_ only. A test that makes its own bay must send commands through that one
    // instead.
    void Bay(std::vector<std::string> args) const {
        const ProgramResult result = bay_.Bay(std::move(args));
        ASSERT_EQ(result.status, 0) << result.err;
    }
    // Builds for example "fail 1 Authenticate --error 5" from the function and the words in `how`.
    // With `how` left out the bay picks the error; the hint test below then sees ERROR: 5.
    void Fail(const std::string& function, std::vector<std::string> how = {}) const {
        std::vector<std::string> args{"fail", std::to_string(drive_), function};
        args.insert(args.end(), how.begin(), how.end());
        Bay(args);
    }

    ScriptRun Run(const std::string& script) { return Run(std::vector<ActingInput::Part>{script}); }
    ScriptRun Run(std::vector<ActingInput::Part> parts) {
        ActingInput input(std::move(parts));
        std::istream in(&input);
        std::ostringstream out;
        std::ostringstream err;
        tavik::ui::ScriptBackend backend(in, out, err, tavik::ui::ScriptBackend::OnError::Throw);
        CAuthDlg dialog(false, handle_, u"Tavik Drive E:", u"Enter 1st Password");
        // The script argument is empty because the commands reach the dialog through the backend's
        // own input stream. For the same reason the transcript collects in the local `out` and is
        // put into the result afterwards.
        ScriptRun run = RunScript(
            "", [&] { return dialog.DoModal(); }, &backend);
        run.out = out.str();
        return run;
    }

    TempBay bay_;
    int drive_ = 0;
    DeviceHandle handle_ = 0;
};

const std::regex kShownTime(R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d)");

// Returns the text of a static control in the nth dump, counted from 0, by finding its number
// followed by the opening quote. From a line `1055 static enabled "9 min."` it returns `9 min.`. A
// control that isn't there, or is disabled, gives "<missing>", so it can't be mistaken for an
// empty label.
std::string Field(const std::string& out, int id, int nth = 0) {
    const std::string start = std::to_string(id) + " static enabled \"";
    std::size_t at = 0;
    for (int i = 0; i <= nth; ++i) {
        // Searching from one past the last hit moves on to the next dump instead of finding the
        // same one again.
        at = out.find(start, i == 0 ? 0 : at + 1);
        if (at == std::string::npos) {
            return "<missing>";
        }
    }
    const std::size_t begin = at + start.size();
    return out.substr(begin, out.find("\"\n", begin) - begin);
}

TEST_F(AuthDlg, ShowsTheDriveClockAndTheTimeLeftFromTheFirstTick) {
    Prepare({.erasePeriod = 7 * 86400, .hint = 1});
    // 7 days are 604800 seconds; less 3630 that leaves 601170, which is 6 days, 22 hours, 59
    // minutes and 30 seconds. The label drops the seconds.
    Bay({"age", std::to_string(drive_), "3630"});
    const ScriptRun run = Run("dump\ntick\ndump\nkey escape\n");
    // Index 0 is the dump before the tick: both values are still blank while the caption is
    // already there. Index 1 is the dump after it.
    EXPECT_EQ(Field(run.out, IDC_DEVICE_TIME, 0), "");
    EXPECT_EQ(Field(run.out, IDC_REMAINING, 0), "");
    EXPECT_EQ(Field(run.out, IDC_REMAINING_LABEL, 0), "Remaining");
    EXPECT_TRUE(std::regex_match(Field(run.out, IDC_DEVICE_TIME, 1), kShownTime)) << run.out;
    EXPECT_EQ(Field(run.out, IDC_REMAINING, 1), "6 days 22 hours 59 min.");
    EXPECT_EQ(run.result, IDCANCEL);
}

TEST_F(AuthDlg, TheTimeLeftIsHiddenWithoutTheHintOrWithoutAPeriod) {
    struct Case {
        std::uint8_t hint;
        std::uint32_t period;
    };
    // Each case takes away one of the two conditions: first the hint with a period set, then the
    // period with the hint set. The clock has to show in both.
    for (const Case c : {Case{0, 600}, Case{1, 0}}) {
        TempBay bay;
        bay.NewDrive(512);
        Prepare({.erasePeriod = c.period, .hint = c.hint});
        const ScriptRun run = Run("tick 2\ndump\nkey escape\n");
        EXPECT_EQ(Field(run.out, 1059), "") << int{c.hint};
        EXPECT_EQ(Field(run.out, 1055), "") << int{c.hint};
        EXPECT_TRUE(std::regex_match(Field(run.out, 1045), kShownTime)) << run.out;
    }
}

TEST_F(AuthDlg, ClockTextsOfADriveThatCannotBeTrusted) {
    struct Case {
        std::vector<std::vector<std::string>> bay;
        const char* clock;
        const char* left;
    };
    const std::string n = "1";
    // With a period of 600 seconds, an age of 30 leaves 570, shown as "9 min."; an age of 601 is
    // past the end. The skew of -5000000000 seconds is about 158 years, enough to put the clock
    // before 1900. A null `clock` means that an ordinary time is expected.
    const Case cases[] = {
        // The clock flagged: still the time left.
        {{{"clock", n, "--inaccurate"}, {"age", n, "30"}}, "Inaccurate time ", "9 min."},
        // A clock before 1900 names no time the PC can show.
        {{{"clock", n, "--skew", "-5000000000"}, {"age", n, "30"}}, "Inaccurate time ", "9 min."},
        // The period ran out: the drive is lost and its time expired.
        {{{"age", n, "601"}}, nullptr, "Expired."},
    };
    for (const Case& c : cases) {
        TempBay bay;
        bay.NewDrive(512);
        Prepare({.erasePeriod = 600, .hint = 1});
        // Sent after Prepare, so the drive ages or loses its clock while the handle is already
        // open.
        for (const auto& command : c.bay) {
            ASSERT_EQ(bay.Bay(command).status, 0) << c.left;
        }
        const ScriptRun run = Run("tick\ndump\nkey escape\n");
        if (c.clock != nullptr) {
            EXPECT_EQ(Field(run.out, 1045), c.clock);
        } else {
            EXPECT_TRUE(std::regex_match(Field(run.out, 1045), kShownTime)) << run.out;
        }
        EXPECT_EQ(Field(run.out, 1055), c.left);
    }
}

TEST_F(AuthDlg, DriveClocksPast2038) {
    // The local date whatever the zone: within a day of the drive's UTC one.
    struct Case {
        // Both values are beyond the signed 32-bit limit of 2147483647 but still fit in 32
        // unsigned bits.
        std::int64_t utc;
        std::regex shown;
    };
    const Case cases[] = {
        {2222121600, std::regex(R"(2040/0(5/31|6/01) \d\d:\d\d:\d\d)")},  // 2040-06-01 00:00:00
        {4291747199,
         std::regex(R"((2105/12/31|2106/01/01) \d\d:\d\d:\d\d)")},  // 2105-12-31 23:59:59
    };
    Prepare({.hint = 1});
    for (const Case& c : cases) {
        // The skew is the wanted time less the present one: at a present time of 2000000000 the
        // first case needs 222121600. Both cases use the same drive and count from now, so the
        // second skew has to replace the first, not add to it.
        Bay({"clock", std::to_string(drive_), "--skew",
             std::to_string(c.utc - tavik::test::Now())});
        const ScriptRun run = Run("tick\ndump\nkey escape\n");
        const std::string shown = Field(run.out, 1045);
        EXPECT_TRUE(std::regex_match(shown, c.shown)) << shown;
    }
}

TEST_F(AuthDlg, PasswordsAsTheyAreTypedOrPasted) {
    struct Case {
        const char* name;
        std::u16string password;
        std::string typed;
        int result;
    };
    // Exactly 32 characters, ten digits and the letters a to v. The pasted case types 40, and it
    // unlocks the drive only if the last eight are dropped.
    const std::string k32 = "0123456789abcdefghijklmnopqrstuv";
    const Case cases[] = {
        {"32 characters", u"0123456789abcdefghijklmnopqrstuv", k32, IDOK},
        {"pasted longer, cut at 32", u"0123456789abcdefghijklmnopqrstuv", k32 + "wxyz0123", IDOK},
        {"above U+00FF", u"パスワード", "パスワード", IDOK},
        {"outside the BMP", u"鍵\U0001F511", "鍵\U0001F511", IDOK},
        {"one character", u"x", "x", IDOK},
    };
    for (const Case& c : cases) {
        TempBay bay;
        bay.NewDrive(512);
        Prepare({.first = c.password});
        const ScriptRun run = Run("type IDC_PASSWORD \"" + c.typed + "\"\nkey enter\n");
        EXPECT_EQ(run.result, c.result) << c.name;
        // State 4 is what a drive shows after the right password; the test below finds 3 when none
        // was submitted.
        EXPECT_EQ(bay.Show(1, "state"), "4") << c.name;
    }
}

TEST_F(AuthDlg, SubmitNeedsAPassword) {
    Prepare();
    // The first Enter comes with an empty field. The transcript has no message box and the dialog
    // stays open, so that key did nothing.
    const ScriptRun run =
        Run("key enter\n"
            "dump\n"
            "type IDC_PASSWORD \"a\"\n"
            "dump\n"
            "type IDC_PASSWORD \"\"\n"
            "dump\n"
            "key escape\n");
    EXPECT_EQ(Only(run.out, {IDC_PASSWORD, IDOK}), Ids("dialog open IDD_AUTH \"Tavik Drive E:\"\n"
                                                       "window IDD_AUTH \"Tavik Drive E:\"\n"
                                                       "IDC_PASSWORD edit enabled \"\"\n"
                                                       "IDOK button disabled \"Submit\"\n"
                                                       "window IDD_AUTH \"Tavik Drive E:\"\n"
                                                       "IDC_PASSWORD edit enabled \"*\"\n"
                                                       "IDOK button enabled \"Submit\"\n"
                                                       "window IDD_AUTH \"Tavik Drive E:\"\n"
                                                       "IDC_PASSWORD edit enabled \"\"\n"
                                                       "IDOK button disabled \"Submit\"\n"
                                                       "dialog end IDD_AUTH IDCANCEL\n"));
    EXPECT_EQ(bay_.Show(drive_, "state"), "3");
}

TEST_F(AuthDlg, AWrongPasswordPausesBeforeTheNextTry) {
    Prepare();
    const auto start = std::chrono::steady_clock::now();
    // The second Enter sends the same wrong text again without typing, then the right password
    // ends the dialog. Two refusals must therefore take at least two seconds together. Only a
    // lower bound is checked, so a slow machine can't fail the test.
    const ScriptRun run =
        Run("type IDC_PASSWORD \"nope\"\nkey enter\nanswer ok\nkey enter\nanswer ok\n"
            "type IDC_PASSWORD \"secret\"\nkey enter\n");
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));
    EXPECT_EQ(run.out, Ids("dialog open IDD_AUTH \"Tavik Drive E:\"\n"
                           "msgbox error ok \"AUTHENTICATION FAILED.\"\n"
                           "msgbox error ok \"AUTHENTICATION FAILED.\"\n"
                           "dialog end IDD_AUTH IDOK\n"));
}

TEST_F(AuthDlg, ALabelKeepsItsTextWhenATickCannotReadTheClock) {
    Prepare({.erasePeriod = 600, .hint = 1});
    Bay({"age", std::to_string(drive_), "30"});
    // The fault is set only when the backend asks for the line after the first dump, so the first
    // tick reads the clock normally and the second one fails. The still counters keep the time
    // left at 570 seconds, "9 min.", in both dumps.
    const ScriptRun run =
        Run({"tick\ndump\n", [&] { Fail("GetTimeStatus"); }, "tick\ndump\nkey escape\n"});
    const std::string first = Field(run.out, IDC_DEVICE_TIME, 0);
    EXPECT_TRUE(std::regex_match(first, kShownTime)) << run.out;
    EXPECT_EQ(Field(run.out, IDC_DEVICE_TIME, 1), first);
    EXPECT_EQ(Field(run.out, IDC_REMAINING, 1), Field(run.out, IDC_REMAINING, 0));
    EXPECT_EQ(Field(run.out, IDC_REMAINING, 1), "9 min.");
}

struct FailureCase {
    const char* name;
    std::vector<std::vector<std::string>> faults;  // function, then how
    std::string script;
    // Left empty where no message is expected; the test then checks the labels instead of the
    // whole transcript.
    std::string out;
    int result;
};

TEST_F(AuthDlg, FailuresShowTheirBoxAndLeaveTheDriveAsItWas) {
    const std::string open = Ids("dialog open IDD_AUTH \"Tavik Drive E:\"\n");
    const std::string error =
        "msgbox error ok \"The error occurred in SCSI command execution.\\n\\n";
    // Sense 02-74-40 counts as a wrong password: the dialog stays open and the script needs Escape
    // to leave. The other Authenticate failures close it with IDCANCEL once the box is answered.
    // When reading the status fails too, the box shows that later error, 31, and not the 5 from
    // Authenticate.
    const FailureCase cases[] = {
        {"wrong password, not ready",
         {{"Authenticate", "--sense", "02-74-40"}},
         "type IDC_PASSWORD \"secret\"\nkey enter\nanswer ok\nkey escape\n",
         open + Ids("msgbox error ok \"AUTHENTICATION FAILED.\"\ndialog end IDD_AUTH IDCANCEL\n"),
         IDCANCEL},
        {"other sense",
         {{"Authenticate", "--sense", "05-74-41"}},
         "type IDC_PASSWORD \"secret\"\nkey enter\nanswer ok\n",
         open + error + Ids("SENSE: 05-74-41\"\ndialog end IDD_AUTH IDCANCEL\n"),
         IDCANCEL},
        {"error code",
         {{"Authenticate", "--error", "5"}},
         "type IDC_PASSWORD \"secret\"\nkey enter\nanswer ok\n",
         open + error + Ids("ERROR: 5\"\ndialog end IDD_AUTH IDCANCEL\n"),
         IDCANCEL},
        {"and the status cannot be read",
         {{"Authenticate", "--error", "5"}, {"GetDeviceStatus", "--error", "31"}},
         "type IDC_PASSWORD \"secret\"\nkey enter\nanswer ok\n",
         open + error + Ids("ERROR: 31\"\ndialog end IDD_AUTH IDCANCEL\n"),
         IDCANCEL},
        {"no time status on opening",
         {{"GetTimeStatus"}},
         "tick\ndump\nkey escape\n",
         "",
         IDCANCEL},
    };
    for (const FailureCase& c : cases) {
        TempBay bay;
        bay.NewDrive(512);
        Prepare({.erasePeriod = 600, .hint = 1});
        for (const auto& fault : c.faults) {
            std::vector<std::string> args{"fail", "1"};
            args.insert(args.end(), fault.begin(), fault.end());
            ASSERT_EQ(bay.Bay(args).status, 0);
        }
        // Taken after the faults are set, so a difference at the end can only come from the
        // dialog's run.
        const std::string before = Snapshot(bay, 1);
        const ScriptRun run = Run(c.script);
        if (c.out.empty()) {
            // The time left is not shown, and nothing says why.
            EXPECT_EQ(Field(run.out, 1059), "") << c.name;
            EXPECT_EQ(Field(run.out, 1055), "") << c.name;
            EXPECT_EQ(run.out.find("msgbox"), std::string::npos) << c.name;
        } else {
            EXPECT_EQ(run.out, c.out) << c.name;
        }
        EXPECT_EQ(run.result, c.result) << c.name;
        EXPECT_EQ(Snapshot(bay, 1), before) << c.name;
    }
}

// The dialog still limits the password and runs its clock when the hint cannot be read.
TEST_F(AuthDlg, AnUnreadableHintIsReportedAndTheDialogStillWorks) {
    Prepare({.erasePeriod = 600, .hint = 1});
    // Set after Prepare has opened the drive, so the fault meets the dialog's own read of the
    // hint.
    Fail("ReadHintData");
    // The box appears before the dialog opens, which is why the script answers it first. The typed
    // password has 37 characters and the dump shows 32 stars, so the limit holds without the hint.
    // The caption for the time left stays blank, while the clock still runs on the tick.
    const ScriptRun run =
        Run("answer ok\n"
            "type IDC_PASSWORD \"secret0123456789012345678901234567890\"\n"
            "tick\n"
            "dump\n"
            "key escape\n");
    EXPECT_EQ(
        Only(run.out, {IDC_PASSWORD, IDC_REMAINING_LABEL}),
        Ids("msgbox error ok \"The error occurred in SCSI command execution.\\n\\nERROR: 5\"\n"
            "dialog open IDD_AUTH \"Tavik Drive E:\"\n"
            "window IDD_AUTH \"Tavik Drive E:\"\n"
            "IDC_PASSWORD edit enabled \"********************************\"\n"
            "IDC_REMAINING_LABEL static enabled \"\"\n"
            "dialog end IDD_AUTH IDCANCEL\n"));
    EXPECT_TRUE(std::regex_match(Field(run.out, 1045), kShownTime)) << run.out;
}

}  // namespace
