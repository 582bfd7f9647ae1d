#include "framework/Thread.h"

#include <exception>
#include <memory>

#include "framework/Ui.h"
#include "framework/WinApp.h"

// A worker's failure is the program's, but no caller waits for it: it ends the program as
// a failure on the user-interface thread does, rather than in std::terminate.
CWinThread::CWinThread(std::function<UINT()> procedure)
    : thread_([this, procedure = std::move(procedure)] {
          try {
              procedure();
          } catch (const std::exception& failure) {
              tavik::framework::EndOnFailure(failure.what());
          } catch (...) {
              tavik::framework::EndOnFailure("unknown failure");
          }
          finished_.store(true);
      }) {}

CWinThread::~CWinThread() {
    Join();
}

void CWinThread::Join() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

CWinThread* AfxBeginThread(AFX_THREADPROC procedure, void* parameter) {
    return AfxBeginThread([procedure, parameter] { return procedure(parameter); });
}

CWinThread* AfxBeginThread(std::function<UINT()> procedure) {
    auto& ui = tavik::framework::Ui::Current();
    return &ui.StartWorker(std::make_unique<CWinThread>(std::move(procedure)));
}
