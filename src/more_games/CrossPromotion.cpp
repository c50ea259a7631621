/*
 * Ties the cross-promotion module together: the constructor builds the interstitial, the game
 * list, tracking and the fake loader, and most other methods forward to them. Preloads wait for a
 * connection, then load and, if asked, show the result once it reports loaded. Some helpers are
 * static and shared, so teardown comes in two steps: shutdown() stops the network side, and
 * resetForTests() also releases the shared objects.
 */
#include "more_games/CrossPromotion.h"

#include "more_games/Z_AdvancedNetworkController.h"
#include "more_games/Z_Animator.h"
#include "more_games/Z_ListenOnce.h"
#include "more_games/Z_NetworkController.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/core/StaticReset.h"
#include "platform/display/Stage.h"
#include "trelk/force/Timekeeper.h"
#include "trelk/will/Structure.h"

namespace more_games {

namespace {

// Keeps empty pieces and returns at least one, even for empty text, so callers may use back()
// without a check.
std::vector<std::string> split(const std::string& text, char at) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const auto next = text.find(at, start);
        pieces.push_back(text.substr(start, next == std::string::npos ? std::string::npos : next - start));
        if (next == std::string::npos) return pieces;
        start = next + 1;
    }
}

// Work for the preloads, dropped once the module is gone.
Z_NetworkController::Callback guarded(const CrossPromotion& owner, std::function<void()> work) {
    // A weak token lets the waiting callback notice that its owner is gone without keeping it
    // alive. It is tested when the callback runs, before work touches the captured this.
    std::weak_ptr<const void> life = owner.lifeToken();
    return [life, work = std::move(work)](const platform::List&) {
        if (!life.expired() && work) work();
    };
}

}  // namespace

namespace {
const bool staticsRegistered = platform::StaticReset::add("more_games::CrossPromotion", &CrossPromotion::resetForTests);
}  // namespace

CrossPromotion::CrossPromotion(platform::Stage* stage, std::string currentGameName_, std::string xml_path)
    : currentGameName(std::move(currentGameName_)), xmlPath_(std::move(xml_path)) {
    platform::Log::write(BANNER);
    const std::string server = platform::Settings::current().get(platform::Settings::PROMOTION_SERVER);
    // A path with a leading slash is joined to the promotion server, so "/list.xml" becomes the
    // server address plus "/list.xml". Anything else, including an empty path, is used as given.
    documentAddress_ = !xmlPath_.empty() && xmlPath_.front() == '/' ? server + xmlPath_ : xmlPath_;

    assets = std::make_shared<Z_Assets>();
    Z_Animator::summon();
    Z_NetworkController::linkToNet();
    apk = std::make_shared<APKManager>();

    interstitial = platform::make<Interstitial>();
    moreGames = platform::make<MoreGames>();
    interstitial->xml_link = documentAddress_;
    moreGames->xml_link = documentAddress_;
    interstitial->setReference(this);
    moreGames->setReference(this);

    tracker = std::make_shared<TrackManager>();
    tracker->start(stage, platform::Settings::current().get(platform::Settings::ANALYTICS_PROMOTION));

    structure = platform::make<trelk::will::Structure>(STRUCTURE_WIDTH, STRUCTURE_HEIGHT);
    // Needs structure to exist already, since it is handed its pillar.
    fake_loader = std::make_shared<FakeLoader>(structure->pillar, this);
    // Without a stage the structure is still built but stays off the display list.
    if (stage) stage->addChild(structure);

    trelk::force::Timekeeper::summon();
}

CrossPromotion::~CrossPromotion() {
    // Nothing of the module's work outlives it.
    if (interstitial) interstitial->stopWork();
    // Both panels stop before shutdown() takes down the network controllers.
    if (moreGames) moreGames->stopWork();
    shutdown();
}

void CrossPromotion::preloadInterstitial(double width, double height, bool show, platform::DisplayObjectContainer* parent,
                                         int index) {
    // The connection may come long after this call, so the parent is held weakly. If it was null
    // or has been destroyed by then, lock() yields null and showInterstitial() gets a null parent.
    std::weak_ptr<platform::DisplayObject> weakParent = parent ? parent->self() : nullptr;
    Z_NetworkController::atConnection(guarded(*this, [this, width, height, show, weakParent, index] {
        interstitial->preload(width, height);
        if (!show) return;
        // The show is tied to a single loaded event, so a later load does not bring the
        // interstitial up again through this request.
        Z_ListenOnce::listen(*interstitial, EVENT_LOADED, [this, weakParent, index] {
            auto p = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(weakParent.lock());
            showInterstitial(p.get(), index);
        });
    }));
}

void CrossPromotion::preloadMoreGames(double width, double height, bool show, platform::DisplayObjectContainer* parent) {
    std::weak_ptr<platform::DisplayObject> weakParent = parent ? parent->self() : nullptr;
    Z_NetworkController::atConnection(guarded(*this, [this, width, height, show, weakParent] {
        moreGames->start(width, height);
        if (!show) return;
        Z_ListenOnce::listen(*moreGames, EVENT_LOADED, [this, weakParent] {
            auto p = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(weakParent.lock());
            showMoreGames(p.get());
        });
    }));
}

bool CrossPromotion::showMoreGames(platform::DisplayObjectContainer* parent) { return moreGames->showMoreGames(parent); }
void CrossPromotion::closeMoreGames() { moreGames->close(); }
void CrossPromotion::destroyMoreGames() { moreGames->destroy(); }
bool CrossPromotion::showInterstitial(platform::DisplayObjectContainer* parent, int index) {
    return interstitial->show(parent, index);
}
void CrossPromotion::closeInterstitial() { interstitial->close(); }
void CrossPromotion::destoryInterstitial() { interstitial->destroy(); }

void CrossPromotion::fakeLoaderInterstitial(platform::DisplayObjectContainer* parent, std::function<void()> end_function,
                                            double time) {
    // The fake loader starts only for the first call. Later calls run end_function at once, before
    // returning, and ignore time and parent.
    if (has_faked) {
        if (end_function) end_function();
        return;
    }
    has_faked = true;
    fake_loader->start(time, parent, std::move(end_function));
}

// Takes the text after the last dash of the file name, drops the extension and joins the rest
// without dots. "games/puzzle-1.2.swf" splits into "1", "2" and "swf" and gives "-12". A name with
// no dash, or with no dot after its last dash, gives an empty string.
std::string CrossPromotion::getVersion(const std::string& url) {
    const auto slash = url.rfind('/');
    const std::string file = slash == std::string::npos ? url : url.substr(slash + 1);
    const auto pieces = split(file, '-');
    if (pieces.size() < 2) return {};
    const auto parts = split(pieces.back(), '.');
    std::string tag;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) tag += parts[i];
    return tag.empty() ? tag : "-" + tag;
}

void CrossPromotion::trackPromotion(const std::string& category, const std::string& action, const std::string& gameName) {
    // tracker is empty after resetForTests(), and the event is then dropped.
    if (tracker) tracker->trackGameAccess(category, action, std::string(FROM) + gameName);
}

// Runs from both the destructor and resetForTests(), so it must tolerate being called again. It
// acts on static state, not on one instance.
void CrossPromotion::shutdown() {
    Z_AdvancedNetworkController::resetForTests();
    Z_NetworkController::shutdown();
}

void CrossPromotion::resetForTests() {
    shutdown();
    Z_ListenOnce::resetForTests();
    Z_Animator::resetForTests();
    // The destructor leaves these three shared objects in place; they go here or when a new
    // CrossPromotion replaces them.
    assets.reset();
    apk.reset();
    tracker.reset();
}

}  // namespace more_games
