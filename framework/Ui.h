#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

#include "framework/Backend.h"
#include "framework/UiQueue.h"
#include "framework/Window.h"

class CWinThread;

namespace tavik::framework {

// The user interface of one program run: its backend, the user-interface thread, the windows
// on screen, the queue of posted work and the worker threads. The thread that creates it is
// the user-interface thread. One exists at a time.
class Ui {
  public:
    explicit Ui(Backend& backend);
    // Serves what the workers still hand over until they have finished, then joins them.
    ~Ui();
    Ui(const Ui&) = delete;
    Ui& operator=(const Ui&) = delete;

    // Throws std::logic_error when no user interface runs.
    static Ui& Current();
    // The running user interface; null when none runs (a backend's call that comes late).
    static Ui* Running();

    Backend& GetBackend() const { return backend_; }
    bool IsUiThread() const { return std::this_thread::get_id() == uiThread_; }

    // The windows on screen, lowest first.
    const std::vector<Window*>& Windows() const { return windows_; }
    Window* Top() const { return windows_.empty() ? nullptr : windows_.back(); }
    Window* FindWindow(std::uint64_t serial) const;
    void Push(Window& window);
    void Pop(Window& window);

    UiQueue& Queue() { return queue_; }
    // Runs every posted message and hand-over queued so far.
    void DeliverPending() { queue_.RunPending(); }

    // Calls f on the user-interface thread: directly when already there, else handed over
    // while the calling thread waits.
    template <class F>
    std::invoke_result_t<F&> Run(F&& f);

    CWinThread& StartWorker(std::unique_ptr<CWinThread> thread);
    bool AnyWorkerRunning() const;
    // Serves the workers' hand-overs until none runs or the time is up; true when none runs.
    bool WaitForWorkers(std::chrono::milliseconds most);

    void AddWaitCursor(int delta);

  private:
    Backend& backend_;
    std::thread::id uiThread_;
    std::vector<Window*> windows_;
    UiQueue queue_;
    mutable std::mutex workersMutex_;
    std::vector<std::unique_ptr<CWinThread>> workers_;
    int waitCursors_ = 0;
};

template <class F>
std::invoke_result_t<F&> Ui::Run(F&& f) {
    using Result = std::invoke_result_t<F&>;
    if (IsUiThread()) {
        return f();
    }
    if constexpr (std::is_void_v<Result>) {
        queue_.CallAndWait([&f] { f(); });
    } else {
        std::optional<Result> result;
        queue_.CallAndWait([&f, &result] { result.emplace(f()); });
        return std::move(*result);
    }
}

// Runs f on the user-interface thread of the current user interface.
template <class F>
std::invoke_result_t<F&> OnUiThread(F&& f) {
    return Ui::Current().Run(std::forward<F>(f));
}

}  // namespace tavik::framework
