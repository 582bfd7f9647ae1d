// A small program on the framework: runs the test dialog and ends with its result, so the
// script backend can be tried the way the real programs use it.
#include <stdexcept>

#include "TestDialog.h"
#include "framework/Thread.h"
#include "framework/WinApp.h"
#include "framework/backends/Main.h"
#include "resources/StringTable.h"

class CDemoApp : public CWinApp {
  public:
    bool InitInstance() override {
        if (m_lpCmdLine == u"/missing-string") {
            tavik::resources::LoadPattern(999);
        }
        if (m_lpCmdLine == u"/worker-throws") {
            AfxBeginThread([]() -> UINT { throw std::runtime_error("the worker failed"); })->Join();
            return false;
        }
        CTestDlg dialog;
        if (m_lpCmdLine == u"/end-after-ticks") {
            dialog.m_nEndAfterTicks = 2;
        }
        if (m_lpCmdLine == u"/reshape") {
            dialog.m_bReshapeOnSelect = true;
        }
        m_nResult = dialog.DoModal();
        return false;
    }
    // Tens, so a test tells the dialog's result from the error status 2 of a script.
    int ExitInstance() override { return m_nResult * 10; }

  private:
    int m_nResult = 0;
};

int main(int argc, char** argv) {
    RegisterTestTemplate();
    CDemoApp app;
    return tavik::ui::Main(app, argc, argv);
}
