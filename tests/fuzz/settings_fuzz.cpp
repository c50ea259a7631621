// A settings file: any text sets texts by key or gives one clear error.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto& settings = platform::Settings::current();
    settings.reset();
    (void)settings.loadText(text, "fuzz.json");
    (void)settings.get(platform::Settings::REWARD_SERVER);
    (void)settings.flag(platform::Settings::OFFLINE);
    return 0;
}
