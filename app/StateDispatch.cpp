/*
 * Carries an opened drive from its reported state to the end of the run. The state in run.status
 * picks the step: a password dialog, a prompt with Lock and Setup, the clock check, or the main
 * settings for any other state. Passing the first stage reads the status again and goes round the
 * loop, while the other paths return. All steps share the one StartUpRun, so the settings dialog
 * works on the same status record and handle as the dispatch.
 */
#include "app/StartUp.h"
#include "app/UnlockedPrompts.h"
#include "auth/DeviceTime.h"
#include "framework/MessageBox.h"
#include "framework/WinApp.h"
#include "messages/Messages.h"
#include "settings/TavikAppDlg.h"
#include "system/TimeConversion.h"
#include "system/TimeFormat.h"

namespace {

void OpenMainSettings(StartUpRun& run) {
    CTavikAppDlg dialog(&run.status, run.hDevice);
    CWinApp* app = AfxGetApp();
    if (app != nullptr) {
        // The dialog lives on this stack frame, so the application's pointer to it is cleared
        // again below before the frame goes away.
        app->m_pMainWnd = &dialog;
    }
    dialog.DoModal();
    if (app != nullptr) {
        app->m_pMainWnd = nullptr;
    }
}

// What the user chose in an unlocked prompt; OK, Cancel and the close box leave the drive
// unlocked. A Lock the drive refused is reported: the user must not walk away believing
// the drive is locked.
void ActOnUnlockedPrompt(StartUpRun& run, int choice) {
    // The prompts return the button's own id, so results such as IDOK and IDCANCEL match neither
    // branch and nothing is done.
    if (choice == IDC_LOCK) {
        if (TAVIK_Logout(run.hDevice) == 0) {
            ShowDeviceError(run.hDevice);
        }
    } else if (choice == IDC_SETUP) {
        OpenMainSettings(run);
    }
}

// A lost drive may only be showing a clock that was never set: offer to set it.
void CheckClock(StartUpRun& run) {
    tavik::TimeStatus timeStatus;
    // Without a time status there is no telling whether the clock is to blame, so the settings
    // open without the lost-drive message.
    if (!TAVIK_GetTimeStatus(run.hDevice, timeStatus.data(), timeStatus.size(), 0)) {
        OpenMainSettings(run);
        return;
    }
    // The clock is not the cause here, so the user is told that the drive is lost before the
    // settings open.
    if (!timeStatus.ClockInaccurate()) {
        AfxMessageBox(IDS_DRIVE_LOST, MB_ICONEXCLAMATION | MB_OK);
        OpenMainSettings(run);
        return;
    }
    const std::u16string now = tavik::FormatLocalTime(tavik::CurrentTime(), u"%Y/%m/%d %H:%M");
    // The question shows the PC's time, which is what would be written. Any answer but OK ends the
    // run with the drive's clock untouched.
    if (AfxMessageBox(FormatMessageId(IDS_SYNCHRONIZE_QUESTION, now),
                      MB_ICONEXCLAMATION | MB_OKCANCEL) != IDOK) {
        return;
    }
    // Built after the answer, so the time the question stood open does not make the written clock
    // late. The time in the question can therefore be slightly older.
    const tavik::ClockRecord clock = PcClockRecord();
    if (TAVIK_SetCurrentTime(run.hDevice, clock.data(), clock.size())) {
        AfxMessageBox(IDS_SYNCHRONIZED_END, MB_ICONEXCLAMATION | MB_OK);
    } else {
        ShowDeviceError(run.hDevice);
    }
}

}  // namespace

void DispatchDeviceState(StartUpRun& run) {
    for (;;) {
        // Looked up anew on each pass. A drive with no removable letter gives an empty text, and
        // the title is formatted with that.
        const std::u16string drive = GetRemovableDriveLetter(run.hDevice);
        const std::u16string title = FormatMessageId(IDS_TAVIK_DRIVE, drive);
        switch (run.status.State()) {
            case tavik::kDeviceStateFirstStage:
                if (RunAuthDialog(run.hDevice, 1, title, run.firstPrompt) == IDCANCEL) {
                    return;
                }
                // The loop switches on run.status, so it must be refreshed here; with the old
                // record the first password would be asked for again.
                if (!TAVIK_GetDeviceStatus(run.hDevice, run.status.data(), run.status.size())) {
                    ShowDeviceError(run.hDevice);
                    return;
                }
                continue;
            case tavik::kDeviceStateFinalStage: {
                // A two-password drive has already had its first password by now and is asked for
                // the second. A one-password drive starts at this stage and is asked for its
                // first.
                const std::u16string& prompt =
                    run.status.TwoPasswords() ? run.secondPrompt : run.firstPrompt;
                if (RunAuthDialog(run.hDevice, 0, title, prompt) != IDOK) {
                    return;
                }
                // Unlocked: the handle stays usable for Lock and Setup.
                TAVIK_CloseDevice(run.hDevice);
                CUnlocked unlocked(title, FormatMessageId(IDS_DRIVE_UNLOCKED, drive));
                ActOnUnlockedPrompt(run, unlocked.DoModal());
                return;
            }
            case tavik::kDeviceStateUnlocked: {
                CUnlocking unlocking(title);
                ActOnUnlockedPrompt(run, unlocking.DoModal());
                return;
            }
            case tavik::kDeviceStateLost:
                CheckClock(run);
                return;
            default:
                OpenMainSettings(run);
                return;
        }
    }
}
