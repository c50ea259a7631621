#pragma once
// The settings of one game run, as the command line gives them. Empty folders mean "find the
// default" (see Runtime).

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

struct Options {
    bool headless = false;
    std::string script;        // a script file to run headless
    std::string outDir = "out";  // where scripted screenshots go
    int deviceWidth = 720;
    int deviceHeight = 1280;
    double frameRate = 30.0;
    std::string assetsDir;
    std::string dataDir;
    std::optional<std::uint64_t> seed;
    bool quiet = false;
    std::optional<long> frames;  // headless without a script: run this many frames
    bool help = false;
    std::string server;            // every server setting points here
    bool offline = false;          // every request fails at once
    std::string settingsFile;      // a JSON object of settings
    std::string picturesDir;       // where the gallery writes
    std::optional<std::string> fromNotification;  // started from a reminder with this extra value
};

}  // namespace platform
