/*
 * Forwards calls to the statics of DocumentClass and codeIgniter, and carries out the last step of
 * a screen's closing. The getters return references to the static pointers themselves, so a caller
 * that must hold on to a module should copy the pointer.
 */
#include "screenServices.h"

#include "DocumentClass.h"
#include "codeIgniter.h"
#include "com/data/Repository.h"
#include "platform/display/DisplayObject.h"

const std::shared_ptr<gift_system::Gifts_Manager>& screenServices::myGifts() { return DocumentClass::myGifts; }
const std::shared_ptr<ads::adManager>& screenServices::myAds() { return DocumentClass::myAds; }
const std::shared_ptr<more_games::CrossPromotion>& screenServices::myVorra() { return DocumentClass::myVorra; }
const std::shared_ptr<com::utils::elementsCookie>& screenServices::myCookieElements() {
    return DocumentClass::myCookieElements;
}
double screenServices::wr() { return DocumentClass::wr; }

void screenServices::showBanner() { codeIgniter::showBanner(); }
void screenServices::hideBanner() { codeIgniter::hideBanner(); }
void screenServices::showMoreGames() { codeIgniter::showMoreGames(); }
void screenServices::villageFromIntro() { codeIgniter::fromIntro = true; }

void screenServices::closed(platform::DisplayObject& screen, std::function<void()>& addVillage,
                            std::function<void()>& destroyParent, Order order, const std::function<void()>& teardown) {
    auto keep = screen.weak_from_this().lock();
    com::data::Repository::showMG = false;
    // The callbacks run from these locals, so they no longer depend on the screen's members. A
    // moved-from std::function has no specified content, hence the explicit nulls below.
    auto toVillage = std::move(addVillage);
    auto destroy = std::move(destroyParent);
    addVillage = nullptr;
    destroyParent = nullptr;
    if (teardown) teardown();
    // Teardown is over before either callback runs, in both orders. An empty callback is skipped
    // and the other still runs.
    if (order == Order::DestroyFirst) {
        if (destroy) destroy();
        if (toVillage) toVillage();
    } else {
        if (toVillage) toVillage();
        if (destroy) destroy();
    }
}
