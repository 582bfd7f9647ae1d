// The probe on the bare password dialog of bench/win32_minimal.cpp, in a process of its own:
// what it reads of the controls, and the keys and clicks it sends through the system.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Probe.h"
#include "RunProgram.h"

namespace {

namespace probe = tavik::win32::probe;

constexpr int kLabel = 1000;
constexpr int kPassword = 1001;

// The dialog program, waiting for a person (--stay); ended with the test if still there.
class MinimalDialog {
  public:
    MinimalDialog() {
        SpawnVectors vectors(TAVIK_MINIMAL_DIALOG, {"--stay"}, {});
        // CreateProcessW may write into the command line it is given, so the line lives in a
        // string that can be changed.
        std::wstring commandLine = vectors.CommandLine();
        std::wstring block = vectors.EnvironmentBlock();
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE,
                              CREATE_UNICODE_ENVIRONMENT, block.data(), nullptr, &startup,
                              &started)) {
            throw std::runtime_error("cannot start " TAVIK_MINIMAL_DIALOG);
        }
        ::CloseHandle(started.hThread);
        // Kept open for the waits, the exit status and the ending of the process; until it is
        // closed, the system gives the pid to no other process.
        process_ = started.hProcess;
        pid_ = started.dwProcessId;
    }
    ~MinimalDialog() {
        // A wait of 0 ms only asks: a timeout means that the process still runs, as after a failed
        // check, and its dialog must not stay on the screen for the next test.
        if (::WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
            ::TerminateProcess(process_, 9);
        }
        ::CloseHandle(process_);
    }
    // A copy would close the same process handle a second time.
    MinimalDialog(const MinimalDialog&) = delete;
    MinimalDialog& operator=(const MinimalDialog&) = delete;

    unsigned long Pid() const { return pid_; }
    // The exit status, once it ended; nothing when it is still running after 20 s.
    std::optional<int> Ended() const {
        // The wait comes first because GetExitCodeProcess also succeeds for a running process and
        // then gives STILL_ACTIVE (259), which would look like a real status.
        if (::WaitForSingleObject(process_, 20000) != WAIT_OBJECT_0) {
            return std::nullopt;
        }
        DWORD status = 0;
        ::GetExitCodeProcess(process_, &status);
        return static_cast<int>(status);
    }

  private:
    HANDLE process_ = nullptr;
    DWORD pid_ = 0;
};

// Googletest makes a new fixture for each test, so each starts its own program, and a test that
// ends the dialog leaves the others alone.
class Probe : public testing::Test {
  protected:
    void SetUp() override {
        const auto found = probe::FindDialog(program_.Pid());
        // A failure here keeps the test body from running, so the tests can rely on dialog_ being
        // a window that was found.
        ASSERT_TRUE(found) << "the dialog did not come";
        dialog_ = *found;
        probe::Activate(dialog_);
    }
    // The focus once it is on `id`, or where it stayed.
    int FocusOn(int id) const {
        // The dialog's thread handles keys after they were sent, so the focus is asked for again
        // after each Settle, at most 50 times.
        for (int i = 0; i < 50 && probe::FocusedId(dialog_) != id; ++i) {
            probe::Settle(dialog_);
        }
        return probe::FocusedId(dialog_);
    }

    MinimalDialog program_;
    probe::Handle dialog_ = 0;
};

