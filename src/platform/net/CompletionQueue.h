#pragma once
// A thread-safe queue of tasks run on the thread that drains it: what a client posts completions
// into when no runtime task queue is plugged in (tests and tools drain it by hand).

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

namespace platform {

class CompletionQueue {
public:
    using Task = std::function<void()>;

    CompletionQueue();

    // An executor that posts here; it stays safe to call after the queue is gone (tasks are dropped).
    [[nodiscard]] std::function<void(Task)> executor() const;
    void post(Task task);

    // Runs the tasks queued so far (not those they post); answers how many ran.
    std::size_t drain();
    // Runs tasks as they arrive until done() holds or the limit passes; answers done().
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10));

    [[nodiscard]] std::size_t size() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace platform
