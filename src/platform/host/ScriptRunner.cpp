/*
 * Plays a text script against a headless host. runFile checks and reads the file and hands its
 * text to run, which has parse turn every line into a Command and then passes these to execute in
 * order. Playing stops at the first command that fails, or once the app asks to leave, which is no
 * error. Helpers report failure as a message, empty meaning success, and the file name and line
 * number are put in front on the way out.
 */
#include "platform/host/ScriptRunner.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/events/Keyboard.h"
#include "platform/host/CommandLine.h"
#include "platform/host/HeadlessHost.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

// Bounds that keep a typo from running for hours.
constexpr long long kMaxFrames = 1000000;
// An hour of virtual time, which at 30 frames a second is 108000 frames.
constexpr long long kMaxWaitMs = 3600000;
constexpr long long kMaxSeed = 4294967295LL;

// The whole word must be a finite number: "1e3" gives 1000, while "12px", "nan" and "1e999" are
// refused. The empty check is needed because strtod would stop at the end of an empty string and
// pass it as 0. out may be written even when the answer is false.
bool number(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return *end == '\0' && std::isfinite(out);
}

// Both bounds are included. strtoll clamps on overflow and tells of it only through errno, which
// it never clears itself, hence the reset before the call. "1.5" fails because parsing stops at
// the point.
bool whole(const std::string& s, long long lo, long long hi, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    return errno == 0 && *end == '\0' && out >= lo && out <= hi;
}

std::string lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values other than EOF, so a char goes through unsigned
    // char first.
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// Only a reference to the host is kept, so the host must outlive the runner.
ScriptRunner::ScriptRunner(HeadlessHost& host, std::string outDir) : host_(host), outDir_(std::move(outDir)) {}

// Case does not matter. The table is tried first, then a single character; code and charCode stay
// untouched when the answer is false.
bool ScriptRunner::keyByName(std::string_view name, int& code, int& charCode) {
    struct Named {
        std::string_view name;
        int code;
        int charCode;
    };
    // Names here must be lower case, as the word looked up is lowered first. A charCode of 0 marks
    // keys that type no character.
    static constexpr Named kKeys[] = {
        {"back", Keyboard::BACK, 0},          {"escape", Keyboard::ESCAPE, 27}, {"enter", Keyboard::ENTER, 13},
        {"space", Keyboard::SPACE, 32},       {"left", Keyboard::LEFT, 0},      {"right", Keyboard::RIGHT, 0},
        {"up", Keyboard::UP, 0},              {"down", Keyboard::DOWN, 0},      {"menu", Keyboard::MENU, 0},
        {"search", Keyboard::SEARCH, 0},      {"backspace", Keyboard::BACKSPACE, 8},
    };
    const std::string n = lower(name);
    for (const auto& k : kKeys) {
        if (n == k.name) {
            code = k.code;
            charCode = k.charCode;
            return true;
        }
    }
    if (n.size() == 1 && Keyboard::codeOf(n[0]) != 0) {
        code = Keyboard::codeOf(n[0]);
        // The lowered character is what gets sent: "A" and "a" both give 97.
        charCode = static_cast<unsigned char>(n[0]);
        return true;
    }
    return false;
}

