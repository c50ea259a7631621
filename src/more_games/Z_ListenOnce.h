#pragma once
// Registers a listener on a recording clip that unregisters itself the first time it runs, as
// the module's preloads and its loading overlay wait for one event.

#include <functional>
#include <string_view>

#include "more_games/Z_CoreClip.h"

namespace more_games {

class Z_ListenOnce {
public:
    // fn runs at the first event of the type on target (recorded there like any listener).
    static void listen(Z_CoreClip& target, std::string_view type, std::function<void()> fn);
    // Listeners waiting (for tests).
    [[nodiscard]] static std::size_t waiting();
    static void resetForTests();
};

}  // namespace more_games
