#pragma once
// The one debug sink. Every log line goes through here so tests can capture exact lines;
// the console echo can be silenced for quiet runs.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Log {
public:
    using Sink = std::function<void(const std::string&)>;

    static void write(std::string_view line);
    // Subscribes a sink; answers an id for removal.
    static int addSink(Sink sink);
    static void removeSink(int id);
    static void setEcho(bool echo);  // console output on stderr (on by default)
    [[nodiscard]] static bool echo();

    // A text of the current call stack, one frame a line.
    [[nodiscard]] static std::string callStack();
};

// trace(...) writes its arguments joined by spaces, as the game's debug output does.
void trace(std::string_view line);

// Captures every log line while alive; tests read lines() or ask contains().
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    [[nodiscard]] const std::vector<std::string>& lines() const { return lines_; }
    [[nodiscard]] bool contains(std::string_view fragment) const;
    [[nodiscard]] int count(std::string_view fragment) const;
    void clear() { lines_.clear(); }

private:
    int id_;
    std::vector<std::string> lines_;
};

// A hint that now is a good moment to reclaim memory. Nothing to do here.
inline void reclaimMemoryHint() {}

}  // namespace platform
