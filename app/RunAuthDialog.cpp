/*
 * Shows the password dialog modally for one unlock step; a nonzero firstStage selects the
 * first-password step, and the dialog's result goes back unchanged.
 */
#include "app/StartUp.h"
#include "auth/AuthDlg.h"

int RunAuthDialog(DeviceHandle hDevice, int firstStage, const std::u16string& title,
                  const std::u16string& prompt) {
    CAuthDlg dialog(firstStage != 0, hDevice, title, prompt);
    return dialog.DoModal();
}
