/*
 * Registers a single object as the running user interface and ties the window stack, the task
 * queue and the worker threads together. Queued work runs only when DeliverPending is called, so
 * both waits for workers alternate between running the queue and sleeping on it; a worker blocked
 * in CallAndWait could otherwise never finish. workersMutex_ guards workers_, while windows_ and
 * waitCursors_ have no lock.
 */
#include "framework/Ui.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>

#include "framework/Thread.h"

namespace tavik::framework {
namespace {

std::atomic<Ui*> current{nullptr};

}  // namespace

Ui::Ui(Backend& backend) : backend_(backend), uiThread_(std::this_thread::get_id()) {
    Ui* expected = nullptr;
    // When this throws, the destructor does not run, so current keeps pointing at the interface
    // that was there first.
    if (!current.compare_exchange_strong(expected, this)) {
        throw std::logic_error("a user interface is already running");
    }
    queue_.SetWakeHandler([this] { backend_.Wake(); });
}

Ui::~Ui() {
    while (AnyWorkerRunning()) {
        DeliverPending();
        // The 20 ms cap has the loop look at the workers again even when nothing is queued.
        queue_.WaitUntil(UiQueue::Clock::now() + std::chrono::milliseconds(20));
    }
    {
        const std::lock_guard lock(workersMutex_);
        for (auto& worker : workers_) {
            worker->Join();
        }
    }
    queue_.SetWakeHandler({});
    current.store(nullptr);
}

Ui& Ui::Current() {
    Ui* ui = Running();
    if (ui == nullptr) {
        throw std::logic_error("no user interface is running");
    }
    return *ui;
}

Ui* Ui::Running() {
    return current.load();
}

Window* Ui::FindWindow(std::uint64_t serial) const {
    for (Window* window : windows_) {
        if (window->Serial() == serial) {
            return window;
        }
    }
    return nullptr;
}

void Ui::Push(Window& window) {
    windows_.push_back(&window);
}

void Ui::Pop(Window& window) {
    windows_.erase(std::remove(windows_.begin(), windows_.end(), &window), windows_.end());
}

CWinThread& Ui::StartWorker(std::unique_ptr<CWinThread> thread) {
    const std::lock_guard lock(workersMutex_);
    workers_.push_back(std::move(thread));
    // Growing the vector moves only the owning pointers, so the returned reference stays good
    // until the Ui is destroyed.
    return *workers_.back();
}

bool Ui::AnyWorkerRunning() const {
    const std::lock_guard lock(workersMutex_);
    return std::any_of(workers_.begin(), workers_.end(),
                       [](const auto& worker) { return !worker->IsFinished(); });
}

bool Ui::WaitForWorkers(std::chrono::milliseconds most) {
    const auto deadline = UiQueue::Clock::now() + most;
    while (AnyWorkerRunning()) {
        if (UiQueue::Clock::now() >= deadline) {
            return false;
        }
        DeliverPending();
        queue_.WaitUntil(std::min(deadline, UiQueue::Clock::now() + std::chrono::milliseconds(20)));
    }
    return true;
}

// Counts nested requests and tells the backend only when the count crosses zero: going 0, 1, 2, 1,
// 0 gives two calls, true at the first step and false at the last.
void Ui::AddWaitCursor(int delta) {
    const bool wasBusy = waitCursors_ > 0;
    waitCursors_ += delta;
    if (wasBusy != (waitCursors_ > 0)) {
        backend_.WaitCursorChanged(waitCursors_ > 0);
    }
}

}  // namespace tavik::framework
