/*
 * Walks the arguments once from left to right and stores each flag's value in the Options of a
 * Result. The first unknown flag, missing value or bad value sets the error and ends the walk, so
 * callers need to check ok() before they use the options. Whole numbers and sizes go through
 * parseWhole, which checks both the text and the range.
 */
#include "platform/host/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace platform {

namespace {

// Succeeds only when strtoll uses up the whole text without overflow and the number lies within lo
// to hi; otherwise out is left alone. "12x" stops at the x and fails.
bool parseWhole(const std::string& s, long long lo, long long hi, long long& out) {
    if (s.empty()) return false;
    // strtoll sets errno on overflow but does not clear it on success, so an older error would
    // make a good number fail.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace

bool CommandLine::parseSize(const std::string& text, int& w, int& h) {
    // Splits at the first x: "720x1280" gives 720 and 1280, while "720x1280x2" leaves "1280x2" for
    // the second side, which parseWhole refuses.
    auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    // Both sides are parsed into locals first, so a failure leaves the caller's w and h as they
    // were.
    long long a = 0, b = 0;
    if (!parseWhole(text.substr(0, x), 1, 16384, a) || !parseWhole(text.substr(x + 1), 1, 16384, b)) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

CommandLine::Result CommandLine::parse(int argc, char** argv) {
    std::vector<std::string> args;
    // Starts at 1 because argv[0] holds the program's name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parse(args);
}

CommandLine::Result CommandLine::parse(const std::vector<std::string>& args) {
    Result r;
    Options& o = r.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Takes the next argument as the flag's value, whatever it looks like, and moves i past it
        // so that the loop does not read it as a flag.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = flag + " needs a value";
                return false;
            }
            // flag stays bound to its own element when i moves, so later messages still name the
            // flag and not its value.
            out = args[++i];
            return true;
        };
        std::string v;
        if (flag == "--help" || flag == "-h") {
            o.help = true;
        } else if (flag == "--headless") {
            o.headless = true;
        } else if (flag == "--quiet") {
            o.quiet = true;
        } else if (flag == "--script") {
            if (!value(o.script)) return r;
        } else if (flag == "--out") {
            if (!value(o.outDir)) return r;
        } else if (flag == "--assets") {
            if (!value(o.assetsDir)) return r;
        } else if (flag == "--data-dir") {
            if (!value(o.dataDir)) return r;
        } else if (flag == "--device") {
            if (!value(v)) return r;
            if (!parseSize(v, o.deviceWidth, o.deviceHeight)) {
                r.error = "--device wants WIDTHxHEIGHT, got \"" + v + "\"";
                return r;
            }
        } else if (flag == "--frame-rate") {
            if (!value(v)) return r;
            char* end = nullptr;
            double fps = std::strtod(v.c_str(), &end);
            // strtod also reads "nan", which compares false with both bounds and would pass the
            // range test without isfinite.
            if (v.empty() || *end != '\0' || !std::isfinite(fps) || fps < 1.0 || fps > 240.0) {
                r.error = "--frame-rate wants a number from 1 to 240, got \"" + v + "\"";
                return r;
            }
            o.frameRate = fps;
        } else if (flag == "--seed") {
            if (!value(v)) return r;
            long long s = 0;
            // The upper bound is the largest signed 64-bit value, so the cast to unsigned below
            // keeps the number.
            if (!parseWhole(v, 0, 0x7fffffffffffffffLL, s)) {
                r.error = "--seed wants a whole number, got \"" + v + "\"";
                return r;
            }
            o.seed = static_cast<std::uint64_t>(s);
        } else if (flag == "--frames") {
            if (!value(v)) return r;
            long long n = 0;
            if (!parseWhole(v, 0, 100000000, n)) {
                r.error = "--frames wants a whole number from 0, got \"" + v + "\"";
                return r;
            }
            // The bound of 100000000 fits even a 32-bit long, so the cast loses nothing.
            o.frames = static_cast<long>(n);
        } else if (flag == "--server") {
            if (!value(o.server)) return r;
            if (o.server.rfind("http://", 0) != 0 && o.server.rfind("https://", 0) != 0) {
                r.error = "--server wants an http or https address, got \"" + o.server + "\"";
                return r;
            }
        } else if (flag == "--offline") {
            o.offline = true;
        } else if (flag == "--settings") {
            if (!value(o.settingsFile)) return r;
        } else if (flag == "--pictures-dir") {
            if (!value(o.picturesDir)) return r;
        } else if (flag == "--from-notification") {
            if (!value(v)) return r;
            o.fromNotification = v;
        } else {
            r.error = "unknown flag \"" + flag + "\"";
            return r;
        }
    }
    return r;
}

// The defaults quoted here are plain text and not read from Options, so the two must be kept in
// step by hand.
std::string CommandLine::helpText() {
    return "usage: zuvella-zevez [flags]\n"
           "  --help              this text\n"
           "  --headless          run without a window, on the virtual clock\n"
           "  --script FILE       run a script of taps, keys, waits and shots (headless)\n"
           "  --out DIR           where script screenshots go (default ./out)\n"
           "  --device WxH        the device's screen size in pixels (default 720x1280)\n"
           "  --frame-rate N      frames per second (default 30)\n"
           "  --assets DIR        the assets folder (default: assets beside the executable, else the source tree's)\n"
           "  --data-dir DIR      where stores and local files live (default $XDG_DATA_HOME/zuvella-zevez)\n"
           "  --seed N            seed of the random source, for repeatable runs\n"
           "  --quiet             no log echo on the console\n"
           "  --frames N          headless without a script: run N frames, then exit\n"
           "  --server URL        point every server setting at one server (default http://127.0.0.1:47800)\n"
           "  --offline           every network request fails at once\n"
           "  --settings FILE     a JSON object of settings (addresses, analytics ids, folders)\n"
           "  --pictures-dir DIR  where saved pictures go (default the XDG pictures folder)\n"
           "  --from-notification EXTRA  start as if opened from the reminder with this extra value\n";
}

}  // namespace platform
