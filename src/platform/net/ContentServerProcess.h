#pragma once
// Runs the local content server (the `content-server` binary) as a child process: starts it on a
// free loopback port, reads the address it prints, and stops it with SIGTERM. Used by tests and
// tools that need the game's servers on this machine.

#include <sys/types.h>

#include <string>
#include <vector>

namespace platform {

class ContentServerProcess {
public:
    struct Options {
        std::string executable;  // empty: `content-server` beside the running binary
        std::string root;        // empty: the server's own default
        long long clockOffsetSeconds = 0;
        bool testRoutes = false;
        int port = 0;
        int startLimitMs = 10000;
    };

    ContentServerProcess() = default;
    ~ContentServerProcess();
    ContentServerProcess(const ContentServerProcess&) = delete;
    ContentServerProcess& operator=(const ContentServerProcess&) = delete;

    // Starts the server and waits for its address; answers false (with a log line) on failure.
    [[nodiscard]] bool start(const Options& options);
    // Stops it (SIGTERM) and waits; answers its exit code, or -1 when it did not exit cleanly.
    int stop();

    [[nodiscard]] bool running() const { return pid_ > 0; }
    // "http://127.0.0.1:PORT", empty until started.
    [[nodiscard]] const std::string& address() const { return address_; }
    [[nodiscard]] int port() const { return port_; }
    [[nodiscard]] std::string url(const std::string& path) const { return address_ + path; }

    // `content-server` in the folder of the running executable.
    [[nodiscard]] static std::string defaultExecutable();
    // The argument vector start() runs (argv[0] first).
    [[nodiscard]] static std::vector<std::string> commandLine(const Options& options);

private:
    pid_t pid_ = -1;
    std::string address_;
    int port_ = 0;
};

}  // namespace platform
