#include "restart/RestartApp.h"

#include "restart/RestartDlg.h"
#include "system/OwnPath.h"
#include "system/StartProgram.h"

bool CRestartApp::InitInstance() {
    CWinApp::InitInstance();
    // The program must hold administrator rights before it does anything, whoever starts
    // it. Where no manifest has the system ask first, it asks by starting itself again
    // through the system's prompt.
    if (tavik::MustElevateItself()) {
        m_bElevationFailed = !tavik::StartElevated(tavik::OwnProgramPath(), {});
        return false;
    }
    CRestartDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    m_bFolderRefused = dlg.m_bRefused;
    return false;
}
