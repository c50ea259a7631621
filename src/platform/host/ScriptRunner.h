#pragma once
// Runs a scripted session against a headless host: one command a line (taps, keys, waits,
// frames, device changes, screenshots), '#' comments and blank lines skipped. The first bad
// line stops the run with "FILE:LINE: message". An exit request (the back key not prevented)
// ends the run early, successfully.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class HeadlessHost;

class ScriptRunner {
public:
    struct Result {
        bool ok = true;
        int line = 0;       // the bad line, 0 when none
        std::string error;  // "FILE:LINE: message"
    };

    // Relative shot paths are taken inside outDir (made when the first shot is written).
    ScriptRunner(HeadlessHost& host, std::string outDir);

    [[nodiscard]] Result run(std::string_view text, const std::string& fileName);
    [[nodiscard]] Result runFile(const std::string& path);

    // The pictures written so far, as paths.
    [[nodiscard]] const std::vector<std::string>& shots() const { return shots_; }

    // The code and character of a key name (back, escape, enter, space, left, right, up, down,
    // menu, search, backspace, a letter or a digit); false for an unknown name.
    [[nodiscard]] static bool keyByName(std::string_view name, int& code, int& charCode);

private:
    // Empty when the command ran; otherwise the message.
    std::string execute(const std::vector<std::string>& words);

    HeadlessHost& host_;
    std::string outDir_;
    std::vector<std::string> shots_;
};

}  // namespace platform
