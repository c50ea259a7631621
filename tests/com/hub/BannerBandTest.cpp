// The ad banner stands at the top of the screen. On every screen where it can show, nothing the
// child reads or taps lies in the top band of the canvas that the banner may take, and the
// banners as they show (AdMob's smart banner and the own image banner) end inside that band on
// phones, landscape screens and tablets.

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "HubFixture.h"
#include "ads/adManager.h"
#include "ads/customAdBanner.h"
#include "com/screens/cleanupScreen.h"
#include "com/screens/dressupScreen.h"
#include "com/screens/photoScreen.h"
#include "com/screens/playerSelectScreen.h"
#include "com/screens/simonGameScreen.h"
#include "com/utils/BasicButon.h"
#include "platform/adsdk/AdView.h"
#include "platform/display/NativeLayer.h"
#include "platform/display/ScreenCover.h"
#include "platform/display/SimpleButton.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"

namespace hubtests {

using com::data::Repository;
using platform::DisplayObject;
using platform::DisplayObjectContainer;
using platform::DisplayObjectPtr;
using platform::Rectangle;

namespace {

// The top of the canvas kept for the banner, in design units.
constexpr double BAND = 144;

struct Device {
    int w, h;
};

std::string deviceName(const ::testing::TestParamInfo<Device>& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
}

// Something the child reads or taps, where it is on the stage.
struct Thing {
    std::string what;
    Rectangle where;
};

std::string pathOf(const DisplayObject& o, const DisplayObject& top) {
    std::string path = o.name().empty() ? o.className() : o.name();
    for (const DisplayObject* at = o.parent(); at && at != &top; at = at->parent()) {
        path = (at->name().empty() ? at->className() : at->name()) + "." + path;
    }
    return path;
}

// The words a text field draws: its box narrowed to the text's width by its alignment.
Rectangle drawnWords(const platform::TextField& t, const platform::Stage& stage) {
    const Rectangle field = t.getBounds(&stage);
    const double sx = t.width() > 0 ? field.width / t.width() : 1.0;
    const double words = std::min(field.width, t.textWidth() * sx);
    double x = field.x;
    const auto align = t.defaultTextFormat().align.value_or(platform::TextAlign::Left);
    if (align == platform::TextAlign::Center) x += (field.width - words) / 2;
    else if (align == platform::TextAlign::Right) x += field.width - words;
    return {x, field.y, words, field.height};
}

// Every word on show and every control (the editor's buttons and the named ones given) in the
// screen: hidden, see-through or shrunk-away parts and full-screen covers do not count, nor the
// screen's transition clip, which rests uncovered.
std::vector<Thing> readOrTap(const DisplayObjectPtr& screen, const platform::Stage& stage,
                             const std::vector<std::string>& controls) {
    std::vector<Thing> found;
    std::function<void(const DisplayObjectPtr&, double)> walk = [&](const DisplayObjectPtr& o, double alpha) {
        if (!o->visible() || o->name() == "tranzition_mc" || o->name() == "transition_mc") return;
        if (std::dynamic_pointer_cast<platform::ScreenCover>(o)) return;
        alpha *= o->alpha();
        if (alpha < 0.02) return;
        const Rectangle box = o->getBounds(&stage);
        if (!(box.width > 0.5) || !(box.height > 0.5)) return;
        if (auto t = std::dynamic_pointer_cast<platform::TextField>(o)) {
            if (t->text().find_first_not_of(" \n\r\t") != std::string::npos) {
                found.push_back({"text \"" + t->text() + "\" (" + pathOf(*o, *screen) + ")", drawnWords(*t, stage)});
            }
            return;
        }
        const bool button = std::dynamic_pointer_cast<com::utils::BasicButon>(o) ||
                            std::dynamic_pointer_cast<platform::SimpleButton>(o);
        const bool named = std::find(controls.begin(), controls.end(), o->name()) != controls.end();
        // A control that takes no press now (the zoomed doll, a curler put away) is not one to tap.
        if ((button || named) && o->mouseEnabled()) found.push_back({pathOf(*o, *screen), box});
        if (auto c = std::dynamic_pointer_cast<DisplayObjectContainer>(o)) {
            for (int i = 0; i < c->numChildren(); ++i) walk(c->getChildAt(i), alpha);
        }
    };
    walk(screen, 1.0);
    return found;
}

}  // namespace

class BannerBandTest : public HubTest, public ::testing::WithParamInterface<Device> {
protected:
    void SetUp() override {
        support::GameHarness::Options o;
        o.deviceWidth = GetParam().w;
        o.deviceHeight = GetParam().h;
        game = std::make_unique<support::GameHarness>(o);
        game->frames(2);
    }
    // What lies in the band, one line each.
    std::string inTheBand(const DisplayObjectPtr& screen, std::vector<std::string> controls = {}) {
        // The fold-out menu's buttons, on every screen but the title screen.
        controls.insert(controls.end(), {"menuBtn", "backBtn", "rateBtn", "shopBtn", "soundBtn", "saveBtn"});
        std::ostringstream out;
        for (const auto& thing : readOrTap(screen, game->stage(), controls)) {
            if (thing.where.y < BAND) {
                out << "\n  " << thing.what << " at y " << thing.where.y << ".." << thing.where.bottom();
            }
        }
        return out.str();
    }
    // A screen built by the hub as the village or a task opens it, with its opening transition done.
    void openScreen(const std::function<void()>& add) {
        hub()->destroyCurrentScreeen();
        add();
        game->frames(100);
    }
};

TEST_P(BannerBandTest, NothingToReadOrTapLiesUnderTheBanner) {
    // The title screen, its loading overlay gone.
    game->advance(5500);
    ASSERT_TRUE(hub()->myIntroScreen);
    EXPECT_EQ(inTheBand(hub()->myIntroScreen), "") << "title screen";

    // The doll choice, and a doll zoomed in with its name panel.
    openScreen([&] { hub()->addPlayerSelect(); });
    ASSERT_TRUE(hub()->myPlayerSelectScreen);
    const std::vector<std::string> dolls{"pers1Btn", "pers2Btn", "pers3Btn", "selectBtn", "closeBtn"};
    EXPECT_EQ(inTheBand(hub()->myPlayerSelectScreen, dolls), "") << "doll choice";
    ASSERT_TRUE(game->tapName("pers2Btn"));
    game->frames(30);
    EXPECT_EQ(inTheBand(hub()->myPlayerSelectScreen, dolls), "") << "doll choice, zoomed";

    // The village, wherever its panorama is dragged to.
    openScreen([&] { hub()->addVillage(); });
    auto village = hub()->myVillageScreen;
    ASSERT_TRUE(village);
    game->advance(5000);  // the first visit's sweep
    const std::vector<std::string> village_controls{"taskBar", "hitBaraBtn", "infoBtn", "taskNumberBtn",
                                                    "characterSelect", "stylingSalon", "storeButton", "promoButton",
                                                    "hairSalon", "dressSalon", "photoSalon", "musicFloor"};
    EXPECT_EQ(inTheBand(village, village_controls), "") << "village";

    // Both salons, with a category's strip open; in the make-up salon a swatch is active.
    for (auto [state, category] : {std::pair{codeIgniter::DRESSUP_SCREEN, "hat"}, std::pair{codeIgniter::MAKEUP_SCREEN, "lips"}}) {
        openScreen([&, state = state] {
            Repository::GAME_STATE = std::string(state);
            hub()->addDressupScreen();
        });
        auto salon = hub()->myDressupScreen;
        ASSERT_TRUE(salon);
        std::vector<std::string> row;
        for (int i = 0; i < salon->activeRow()->numChildren(); ++i) row.push_back(salon->activeRow()->getChildAt(i)->name());
        EXPECT_EQ(inTheBand(salon, row), "") << state;
        auto button = salon->activeRow()->getChildByName(category);
        ASSERT_TRUE(button);
        const auto b = button->getBounds(&game->stage());
        game->tap(b.x + b.width / 2, b.y + b.height / 2);
        game->frames(40);
        row.push_back("mySlider");
        if (state == codeIgniter::MAKEUP_SCREEN) {
            ASSERT_TRUE(game->tapName(salon->currentCategory + "2"));
        }
        game->frames(40);
        EXPECT_EQ(inTheBand(salon, row), "") << state << " with " << category << " open";
    }

    // The hair salon: its carousel holds every step's tools.
    openScreen([&] { hub()->addCleanupScreen(); });
    ASSERT_TRUE(hub()->myCleanupScreen);
    EXPECT_EQ(inTheBand(hub()->myCleanupScreen, {"myCleanupSlider", "sliderCleanup"}), "") << "hair salon";

    // The photo studio once its tutorial is closed.
    openScreen([&] { hub()->addPhotoScreen(); });
    auto photo = hub()->myPhotoScreen;
    ASSERT_TRUE(photo);
    if (auto hint = photo->getChildByName(com::screens::photoScreen::TUTORIAL_SCREEN); hint && hint->visible()) {
        game->tap(360, 640);
        game->frames(2);
    }
    EXPECT_EQ(inTheBand(photo, {"recicle", "stickerSlider", "saveBtn", "bgBtn", "pers1Btn", "pers2Btn", "pers3Btn"}), "")
        << "photo studio";

    // The music floor while the game runs.
    openScreen([&] { hub()->addMusicFloorScreen(); });
    auto floor = hub()->gameScreen;
    ASSERT_TRUE(floor);
    ASSERT_TRUE(game->tapName("startGame_mc.start_btn"));
    game->frames(60);
    EXPECT_EQ(inTheBand(floor, {"Turquoise", "Magenta", "Purple", "Yellow", "Red", "Green"}), "") << "music floor";
}

INSTANTIATE_TEST_SUITE_P(PhonesAndWideScreens, BannerBandTest,
                         ::testing::Values(Device{720, 1280}, Device{1280, 720}, Device{600, 800}), deviceName);

// The banners as the served configurations show them (the own image banner, and AdMob's smart
// banner), on the title screen once its loading overlay has gone: each ends inside the band.
class BannerSizeTest : public ::testing::TestWithParam<Device> {};

TEST_P(BannerSizeTest, EveryBannerEndsInsideTheBand) {
    const int w = GetParam().w, h = GetParam().h;
    const double scale = std::min(w / 720.0, h / 1280.0);
    const double top = (h - 1280 * scale) / 2;  // the canvas's top edge on the screen, in pixels
    for (const bool adMob : {false, true}) {
        support::GameHarness::Options o;
        o.deviceWidth = w;
        o.deviceHeight = h;
        o.ads = true;
        if (adMob) o.settings = {{"adConfigFolder", "/ads-try/admob/"}};
        support::GameHarness game(o);
        ASSERT_TRUE(game.settle());
        game.advance(5500);
        game.advance(2500);  // a service's banner comes after its latency
        ASSERT_TRUE(game.settle());
        Rectangle banner;  // in canvas units
        if (adMob) {
            auto view = game.stage().nativeLayer()->getChildByName(platform::adsdk::AdView::BANNER_NAME);
            ASSERT_TRUE(view && view->visible()) << "no AdMob banner";
            const auto px = view->getBounds(game.stage().nativeLayer().get());
            banner = {px.x / scale, (px.y - top) / scale, px.width / scale, px.height / scale};
        } else {
            const auto& own = DocumentClass::myAds->myCustomAdBanner();
            ASSERT_TRUE(own && own->picture() && own->adsContainer()->visible()) << "no own banner";
            banner = own->picture()->getBounds(&game.stage());
        }
        const char* which = adMob ? "AdMob" : "own";
        // At the top of what the screen shows (on a tall phone, above the canvas), and no lower than the band.
        EXPECT_NEAR(banner.y, game.stage().visibleArea().y, 1.0) << which;
        EXPECT_GT(banner.height, 30) << which;
        EXPECT_LE(banner.bottom(), BAND) << which;
    }
}

// Portrait phones (9:16 and taller), landscape phones (16:9 and wider), tablets (3:4, 10:16).
INSTANTIATE_TEST_SUITE_P(PhonesLandscapeAndTablets, BannerSizeTest,
                         ::testing::Values(Device{720, 1280}, Device{1080, 2340}, Device{1280, 720}, Device{2400, 1080},
                                           Device{600, 800}, Device{1536, 2048}, Device{800, 1280}),
                         deviceName);

}  // namespace hubtests
