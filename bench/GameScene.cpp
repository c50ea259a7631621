/*
 * Boots a game harness at the asked device size and walks it to one screen with timed taps, noting
 * whether it arrived. The constructor does the whole walk through reach, so the object lookups
 * make sense only on a scene that reports ready. smallObject and topSticker search the live
 * display tree on each call rather than keeping pointers from the walk.
 */
#include "GameScene.h"

#include "DocumentClass.h"
#include "codeIgniter.h"
#include "com/screens/photoScreen.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"

namespace bench {

namespace {

// Where the studio's sticker strip lets a tap add its second sticker, in stage units.
constexpr double STRIP_X = 358, STRIP_Y = 1195;
constexpr int STICKERS = 20;

// Answers null when the harness has no DocumentClass root, so callers test the hub before reading
// a screen from it.
std::shared_ptr<codeIgniter> hubOf(support::GameHarness& game) {
    auto doc = game.rootAs<DocumentClass>();
    return doc ? doc->hub() : nullptr;
}

}  // namespace

std::string screenName(Screen s) {
    switch (s) {
        case Screen::Title: return "title";
        case Screen::Village: return "village";
        case Screen::Dress: return "dress salon";
        case Screen::Photo: return "photo studio";
        case Screen::Memory: return "memory game";
    }
    return "?";
}

GameScene::GameScene(Screen screen, int width, int height, bool online) : screen_(screen) {
    support::GameHarness::Options o;
    o.deviceWidth = width;
    o.deviceHeight = height;
    o.gifts = online;
    game_ = std::make_unique<support::GameHarness>(o);
    // reach drives the harness through game_, so this has to follow its creation.
    ready_ = reach();
}

bool GameScene::reach() {
    auto& g = *game_;
    g.settle();
    g.advance(6000);  // the title's loading overlay is over
    // The title needs no tap: a hub with an intro screen is enough.
    if (screen_ == Screen::Title) return hubOf(g) && hubOf(g)->myIntroScreen;
    if (!g.tapName("playBtn")) return false;
    g.advance(7000);  // the village's first sweep is over
    const char* building = nullptr;
    switch (screen_) {
        case Screen::Village: return g.gameState() == "villageScreen";
        case Screen::Dress: building = "dressSalon"; break;
        case Screen::Photo: building = "photoSalon"; break;
        case Screen::Memory: building = "musicFloor"; break;
        case Screen::Title: break;
    }
    // A building is tapped by its path inside container_mc; a failed tap ends the walk as not
    // ready.
    if (!building || !g.tapName(std::string("container_mc.") + building)) return false;
    g.advance(4000);
    if (screen_ == Screen::Photo) {
        auto photo = hubOf(g) ? hubOf(g)->myPhotoScreen : nullptr;
        if (!photo) return false;
        auto hint = photo->getChildByName(com::screens::photoScreen::TUTORIAL_SCREEN);
        // A visible tutorial gets one tap and half a second before the sticker taps begin.
        if (hint && hint->visible()) {
            g.tap(360, 640);
            g.advance(500);
        }
        for (int i = 0; i < STICKERS; ++i) {
            g.press(STRIP_X, STRIP_Y);
            g.release(STRIP_X, STRIP_Y);
            g.advance(1000);  // the strip springs back before the next tap
        }
        // Spread them over the picture, each dragged from where it landed.
        auto holder = photo->stickerHolder();
        int placed = 0;
        for (int i = 0; i < holder->numChildren(); ++i) {
            auto s = holder->getChildAt(i);
            // Children with _container in their name are not stickers, so they take no grid place
            // and placed can lag behind i.
            if (s->name().find("_container") != std::string::npos) continue;
            // Five to a row: the eighth sticker has placed = 7, so column 2 and row 1 put it at
            // (360, 330). Twenty fill four rows, down to y = 630.
            s->moveTo(90 + (placed % 5) * 135, 180 + (placed / 5) * 150);
            ++placed;
        }
        g.advance(500);
        // One sticker too few or too many makes the scene not ready, so figures are comparable
        // between runs.
        return placed == STICKERS;
    }
    return true;
}

platform::DisplayObjectPtr GameScene::smallObject() const {
    const char* name = "";
    switch (screen_) {
        case Screen::Title: name = "moreGamesBtn"; break;
        case Screen::Village: name = "moreGamesBtn"; break;
        case Screen::Dress: name = "moreGamesBtn"; break;
        case Screen::Photo: name = "pers2Btn"; break;
        case Screen::Memory: name = "moreGamesBtn"; break;
    }
    // The one of that name a player sees: shown, opaque enough, on the screen.
    for (const auto& o : game_->findAll(name)) {
        bool shown = o->stage() != nullptr;
        // A hidden or fully transparent ancestor hides the object too, so the test climbs to the
        // root and stops at the first that fails.
        for (const platform::DisplayObject* p = o.get(); p && shown; p = p->parent()) shown = p->visible() && p->alpha() > 0;
        if (shown && !o->getBounds(&game_->stage()).isEmpty()) return o;
    }
    return nullptr;
}

platform::DisplayObjectPtr GameScene::topSticker() const {
    if (screen_ != Screen::Photo) return nullptr;
    auto photo = hubOf(*game_) ? hubOf(*game_)->myPhotoScreen : nullptr;
    if (!photo) return nullptr;
    auto holder = photo->stickerHolder();
    // Later children are drawn over earlier ones, so the search runs from the end and the first
    // real sticker is the topmost.
    for (int i = holder->numChildren() - 1; i >= 0; --i) {
        auto s = holder->getChildAt(i);
        if (s->name().find("_container") == std::string::npos) return s;
    }
    return nullptr;
}

}  // namespace bench
