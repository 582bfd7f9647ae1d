/*
 * Runs the test dialog under the script backend and compares what the backend prints with an
 * expected transcript. A typical test prepares a CTestDlg, hands RunScript a script and a function
 * that opens the dialog, then checks the output, the dialog's result and its members. The commands
 * are carried out while DoModal runs, so something in the run has to end the dialog, or the run
 * fails. Checks that need live controls go into the dialog's m_onInit hook. The language, the
 * program name and the tick log are shared by the whole process, so they are put back after use.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "English.h"
#include "ScriptRun.h"
#include "TestDialog.h"
#include "framework/MessageBox.h"
#include "framework/WaitCursor.h"
#include "framework/WinApp.h"
#include "tests/support/Portable.h"

using tavik::ui::ScriptBackend;
using tavik::ui::ScriptFailure;

namespace {

// The transcripts quote the template's own texts, so each test needs the template registered and a
// known language before it opens a dialog.
class Framework : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterTestTemplate();
        SpeakEnglish();
    }
    // A test may have switched LANG to Japanese; removing it keeps that choice from reaching later
    // code in the process. LC_ALL and LC_MESSAGES stay removed as well.
    void TearDown() override { tavik::test::UnsetEnv("LANG"); }
};

// What DoModal returns becomes the run's result, which a test can compare with IDOK or IDCANCEL.
int RunTestDialog(CTestDlg& dialog) {
    return dialog.DoModal();
}

}  // namespace

// The member's "init" reaches edit 1001 during initialisation and sets off the change handler,
// hence "changed: init" in 1005. "posted=1" shows that a message posted during initialisation is
// handled before the first command is read. The controls are not sorted by id: 1016 and 1017 come
// before 1012, so the order is part of what is tested.
TEST_F(Framework, DumpShowsEveryControlKindAfterInitialisationAndPostedMessages) {
    CTestDlg dialog;
    dialog.m_strName = u"init";
    const ScriptRun run = RunScript("dump\nkey escape\n", [&] { return RunTestDialog(dialog); });
    EXPECT_EQ(run.out,
              "dialog open 9000 \"Test dialog 1\"\n"
              "window 9000 \"Test dialog 1\"\n"
              "-1 static enabled \"Name\"\n"
              "1001 edit enabled \"init\"\n"
              "1002 edit enabled \"\"\n"
              "1003 edit enabled \"\"\n"
              "1004 edit enabled \"fixed\"\n"
              "1005 static enabled \"changed: init\"\n"
              "1006 check enabled \"Lock OK\"\n"
              "1007 radio enabled \"One\"\n"
              "1008 radio enabled \"Two\"\n"
              "1009 radio enabled checked \"Three\"\n"
              "1010 combo enabled sel=0 \"Alpha\" \"Beta\"\n"
              "1011 list enabled rows=1 \"Disk1|Free area|All sectors\"\n"
              "1016 static enabled \"ticks=0\"\n"
              "1017 static enabled \"posted=1\"\n"
              "1012 button enabled \"Nested\"\n"
              "1013 button enabled \"Box\"\n"
              "1014 button enabled \"Worker\"\n"
              "1015 button disabled \"Disabled\"\n"
              "1 button enabled \"OK\"\n"
              "2 button enabled \"Cancel\"\n"
              "dialog end 9000 2\n");
    EXPECT_EQ(run.result, IDCANCEL);
}

// Check box 1006 locks OK. The first Enter finds the default button disabled and must leave the
// dialog open; after the second click on 1006 the same key ends it with 1. The dump lies between
// the two clicks and so shows the locked state.
TEST_F(Framework, PersonTypesClicksSelectsAndPressesEnter) {
    CTestDlg dialog;
    const ScriptRun run = RunScript(
        "type 1001 \"abcdefghij\"\n"  // cut at the limit of 8
        "type 1002 \"secret\"\n"
        "type 1003 \"12a\"\n"  // pasted text is not filtered
        "click 1006\n"         // disables OK
        "key enter\n"          // the default button is disabled: nothing
        "click 1008\n"
        "select 1010 1\n"
        "dump\n"
        "click 1006\n"
        "key enter\n",
        [&] { return RunTestDialog(dialog); });
    // The password edit prints one asterisk for each of the six letters of "secret". Radio buttons
    // 1008 and 1009 are both checked because choosing "Two" clears only its own group, which 1009
    // is not in. In "Beta 20" the number is the data stored with row 1.
    EXPECT_EQ(Only(run.out, {1001, 1002, 1003, 1005, 1006, 1007, 1008, 1009, 1}),
              "dialog open 9000 \"Test dialog 1\"\n"
              "window 9000 \"Test dialog 1\"\n"
              "1001 edit enabled \"abcdefgh\"\n"
              "1002 edit enabled \"******\"\n"
              "1003 edit enabled \"12a\"\n"
              "1005 static enabled \"selected: Beta 20\"\n"
              "1006 check enabled checked \"Lock OK\"\n"
              "1007 radio enabled \"One\"\n"
              "1008 radio enabled checked \"Two\"\n"
              "1009 radio enabled checked \"Three\"\n"
              "1 button disabled \"OK\"\n"
              "dialog end 9000 1\n");
    EXPECT_EQ(run.result, IDOK);
    EXPECT_EQ(dialog.m_strName, u"abcdefgh");  // OK moved the edit's text into the member
}

// Clicking 1013 also gives it the focus, so after "no" closes the box, Enter presses 1013 again
// and the question comes a second time. Had Enter gone to the default button OK, the dialog would
// have ended with 1 and there would be no second box to answer.
TEST_F(Framework, EnterPressesTheFocusedPushButton) {
    CTestDlg dialog;
    const ScriptRun run =
        RunScript("click 1013\nanswer no\nkey enter\nanswer yes\ndump\nkey escape\n",
                  [&] { return RunTestDialog(dialog); });
    EXPECT_EQ(Only(run.out, {1005}),
              "dialog open 9000 \"Test dialog 1\"\n"
              "msgbox information yesno \"Continue?\"\n"
              "msgbox information yesno \"Continue?\"\n"
              "window 9000 \"Test dialog 1\"\n"
              "1005 static enabled \"answered yes\"\n"
              "dialog end 9000 2\n");
}

// Opens a second dialog from the first and a box from the second, advancing the timers at both
// depths. Two ticks below the nested dialog and one below the box make three for each window, so
// both dumps say "ticks=3" although neither dialog was the topmost window all the time.
TEST_F(Framework, TimersBelowNestedDialogsAndBoxesKeepTicking) {
    std::vector<int> ticks;
    // The log is a static pointer, since the nested dialog is created inside the first and has to
    // write to the same vector.
    CTestDlg::s_pTickLog = &ticks;
    CTestDlg dialog;
    const ScriptRun run = RunScript(
        "click 1012\n"
        "expect dialog 9000\n"
        "tick 2\n"
        "click 1013\n"
        "tick\n"
        "dump\n"
        "answer yes\n"
        "dump\n"
        "close\n"
        "dump\n"
        "key escape\n",
        [&] { return RunTestDialog(dialog); });
    // The vector is local to this test, so the pointer must not outlive it.
    CTestDlg::s_pTickLog = nullptr;
    // The second msgbox line comes from the dump: while a box is on top, a dump prints the box and
    // not the dialog below it.
    EXPECT_EQ(Only(run.out, {1005, 1016}),
              "dialog open 9000 \"Test dialog 1\"\n"
              "dialog open 9000 \"Test dialog 2\"\n"
              "msgbox information yesno \"Continue?\"\n"
              "msgbox information yesno \"Continue?\"\n"
              "window 9000 \"Test dialog 2\"\n"
              "1005 static enabled \"answered yes\"\n"
              "1016 static enabled \"ticks=3\"\n"
              "dialog end 9000 2\n"
              "window 9000 \"Test dialog 1\"\n"
              "1005 static enabled \"nested returned 2\"\n"
              "1016 static enabled \"ticks=3\"\n"
              "dialog end 9000 2\n");
    // Every tick adds the number of each open dialog, the same number its title shows. "tick 2"
    // gives 1, 2, 1, 2 and the later "tick" gives 1, 2.
    EXPECT_EQ(ticks, (std::vector<int>{1, 2, 1, 2, 1, 2}));  // lower windows first
}

// The worker runs on its own thread, so its boxes come at no fixed moment. Each "expect msgbox"
// waits for one; without it, the answer could arrive while no box is open and be refused.
TEST_F(Framework, WorkerBoxesAndTextsAreCarriedToTheUserInterfaceThread) {
    CTestDlg dialog;
    const ScriptRun run = RunScript(
        "click 1014\nexpect msgbox\nanswer ok\nexpect msgbox\nkey enter\ndump\nkey escape\n",
        [&] { return RunTestDialog(dialog); });
    EXPECT_EQ(Only(run.out, {1005}),
              "dialog open 9000 \"Test dialog 1\"\n"
              "msgbox exclamation ok \"From the worker\"\n"
              "msgbox none ok \"Worker done\"\n"
              "window 9000 \"Test dialog 1\"\n"
              "1005 static enabled \"set by the worker\"\n"
              "dialog end 9000 2\n");
}

// The close box gives the same result as Escape, 2, which is IDCANCEL.
TEST_F(Framework, SystemMenuEntryAndCloseBox) {
    CTestDlg dialog;
    const ScriptRun run =
        RunScript("sysmenu 16\ndump\nclose\n", [&] { return RunTestDialog(dialog); });
    EXPECT_EQ(Only(run.out, {1005}),
              "dialog open 9000 \"Test dialog 1\"\n"
              "window 9000 \"Test dialog 1\"\n"
              "1005 static enabled \"about\"\n"
              "dialog end 9000 2\n");
}

// The script has no tick command, so the two ticks that end the dialog must come from the clock.
// The 60 is only the longest wait in seconds; the command finishes as soon as the dialog ends.
TEST_F(Framework, ExpectEndLetsTimersRunInRealTime) {
    CTestDlg dialog;
    dialog.m_nEndAfterTicks = 2;
    const ScriptRun run = RunScript("expect end 9000 60\n", [&] { return RunTestDialog(dialog); });
    EXPECT_EQ(run.out, "dialog open 9000 \"Test dialog 1\"\ndialog end 9000 1\n");
}

TEST_F(Framework, JapaneseTemplateTextsAndStrings) {
    // This replaces the English LANG from SetUp and must come before the dialog is opened. It
    // decides the language only because SetUp removed LC_ALL and LC_MESSAGES, which would go
    // first.
    tavik::test::SetEnv("LANG", "ja_JP.UTF-8");
    CTestDlg dialog;
    dialog.m_onInit = [](CTestDlg&) { AfxMessageBox(IDS_NOT_FOUND, MB_OK | MB_ICONERROR); };
    const ScriptRun run =
        RunScript("answer ok\ndump\nkey escape\n", [&] { return RunTestDialog(dialog); });
    // The box opened in m_onInit is printed before "dialog open": a dialog is announced only once
    // its initialisation is over.
    EXPECT_EQ(Only(run.out, {-1, 1004, 2}),
              "msgbox error ok \"Tavikドライブが見つかりません\"\n"
              "dialog open 9000 \"Test dialog 1\"\n"
              "window 9000 \"Test dialog 1\"\n"
              "-1 static enabled \"名前\"\n"
              "1004 edit enabled \"固定\"\n"
              "2 button enabled \"キャンセル\"\n"
              "dialog end 9000 2\n");
}

TEST_F(Framework, RefusedCommandsSayWhy) {
    struct Case {
        const char* script;
        const char* why;
    };
    const Case cases[] = {
        {"click 1015\n", "line 1: click 1015: control 1015 is disabled"},
        {"click 4242\n", "line 1: click 4242: dialog 9000 has no control 4242"},
        {"click 1005\n", "line 1: click 1005: control 1005 is not a button"},
        {"type 1004 \"x\"\n", "line 1: type 1004 \"x\": control 1004 is read-only"},
        {"type 1006 \"x\"\n", "line 1: type 1006 \"x\": control 1006 is not an edit"},
        {"select 1010 5\n", "line 1: select 1010 5: control 1010 has no row 5"},
        {"select 1001 0\n", "line 1: select 1001 0: control 1001 is not a combo box"},
        {"answer ok\n", "line 1: answer ok: no message box to answer"},
        {"click 1013\nclick 1\n", "line 2: click 1: a message box is on top"},
        {"click 1013\nclose\n", "line 2: close: a Yes/No message box has no close box"},
        {"click 1013\nkey escape\n",
         "line 2: key escape: a Yes/No message box does not take Escape"},
        {"click 1013\nanswer ok\n", "line 2: answer ok: the message box has no such button"},
        {"sysmenu 99\n", "line 1: sysmenu 99: the system menu of dialog 9000 has no command 99"},
        {"# comment\n\nfrobnicate 1\n", "line 3: unknown command \"frobnicate\""},
        {"type 1001 \"open\n", "line 1: a text is not closed by \""},
        {"", "the script ended while dialog 9000 is open"},
        {"click 1013\n", "the script ended while a message box is open"},
        {"expect msgbox 0.1\n", "line 1: expect msgbox 0.1: no message box came within 0.1 s"},
        {"expect dialog 131 0\n",
         "line 1: expect dialog 131 0: dialog 131 did not come within 0 s"},
        {"expect end 9000 0.2\n",
         "line 1: expect end 9000 0.2: dialog 9000 did not end within 0.2 s"},
    };
    for (const Case& c : cases) {
        // A fresh dialog for each case, as the failure leaves DoModal by an exception and the
        // previous dialog was never ended in the normal way.
        CTestDlg dialog;
        try {
            RunScript(c.script, [&] { return RunTestDialog(dialog); });
            // Recorded without leaving the loop, so the remaining cases are still tried.
            ADD_FAILURE() << "no failure for: " << c.script;
        } catch (const ScriptFailure& failure) {
            EXPECT_EQ(std::string(failure.what()), c.why);
        }
    }
}

TEST_F(Framework, ControlOperationsFromTheProgram) {
    CTestDlg dialog;
    dialog.m_onInit = [](CTestDlg& d) {
        EXPECT_EQ(d.m_cmbItems.GetCount(), 2);
        EXPECT_EQ(d.m_cmbItems.GetItemData(0), 10u);
        // The combo box has two rows, so 5 is out of range. The call reports that and also clears
        // the selection: row 0 was selected before, none is afterwards.
        EXPECT_EQ(d.m_cmbItems.SetCurSel(5), CB_ERR);
        EXPECT_EQ(d.m_cmbItems.GetCurSel(), CB_ERR);
        EXPECT_EQ(d.m_cmbItems.GetLBText(9), u"");
        EXPECT_EQ(d.m_lstAreas.GetColumnCount(), 3);
        // Columns run from 0 to 2 and the only row is 0, so each of these two calls is just one
        // past the end and must change nothing.
        EXPECT_FALSE(d.m_lstAreas.SetItemText(0, 3, u"x"));
        EXPECT_FALSE(d.m_lstAreas.SetItemText(1, 0, u"x"));
        EXPECT_EQ(d.m_lstAreas.GetItemText(0, 1), u"Free area");
        // Returns the style that was set before, here none.
        EXPECT_EQ(d.m_lstAreas.SetExtendedStyle(LVS_EX_FULLROWSELECT), 0u);
        EXPECT_EQ(d.m_lstAreas.GetExtendedStyle(), LVS_EX_FULLROWSELECT);
        d.m_edtName.SetWindowText(u"0123456789");  // the limit is for typing only
        EXPECT_EQ(d.m_edtName.GetWindowText(), u"0123456789");
        EXPECT_EQ(d.m_stcEcho.GetWindowText(), u"changed: 0123456789");
        // EnableWindow returns whether the window was disabled before the call: false for the
        // first call, as OK was enabled, then true.
        EXPECT_FALSE(d.m_btnOK.EnableWindow(false));
        EXPECT_TRUE(d.m_btnOK.EnableWindow(true));
        EXPECT_EQ(d.GetDlgItem(4242), nullptr);
        EXPECT_EQ(d.GetDlgItem(kFixed)->GetWindowText(), u"fixed");
        EXPECT_EQ(d.GetWindowText(), u"Test dialog 1");
        CEdit wrongKind;
        CDataExchange exchange(d, false);
        // 1005 is a static text, so attaching a CEdit to it is refused instead of giving an edit
        // that drives the wrong kind of control.
        EXPECT_THROW(DDX_Control(&exchange, kEcho, wrongKind), std::logic_error);
        EXPECT_THROW(AfxMessageBox(u"?", MB_OK | 0x20), std::logic_error);
        // Timer 1 is the one that counts the ticks, so the three ticks of the script below leave
        // the count at 0. Nothing was started under 7.
        EXPECT_TRUE(d.KillTimer(1));
        EXPECT_FALSE(d.KillTimer(7));
    };
    const ScriptRun run =
        RunScript("tick 3\ndump\nkey escape\n", [&] { return RunTestDialog(dialog); });
    EXPECT_EQ(Only(run.out, {1016}),
              "dialog open 9000 \"Test dialog 1\"\n"
              "window 9000 \"Test dialog 1\"\n"
              "1016 static enabled \"ticks=0\"\n"  // the timer was killed
              "dialog end 9000 2\n");
    EXPECT_THROW(dialog.m_edtName.GetWindowText(), std::logic_error);  // the dialog is gone
}

// No dialog opens here, so the empty script is not an error. The exceptions are caught inside the
// function, which then returns normally.
TEST_F(Framework, MistakesOfTheProgramThrow) {
    const ScriptRun run = RunScript("", [] {
        CDialog unknown(4242);
        EXPECT_THROW(unknown.DoModal(), std::logic_error);
        EXPECT_THROW(unknown.EndDialog(IDOK), std::logic_error);
        return 0;
    });
    EXPECT_EQ(run.out, "");
}

// Two cursors alive at once give one change to busy and one back. The inner one's end reports
// nothing, because the outer one is still alive; the changes are counted by nesting, not by
// object.
TEST_F(Framework, WaitCursorShowsWhileAnyIsAlive) {
    class CursorBackend : public ScriptBackend {
      public:
        using ScriptBackend::ScriptBackend;
        void WaitCursorChanged(bool busy) override { changes.push_back(busy); }
        std::vector<bool> changes;
    };
    // The commands come from this stream, as the backend is built on it; the empty script given to
    // RunScript below is not what ends the dialog.
    std::istringstream input("key escape\n");
    std::ostringstream out;
    CursorBackend backend(input, out, out, ScriptBackend::OnError::Throw);
    CTestDlg dialog;
    dialog.m_onInit = [](CTestDlg&) {
        CWaitCursor outer;
        CWaitCursor inner;
    };
    RunScript(
        "", [&] { return RunTestDialog(dialog); }, &backend);
    EXPECT_EQ(backend.changes, (std::vector<bool>{true, false}));
}

// A failure's line names the program by its file name without extension; where that is
// not known, by the name the program gave the framework.
TEST_F(Framework, AFailureNamesTheProgram) {
    // Fails before any window opens, so the only output is the failure's line.
    class Failing : public CWinApp {
      public:
        bool InitInstance() override { throw std::runtime_error("it failed"); }
    };
    // A writable array, because argv holds plain char pointers and a string literal does not
    // convert to one.
    char file[] = "/some/where/Tool.exe";
    char* withFile[] = {file, nullptr};
    const struct {
        const char* name;
        std::u16string given;
        int argc;
        char** argv;
        std::string line;
    } cases[] = {
        {"file name", u"Given", 1, withFile, "Tool: it failed\n"},
        {"no file name", u"Given", 0, nullptr, "Given: it failed\n"},
        {"neither", u"", 0, nullptr, "it failed\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tavik::framework::SetProgramName(c.given);
        std::istringstream input;
        std::ostringstream out;
        ScriptBackend backend(input, out, out, ScriptBackend::OnError::Throw);
        std::ostringstream err;
        // RunApp writes the failure to the standard error stream, so its buffer is swapped for the
        // call and put back before the checks, while `err` still exists.
        std::streambuf* const stderrBuffer = std::cerr.rdbuf(err.rdbuf());
        Failing app;
        const int status = tavik::framework::RunApp(app, backend, c.argc, c.argv);
        std::cerr.rdbuf(stderrBuffer);
        // RunApp catches the exception and turns it into status 3, the one for a failure of the
        // program.
        EXPECT_EQ(status, 3);
        EXPECT_EQ(err.str(), c.line);
    }
    // The name is kept for the whole process, so a later test would find "Given" or the like in
    // its messages.
    tavik::framework::SetProgramName(u"");
}
