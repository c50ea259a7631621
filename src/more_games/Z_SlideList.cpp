/*
 * Lays out the game tiles in a clipped grid and scrolls them by dragging. gameList has to be
 * filled before init(), which reorders it, places the tiles and sets the limits topY and botY that
 * onFrame() obeys. A press starts a frame listener on the list and a release listener on the
 * stage, so a release outside the list still ends the drag. onRelease() removes both, and
 * endDrag() reuses it when no release will come.
 */
#include "more_games/Z_SlideList.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "more_games/CrossPromotion.h"
#include "more_games/Z_Animator.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"

namespace more_games {

using platform::Event;
using platform::MouseEvent;

Z_SlideList::Z_SlideList() {
    setName("slideList");
    masking = platform::make<platform::Sprite>();
    masking->setName("masking");
    container = platform::make<platform::Sprite>();
    container->setName("content");
    clip = platform::make<platform::Shape>();
    // The order sets the depth: masking lies beneath the content, so tiles get a press before it
    // does.
    addChild(masking);
    addChild(container);
    addChild(clip);
    addEventListener(Event::ADDED_TO_STAGE, platform::listener(this, &Z_SlideList::onAddedToStage));
}

// The stage can outlive this list, and its release listener is bound to this object, so it must be
// removed first.
Z_SlideList::~Z_SlideList() { endDrag(); }

double Z_SlideList::init(double w, double h) {
    // Installed games go last, each group in document order.
    std::vector<std::shared_ptr<GameBox>> order;
    installedList.clear();
    // Null entries are dropped here, so the later loops can use each tile unchecked.
    for (const auto& tile : gameList) {
        if (!tile) continue;
        (tile->isInstalled() ? installedList : order).push_back(tile);
    }
    if (CrossPromotion::tracker) {
        CrossPromotion::tracker->trackAction(std::string(INSTALLED_COUNT), std::to_string(installedList.size()));
    }
    order.insert(order.end(), installedList.begin(), installedList.end());
    gameList = order;

    $width = w;
    const double tw = gameList.empty() ? GameBox::WIDTH : gameList.front()->$width;
    const double th = gameList.empty() ? GameBox::HEIGHT : gameList.front()->$height;
    // The free width is shared among the gaps, outer edges included: w = 800 with tiles 140 wide
    // leaves 240 over 5 gaps, 48 each. Tile 5 then sits in column 1 of row 1, at x = 48 + 188 =
    // 236.
    const double sx = (w - columns * tw) / (columns + 1);
    max_y = ROW_GAP;
    for (std::size_t k = 0; k < gameList.size(); ++k) {
        const auto& tile = gameList[k];
        tile->moveTo(sx + static_cast<double>(k % columns) * (tw + sx),
                     ROW_GAP + std::floor(static_cast<double>(k / columns)) * (th + ROW_GAP));
        tile->slideList = this;
        container->addChild(tile);
    }
    if (!gameList.empty()) {
        const auto& lastTile = gameList.back();
        // Measured from the last tile as drawn, whose height may differ from the one used for the
        // rows.
        max_y = lastTile->y() + lastTile->drawnHeight() + ROW_GAP;
    }
    $height = std::min(max_y, h);

    const double window = $height - 2 * WINDOW_INSET;
    masking->graphics().clear();
    masking->graphics().beginFill(0xFFFFFF, 0.0);
    masking->graphics().drawRect(0, WINDOW_INSET, w, window);
    masking->graphics().endFill();
    clip->graphics().clear();
    clip->graphics().beginFill(0xFFFFFF, 1.0);
    clip->graphics().drawRect(0, WINDOW_INSET, w, window);
    clip->graphics().endFill();
    container->setMask(clip);
    botY = 0;
    // With max_y = 900 and h = 500 the window is 480 and topY is -420. Content that fits still
    // gets -20, so topY stays below botY.
    topY = window - max_y;
    return $height;
}

void Z_SlideList::onAddedToStage() {
    // From its first time on the stage it hears presses for the rest of the run.
    removeEventListener(Event::ADDED_TO_STAGE, platform::listener(this, &Z_SlideList::onAddedToStage));
    if (listening_) return;
    listening_ = true;
    addEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &Z_SlideList::onPress));
}

void Z_SlideList::onPress() {
    auto* stage = this->stage();
    if (!stage) return;
    // Ends a drag whose release never arrived, before new listeners are added.
    endDrag();
    pressed_ = true;
    last_ = mouseY();
    scroll_ = platform::make<Z_AnimationObject>(container.get(), SCROLL_MS,
                                                Z_AnimationObject::Properties{{"y", container->y()}});
    addEventListener(Event::ENTER_FRAME, platform::listener(this, &Z_SlideList::onFrame));
    auto shared = std::static_pointer_cast<platform::Stage>(stage->self());
    releaseStage_ = shared;
    // Removed by the release itself, or by endDrag when the panel goes.
    shared->addEventListener(MouseEvent::MOUSE_UP, platform::listener(this, &Z_SlideList::onRelease));
}

void Z_SlideList::onFrame() {
    if (!pressed_ || !scroll_) return;
    const double now = mouseY();
    const double dy = now - last_;
    const double s = dy < 0 ? -1 : 1;
    const double d = std::abs(dy);
    // A still finger gives 100 ms and a 10-unit move 200 ms; the cap is reached at 30 units.
    scroll_->animationTime = static_cast<std::int64_t>(std::min(MAX_GLIDE_MS, 100 + 10 * d));
    if (d > SLIDE_THRESHOLD && !sliding) sliding = true;
    const double step = s * d * (7 + 0.2 * d);
    double target = container->y() + step;
    // With topY = -420, content at -400 and a move of -10, the aim of -490 is held at -420.
    if (target > botY) target = botY;
    else if (target < topY) target = topY;
    scroll_->targetProperties["y"] = target;
    Z_Animator::enlistOnMain(scroll_);
    last_ = now;
}

void Z_SlideList::onRelease() {
    sliding = false;
    // scroll_ is kept and not killed, so the last glide can play out.
    pressed_ = false;
    removeEventListener(Event::ENTER_FRAME, platform::listener(this, &Z_SlideList::onFrame));
    if (auto shared = releaseStage_.lock()) {
        shared->removeEventListener(MouseEvent::MOUSE_UP, platform::listener(this, &Z_SlideList::onRelease));
    }
    releaseStage_.reset();
}

void Z_SlideList::endDrag() {
    if (pressed_) onRelease();
}

}  // namespace more_games
