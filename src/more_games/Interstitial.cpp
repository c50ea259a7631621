/*
 * Loads the promotion pictures in the background and shows one of them on a card that grows in and
 * shrinks away. preload() leads through onDocument() to loadPicture(), which walks adList one
 * index at a time, and the first usable picture calls becomeReady(). From then on show() picks an
 * entry with findValid(), showEntry() puts it on the card, and close() animates it out and sends
 * the close event. xml_link has to be set before preload(). Callbacks that arrive late check the
 * life token, and those of the loading and the timed switch also check stopped_.
 */
#include "more_games/Interstitial.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "more_games/CrossPromotion.h"
#include "more_games/Z_AdvancedNetworkController.h"
#include "more_games/Z_Animator.h"
#include "more_games/Z_PanelPieces.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Shape.h"
#include "platform/events/MouseEvent.h"
#include "platform/net/LinkOpener.h"
#include "platform/net/URLRequest.h"
#include "platform/time/Timer.h"

namespace more_games {

using platform::MouseEvent;

Interstitial::Interstitial() { setName("interstitial"); }

Interstitial::~Interstitial() { stopWork(); }

void Interstitial::setReference(CrossPromotion* module) {
    reference = module;
    // The module is held by a plain pointer, so its life token is kept beside it and gameName()
    // gives an empty string once the module is gone.
    referenceLife_ = module ? module->lifeToken() : std::weak_ptr<const void>();
}

std::string Interstitial::gameName() const {
    return reference && !referenceLife_.expired() ? reference->currentGameName : std::string();
}

void Interstitial::preload(double width, double height) {
    gameWidth = width;
    gameHeight = height;
    portrait = width < height;
    baseWidth = portrait ? BASE_HEIGHT : BASE_WIDTH;
    baseHeight = portrait ? BASE_WIDTH : BASE_HEIGHT;
    // The card keeps a 50 unit border on each side and is never enlarged. An 800 x 600 area gives
    // min(800 / 1000, 600 / 600, 1) = 0.8. A portrait area swaps the base to 500 x 900, and a
    // square one counts as landscape.
    baseScale = std::min({width / (baseWidth + 2 * offsetX), height / (baseHeight + 2 * offsetY), 1.0});
    platform::Log::write(std::string(GAME_SIZES) + platform::formatNumber(width) + std::string(SIZES_HEIGHT) +
                         platform::formatNumber(height) + std::string(SIZES_RATIO) + platform::formatNumber(baseScale) +
                         std::string(SIZES_PORTRAIT) + (portrait ? "true" : "false"));
    // The card comes before the request, because the answer can lead to becomeReady() or close(),
    // and both work on overlay and container.
    buildCard();
    std::weak_ptr<const void> life = lifeToken();
    Z_AdvancedNetworkController::forceLoadXML(this, xml_link, [this, life](const platform::XmlDocument& document,
                                                                         const platform::List&) {
        if (!life.expired() && !stopped_) onDocument(document);
    });
}

void Interstitial::buildCard() {
    clearChildren();
    // The dimming layer, drawn about its own origin at the area's centre, takes every press
    // that misses the card.
    overlay = Z_PanelPieces::dimmer(gameWidth, gameHeight);
    addChild(overlay);

    container = platform::make<platform::Sprite>();
    container->setName("card");
    image_holder = platform::make<Z_CoreClip>();
    image_holder->setName("image_holder");
    auto mask = platform::make<platform::Shape>();
    mask->graphics().beginFill(0xFFFFFF, 1.0);
    mask->graphics().drawRoundRect(0, 0, baseWidth, baseHeight, CORNER, CORNER);
    mask->graphics().endFill();
    // The mask has the outline's shape and cuts the picture to the rounded corners. It sits in
    // container so that it moves and scales with the card.
    image_holder->setMask(mask);
    auto outline = platform::make<platform::Shape>();
    outline->graphics().lineStyle(OUTLINE, OUTLINE_COLOUR);
    outline->graphics().drawRoundRect(0, 0, baseWidth, baseHeight, CORNER, CORNER);
    container->addChild(image_holder);
    container->addChild(mask);
    container->addChild(outline);

    double c = 0;
    closeHolder = Z_PanelPieces::closeMark(CLOSE_SCALE, c);
    // The mark is placed by the top right corner: with c = 40 on a 900 wide card it goes to (872,
    // -12). It belongs to container and not to image_holder, so the mask does not clip it.
    closeHolder->moveTo(baseWidth - 0.7 * c, -0.3 * c);
    container->addChild(closeHolder);
    container->setScale(baseScale);
    // Centres the scaled card: in an 800 x 600 area at scale 0.8 it measures 720 x 400 and lands
    // at (40, 100).
    container->moveTo((gameWidth - baseWidth * baseScale) / 2, (gameHeight - baseHeight * baseScale) / 2);
    addChild(container);

    const auto closePress = platform::listener(this, &Interstitial::onClosePress);
    const auto picturePress = platform::listener(this, &Interstitial::onPicturePress);
    closeHolder->addEventListener(MouseEvent::MOUSE_DOWN, closePress);
    enlistEvent(closeHolder.get(), MouseEvent::MOUSE_DOWN, closePress);
    image_holder->addEventListener(MouseEvent::MOUSE_DOWN, picturePress);
    enlistEvent(image_holder.get(), MouseEvent::MOUSE_DOWN, picturePress);
    built_ = true;
}

std::vector<Z_Image_Ad> Interstitial::readEntries(const platform::XmlDocument& document, bool portrait) {
    std::vector<Z_Image_Ad> entries;
    for (const auto& group : document.root().children(portrait ? PORTRAIT_LIST : LANDSCAPE_LIST)) {
        for (const auto& banner : group.children("banner")) {
            Z_Image_Ad entry;
            entry.image = banner.attribute("image");
            entry.apk = banner.attribute("apk");
            entry.link = banner.attribute("link");
            // The id is the entry's index in the whole list, counted on across groups: groups of
            // two and three banners give 0 to 4. shownIndex() relies on this.
            entry.id = static_cast<int>(entries.size());
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}

void Interstitial::onDocument(const platform::XmlDocument& document) {
    try {
        adList = readEntries(document, portrait);
    } catch (const std::exception&) {
        // A document that cannot be read is treated as an empty list, which loadPicture() answers
        // by closing.
        adList.clear();
        platform::Log::write(NOT_VALID);
    }
    loadPicture(0);
}

// Handles entry k and moves on to k + 1 whether or not its picture arrives, so one download runs
// at a time within a pass. With three entries of which the second fails, 0 and 2 get pictures, and
// k = 3 sends EVENT_LOADED. An empty list sends no EVENT_LOADED, only the close event through
// close().
void Interstitial::loadPicture(int k) {
    if (stopped_) return;
    if (adList.empty()) {
        platform::Log::write(NONE_AVAILABLE);
        close();
        return;
    }
    if (k >= length()) {
        dispatchEvent(platform::Event{std::string(CrossPromotion::EVENT_LOADED)});
        if (!ready_) close();
        return;
    }
    // A later pass, started by startTimedSwitch(), asks only for the pictures still lacking.
    if (adList[static_cast<std::size_t>(k)].bitmap) {
        platform::Log::write(AD_EXISTS);
        loadPicture(k + 1);
        return;
    }
    std::weak_ptr<const void> life = lifeToken();
    const std::string address = platform::URLRequest::resolve(xml_link, adList[static_cast<std::size_t>(k)].image);
    Z_AdvancedNetworkController::loadImageAtConnection(
        this, address,
        [this, life, k](const std::shared_ptr<platform::Bitmap>& picture, const platform::List&) {
            // The list may have been replaced by a shorter one during the download, so k is
            // checked again.
            if (life.expired() || stopped_ || k >= length()) return;
            adList[static_cast<std::size_t>(k)].bitmap = picture ? picture->bitmapData() : nullptr;
            if (!ready_ && adList[static_cast<std::size_t>(k)].bitmap) becomeReady();
            loadPicture(k + 1);
        },
        [this, life, k](const platform::List&) {
            // A picture that fails is skipped for good.
            if (!life.expired() && !stopped_) loadPicture(k + 1);
        });
}

// Puts the card in its starting pose, scale 0 at the middle of the bottom edge, and stores in
// baseX and baseY the place show() animates it to. In an 800 x 600 area the first opening runs
// from (400, 600) to (40, 100).
void Interstitial::becomeReady() {
    container->setScale(0);
    baseX = (gameWidth - baseWidth * baseScale) / 2;
    baseY = (gameHeight - baseHeight * baseScale) / 2;
    container->moveTo(gameWidth / 2, gameHeight);
    overlay->setAlpha(0);
    // Set before the event, so a listener may call show() at once.
    ready_ = true;
    dispatchEvent(platform::Event{std::string(CrossPromotion::EVENT_AVAILABLE)});
}

bool Interstitial::valid(const Z_Image_Ad& entry) const {
    // Without the package lookup no game counts as installed.
    const bool installed = CrossPromotion::apk && CrossPromotion::apk->hasApp(entry.apk);
    return entry.bitmap && !installed;
}

// Searches forward from start and wraps round, so each entry is tried once: with four entries and
// start 3 the order is 3, 0, 1, 2. A start outside the list becomes 0, and -1 means that no entry
// can be shown.
int Interstitial::findValid(int start) const {
    const int n = length();
    if (n == 0) return -1;
    if (start >= n || start < 0) start = 0;
    for (int step = 0; step < n; ++step) {
        const int i = (start + step) % n;
        if (valid(adList[static_cast<std::size_t>(i)])) return i;
    }
    return -1;
}

void Interstitial::showR(platform::DisplayObjectContainer* parent) {
    const double u = platform::Random::next(RANDOM_STREAM);
    // The factor 0.99 keeps the index below the length even if u reaches 1: with five entries 4.95
    // is cut to 4.
    show(parent, static_cast<int>(std::floor(0.99 * u * length())));
}

// The two refusals differ: before the first picture it only returns false, while with no valid
// entry it also runs close(), so a caller waiting for EVENT_CLOSE still gets it.
bool Interstitial::show(platform::DisplayObjectContainer* parent, int start_image_number) {
    if (!ready_) {
        platform::Log::write(NOT_READY);
        return false;
    }
    const int index = findValid(start_image_number);
    if (index < 0) {
        platform::Log::write(NO_VALID);
        close();
        return false;
    }
    active_ = true;
    platform::Log::write(std::string(OPENING) + std::to_string(index));
    if (parent) parent->addChild(self());
    showEntry(adList[static_cast<std::size_t>(index)]);
    // An opening still running would drive the same properties as the new one.
    stopOpening();
    if (auto animator = Z_Animator::main()) {
        opening_.push_back(animator->add(overlay.get(), OPEN_MS, {{"alpha", OVERLAY_ALPHA}}));
        opening_.push_back(animator->add(container.get(), OPEN_MS,
                                         {{"scaleX", baseScale}, {"scaleY", baseScale}, {"x", baseX}, {"y", baseY}}));
    }
    return true;
}

void Interstitial::showEntry(const Z_Image_Ad& entry) {
    if (shown_) image_holder->removeChild(shown_);
    shown_ = platform::make<platform::Bitmap>(entry.bitmap, true);
    image_holder->addChild(shown_);
    shownIndex_ = entry.id;
    // The link, package id and picture address are copied, so a press acts on the entry on show
    // even if adList changes.
    shownLink_ = entry.link;
    shownApk_ = entry.apk;
    shownImage_ = entry.image;
    // A view is counted at each change of picture, timed switches included. The image
    // "game-r2.png" makes the action end in "/view/interstitial-r2".
    CrossPromotion::trackPromotion(std::string(CATEGORY), entry.apk + std::string(VIEW) + CrossPromotion::getVersion(entry.image),
                                   gameName());
}

void Interstitial::stopOpening() { Z_PanelPieces::stop(opening_); }

// Also serves as the signal that there is nothing to show: it runs for a card that was never
// opened and still ends in EVENT_CLOSE, provided there is an animator.
void Interstitial::close() {
    if (!built_) return;  // before preload there is nothing to close
    stopOpening();        // the close has the last word on the card
    auto animator = Z_Animator::main();
    if (!animator) return;
    std::weak_ptr<const void> life = lifeToken();
    Z_AnimationObject::Options atEnd;
    atEnd.endFunction = [this, life](const platform::List&) -> platform::Value {
        if (life.expired()) return {};
        // Leaving the parent may drop the last other reference, so this one keeps the object alive
        // until the event is sent.
        auto keep = self();
        if (auto* p = parent()) p->removeChild(this);
        platform::Log::write(CLOSING);
        active_ = false;
        dispatchEvent(platform::Event{std::string(CrossPromotion::EVENT_CLOSE)});
        return {};
    };
    animator->add(overlay.get(), CLOSE_FADE_MS, {{"alpha", 0.0}});
    // The end function hangs on the card's 250 ms movement, the longer of the two, so the 200 ms
    // fade is over before the removal.
    animator->add(container.get(), CLOSE_MS,
                  {{"scaleX", 0.0}, {"scaleY", 0.0}, {"x", gameWidth / 2}, {"y", gameHeight / 2}}, std::move(atEnd));
}

void Interstitial::onClosePress() { close(); }

// The link and the tracking each depend on their own field, and the card closes in either case.
void Interstitial::onPicturePress() {
    if (!shownLink_.empty()) (void)platform::LinkOpener::current().open(shownLink_);  // a refused link is logged there
    if (!shownApk_.empty()) {
        CrossPromotion::trackPromotion(std::string(CATEGORY),
                                       shownApk_ + std::string(CLICK) + CrossPromotion::getVersion(shownImage_), gameName());
    }
    close();
}

// Makes a single switch and does not schedule the next; a new call replaces the one waiting. The
// search wraps, so if only entry 1 of three is valid, after = 1 finds 1 again. In that case the
// lacking pictures are requested and the same entry is shown anew.
void Interstitial::startTimedSwitch(int after) {
    if (switchCall_) platform::DelayedCall::cancel(switchCall_);
    std::weak_ptr<const void> life = lifeToken();
    switchCall_ = platform::DelayedCall::schedule(SWITCH_MS, [this, life, after] {
        if (life.expired() || stopped_) return;
        // The call has fired, so its id must not be cancelled later.
        switchCall_ = 0;
        const int next = findValid(after + 1);
        if (next >= 0 && next != after) {
            showEntry(adList[static_cast<std::size_t>(next)]);
            return;
        }
        loadPicture(0);
        const int again = findValid(after);
        if (again >= 0) showEntry(adList[static_cast<std::size_t>(again)]);
    });
}

void Interstitial::stopWork() {
    // Nothing here clears this flag again, so pictures and documents that arrive afterwards are
    // ignored for good.
    stopped_ = true;
    if (switchCall_) platform::DelayedCall::cancel(switchCall_);
    switchCall_ = 0;
    if (Z_AdvancedNetworkController::alive()) Z_AdvancedNetworkController::removeAllConnectionListeners(this);
}

// Takes the card apart without a closing animation. The listeners go first, so nobody hears an
// EVENT_CLOSE from it.
void Interstitial::destroy() {
    setVisible(false);
    stopOpening();
    removeAllEventListeners();
    if (auto* p = parent()) p->removeChild(this);
    Z_AdvancedNetworkController::removeAllConnectionListeners(this);
    clearChildrenEvents();
    clearChildren();
    // Makes close() do nothing until preload() has built a new card.
    built_ = false;
}

}  // namespace more_games
