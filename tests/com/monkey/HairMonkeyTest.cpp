// Random presses, pulls, rubs, swipes and releases over the hair salon, with leaves by the back
// key and button, returns from the village, jumps in and out from the real task panel and the
// salon's own award panels: nothing crashes, the hub holds one current screen at every frame, a
// salon that has gone is freed (nothing of it can run), no tool sound plays outside the salon,
// and the gift module keeps its invariants.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "DocumentClass.h"
#include "GiftMonkey.h"
#include "codeIgniter.h"
#include "com/data/Repository.h"
#include "com/screens/cleanupScreen.h"
#include "com/screens/introScreen.h"
#include "com/utils/specialSlider.h"
#include "platform/display/DisplayObjectContainer.h"
#include "support/GameHarness.h"

namespace {

using com::data::Repository;

TEST(HairMonkey, RandomInputOverTheSalon_KeepsOneScreen_AndLeavesNothingRunning) {
    constexpr int FRAMES = 2500;
    for (const std::uint64_t seed : {7u, 5150u}) {
        support::GameHarness::Options o;
        o.seed = seed;
        o.gifts = true;
        support::GameHarness game(o);
        ASSERT_TRUE(game.loadGifts());
        auto doc = game.rootAs<DocumentClass>();
        ASSERT_TRUE(doc);
        auto hub = doc->hub();
        hub->myIntroScreen->destroyIntroScreen();
        hub->addVillage();
        hub->destroyIntro();
        std::mt19937 random(static_cast<std::uint32_t>(seed));
        auto roll = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        monkeytests::GiftMonkey gifts(game, roll);
        std::vector<std::weak_ptr<com::screens::cleanupScreen>> gone;
        std::weak_ptr<com::screens::cleanupScreen> current;
        int visits = 0;
        int dragged = 0;  // frames with a tool over the doll
        bool pressed = false;
        double px = 0, py = 0;
        for (int frame = 0; frame < FRAMES; ++frame) {
            if (!hub->myCleanupScreen && hub->myVillageScreen && roll(15) == 0) {
                hub->destroyVillage();
                Repository::GAME_STATE = "cleanupScreen";
                hub->addCleanupScreen();
            }
            // A visit: every new salon, from the village or by a task jump.
            if (auto salon = hub->myCleanupScreen; salon && salon != current.lock()) {
                ++visits;
                if (!current.expired()) gone.push_back(current);
                current = salon;
            } else if (!salon && !current.expired()) {
                gone.push_back(current);
                current.reset();
            }
            const int action = roll(100);
            if (action < 45) {
                // A finger on the shelf, most often on a tool, pulled up over the doll.
                if (!pressed) {
                    px = 60 + roll(600);
                    py = 1010 + roll(200);
                    // Mostly right on one of the current step's tools.
                    auto salon = hub->myCleanupScreen;
                    auto slider = salon ? salon->myCleanupSlider() : nullptr;
                    auto group = slider ? slider->grup(slider->stepNumber) : nullptr;
                    std::vector<platform::DisplayObjectPtr> tools;
                    if (group) {
                        for (const auto& c : group->children())
                            if (c->visible() && c->name().size() > 3 && c->name().ends_with("Btn")) tools.push_back(c);
                    }
                    if (!tools.empty() && roll(4) != 0) {
                        const auto at = tools[static_cast<std::size_t>(roll(static_cast<int>(tools.size())))]->localToGlobal({0, -30});
                        px = at.x;
                        py = at.y;
                    }
                    game.press(px, py);
                    pressed = true;
                } else if (py > 760) {
                    px = std::clamp(px + roll(41) - 20, -50.0, 770.0);
                    py -= 40 + roll(80);
                    game.move(px, py);
                } else {
                    px = std::clamp(px + roll(81) - 40, 100.0, 620.0);
                    py = std::clamp(py + roll(81) - 40, 300.0, 900.0);
                    game.move(px, py);
                }
            } else if (action < 53) {
                if (pressed) game.release(px, py);
                pressed = false;
            } else if (action < 58) {
                if (!pressed) game.drag(300 + roll(300), 1100, roll(720), 1100, 3);  // a swipe
            } else if (action < 63) {
                if (!pressed) game.tap(roll(720), roll(1280));
            } else if (action == 63) {
                game.back();
            } else if (action == 64) {
                DocumentClass::myGifts->showTaskPanel();
                gifts.settle();
                game.advance(1500);
                (void)game.tapName(roll(2) ? "hair" : "photo");
            } else if (action < 69) {
                gifts.tapPart();
            } else if (action == 69) {
                gifts.act();
            }
            gifts.settle();
            game.frames(1);
            if (auto salon = hub->myCleanupScreen) dragged += salon->following() ? 1 : 0;
            ASSERT_EQ(hub->screenCount(), 1) << "seed " << seed << " frame " << frame << " state " << Repository::GAME_STATE;
            ASSERT_TRUE(gifts.check()) << "seed " << seed << " frame " << frame;
            if (!hub->myCleanupScreen) {
                const auto now = game.soundingNow();
                for (const char* loop : {"dusMp3", "cremaMp3", "sparkleMp3", "liliacMp3"})
                    ASSERT_EQ(std::count(now.begin(), now.end(), loop), 0) << loop << " seed " << seed << " frame " << frame;
            }
        }
        if (pressed) game.release(px, py);
        game.frames(120);
        for (const auto& g : gone) EXPECT_TRUE(g.expired()) << "seed " << seed;
        EXPECT_TRUE(gifts.endsClean()) << "seed " << seed;
        EXPECT_GT(visits, 5) << "seed " << seed;
        EXPECT_GT(dragged, 40) << "seed " << seed;
    }
}

}  // namespace
