#pragma once
// The cross-promotion module's timed loading overlay, drawn on its framework instance's scaling
// root: a dark overlay and a spinner at the centre for a number of seconds, then the promo
// interstitial when it is ready. The game does not use it.

#include <functional>
#include <memory>

#include "platform/display/DisplayObject.h"

namespace platform {
class DisplayObjectContainer;
}
namespace trelk::will {
class Core;
class Overlay;
}  // namespace trelk::will

namespace more_games {

class CrossPromotion;

class FakeLoader {
public:
    static constexpr double FADE_MS = 100;

    FakeLoader(std::shared_ptr<trelk::will::Core> pillar, CrossPromotion* crossPromo);
    ~FakeLoader();

    // Overlay and spinner for seconds; then the interstitial over parent (end_function when it
    // closes), or end_function at once when the interstitial is not ready.
    void start(double seconds, platform::DisplayObjectContainer* parent, std::function<void()> end_function);

    std::shared_ptr<trelk::will::Core> pillar;
    std::shared_ptr<trelk::will::Overlay> overlay;
    CrossPromotion* crossPromo = nullptr;
    platform::DisplayObjectPtr loader_class;

private:
    void finish(std::weak_ptr<platform::DisplayObject> parent, std::function<void()> end_function);
    std::weak_ptr<const void> crossPromoLife_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace more_games
