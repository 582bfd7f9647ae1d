/*
 * Passes tasks between threads through one locked deque: Post appends and wakes the sleeper,
 * RunPending takes from the front, and CallAndWait adds a promise on top of Post. Tasks and the
 * wake handler run with the mutex released, so either may post again.
 */
#include "framework/UiQueue.h"

#include <future>

namespace tavik::framework {

void UiQueue::Post(std::function<void()> task) {
    std::function<void()> wake;
    {
        const std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
        wake = wake_;
    }
    queued_.notify_all();
    if (wake) {
        wake();
    }
}

void UiQueue::CallAndWait(std::function<void()> task) {
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    // Capturing locals by reference works because get() below holds this frame until the promise
    // is set. Called on the thread that runs the queue, it would wait forever.
    Post([&task, &done] {
        try {
            task();
            done.set_value();
        } catch (...) {
            done.set_exception(std::current_exception());
        }
    });
    finished.get();
}

bool UiQueue::RunPending() {
    std::size_t count = 0;
    {
        const std::lock_guard lock(mutex_);
        count = tasks_.size();
    }
    // Only what was there before: a handler that posts again waits for the next round,
    // as in a real message loop.
    for (std::size_t i = 0; i < count; ++i) {
        std::function<void()> task;
        {
            const std::lock_guard lock(mutex_);
            // A task may run the queue itself and take what this round had counted, so the deque
            // can be empty before count is reached.
            if (tasks_.empty()) {
                break;
            }
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
    return count > 0;
}

bool UiQueue::WaitUntil(Clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    return queued_.wait_until(lock, deadline, [this] { return !tasks_.empty(); });
}

void UiQueue::SetWakeHandler(std::function<void()> wake) {
    const std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
}

}  // namespace tavik::framework
