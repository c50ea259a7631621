#pragma once
// What a screen may touch above itself, and nothing more: the gift, ad and promotion modules
// and the game store's collection counts as start-up made them, the banner rule and the way to
// the More Games panel, the hub's flag for the village after the title screen, the visible
// canvas width, and the end of a screen's closing transition. The statics stay where they are
// (DocumentClass, codeIgniter); this is only the way to them, so that a screen includes neither
// the root class nor the hub, and with them every screen and module.

#include <functional>
#include <memory>

#include "ads/adManager.h"
#include "com/utils/elementsCookie.h"
#include "gift_system/GiftEvents.h"
#include "gift_system/GiftPosition.h"
#include "gift_system/Gifts_Manager.h"
#include "more_games/CrossPromotion.h"

namespace platform {
class DisplayObject;
}

class screenServices {
public:
    // The modules, empty until start-up has made them (a screen built alone in a test).
    [[nodiscard]] static const std::shared_ptr<gift_system::Gifts_Manager>& myGifts();
    [[nodiscard]] static const std::shared_ptr<ads::adManager>& myAds();
    [[nodiscard]] static const std::shared_ptr<more_games::CrossPromotion>& myVorra();
    [[nodiscard]] static const std::shared_ptr<com::utils::elementsCookie>& myCookieElements();
    // The visible canvas width, at least 720 (DocumentClass::wr).
    [[nodiscard]] static double wr();

    // The hub's banner rule, its direct hide, and the More Games panel or the publisher's page.
    static void showBanner();
    static void hideBanner();
    static void showMoreGames();
    // The next village comes straight from the title screen: it opens without its transition.
    static void villageFromIntro();

    // Which of the hub's two callbacks a leaving screen calls first.
    enum class Order { VillageFirst, DestroyFirst };

    // A screen's closing transition has reported "closed": the banner may show again (showMG is
    // cleared), both callbacks are taken from the screen so each runs at most once, the screen's
    // teardown runs, and then the callbacks in the screen's order. The screen is kept alive
    // until the end, since the destroy callback drops the hub's reference to it.
    static void closed(platform::DisplayObject& screen, std::function<void()>& addVillage,
                       std::function<void()>& destroyParent, Order order, const std::function<void()>& teardown);
};
