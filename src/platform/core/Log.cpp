/*
 * Passes each line to stderr, if echo is on, and then to the registered sinks in order of their
 * ids. Sinks and the echo flag live in one shared state behind a mutex. LogCapture ties a sink's
 * registration and removal to its own lifetime and gathers the lines in between.
 */
#include "platform/core/Log.h"

#include <execinfo.h>

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

namespace platform {

namespace {
struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool echo = true;
};
LogState& state() {
    static LogState s;
    return s;
}
}  // namespace

void Log::write(std::string_view line) {
    auto& s = state();
    std::string text(line);
    std::map<int, Sink> sinks;
    bool echo;
    {
        std::lock_guard lock(s.mutex);
        // The sinks are copied so they can run without the lock: a sink may log, or add and remove
        // sinks, without deadlocking. Such changes count from the next write.
        sinks = s.sinks;
        echo = s.echo;
    }
    if (echo) std::fprintf(stderr, "%s\n", text.c_str());
    for (auto& [id, sink] : sinks) sink(text);
}

int Log::addSink(Sink sink) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::removeSink(int id) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

void Log::setEcho(bool echo) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

bool Log::echo() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.echo;
}

std::string Log::callStack() {
    void* frames[64];
    int n = backtrace(frames, 64);
    // The symbols come as one allocated block, so a single free releases them all. If it is null,
    // the loop is skipped and only the heading remains.
    std::unique_ptr<char*, decltype(&std::free)> names(backtrace_symbols(frames, n), &std::free);
    std::string out = "Error\n";
    // Frame 0 is callStack() itself, so it is left out.
    for (int i = 1; i < n && names; ++i) {
        out += "\tat ";
        out += names.get()[i];
        out += '\n';
    }
    return out;
}

void trace(std::string_view line) { Log::write(line); }

LogCapture::LogCapture() {
    id_ = Log::addSink([this](const std::string& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() { Log::removeSink(id_); }

bool LogCapture::contains(std::string_view fragment) const { return count(fragment) > 0; }

int LogCapture::count(std::string_view fragment) const {
    int n = 0;
    // Counts lines, not occurrences: a fragment found twice in one line adds one.
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace platform
