/*
 * Builds one grid tile and turns a release over it into a launch or a store visit. The constructor
 * lays out the parts, then checkInstalled() swaps the install picture for the play picture if the
 * shared package lookup knows the app. That result is kept in isInstalled_, which onRelease()
 * reads later. index and slideList are set from outside after construction, and index ends up in
 * the names of the tracking events.
 */
#include "more_games/GameBox.h"

#include <algorithm>

#include "more_games/CrossPromotion.h"
#include "more_games/GameBoxBackground.h"
#include "more_games/MoreGames.h"
#include "more_games/Z_SlideList.h"
#include "platform/events/MouseEvent.h"
#include "platform/net/LinkOpener.h"

namespace more_games {

namespace {
constexpr double MARGIN = 0.05 * GameBox::HEIGHT;  // 14.5: above the icon and below the button
}

GameBox::GameBox(platform::BitmapDataPtr img, std::string title, std::string _url, MoreGames* _moregames,
                 std::string _apk)
    : url(std::move(_url)), apk(std::move(_apk)), moreGames(_moregames) {
    background = platform::make<platform::Sprite>();
    background->addChild(platform::make<GameBoxBackground>(WIDTH, HEIGHT));

    image = platform::make<platform::Bitmap>(std::move(img), true);
    // The icon is centred: (190 - 140) / 2 puts it 25 from either side.
    image->moveTo((WIDTH - ICON_SIZE) / 2, MARGIN);

    titleText = platform::make<platform::TextField>();
    platform::TextFormat format;
    format.font = std::string(Z_Assets::BOX_TITLE_FONT);
    format.size = TITLE_SIZE;
    format.color = TITLE_COLOUR;
    format.leading = TITLE_LEADING;
    format.align = platform::TextAlign::Center;
    titleText->setDefaultTextFormat(format);
    titleText->setMultiline(true);
    titleText->setWordWrap(true);
    titleText->setSelectable(false);
    titleText->setMouseEnabled(false);
    titleText->setFieldSize(0.8 * WIDTH, 100);
    // One margin above the icon and one below it put the title at 140 + 2 * 14.5 = 169.
    titleText->moveTo(0.1 * WIDTH, ICON_SIZE + 2 * MARGIN);
    titleText->setText(std::move(title));

    button = platform::make<platform::Sprite>();
    button->setName("button");
    if (auto& art = CrossPromotion::assets) setButtonPicture(art->precache_button_background);
    // The picture has to be set before this, as the button's height comes from it.
    button->moveTo(WIDTH / 2, HEIGHT - MARGIN - button->height());

    new_ribbon = platform::make<platform::Bitmap>(CrossPromotion::assets ? CrossPromotion::assets->new_ribbon : nullptr, true);
    new_ribbon->moveTo(-4, -5);
    new_ribbon->setVisible(false);

    // Later children are drawn over earlier ones, so the backdrop goes in first.
    addChild(background);
    addChild(image);
    addChild(button);
    addChild(new_ribbon);
    addChild(titleText);

    checkInstalled();
    addEventListener(platform::MouseEvent::MOUSE_UP, platform::listener(this, &GameBox::onRelease));
}

GameBox::~GameBox() = default;

void GameBox::setButtonPicture(const platform::BitmapDataPtr& picture) {
    button->removeChildren();
    auto face = platform::make<platform::Bitmap>(picture, true);
    // The button's origin is the tile's middle, so the face needs a negative x to be centred.
    // Without the shared art it is half the picture's width, such as -60 for 120.
    face->setX(CrossPromotion::assets ? CrossPromotion::assets->pc_btn_background_x : -(picture ? picture->width() : 0) / 2.0);
    button->addChild(face);
}

void GameBox::checkInstalled() {
    // Without the lookup the tile keeps its install button, and nothing here turns isInstalled_
    // back to false.
    if (!CrossPromotion::apk || !CrossPromotion::apk->hasApp(apk)) return;
    isInstalled_ = true;
    if (auto& art = CrossPromotion::assets) setButtonPicture(art->precache_playbutton_background);
}

void GameBox::trackView() {
    CrossPromotion::trackPromotion(std::string(CATEGORY), apk + std::string(VIEW) + std::to_string(index),
                                   moreGames ? moreGames->gameName() : std::string());
}

void GameBox::onRelease() {
    // A release that ends a drag of the grid must not count as a click.
    if (slideList && slideList->sliding) return;
    const std::string from = moreGames ? moreGames->gameName() : std::string();
    const std::string action = apk + std::string(CLICK) + std::to_string(index);
    // A failed launch falls through to the store page. For index 3 the event ends in
    // "/click/icon-p3/play" after a launch and "/click/icon-p3/go-to-market" otherwise.
    if (isInstalled_ && CrossPromotion::apk && CrossPromotion::apk->run(apk)) {
        CrossPromotion::trackPromotion(std::string(CATEGORY), action + std::string(PLAY), from);
        return;
    }
    CrossPromotion::trackPromotion(std::string(CATEGORY), action + std::string(MARKET), from);
    if (!url.empty()) (void)platform::LinkOpener::current().open(url);  // a refused link is logged there
}

platform::Rectangle GameBox::drawnBounds() const {
    platform::Rectangle all;
    bool any = false;
    for (const auto& c : children()) {
        // A hidden ribbon still counts (an object's own bounds ignore its visibility).
        const platform::Rectangle r = c->getBounds(this);
        // An empty child, such as a ribbon without art, would otherwise stretch the union to its
        // position.
        if (r.width <= 0 && r.height <= 0) continue;
        all = any ? all.united(r) : r;
        any = true;
    }
    return all;
}

double GameBox::drawnHeight() const { return drawnBounds().height; }
double GameBox::drawnTop() const { return drawnBounds().y; }

}  // namespace more_games
