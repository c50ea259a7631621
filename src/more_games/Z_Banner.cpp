/*
 * Runs the rotation as a cycle around showNext, which either loads the picture whose turn it is or
 * shows it and sets a timer; a finished load and an elapsed timer both lead back to showNext. The
 * flags switchAllowed_, loading_ and stopped_ hold showNext back while a step is under way or the
 * work has ended. The vectors pictures, links, apks and images are parallel, one index per entry,
 * so they have to grow together. Delayed work goes through after, which lets stopWork cancel it.
 */
#include "more_games/Z_Banner.h"

#include <algorithm>
#include <exception>

#include "more_games/CrossPromotion.h"
#include "more_games/MoreGames.h"
#include "more_games/Z_NetworkController.h"
#include "platform/core/Log.h"
#include "platform/net/LinkOpener.h"
#include "platform/net/URLRequest.h"
#include "platform/time/Timer.h"

namespace more_games {

Z_Banner::Z_Banner(double width, double height, MoreGames* panel) : $width(width), $height(height), moregames(panel) {
    setName("banner");
    image_holder = platform::make<Z_CoreClip>();
    image_holder->setName("image_holder");
    addChild(image_holder);
}

Z_Banner::~Z_Banner() { stopWork(); }

void Z_Banner::after(double ms, std::function<void()> fn) {
    std::weak_ptr<const void> life = lifeToken();
    // The callback needs its own id, which is known only after schedule returns, so both share
    // this box.
    auto id = std::make_shared<std::uint64_t>(0);
    *id = platform::DelayedCall::schedule(ms, [this, life, id, fn = std::move(fn)] {
        // The life token is tested first because stopped_ cannot be read once the banner is gone.
        if (life.expired() || stopped_) return;
        std::erase(calls_, *id);
        fn();
    });
    calls_.push_back(*id);
}

void Z_Banner::stopWork() {
    // Nothing sets this back, so a picture that arrives later is dropped and the rotation does not
    // start again.
    stopped_ = true;
    for (auto id : calls_) platform::DelayedCall::cancel(id);
    calls_.clear();
}

void Z_Banner::addXML(const std::vector<platform::XmlElement>& entries) {
    for (const auto& entry : entries) {
        pictures.push_back(nullptr);
        links.push_back(entry.attribute("link"));
        apks.push_back(entry.attribute("apk"));
        images.push_back(entry.attribute("image"));
    }
    showNext();
}

void Z_Banner::showNext() {
    if (stopped_ || !switchAllowed_ || loading_) return;
    if (pictures.empty()) {
        // Nothing to rotate: the strip never shows a banner.
        platform::Log::write(NOT_VALID);
        return;
    }
    // Wrapping here rather than after the increment gives entries added meanwhile their turn: with
    // three entries index 3 goes to 0, but with five by then it stays 3.
    if (bannerIndex >= static_cast<int>(pictures.size())) bannerIndex = 0;
    const int k = bannerIndex;
    if (!pictures[static_cast<std::size_t>(k)]) {
        // bannerIndex stays put, so showNext comes back to this same entry once its picture is in.
        loadImage(k);
        return;
    }
    showBanner(k);
    ++bannerIndex;
}

void Z_Banner::showBanner(int k) {
    if (!ready_) {
        ready_ = true;
        dispatchEvent(platform::Event{std::string(EVENT_READY)});
    }
    if (shown_) image_holder->removeChild(shown_);
    shown_ = platform::make<platform::Bitmap>(pictures[static_cast<std::size_t>(k)], true);
    image_holder->addChild(shown_);
    shownIndex_ = k;
    currentURL = links[static_cast<std::size_t>(k)];
    currentApk = apks[static_cast<std::size_t>(k)];
    currentImage = images[static_cast<std::size_t>(k)];
    if (active) {
        CrossPromotion::trackPromotion(std::string(CATEGORY),
                                       currentApk + std::string(VIEW) + CrossPromotion::getVersion(currentImage),
                                       moregames ? moregames->gameName() : std::string());
        platform::Log::write(TRACK_CHANGE);
    }
    switchAllowed_ = false;
    after(SHOW_MS, [this] {
        switchAllowed_ = true;
        showNext();
    });
}

void Z_Banner::loadImage(int index) {
    if (stopped_ || index < 0 || index >= static_cast<int>(pictures.size())) return;
    const auto k = static_cast<std::size_t>(index);
    std::weak_ptr<const void> life = lifeToken();
    // A picture that arrives, or the default one in its place, stays for the run.
    auto keep = [this, life, k](platform::BitmapDataPtr picture) {
        if (life.expired() || stopped_) return;
        loading_ = false;
        pictures[k] = picture ? picture : (CrossPromotion::assets ? CrossPromotion::assets->default_banner : nullptr);
        // The last resort is one transparent pixel: a null left here would make showNext load the
        // same entry over and over.
        if (!pictures[k]) pictures[k] = std::make_shared<platform::BitmapData>(1, 1, true, 0);
        showNext();
    };
    auto net = Z_NetworkController::instance();
    const std::string base = moregames ? moregames->xml_link : std::string();
    // Set before the call, so that a callback run inside the network's loadImage can clear it.
    loading_ = true;
    const bool started = net && net->loadImage(
        platform::URLRequest::resolve(base, images[k]),
        [keep](const std::shared_ptr<platform::Bitmap>& picture, const platform::List&) {
            keep(picture ? picture->bitmapData() : nullptr);
        },
        [keep](const platform::List&) { keep(nullptr); });
    if (!started) {
        // The network is away: the same banner again in a while, for as long as it takes.
        loading_ = false;
        after(RETRY_MS, [this, index] { loadImage(index); });
    }
}

void Z_Banner::gotoURL() {
    CrossPromotion::trackPromotion(std::string(CATEGORY),
                                   currentApk + std::string(CLICK) + CrossPromotion::getVersion(currentImage),
                                   moregames ? moregames->gameName() : std::string());
    // For an entry without a link the click is still reported, but nothing opens.
    if (!currentURL.empty()) (void)platform::LinkOpener::current().open(currentURL);  // a refused link is logged there
}

}  // namespace more_games
