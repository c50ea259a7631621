#include "vorra_store/RouletteClip.h"

#include <string>

#include "platform/core/Log.h"

namespace vorra_store {

RouletteClip::RouletteClip() {
    onShowPrize = [](RouletteClip&) { platform::Log::write(OVERRIDE_ON_SHOW_PRIZE); };
}

RouletteClip::~RouletteClip() = default;

void RouletteClip::activate() { gotoAndPlay(platform::Value(std::string(ACTIVATE))); }

void RouletteClip::flip() { gotoAndPlay(platform::Value(std::string(FLIP))); }

void RouletteClip::showPrize() {
    // The handler may load the next screen and drop this clip's last other owner.
    auto keep = weak_from_this().lock();
    if (onShowPrize) onShowPrize(*this);
}

}  // namespace vorra_store
