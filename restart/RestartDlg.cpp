#include "restart/RestartDlg.h"

#include <string>

#include "framework/WinApp.h"
#include "system/OwnPath.h"
#include "system/ProgramFiles.h"
#include "system/StartProgram.h"

CRestartDlg::CRestartDlg() : CDialog(IDD), m_hIcon(AfxGetApp()->LoadIcon(IDR_MAINFRAME)) {}

bool CRestartDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetIcon(m_hIcon, true);
    SetIcon(m_hIcon, false);
    // Only TavikApp beside this program: an unknown folder must not make it a bare
    // name that the working folder resolves, since this runs as root.
    const std::u16string folder = tavik::OwnProgramFolder();
    if (!folder.empty()) {
        // Not waited on. The window, where the backend already has one, owns what the
        // shell shows; the dialog ends before any backend puts it on screen.
        tavik::StartProgram(folder + std::u16string(tavik::kTavikAppFile), {u"/admin"},
                            GetSafeHwnd());
    }
    EndDialog(IDOK);
    return true;
}
