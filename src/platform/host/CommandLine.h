#pragma once
// Reads the executable's flags into Options. Later flags win over earlier ones; an unknown
// flag or a bad value is an error naming it.

#include <string>
#include <vector>

#include "platform/host/Options.h"

namespace platform {

class CommandLine {
public:
    struct Result {
        Options options;
        std::string error;  // empty when the line was good
        [[nodiscard]] bool ok() const { return error.empty(); }
    };

    [[nodiscard]] static Result parse(const std::vector<std::string>& args);
    [[nodiscard]] static Result parse(int argc, char** argv);
    [[nodiscard]] static std::string helpText();
    // "WxH" with both sides 1..16384.
    [[nodiscard]] static bool parseSize(const std::string& text, int& w, int& h);
};

}  // namespace platform
