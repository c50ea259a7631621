#include "platform/core/StaticReset.h"

#include <map>

namespace platform {

namespace {
// Built on first use, so registrations from other files' static initialisers find it ready.
std::map<std::string, std::function<void()>, std::less<>>& registry() {
    static std::map<std::string, std::function<void()>, std::less<>> resets;
    return resets;
}
}  // namespace

bool StaticReset::add(std::string_view name, std::function<void()> reset) {
    registry().insert_or_assign(std::string(name), std::move(reset));
    return true;
}

void StaticReset::resetAll() {
    // Walk a copy: a reset may build something whose file registers a reset of its own.
    const auto resets = registry();
    for (const auto& [name, reset] : resets) {
        if (reset) reset();
    }
}

std::vector<std::string> StaticReset::names() {
    std::vector<std::string> out;
    for (const auto& [name, reset] : registry()) out.push_back(name);
    return out;
}

}  // namespace platform