// Fills c from the words of one line. w must hold at least the command word. On an error c may be
// half filled, so the caller has to drop it.
std::string ScriptRunner::parseLine(const std::vector<std::string>& w, Command& c) {
    const std::string& cmd = w[0];
    const std::size_t args = w.size() - 1;
    // Each branch calls this before it touches w[1] and beyond, since neither point nor the
    // branches check the length themselves. The count must match exactly, so extra words are
    // errors too.
    auto wants = [&](std::size_t n, std::string_view form) -> std::string {
        return args == n ? std::string() : "\"" + cmd + "\" wants " + std::string(form);
    };
    auto point = [&] { return number(w[1], c.x) && number(w[2], c.y); };
    using Op = Command::Op;

    if (cmd == "tap" || cmd == "press" || cmd == "move" || cmd == "release") {
        if (auto e = wants(2, "X Y"); !e.empty()) return e;
        if (!point()) return "\"" + cmd + "\": X and Y must be numbers";
        c.op = cmd == "tap" ? Op::Tap : cmd == "press" ? Op::Press : cmd == "move" ? Op::Move : Op::Release;
        return {};
    }
    if (cmd == "tap-name" || cmd == "tap-name-if") {
        // tap-name-if is for what may or may not be up (a panel shown once a day).
        if (auto e = wants(1, "NAME"); !e.empty()) return e;
        c.op = cmd == "tap-name" ? Op::TapName : Op::TapNameIf;
        c.text = w[1];
        return {};
    }
    if (cmd == "settle") {
        if (auto e = wants(0, "no arguments"); !e.empty()) return e;
        c.op = Op::Settle;
        return {};
    }
    if (cmd == "zoom" || cmd == "rotate") {
        if (auto e = wants(3, cmd == "zoom" ? "X Y FACTOR" : "X Y DEGREES"); !e.empty()) return e;
        if (!point() || !number(w[3], c.amount)) return "\"" + cmd + "\": X, Y and the amount must be numbers";
        // Only zoom is limited here; rotate takes zero and negative degrees.
        if (cmd == "zoom" && c.amount <= 0) return "\"zoom\": the factor must be above 0";
        c.op = cmd == "zoom" ? Op::Zoom : Op::Rotate;
        return {};
    }
    if (cmd == "key") {
        if (auto e = wants(1, "a key name"); !e.empty()) return e;
        if (!keyByName(w[1], c.code, c.charCode)) return "unknown key \"" + w[1] + "\"";
        c.op = Op::Key;
        return {};
    }
    if (cmd == "wait") {
        if (auto e = wants(1, "MS"); !e.empty()) return e;
        if (!whole(w[1], 0, kMaxWaitMs, c.count)) return "\"wait\" wants whole milliseconds from 0 to " + std::to_string(kMaxWaitMs);
        c.op = Op::Wait;
        return {};
    }
    if (cmd == "frames") {
        if (auto e = wants(1, "N"); !e.empty()) return e;
        if (!whole(w[1], 0, kMaxFrames, c.count)) return "\"frames\" wants a whole number from 0 to " + std::to_string(kMaxFrames);
        c.op = Op::Frames;
        return {};
    }
    if (cmd == "activate" || cmd == "deactivate") {
        if (auto e = wants(0, "no arguments"); !e.empty()) return e;
        c.op = cmd == "activate" ? Op::Activate : Op::Deactivate;
        return {};
    }
    if (cmd == "seed") {
        if (auto e = wants(1, "N"); !e.empty()) return e;
        if (!whole(w[1], 0, kMaxSeed, c.count)) return "\"seed\" wants a whole number from 0 to " + std::to_string(kMaxSeed);
        c.op = Op::Seed;
        return {};
    }
    if (cmd == "device") {
        if (auto e = wants(1, "WIDTHxHEIGHT"); !e.empty()) return e;
        int dw = 0, dh = 0;
        if (!CommandLine::parseSize(w[1], dw, dh)) return "\"device\" wants WIDTHxHEIGHT, got \"" + w[1] + "\"";
        c.op = Op::Device;
        // A device command borrows the key fields: code holds the width and charCode the height,
        // and execute reads them back in that order.
        c.code = dw;
        c.charCode = dh;
        return {};
    }
    if (cmd == "shot") {
        if (auto e = wants(1, "FILE.png"); !e.empty()) return e;
        c.op = Op::Shot;
        c.text = w[1];
        return {};
    }
    return "unknown command \"" + cmd + "\"";
}

// Lines count from 1, and blank or comment lines count too, so the numbers match an editor's. An
// empty text gives no commands and no error.
ScriptRunner::Parsed ScriptRunner::parse(std::string_view text, const std::string& fileName) {
    Parsed parsed;
    std::size_t at = 0;
    int number = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(at, end - at));
        // Steps over the newline. After a last line without one, at lands one past the size, which
        // ends the loop.
        at = end + 1;
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        // Words split at white space and there is no quoting, so a name or path cannot hold a
        // space, nor a "#". A carriage return before the newline is dropped as white space.
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        Command c;
        c.line = number;
        if (std::string error = parseLine(w, c); !error.empty()) {
            parsed.result = {false, number, fileName + ":" + std::to_string(number) + ": " + error};
            // A script with a bad line yields no commands at all, not the good ones before it.
            parsed.commands.clear();
            return parsed;
        }
        parsed.commands.push_back(std::move(c));
    }
    return parsed;
}

