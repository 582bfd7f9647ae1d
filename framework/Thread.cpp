#include "framework/Thread.h"

#include <memory>

#include "framework/Ui.h"

CWinThread::CWinThread(std::function<UINT()> procedure)
    : thread_([this, procedure = std::move(procedure)] {
          procedure();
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
