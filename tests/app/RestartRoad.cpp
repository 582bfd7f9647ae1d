#include "RestartRoad.h"

#ifdef _WIN32
#include <thread>

#include "RestartedCopy.h"
#else
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <sstream>

#include "Ids.h"
#include "ScriptRun.h"

namespace {

const std::string kSelect = Ids("dialog open IDD_SELECT_TAVIK \"Tavik Drive Select\"");
const std::string kSelectEnd = Ids("dialog end IDD_SELECT_TAVIK IDCANCEL");
const std::string kRestartOpen = Ids("dialog open IDD_TAVIKRESTART_DIALOG \"Restart\"");
const std::string kRestartEnd = Ids("dialog end IDD_TAVIKRESTART_DIALOG IDOK");

// The selection dialog as the first and as the restarted copy show it.
std::string Selection(const std::string& devices, bool restartOffered) {
    return kSelect +
           Ids("\n"
               "window IDD_SELECT_TAVIK \"Tavik Drive Select\"\n"
               "IDC_DEVICE combo enabled sel=0 ") +
           devices + Ids("\nIDC_RESTART_ADMIN button ") +
           (restartOffered ? "enabled" : "disabled") + " \"Reboots by administrator\"\n" +
           kSelectEnd + "\n";
}

void ExpectASecondCopyEndsSilently(const TempBay& bay, const std::string& app) {
    const ProgramResult second = bay.Run(app, "key escape\n");
    EXPECT_EQ(second.out, "");
    EXPECT_EQ(second.err, "");
    EXPECT_EQ(second.status, 0);
}

#ifndef _WIN32

// TavikRestart's own two lines, which may fall anywhere between the click and the
// restarted copy's lines, taken out of the transcript.
std::string WithoutRestartLines(const std::string& out, std::string& restart) {
    std::istringstream lines(out);
    std::string rest;
    for (std::string line; std::getline(lines, line);) {
        (line == kRestartOpen || line == kRestartEnd ? restart : rest) += line + '\n';
    }
    return rest;
}

#endif

}  // namespace

bool RestartAsksNoOne() {
#ifdef _WIN32
    return true;
#else
    return ::geteuid() == 0;
#endif
}

#ifdef _WIN32

// The restarted copy writes where no one reads (see RestartedCopy.h): it is seen by the
// lock it holds, the copy that then ends at that lock, and its refusal of a click on its
// restart button (a refused command ends a script with status 2).
void TakeRestartRoad(const TempBay& bay, const std::string& app, const std::string& devices) {
    ScriptPipe script;
    script.Listen(1);
    ProgramResult run;
    std::thread first([&] {
        run = bay.Run(app, "", {}, "en_US.UTF-8", {{"TAVIK_UI_SCRIPT", script.Name()}});
    });
    const bool connected = script.Connected();
    // TavikRestart and the copy it starts open the script too.
    script.Listen(2);
    script.SendToAll(connected ? "dump\nclick IDC_RESTART_ADMIN\n" : "");
    const bool restartedConnected = connected && script.Connected();
    if (!restartedConnected) {
        script.CloseAll();
    }
    first.join();
    ASSERT_TRUE(restartedConnected);
    EXPECT_EQ(Only(run.out, {IDC_DEVICE, IDC_RESTART_ADMIN}), Selection(devices, true));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);

    RestartedCopy restarted(app);
    ASSERT_TRUE(restarted.Running());
    ExpectASecondCopyEndsSilently(bay, app);
    script.SendToAll("click IDC_RESTART_ADMIN\n");
    EXPECT_EQ(restarted.Wait(), 2);
}

#else

// As root TavikRestart starts at once, without pkexec, and passes on the whole environment
// and the standard files: the three programs read the script from the same pipe, and the
// test types the restarted copy's commands once its dialog is there.
void TakeRestartRoad(const TempBay& bay, const std::string& app, const std::string& devices) {
    LiveProgram first(bay, app, {});
    ASSERT_TRUE(first.WaitFor(kSelect));
    first.Send("dump\nclick IDC_RESTART_ADMIN\n");
    ASSERT_TRUE(first.WaitFor(kSelectEnd));
    ASSERT_TRUE(first.WaitFor(kSelect));
    ExpectASecondCopyEndsSilently(bay, app);

    first.Send("dump\nkey escape\n");
    const ProgramResult run = first.Finish();
    std::string restart;
    const std::string copies = WithoutRestartLines(run.out, restart);
    EXPECT_EQ(Only(copies, {IDC_DEVICE, IDC_RESTART_ADMIN}),
              Selection(devices, true) + Selection(devices, false));
    EXPECT_EQ(restart, kRestartOpen + "\n" + kRestartEnd + "\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

#endif
