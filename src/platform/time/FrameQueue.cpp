/*
 * Keeps the jobs in one function-local deque that is built on first use and shared by every call,
 * with no lock around it.
 */
#include "platform/time/FrameQueue.h"

#include <deque>
#include <utility>

namespace platform {

namespace {
std::deque<FrameQueue::Job>& jobs() {
    static std::deque<FrameQueue::Job> queue;
    return queue;
}
}  // namespace

void FrameQueue::push(Job job) {
    if (job) jobs().push_back(std::move(job));
}

bool FrameQueue::runOne() {
    if (jobs().empty()) return false;
    // Moved out and popped before the call, so the job may push or clear without touching the
    // function being run.
    Job job = std::move(jobs().front());
    jobs().pop_front();
    job();
    return true;
}

std::size_t FrameQueue::pending() { return jobs().size(); }

void FrameQueue::clear() { jobs().clear(); }

}  // namespace platform
