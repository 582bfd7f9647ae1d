#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace tavik::framework {

// Work for the user-interface thread: posted messages, and the calls a worker thread hands
// over and waits for. Any thread may queue; only the user-interface thread runs.
class UiQueue {
  public:
    using Clock = std::chrono::steady_clock;

    void Post(std::function<void()> task);
    // Queues the task and blocks until the user-interface thread has run it; an exception
    // of the task is thrown here.
    void CallAndWait(std::function<void()> task);

    // Runs the tasks queued before the call, in order; true when there were any.
    bool RunPending();
    // Waits until something is queued or the deadline passes; true when something is.
    bool WaitUntil(Clock::time_point deadline);

    void SetWakeHandler(std::function<void()> wake);

  private:
    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<std::function<void()>> tasks_;
    std::function<void()> wake_;
};

}  // namespace tavik::framework