std::string ScriptRunner::execute(const Command& c) {
    using Op = Command::Op;
    switch (c.op) {
        case Op::Tap: host_.tap(c.x, c.y); return {};
        case Op::Press: host_.press(c.x, c.y); return {};
        case Op::Move: host_.move(c.x, c.y); return {};
        case Op::Release: host_.release(c.x, c.y); return {};
        case Op::TapName:
            if (!host_.tapName(c.text)) return "no visible object named \"" + c.text + "\" on the stage";
            return {};
        // Finding nothing to tap is fine here, unlike for tap-name. Zoom and rotate likewise
        // ignore a false answer, which means the game is not in gesture mode.
        case Op::TapNameIf: (void)host_.tapName(c.text); return {};
        case Op::Settle:
            // The 10 s in the message is settleNetwork's default limit; change both together.
            if (!host_.settleNetwork()) return "network replies still missing after 10 s";
            return {};
        case Op::Zoom: (void)host_.zoom(c.x, c.y, c.amount); return {};
        case Op::Rotate: (void)host_.rotate(c.x, c.y, c.amount); return {};
        case Op::Key: host_.key(c.code, c.charCode); return {};
        case Op::Wait: host_.advance(c.count); return {};
        case Op::Frames:
            // The exit flag is looked at before each frame, so a large count ends early when the
            // app asks to leave.
            for (long long i = 0; i < c.count && !host_.runtime().exitRequested(); ++i) host_.stepFrame();
            return {};
        case Op::Activate: host_.activate(); return {};
        case Op::Deactivate: host_.deactivate(); return {};
        case Op::Device: host_.setDevice(c.code, c.charCode); return {};
        // What follows plays the same on every run, whatever drew from the source before.
        case Op::Seed: Random::seed(static_cast<std::uint64_t>(c.count)); return {};
        case Op::Shot: {
            fs::path p(c.text);
            // With "out" as the folder, "a.png" becomes "out/a.png"; an absolute path is used as
            // it stands.
            if (p.is_relative()) p = fs::path(outDir_) / p;
            if (!host_.screenshot(p.string())) return "cannot write the picture " + p.string();
            // Listed only once written, in script order; a picture taken twice under one name is
            // listed twice.
            shots_.push_back(p.string());
            return {};
        }
    }
    return {};
}

ScriptRunner::Result ScriptRunner::run(std::string_view text, const std::string& fileName) {
    // Every line is checked before the first runs, so a typo near the end costs no run.
    Parsed parsed = parse(text, fileName);
    if (!parsed.result.ok) return parsed.result;
    Result result;
    for (const auto& c : parsed.commands) {
        std::string error = execute(c);
        if (!error.empty()) {
            result.ok = false;
            result.line = c.line;
            result.error = fileName + ":" + std::to_string(c.line) + ": " + error;
            return result;
        }
        // Looked at after the error check, so a command that fails and also asks to leave is still
        // reported as a failure.
        if (host_.runtime().exitRequested()) {
            Log::write(fileName + ":" + std::to_string(c.line) + ": the app asked to leave; the script ends here");
            break;
        }
    }
    return result;
}

ScriptRunner::Result ScriptRunner::runFile(const std::string& path) {
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (ec || !fs::exists(status)) return {false, 0, path + ":0: cannot read the script"};
    // A folder or a device (/dev/zero) is no script; neither is a file past the cap.
    if (!fs::is_regular_file(status)) return {false, 0, path + ":0: not a script file"};
    const auto size = fs::file_size(path, ec);
    if (ec || size > kMaxScriptBytes)
        return {false, 0, path + ":0: the script is larger than " + std::to_string(kMaxScriptBytes) + " bytes"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {false, 0, path + ":0: cannot read the script"};
    // One byte more than the cap is asked for, so a file that grew after the size check is still
    // caught. gcount then trims the text to what was really read; exactly kMaxScriptBytes bytes
    // are accepted.
    std::string text(kMaxScriptBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxScriptBytes)
        return {false, 0, path + ":0: the script is larger than " + std::to_string(kMaxScriptBytes) + " bytes"};
    return run(text, path);
}

}  // namespace platform