TEST_F(Probe, ReadsEveryControlInTabOrder) {
    const probe::Dialog shown = probe::Inspect(dialog_);
    EXPECT_EQ(shown.caption, u"TavikApp");
    EXPECT_FALSE(shown.units) << "units need the dialog's own process";
    ASSERT_EQ(shown.controls.size(), 4u);
    struct Expected {
        const char* className;
        int id;
        std::u16string text;
        bool password, defaultButton, tabStop;
    };
    const Expected expected[] = {{"Static", kLabel, u"Password:", false, false, false},
                                 {"Edit", kPassword, u"", true, false, true},
                                 {"Button", IDOK, u"OK", false, true, true},
                                 {"Button", IDCANCEL, u"Cancel", false, false, true}};
    for (std::size_t i = 0; i < 4; ++i) {
        const probe::Control& control = shown.controls[i];
        SCOPED_TRACE(control.id);
        EXPECT_EQ(control.className, expected[i].className);
        EXPECT_EQ(control.id, expected[i].id);
        EXPECT_EQ(control.text, expected[i].text);
        EXPECT_EQ(control.password, expected[i].password);
        EXPECT_EQ(control.defaultButton, expected[i].defaultButton);
        EXPECT_EQ(control.tabStop, expected[i].tabStop);
        EXPECT_TRUE(control.visible);
        EXPECT_TRUE(control.enabled);
        EXPECT_FALSE(control.checked);
        EXPECT_GT(control.pixels.cx, 0);
        EXPECT_LE(control.pixels.x + control.pixels.cx, shown.clientWidth);
        EXPECT_LE(control.pixels.y + control.pixels.cy, shown.clientHeight);
    }
    // The template's 50 and 14 units: the same pixels for both buttons, side by side.
    EXPECT_EQ(shown.controls[2].pixels.cx, shown.controls[3].pixels.cx);
    EXPECT_EQ(shown.controls[2].pixels.y, shown.controls[3].pixels.y);
    EXPECT_LT(shown.controls[2].pixels.x + shown.controls[2].pixels.cx, shown.controls[3].pixels.x);
    EXPECT_EQ(probe::FocusedId(dialog_), kPassword) << "the first control Tab reaches";
}

TEST_F(Probe, TabGoesRoundTheControlsBothWays) {
    ASSERT_EQ(FocusOn(kPassword), kPassword);
    // From the password field Tab goes to OK, to Cancel and back to the field; the label has no
    // tab stop and is passed over.
    for (const int next : {IDOK, IDCANCEL, kPassword}) {
        probe::Press(probe::Key::Tab);
        EXPECT_EQ(FocusOn(next), next);
    }
    probe::Press(probe::Key::ShiftTab);
    EXPECT_EQ(FocusOn(IDCANCEL), IDCANCEL);
}

TEST_F(Probe, TypedTextReachesTheEditAndKeysEndTheDialog) {
    ASSERT_EQ(FocusOn(kPassword), kPassword);
    probe::Type(u"secret");
    // The typed characters may not all be there yet: the text is read again until it has the 6 of
    // "secret" or the tries run out.
    for (int i = 0; i < 50 && probe::Find(probe::Inspect(dialog_), kPassword)->text.size() < 6;
         ++i) {
        probe::Settle(dialog_);
    }
    EXPECT_EQ(probe::Find(probe::Inspect(dialog_), kPassword)->text, u"secret");
    // Enter in the edit presses the default button, OK, whose id the program gives as its exit
    // status.
    probe::Press(probe::Key::Enter);
    EXPECT_EQ(program_.Ended(), IDOK);
}

TEST_F(Probe, EscapeCancels) {
    probe::Press(probe::Key::Escape);
    EXPECT_EQ(program_.Ended(), IDCANCEL);
}

TEST_F(Probe, EnterOnAFocusedButtonPressesIt) {
    // Shift+Tab from the first control wraps to Cancel. Enter must then press Cancel and not the
    // default button, so the status is 2 (IDCANCEL), not 1 (IDOK).
    probe::Press(probe::Key::ShiftTab);
    ASSERT_EQ(FocusOn(IDCANCEL), IDCANCEL);
    probe::Press(probe::Key::Enter);
    EXPECT_EQ(program_.Ended(), IDCANCEL);
}

TEST_F(Probe, AClickPressesTheButton) {
    probe::Click(probe::Find(probe::Inspect(dialog_), IDCANCEL)->window);
    EXPECT_EQ(program_.Ended(), IDCANCEL);
}

}  // namespace
