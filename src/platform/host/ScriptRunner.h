#pragma once
// Runs a scripted session against a headless host: one command a line (taps, keys, waits,
// frames, device changes, a new seed for the random source, screenshots), '#' comments and
// blank lines skipped. Every line is checked before the first runs; a bad one, or a command
// that fails, stops the run with "FILE:LINE: message". An exit request (the back key not
// prevented) ends the run early, successfully.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class HeadlessHost;

class ScriptRunner {
public:
    // Longer scripts are refused unread.
    static constexpr std::size_t kMaxScriptBytes = 1024u * 1024u;

    struct Result {
        bool ok = true;
        int line = 0;       // the bad line, 0 when none
        std::string error;  // "FILE:LINE: message"
    };

    // Relative shot paths are taken inside outDir (made when the first shot is written).
    ScriptRunner(HeadlessHost& host, std::string outDir);

    // One checked line of a script.
    struct Command {
        enum class Op { Tap, Press, Move, Release, TapName, TapNameIf, Settle, Zoom, Rotate, Key, Wait, Frames,
                        Activate, Deactivate, Device, Seed, Shot };
        Op op = Op::Frames;
        int line = 0;
        double x = 0, y = 0, amount = 0;
        long long count = 0;         // frames, milliseconds, or a seed
        int code = 0, charCode = 0;  // a key; or the device's width and height
        std::string text;            // a name or a picture path
    };
    struct Parsed {
        std::vector<Command> commands;  // empty when the text has a bad line
        Result result;                  // the first bad line, if any
    };
    // Checks every line without running anything.
    [[nodiscard]] static Parsed parse(std::string_view text, const std::string& fileName);

    [[nodiscard]] Result run(std::string_view text, const std::string& fileName);
    [[nodiscard]] Result runFile(const std::string& path);

    // The pictures written so far, as paths.
    [[nodiscard]] const std::vector<std::string>& shots() const { return shots_; }

    // The code and character of a key name (back, escape, enter, space, left, right, up, down,
    // menu, search, backspace, a letter or a digit); false for an unknown name.
    [[nodiscard]] static bool keyByName(std::string_view name, int& code, int& charCode);

private:
    // Empty when the line is good; otherwise the message.
    [[nodiscard]] static std::string parseLine(const std::vector<std::string>& words, Command& command);
    // Empty when the command ran; otherwise the message.
    std::string execute(const Command& command);

    HeadlessHost& host_;
    std::string outDir_;
    std::vector<std::string> shots_;
};

}  // namespace platform
