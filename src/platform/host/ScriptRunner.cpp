#include "platform/host/ScriptRunner.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/events/Keyboard.h"
#include "platform/host/CommandLine.h"
#include "platform/host/HeadlessHost.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

// Bounds that keep a typo from running for hours.
constexpr long long kMaxFrames = 1000000;
constexpr long long kMaxWaitMs = 3600000;

bool number(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return *end == '\0' && std::isfinite(out);
}

bool whole(const std::string& s, long long lo, long long hi, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    return errno == 0 && *end == '\0' && out >= lo && out <= hi;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

ScriptRunner::ScriptRunner(HeadlessHost& host, std::string outDir) : host_(host), outDir_(std::move(outDir)) {}

bool ScriptRunner::keyByName(std::string_view name, int& code, int& charCode) {
    struct Named {
        std::string_view name;
        int code;
        int charCode;
    };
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
        charCode = static_cast<unsigned char>(n[0]);
        return true;
    }
    return false;
}

std::string ScriptRunner::execute(const std::vector<std::string>& w) {
    const std::string& cmd = w[0];
    const std::size_t args = w.size() - 1;
    auto wants = [&](std::size_t n, std::string_view form) -> std::string {
        return args == n ? std::string() : "\"" + cmd + "\" wants " + std::string(form);
    };
    auto point = [&](double& x, double& y) {
        return number(w[1], x) && number(w[2], y);
    };
    double x = 0, y = 0, v = 0;
    long long n = 0;

    if (cmd == "tap" || cmd == "press" || cmd == "move" || cmd == "release") {
        if (auto e = wants(2, "X Y"); !e.empty()) return e;
        if (!point(x, y)) return "\"" + cmd + "\": X and Y must be numbers";
        if (cmd == "tap") host_.tap(x, y);
        else if (cmd == "press") host_.press(x, y);
        else if (cmd == "move") host_.move(x, y);
        else host_.release(x, y);
        return {};
    }
    if (cmd == "tap-name") {
        if (auto e = wants(1, "NAME"); !e.empty()) return e;
        if (!host_.tapName(w[1])) return "no visible object named \"" + w[1] + "\" on the stage";
        return {};
    }
    if (cmd == "tap-name-if") {
        // For what may or may not be up (a panel shown once a day).
        if (auto e = wants(1, "NAME"); !e.empty()) return e;
        (void)host_.tapName(w[1]);
        return {};
    }
    if (cmd == "settle") {
        if (auto e = wants(0, "no arguments"); !e.empty()) return e;
        if (!host_.settleNetwork()) return "network replies still missing after 10 s";
        return {};
    }
    if (cmd == "zoom" || cmd == "rotate") {
        if (auto e = wants(3, cmd == "zoom" ? "X Y FACTOR" : "X Y DEGREES"); !e.empty()) return e;
        if (!point(x, y) || !number(w[3], v)) return "\"" + cmd + "\": X, Y and the amount must be numbers";
        if (cmd == "zoom" && v <= 0) return "\"zoom\": the factor must be above 0";
        if (cmd == "zoom") (void)host_.zoom(x, y, v);
        else (void)host_.rotate(x, y, v);
        return {};
    }
    if (cmd == "key") {
        if (auto e = wants(1, "a key name"); !e.empty()) return e;
        int code = 0, ch = 0;
        if (!keyByName(w[1], code, ch)) return "unknown key \"" + w[1] + "\"";
        host_.key(code, ch);
        return {};
    }
    if (cmd == "wait") {
        if (auto e = wants(1, "MS"); !e.empty()) return e;
        if (!whole(w[1], 0, kMaxWaitMs, n)) return "\"wait\" wants whole milliseconds from 0 to " + std::to_string(kMaxWaitMs);
        host_.advance(n);
        return {};
    }
    if (cmd == "frames") {
        if (auto e = wants(1, "N"); !e.empty()) return e;
        if (!whole(w[1], 0, kMaxFrames, n)) return "\"frames\" wants a whole number from 0 to " + std::to_string(kMaxFrames);
        for (long long i = 0; i < n && !host_.runtime().exitRequested(); ++i) host_.stepFrame();
        return {};
    }
    if (cmd == "activate" || cmd == "deactivate") {
        if (auto e = wants(0, "no arguments"); !e.empty()) return e;
        if (cmd == "activate") host_.activate();
        else host_.deactivate();
        return {};
    }
    if (cmd == "device") {
        if (auto e = wants(1, "WIDTHxHEIGHT"); !e.empty()) return e;
        int dw = 0, dh = 0;
        if (!CommandLine::parseSize(w[1], dw, dh)) return "\"device\" wants WIDTHxHEIGHT, got \"" + w[1] + "\"";
        host_.setDevice(dw, dh);
        return {};
    }
    if (cmd == "shot") {
        if (auto e = wants(1, "FILE.png"); !e.empty()) return e;
        fs::path p(w[1]);
        if (p.is_relative()) p = fs::path(outDir_) / p;
        if (!host_.screenshot(p.string())) return "cannot write the picture " + p.string();
        shots_.push_back(p.string());
        return {};
    }
    return "unknown command \"" + cmd + "\"";
}

ScriptRunner::Result ScriptRunner::run(std::string_view text, const std::string& fileName) {
    Result result;
    std::istringstream in{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        std::string error = execute(w);
        if (!error.empty()) {
            result.ok = false;
            result.line = number;
            result.error = fileName + ":" + std::to_string(number) + ": " + error;
            return result;
        }
        if (host_.runtime().exitRequested()) {
            Log::write(fileName + ":" + std::to_string(number) + ": the app asked to leave; the script ends here");
            break;
        }
    }
    return result;
}

ScriptRunner::Result ScriptRunner::runFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {false, 0, path + ":0: cannot read the script"};
    std::ostringstream text;
    text << in.rdbuf();
    return run(text.str(), path);
}

}  // namespace platform
