/*
 * Covers the scaling root with a dark overlay and a spinner, waits on a timer, then hands over to
 * the promo interstitial or straight to the caller's end function. start() builds the cover and
 * queues the wait, and finish() takes it down and picks the way on. The wait may outlast the
 * loader, the module or the parent, so all three are watched through weak references.
 */
#include "more_games/FakeLoader.h"

#include "more_games/CrossPromotion.h"
#include "more_games/Z_ListenOnce.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Sprite.h"
#include "platform/library/Library.h"
#include "trelk/force/Timekeeper.h"
#include "trelk/will/Core.h"
#include "trelk/will/Overlay.h"

namespace more_games {

using platform::Value;

FakeLoader::FakeLoader(std::shared_ptr<trelk::will::Core> root, CrossPromotion* promo)
    : pillar(std::move(root)), crossPromo(promo), crossPromoLife_(promo ? promo->lifeToken() : std::weak_ptr<const void>()) {
    loader_class = platform::Library::current().create(Z_Assets::SPINNER_SYMBOL);
    // Without the library symbol an empty sprite stands in, so start() can place loader_class
    // unchecked.
    if (!loader_class) loader_class = platform::make<platform::Sprite>();
}

FakeLoader::~FakeLoader() { *alive_ = false; }

void FakeLoader::start(double seconds, platform::DisplayObjectContainer* parent, std::function<void()> end_function) {
    if (!pillar) {
        if (end_function) end_function();
        return;
    }
    if (overlay) overlay->destroy();
    overlay = platform::make<trelk::will::Overlay>(pillar);
    overlay->show_time = FADE_MS;
    overlay->hide_time = FADE_MS;
    const double w = pillar->gameWidth;
    const double h = pillar->gameHeight;
    overlay->init(*pillar, w, h);
    overlay->show();
    pillar->addChild(loader_class);
    overlay->moveTo(w / 2, h / 2);
    loader_class->moveTo(w / 2, h / 2);

    std::weak_ptr<platform::DisplayObject> weakParent = parent ? parent->self() : nullptr;
    std::weak_ptr<bool> alive = alive_;
    platform::Function done = [this, alive, weakParent, end_function](const platform::List&) -> Value {
        // alive_ holds the only strong reference, so it expires with the loader and this is not
        // touched afterwards.
        if (alive.expired()) return {};
        finish(weakParent, end_function);
        return {};
    };
    // The timer takes milliseconds: 4 seconds become 4000.
    trelk::force::Timekeeper::add(seconds * 1000.0, 1, Value::record({{"onComplete", Value(done)}}));
}

void FakeLoader::finish(std::weak_ptr<platform::DisplayObject> weakParent, std::function<void()> end_function) {
    if (auto* holder = loader_class ? loader_class->parent() : nullptr) holder->removeChild(loader_class.get());
    if (overlay) overlay->destroy();
    overlay.reset();
    auto parent = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(weakParent.lock());
    auto interstitial = !crossPromoLife_.expired() && crossPromo ? crossPromo->interstitial : nullptr;
    if (!interstitial || !interstitial->isReady()) {
        if (end_function) end_function();
        return;
    }
    // The close that ends this showing calls the end function.
    Z_ListenOnce::listen(*interstitial, CrossPromotion::EVENT_CLOSE, end_function);
    // The listener is already in place here because show() may find no valid entry and go straight
    // to close(), whose event must still reach end_function.
    interstitial->showR(parent.get());
}

}  // namespace more_games
