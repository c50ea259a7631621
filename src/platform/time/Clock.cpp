/*
 * Keeps one unowned pointer to the clock in force, so that the static now() can read a real or a
 * virtual clock without being handed one.
 */
#include "platform/time/Clock.h"

namespace platform {

namespace {
Clock* g_current = nullptr;
}

Clock::Clock(Kind kind) : kind_(kind) {}

Clock::~Clock() {
    // A clock that was replaced earlier must leave its successor in force.
    if (g_current == this) g_current = nullptr;
}

std::int64_t Clock::elapsed() const {
    if (kind_ == Kind::Virtual) return virtual_;
    auto d = std::chrono::steady_clock::now() - start_;
    return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
}

void Clock::setVirtualTime(std::int64_t ms) {
    if (kind_ == Kind::Virtual && ms > virtual_) virtual_ = ms;
}

void Clock::makeCurrent() { g_current = this; }

Clock* Clock::current() { return g_current; }

std::int64_t Clock::now() { return g_current ? g_current->elapsed() : 0; }

}  // namespace platform
