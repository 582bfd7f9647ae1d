#include "restart/RestartApp.h"

#include "restart/RestartDlg.h"
#include "system/OwnPath.h"
#include "system/StartProgram.h"

bool CRestartApp::InitInstance() {
    CWinApp::InitInstance();
    // The program must hold root before it does anything, whoever starts it: without it,
    // it asks for root by starting itself again through the system's prompt.
    if (!tavik::IsElevated()) {
        m_bElevationFailed = !tavik::StartElevated(tavik::OwnProgramPath(), {});
        return false;
    }
    CRestartDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return false;
}
