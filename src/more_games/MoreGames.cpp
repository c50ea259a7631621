/*
 * Builds the panel through a chain of asynchronous steps, then animates it open and shut. start()
 * lays out the dimmer and the body and asks for the document; onDocument() feeds the banner strip,
 * whose ready event leads to onBannerReady(), where each game asks for its icon. The tile that
 * completes the count in makeTile() triggers buildGrid() and becomeReady(), and only then does
 * showMoreGames() succeed. Body pieces are placed in unscaled units and baseScale is applied to
 * their container, while gameWidth and gameHeight are outside that scale. Download callbacks test
 * a life token and stopped_ before touching the panel.
 */
#include "more_games/MoreGames.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "more_games/CrossPromotion.h"
#include "more_games/GameBox.h"
#include "more_games/Z_AdvancedNetworkController.h"
#include "more_games/Z_Animator.h"
#include "more_games/Z_PanelPieces.h"
#include "more_games/Z_NetworkController.h"
#include "platform/core/Log.h"
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Shape.h"
#include "platform/events/MouseEvent.h"
#include "platform/net/URLRequest.h"

namespace more_games {

using platform::MouseEvent;

MoreGames::MoreGames() { setName("moreGames"); }

MoreGames::~MoreGames() { stopWork(); }

void MoreGames::setReference(CrossPromotion* module) {
    reference = module;
    // The token tells later whether the module still exists, since the raw pointer alone cannot;
    // gameName() tests it before following the pointer.
    referenceLife_ = module ? module->lifeToken() : std::weak_ptr<const void>();
}

std::string MoreGames::gameName() const {
    return reference && !referenceLife_.expired() ? reference->currentGameName : std::string();
}

void MoreGames::start(double width, double height) {
    gameWidth = width;
    gameHeight = height;
    // Vertical room kept around the body: 2 * 40 + 18 = 98 units with the default fields.
    const double oy = 2 * offsetY + topYCompensation;
    // The tighter direction decides the scale. For a 960 x 640 area, 960 / 983 = 0.977 and 640 /
    // 631 = 1.014, so 0.977 is used and baseHeight becomes about 655.3 - 98 = 557.3 units.
    baseScale = std::min(width / (baseWidth + 2 * offsetX), height / (miniumHeight + oy));
    baseHeight = height / baseScale - oy;
    platform::Log::write(std::string(GAME_SIZES) + platform::formatNumber(width) + std::string(SIZES_HEIGHT) +
                         platform::formatNumber(height) + std::string(SIZES_RATIO) + platform::formatNumber(baseScale));

    // A repeated start() must not stack a second dimmer and body on the first.
    clearChildren();
    // The dimming layer, drawn about its own origin at the area's centre, takes every press
    // that misses the body.
    overlay = Z_PanelPieces::dimmer(width, height);
    addChild(overlay);
    container = platform::make<platform::Sprite>();
    container->setName("body");
    container->setScale(baseScale);
    addChild(container);

    Z_NetworkController::linkToNet();
    banner = platform::make<Z_Banner>(baseWidth, BANNER_HEIGHT, this);
    const auto bannerPress = platform::listener(this, &MoreGames::onBannerPress);
    banner->addEventListener(MouseEvent::MOUSE_DOWN, bannerPress);
    enlistEvent(banner.get(), MouseEvent::MOUSE_DOWN, bannerPress);

    // The download may be retried long after the panel is gone, so the callback holds a weak token
    // and tests it before it reads stopped_, which is itself a member.
    std::weak_ptr<const void> life = lifeToken();
    Z_AdvancedNetworkController::forceLoadXML(this, xml_link, [this, life](const platform::XmlDocument& document,
                                                                         const platform::List&) {
        if (!life.expired() && !stopped_) onDocument(document);
    });
}

std::vector<platform::XmlElement> MoreGames::readBanners(const platform::XmlDocument& document) {
    std::vector<platform::XmlElement> entries;
    for (const auto& group : document.root().children(BANNER_LIST))
        for (const auto& entry : group.children("banner")) entries.push_back(entry);
    return entries;
}

std::vector<platform::XmlElement> MoreGames::readGames(const platform::XmlDocument& document) {
    return document.root().child(GAMES_LIST).children("game");
}

void MoreGames::onDocument(const platform::XmlDocument& document) {
    std::vector<platform::XmlElement> entries;
    // A document that fails to read is only logged, and the strip is still given whatever entries
    // were gathered. The banners are read first, so they survive a failure in the games part.
    try {
        entries = readBanners(document);
        games_ = readGames(document);
    } catch (const std::exception&) {
        platform::Log::write(NOT_VALID);
    }
    // Once: the first banner starts the tiles.
    banner->addEventListener(Z_Banner::EVENT_READY, platform::listener(this, &MoreGames::onBannerReady));
    // Called after the listener is in place, so a ready event sent during this call is not missed.
    banner->addXML(entries);
}


void MoreGames::onBannerReady() {
    // The listener is built anew instead of stored, which relies on two listeners for the same
    // object and method comparing equal. Without the removal a later ready event would build the
    // tiles again.
    banner->removeEventListener(Z_Banner::EVENT_READY, platform::listener(this, &MoreGames::onBannerReady));
    banner->moveTo(0, 0);
    container->addChild(banner);
    double c = 0;
    closeHolder = Z_PanelPieces::closeMark(CLOSE_SCALE, c);
    closeHolder->moveTo(baseWidth - 0.7 * c, topYCompensation - 0.3 * c);
    container->addChild(closeHolder);
    const auto closePress = platform::listener(this, &MoreGames::onClosePress);
    closeHolder->addEventListener(MouseEvent::MOUSE_DOWN, closePress);
    enlistEvent(closeHolder.get(), MouseEvent::MOUSE_DOWN, closePress);
    // A provisional height that only limits the grid; buildGrid() replaces it with one derived
    // from the grid's real size.
    whiteHeight = static_cast<int>(baseHeight - 2 * topYCompensation);

    slideList = platform::make<Z_SlideList>();
    gamesCount = static_cast<int>(games_.size());
    tilesCount = 0;
    // One empty slot per game lets icons arrive in any order while the tiles keep document order.
    // The slots and both counters must be set before the loop, because a tile can be made inside
    // it.
    slideList->gameList.assign(games_.size(), nullptr);
    const auto games = games_;  // a tile made at once may run before the loop ends
    for (std::size_t i = 0; i < games.size(); ++i) {
        const int index = static_cast<int>(i);
        const platform::XmlElement game = games[i];
        // Has no life check of its own: it is either called directly below, while the panel surely
        // exists, or from the failure callback, which checks first.
        auto fallback = [this, index, game] {
            makeTile(index, game, CrossPromotion::assets ? CrossPromotion::assets->default_img : nullptr);
        };
        auto net = Z_NetworkController::instance();
        std::weak_ptr<const void> life = lifeToken();
        const bool started =
            net && net->loadImage(
                       platform::URLRequest::resolve(xml_link, game.attribute("image")),
                       [this, life, index, game](const std::shared_ptr<platform::Bitmap>& picture, const platform::List&) {
                           if (life.expired() || stopped_) return;
                           // A picture that arrives without pixels gets the default icon too, so
                           // the game still counts towards readiness.
                           auto pixels = picture ? picture->bitmapData() : nullptr;
                           makeTile(index, game,
                                    pixels ? pixels : (CrossPromotion::assets ? CrossPromotion::assets->default_img : nullptr));
                       },
                       [this, life, fallback](const platform::List&) {
                           if (!life.expired() && !stopped_) fallback();
                       });
        if (!started) fallback();  // the network is away: the default icon at once
    }
}

// Fills the game's slot once. A bad index or a filled slot returns before the counter moves, so
// tilesCount equals the number of filled slots and a repeated answer cannot complete the grid
// early.
void MoreGames::makeTile(int index, const platform::XmlElement& game, platform::BitmapDataPtr icon) {
    if (!slideList || index < 0 || index >= static_cast<int>(slideList->gameList.size())) return;
    if (slideList->gameList[static_cast<std::size_t>(index)]) return;  // one tile per game
    auto tile = platform::make<GameBox>(std::move(icon), game.attribute("name"), game.attribute("link"), this,
                                        game.attribute("apk"));
    tile->setName("tile" + std::to_string(index));
    if (game.attribute("new_tag") == NEW_TAG) tile->showRibbon();
    slideList->gameList[static_cast<std::size_t>(index)] = tile;
    tile->index = index;
    tile->trackView();
    // Reached after the slot is filled, so the last tile is already in gameList when the grid is
    // laid out. With three games, the third call builds the grid, whichever game it belongs to.
    if (++tilesCount == gamesCount) buildGrid();
}

void MoreGames::buildGrid() {
    // The grid is offered the space left under the strip and answers with the height that the card
    // is then fitted to. An answer of 400 gives 400 + 192 - 40 = 552 for whiteHeight, and
    // becomeReady() makes $height 552 + 36 = 588.
    const double grid = slideList->init(baseWidth, whiteHeight - BANNER_HEIGHT);
    whiteHeight = static_cast<int>(grid + BANNER_HEIGHT - 40);
    slideList->moveTo(0, BANNER_HEIGHT);
    container->addChild(slideList);
    becomeReady();
}

void MoreGames::becomeReady() {
    $height = static_cast<int>(whiteHeight + 2 * topYCompensation);
    const double h = $height;
    whiteCard_ = platform::make<platform::Shape>();
    whiteCard_->graphics().beginFill(0xFFFFFF, 1.0);
    whiteCard_->graphics().drawRoundRect(0, 0, CARD_WIDTH, h, CARD_CORNER, CARD_CORNER);
    whiteCard_->graphics().endFill();
    whiteCard_->moveTo(CARD_X, topYCompensation);
    // The open position centres the scaled body. At a width of 960 and a scale of 0.977 the body
    // is about 882 wide, which leaves about 39 on each side.
    baseX = (gameWidth - baseWidth * baseScale) / 2;
    baseY = (gameHeight - h * baseScale) / 2;

    const double x0 = CARD_X, y0 = topYCompensation, x1 = CARD_X + CARD_WIDTH, y1 = topYCompensation + h;
    const double r = OUTLINE_RADIUS;
    goldOutline_ = platform::make<platform::Shape>();
    auto& g = goldOutline_->graphics();
    g.lineStyle(OUTLINE, OUTLINE_COLOUR);
    // Traced clockwise from the left end of the top edge, x = 2 + 18 = 20. Each corner curve uses
    // the sharp corner as its control point and ends one radius along the next side, so the last
    // curve closes on the starting point.
    g.moveTo(x0 + r, y0);
    g.lineTo(x1 - r, y0);
    g.curveTo(x1, y0, x1, y0 + r);
    g.lineTo(x1, y1 - r);
    g.curveTo(x1, y1, x1 - r, y1);
    g.lineTo(x0 + r, y1);
    g.curveTo(x0, y1, x0, y1 - r);
    g.lineTo(x0, y0 + r);
    g.curveTo(x0, y0, x0 + r, y0);

    // Bottom to top: white card, gold outline, banner strip, grid, close mark.
    container->addChildAt(whiteCard_, 0);
    container->addChildAt(goldOutline_, 1);
    container->setChildIndex(banner, 2);
    container->setChildIndex(slideList, 3);
    // The close mark was added before the grid, so it has to be raised here or the tiles would
    // cover it.
    container->setChildIndex(closeHolder, container->numChildren() - 1);

    // Starting state of the first opening: the body grows out of the middle of the bottom edge
    // while the dimmer fades in. A later opening starts from where close() left both.
    container->setScale(0);
    container->moveTo(gameWidth / 2, gameHeight);
    overlay->setAlpha(0);
    // Set before the event goes out, so a listener may call showMoreGames() straight away.
    ready_ = true;
    if (!loadedOnce_) {
        loadedOnce_ = true;
        dispatchEvent(platform::Event{std::string(CrossPromotion::EVENT_LOADED)});
    }
}

// Answers false, changing nothing, until the panel is ready. A null parent skips the attaching but
// still runs the opening.
bool MoreGames::showMoreGames(platform::DisplayObjectContainer* parent) {
    if (!ready_) {
        platform::Log::write(NOT_READY);
        return false;
    }
    banner->active = true;
    if (parent) parent->addChild(self());
    platform::Log::write(OPENING);
    active_ = true;
    // Calling this twice must not leave two sets of animations driving the same properties;
    // opening_ holds the ones to stop.
    stopOpening();
    if (auto animator = Z_Animator::main()) {
        opening_.push_back(animator->add(overlay.get(), OPEN_MS, {{"alpha", OVERLAY_ALPHA}}));
        opening_.push_back(animator->add(container.get(), OPEN_MS,
                                         {{"scaleX", baseScale}, {"scaleY", baseScale}, {"x", baseX}, {"y", baseY}}));
    }
    return true;
}

void MoreGames::stopOpening() { Z_PanelPieces::stop(opening_); }

void MoreGames::close() {
    if (!banner) return;  // before the strip exists there is nothing to close
    banner->active = false;
    // An opening still under way would keep writing the scale and position that the closing
    // animation is about to drive.
    stopOpening();
    if (slideList) slideList->endDrag();
    auto animator = Z_Animator::main();
    if (!animator) return;
    std::weak_ptr<const void> life = lifeToken();
    Z_AnimationObject::Options atEnd;
    atEnd.endFunction = [this, life](const platform::List&) -> platform::Value {
        if (life.expired()) return {};
        // The parent may hold the last reference, so this one keeps the panel alive through the
        // removal and the event.
        auto keep = self();
        if (auto* p = parent()) p->removeChild(this);
        // The panel counts as active until the closing animation ends, not just until close() is
        // called.
        active_ = false;
        platform::Log::write(CLOSED);
        dispatchEvent(platform::Event{std::string(CrossPromotion::EVENT_CLOSE)});
        return {};
    };
    animator->add(overlay.get(), CLOSE_FADE_MS, {{"alpha", 0.0}});
    // The end function rides on the body's animation, the longer of the two at 200 ms against 150,
    // so the dimmer has faded before the panel is taken off.
    animator->add(container.get(), CLOSE_MS,
                  {{"scaleX", 0.0}, {"scaleY", 0.0}, {"x", gameWidth / 2}, {"y", gameHeight / 2}}, std::move(atEnd));
}

void MoreGames::onClosePress() { close(); }

void MoreGames::onBannerPress() {
    if (banner) banner->gotoURL();
}

void MoreGames::stopWork() {
    // Nothing in this class clears the flag again, so icons and documents that arrive later are
    // dropped.
    stopped_ = true;
    if (banner) banner->stopWork();
    if (slideList) slideList->endDrag();
    // Removing listeners creates the table when there is none, so without this test a late
    // destructor would bring the table and the network monitor back.
    if (Z_AdvancedNetworkController::alive()) Z_AdvancedNetworkController::removeAllConnectionListeners(this);
}

void MoreGames::destroy() {
    setVisible(false);
    // Animations are stopped before the children they drive are cleared.
    stopOpening();
    removeAllEventListeners();
    if (slideList) {
        slideList->endDrag();
        slideList->removeAllEventListeners();
    }
    if (auto* p = parent()) p->removeChild(this);
    clearChildrenEvents();
    clearChildren();
}

}  // namespace more_games
