/*
 * Connects a host game to the prize flow. The constructor builds the storage, the framework
 * instance and the RouletteManager; initialiseRoulette() hands over the prizes and pictures and
 * opens the gate for startRoulette() and closeRoulette(), which log and return until then. The
 * static members are shared by all instances, and the create functions read the popup and picture
 * factories at each call, so a replacement affects what is built afterwards.
 */
#include "vorra_store/VORRAStore.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/events/MouseEvent.h"
#include "platform/library/Library.h"
#include "trelk/force/DataManager.h"
#include "trelk/force/DateObject.h"
#include "trelk/will/BaseScreenManager.h"
#include "trelk/will/Core.h"
#include "trelk/will/ScreenClass.h"
#include "trelk/will/Structure.h"
#include "trelk/will/createHitZone.h"
#include "vorra_store/InfoPopup.h"
#include "vorra_store/PickScreen.h"
#include "vorra_store/WaitPopup.h"

namespace vorra_store {

using platform::Log;
using platform::Value;

namespace {

VORRAStore::WaitPopupClass defaultWaitPopupClass() {
    return [](trelk::will::BaseScreenManager* manager, bool hasOverlay) {
        return trelk::will::makePopup<WaitPopup>(manager, hasOverlay);
    };
}

// The X picture: the library's drawing, rendered into a bitmap once per call.
VORRAStore::PictureClass defaultXMark() {
    return []() -> platform::DisplayObjectPtr {
        auto art = platform::Library::current().create(VORRAStore::X_MARK_SYMBOL);
        if (!art) return platform::make<platform::Bitmap>();
        const platform::Rectangle bounds = art->getBounds(art.get());
        // Sizes are rounded up so that no edge is cut, and the drawing is shifted to start at 0,0:
        // bounds that begin at x = -5 with a width of 20.3 give a bitmap 21 pixels wide and a
        // shift of 5.
        const int w = static_cast<int>(std::ceil(bounds.width));
        const int h = static_cast<int>(std::ceil(bounds.height));
        if (w <= 0 || h <= 0) return platform::make<platform::Bitmap>();
        auto data = std::make_shared<platform::BitmapData>(w, h, true, 0x00000000);
        data->draw(*art, platform::Matrix::translation(-bounds.x, -bounds.y));
        return platform::make<platform::Bitmap>(data, true);
    };
}

}  // namespace

VORRAStore::WaitPopupClass VORRAStore::WAIT_POPUP_CLASS = defaultWaitPopupClass();
std::shared_ptr<trelk::will::ScreenClass> VORRAStore::PICKSCREEN_CLASS = trelk::will::ScreenClass::of<PickScreen>();
std::string VORRAStore::popup_font = std::string(DEFAULT_POPUP_FONT);
VORRAStore::PictureClass VORRAStore::x_mark_class = defaultXMark();

namespace {
const bool staticsRegistered = platform::StaticReset::add("vorra_store::VORRAStore", &VORRAStore::resetForTests);
}  // namespace

// Repeats the initial values above; a change to one of them belongs in both places.
void VORRAStore::resetForTests() {
    WAIT_POPUP_CLASS = defaultWaitPopupClass();
    PICKSCREEN_CLASS = trelk::will::ScreenClass::of<PickScreen>();
    popup_font = std::string(DEFAULT_POPUP_FONT);
    x_mark_class = defaultXMark();
}

VORRAStore::VORRAStore(double game_width, double game_height, platform::DisplayObjectContainer* parent,
                       std::string game_id)
    : gameID(std::move(game_id)), width(game_width), height(game_height), landscape(game_width > game_height) {
    // The game id is part of the store's name, so games with different ids use differently named
    // stores.
    dataManager = platform::make<trelk::force::DataManager>(std::string(STORE_PREFIX) + gameID);
    trelk::force::DateObject firstDate;
    firstDate.setDate(0, 0, 0, 4, 5, 2000);
    dataManager->initData(LAST_REWARD_DATE, firstDate);

    structure = platform::make<trelk::will::Structure>(static_cast<int>(width), static_cast<int>(height));
    structure->dataManager = dataManager;
    // Named, not owned: the facade owns the instance.
    structure->extra = Value(std::shared_ptr<platform::Object>(std::shared_ptr<void>(), this));

    addAsChild(parent);
    rouletteManager = platform::make<RouletteManager>();
    structure->pillar->correctStageScaleMode();
}

// end() comes before the instance is let go, as it needs the screen manager to remove its
// listeners.
VORRAStore::~VORRAStore() {
    // The flow's request and countdown end with the module; its instance leaves the stage.
    if (rouletteManager) rouletteManager->end();
    rouletteManager.reset();
    if (structure) {
        // extra holds a pointer to this object without owning it; it is emptied because the
        // instance may be held elsewhere and outlive the facade.
        structure->extra = Value();
        removeAsChild();
    }
}

void VORRAStore::initialiseRoulette(std::vector<RouletteObjectPtr> prizes, platform::DisplayObjectPtr background,
                                    platform::DisplayObjectPtr reward_background,
                                    RoulettePrizePopupContainerPtr popup_container) {
    roulette_array = prizes;
    rouletteManager->init(structure, std::move(prizes));
    rouletteManager->background = std::move(background);
    rouletteManager->reward_background = std::move(reward_background);
    rouletteManager->popup_container = std::move(popup_container);
    isRouletteReady = true;
}

void VORRAStore::startRoulette() {
    if (!isRouletteReady) {
        Log::write(NOT_READY);
        return;
    }
    structure->pillar->setVisible(true);
    rouletteManager->call();
}

void VORRAStore::closeRoulette() {
    if (!isRouletteReady) {
        Log::write(NOT_READY);
        return;
    }
    rouletteManager->close();
}

bool VORRAStore::isRouletteActive() const { return rouletteManager && rouletteManager->isActive; }

// Nothing in this class switches the flag back, so it stays on for later runs; it is read when a
// reply arrives.
void VORRAStore::testingRoulette() { rouletteManager->testing = true; }

// With a null parent the instance stays off the stage until the host calls this with a real one.
void VORRAStore::addAsChild(platform::DisplayObjectContainer* parent) {
    if (parent && structure) parent->addChild(structure);
}

void VORRAStore::removeAsChild() {
    if (!structure) return;
    if (auto* holder = structure->parent()) holder->removeChild(structure.get());
}

// Puts fixed sizes and ratios in place of the ones the root has; a width of 800.9 becomes 800. The
// facade's own width and height stay as they were.
void VORRAStore::hardcodeSizes(double w, double h, double x, double y) {
    auto& root = *structure->pillar;
    root.baseGameWidth = static_cast<int>(platform::truncateToInt(w));
    root.baseGameHeight = static_cast<int>(platform::truncateToInt(h));
    root.gameWidth = root.baseGameWidth;
    root.gameHeight = root.baseGameHeight;
    root.moveTo(x, y);
    root.ratioX = 1;
    root.ratioY = 1;
    // The smaller ratio and its inverse follow, or popups would keep the device's scale.
    root.minRatio = 1;
    root.inverse_minRatio = 1;
}

// The popup comes back without show() having been called, so the caller can add a close button or
// listeners first.
std::shared_ptr<InfoPopup> VORRAStore::createInfopopup(trelk::will::BaseScreenManager* manager,
                                                       const std::shared_ptr<platform::DisplayObjectContainer>& parent,
                                                       std::string_view text, bool overlay) {
    auto popup = trelk::will::makePopup<InfoPopup>(manager, overlay);
    popup->init(parent);
    popup->initialiseText(std::string(text), "");
    return popup;
}

// The text argument is ignored, since the countdown's ticks supply the time. An empty factory, or
// one that returns null, falls back to the default popup.
std::shared_ptr<WaitPopup> VORRAStore::createWaitPopup(trelk::will::BaseScreenManager* manager,
                                                       const std::shared_ptr<platform::DisplayObjectContainer>& parent,
                                                       std::string_view, bool overlay) {
    auto popup = WAIT_POPUP_CLASS ? WAIT_POPUP_CLASS(manager, overlay) : nullptr;
    if (!popup) popup = defaultWaitPopupClass()(manager, overlay);
    popup->init(parent);
    // Three empty lines: the box is sized for the countdown text.
    popup->initialiseText("\n\n", "");
    return popup;
}

std::shared_ptr<InfoPopup> VORRAStore::createOkInfopopup(trelk::will::BaseScreenManager* manager,
                                                         const std::shared_ptr<platform::DisplayObjectContainer>& parent,
                                                         std::string_view text, bool overlay) {
    auto mark = createCheckMark();
    auto popup = trelk::will::makePopup<InfoPopup>(manager, overlay);
    // The popup holds the mark as its button, so the mark's method holds the popup weakly; a
    // shared pointer would keep both alive for ever.
    std::weak_ptr<InfoPopup> closing = popup;
    mark->defineMethod(std::string(ON_PRESS), [closing](const platform::List&) -> Value {
        if (auto p = closing.lock()) p->destroy();
        return {};
    });
    popup->okButton = mark;
    popup->init(parent);
    popup->initialiseText(std::string(text), "");
    return popup;
}

std::shared_ptr<trelk::will::CoreClip> VORRAStore::createCheckMark() {
    auto mark = platform::make<trelk::will::CoreClip>();
    auto& g = mark->graphics();
    g.lineStyle(1, CHECK_MARK_LINE, 1.0);
    g.beginFill(CHECK_MARK_FILL, 1.0);
    g.moveTo(0, 30);
    g.lineTo(18, 40);
    g.lineTo(68, 0);
    g.lineTo(18, 63);
    g.lineTo(0, 30);
    g.endFill();
    trelk::will::createHitZone(*mark);
    mark->setScaleX(CHECK_MARK_SCALE);
    mark->setScaleY(CHECK_MARK_SCALE);
    mark->defineMethod(std::string(ON_PRESS), [](const platform::List&) -> Value {
        Log::write(OVERRIDE_ON_PRESS);
        return {};
    });
    // The listener belongs to the mark, so it holds a plain pointer and a life token; a shared
    // pointer would keep the mark alive through its own listener.
    auto* self = mark.get();
    auto life = mark->lifeToken();
    mark->attachEvent(platform::MouseEvent::MOUSE_UP, [self, life](platform::Event&) {
        if (life.expired()) return;
        // ON_PRESS may destroy the popup that owns the mark, so keep holds the mark to the end of
        // the handler. The listeners go before the call, which limits the mark to one press.
        auto keep = self->weak_from_this().lock();
        self->removeAllEventListeners();
        self->callMethod(ON_PRESS);
    });
    return mark;
}

platform::DisplayObjectPtr VORRAStore::createX(trelk::will::BaseScreenManager* manager) {
    platform::DisplayObjectPtr picture = x_mark_class ? x_mark_class() : nullptr;
    if (!picture) picture = platform::make<platform::Bitmap>();
    if (auto bitmap = std::dynamic_pointer_cast<platform::Bitmap>(picture)) bitmap->setSmoothing(true);
    picture->setScaleX(X_MARK_SCALE);
    picture->setScaleY(X_MARK_SCALE);
    auto root = manager ? manager->getRoot() : nullptr;
    const double gameWidth = root ? root->gameWidth : 0;
    const double gameHeight = root ? root->gameHeight : 0;
    // Coordinates count from the centre of the game, which puts the picture in the top right
    // corner: at 800 by 600 its right edge is at 400 less the inset and its top at -300 plus the
    // inset. The scale is set earlier because width() enters the sum.
    picture->setX(gameWidth / 2 - picture->width() - X_MARK_INSET);
    picture->setY(-gameHeight / 2 + X_MARK_INSET);
    return picture;
}

}  // namespace vorra_store
