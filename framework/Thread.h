#pragma once

#include <atomic>
#include <functional>
#include <thread>

#include "framework/Types.h"

// A worker thread. Its message boxes and the control texts it sets are carried to the
// user-interface thread, which shows them while the worker waits. The framework owns it.
class CWinThread {
  public:
    explicit CWinThread(std::function<UINT()> procedure);
    ~CWinThread();
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;

    bool IsFinished() const { return finished_.load(); }
    void Join();

  private:
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

using AFX_THREADPROC = UINT (*)(void* parameter);

// Starts at once, at normal priority.
CWinThread* AfxBeginThread(AFX_THREADPROC procedure, void* parameter);
CWinThread* AfxBeginThread(std::function<UINT()> procedure);
