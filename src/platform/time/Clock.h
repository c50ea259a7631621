#pragma once
// The runtime's millisecond clock: whole milliseconds since the runtime started. The headless
// host drives a virtual one frame by frame, so runs repeat exactly; the window host uses real
// time. Clock::now() reads the clock in force (0 when there is none).

#include <chrono>
#include <cstdint>

namespace platform {

class Clock {
public:
    enum class Kind { Real, Virtual };

    explicit Clock(Kind kind = Kind::Real);
    ~Clock();
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

    [[nodiscard]] Kind kind() const { return kind_; }
    // Milliseconds since this clock started.
    [[nodiscard]] std::int64_t elapsed() const;
    // Sets a virtual clock's time (never backwards); a real clock ignores it.
    void setVirtualTime(std::int64_t ms);

    // Makes this the clock Clock::now() reads, until another one is made current or it goes.
    void makeCurrent();
    [[nodiscard]] static Clock* current();
    [[nodiscard]] static std::int64_t now();

private:
    Kind kind_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::int64_t virtual_ = 0;
};

}  // namespace platform
