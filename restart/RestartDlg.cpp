#include "restart/RestartDlg.h"

#include <cstdio>
#include <string>

#include "framework/WinApp.h"
#include "system/OwnPath.h"
#include "system/ProgramFiles.h"
#include "system/ProgramTrust.h"
#include "system/StartProgram.h"

CRestartDlg::CRestartDlg() : CDialog(IDD), m_hIcon(AfxGetApp()->LoadIcon(IDR_MAINFRAME)) {}

bool CRestartDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetIcon(m_hIcon, true);
    SetIcon(m_hIcon, false);
    // Only TavikApp beside this program: an unknown folder must not make it a bare
    // name that the working folder resolves, since this runs as root.
    const std::u16string folder = tavik::OwnProgramFolder();
    if (!folder.empty() && TrustsItsFolder(folder)) {
        // Not waited on. The window, where the backend already has one, owns what the
        // shell shows; the dialog ends before any backend puts it on screen.
        tavik::StartProgram(folder + std::u16string(tavik::kTavikAppFile), {u"/admin"},
                            GetSafeHwnd());
    }
    EndDialog(IDOK);
    return true;
}

// Whoever can change the files here could have root run their own; nothing is shown, as
// for a TavikApp that cannot start, and the line says why to whoever reads the log.
bool CRestartDlg::TrustsItsFolder(const std::u16string& folder) {
    for (const std::u16string_view file : tavik::kToolFiles) {
        if (const auto open = tavik::ChangeableByOthers(folder + std::u16string(file))) {
            std::fprintf(stderr,
                         "TavikRestart: TavikApp is not started as administrator: users "
                         "other than root can change %s\n",
                         open->string().c_str());
            m_bRefused = true;
            return false;
        }
    }
    return true;
}
