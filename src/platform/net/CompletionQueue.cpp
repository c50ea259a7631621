/*
 * Holds tasks in a mutex-guarded deque that several threads may fill, while the thread that drains
 * it runs them. The queue owns the State and its executors hold it weakly, so a late call finds
 * nothing and drops its task. runUntil() sleeps until something arrives, then leaves the running
 * to drain().
 */
#include "platform/net/CompletionQueue.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace platform {

struct CompletionQueue::State {
    mutable std::mutex mutex;
    std::condition_variable arrived;
    std::deque<Task> tasks;
};

CompletionQueue::CompletionQueue() : state_(std::make_shared<State>()) {}

std::function<void(CompletionQueue::Task)> CompletionQueue::executor() const {
    std::weak_ptr<State> weak = state_;
    return [weak](Task task) {
        auto state = weak.lock();
        if (!state) return;
        std::lock_guard lock(state->mutex);
        state->tasks.push_back(std::move(task));
        state->arrived.notify_all();
    };
}

void CompletionQueue::post(Task task) { executor()(std::move(task)); }

std::size_t CompletionQueue::drain() {
    std::deque<Task> batch;
    {
        std::lock_guard lock(state_->mutex);
        // The swap empties the shared deque under the lock, so tasks run unlocked and may post
        // again without a deadlock.
        batch.swap(state_->tasks);
    }
    for (auto& task : batch) {
        if (task) task();
    }
    return batch.size();
}

bool CompletionQueue::runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        {
            std::unique_lock lock(state_->mutex);
            // On a timeout with nothing queued, done() is asked once more, as another thread may
            // have made it true.
            if (!state_->arrived.wait_until(lock, deadline, [this] { return !state_->tasks.empty(); })) return done();
        }
        drain();
    }
    return true;
}

std::size_t CompletionQueue::size() const {
    std::lock_guard lock(state_->mutex);
    return state_->tasks.size();
}

}  // namespace platform
