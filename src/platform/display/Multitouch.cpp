/*
 * Holds one input mode for the whole process; the setter replaces it only with one of the three
 * declared names.
 */
#include "platform/display/Multitouch.h"

#include "platform/core/Log.h"

namespace platform {

namespace {
std::string& mode() {
    // Built on first use, so a call made during static initialisation elsewhere still finds it
    // set.
    static std::string m(Multitouch::TOUCH_POINT);
    return m;
}
}  // namespace

const std::string& Multitouch::inputMode() { return mode(); }

void Multitouch::setInputMode(std::string_view m) {
    if (m != TOUCH_POINT && m != GESTURE && m != NONE) {
        Log::write("Multitouch: unknown input mode \"" + std::string(m) + "\"");
        return;
    }
    mode() = std::string(m);
}

}  // namespace platform
