// The hair salon played as a child would, through the hub, on the virtual clock: every step's
// tools and ticks, the point panel, the award once with the back button's pulse, the paint and
// wash on the doll as drawn pixels, the curlers and the dryer hood, the spray's sparkles, the
// carousel's swipes, and leaving at awkward moments.
#include "HairFixture.h"

#include <algorithm>
#include <cmath>

#include "gift_system/GiftEvents.h"
#include "platform/events/Event.h"
#include "platform/events/MouseEvent.h"
#include "platform/display/Sprite.h"
#include "platform/tween/Tween.h"
#include "trelk/wit/Animator.h"

namespace {

using namespace hairtests;
using gift_system::GiftEvents;

// Looks the name up in a snapshot of what plays at this moment, by exact match. The tests use it
// for "dusMp3", which is expected from the shower's grab until its release.
bool sounding(support::GameHarness& game, const std::string& name) {
    const auto now = game.soundingNow();
    return std::find(now.begin(), now.end(), name) != now.end();
}

// Frame of the n-th point on the panel. Frame 1 marks the current step and frame 2 a waiting one.
// A point that is absent or is no MovieClip gives 0, so it matches neither.
int pointFrame(com::utils::specialSlider& slider, int n) {
    auto p = std::dynamic_pointer_cast<MovieClip>(slider.pointPanel()->getChildByName("point" + std::to_string(n)));
    return p ? p->currentFrame() : 0;
}

// The tools must be used in this order because each swipe brings up the next step's group. Six
// ticks are gathered, five from the rows and one from the curlers. The award is expected with the
// sixth and not before.
TEST_F(HairTest, PlayedThroughEveryStep_EachToolTicks_TheAwardComesOnce_AndTheBackButtonPulses) {
    bootOnline();
    auto s = open();
    ASSERT_TRUE(s);
    EXPECT_EQ(Repository::GAME_STATE, "cleanupScreen");
    EXPECT_EQ(s->totalChecks(), 5);  // the rows' ticks; the curler tick is the screen's own
    ASSERT_TRUE(carousel()->pointPanel());
    EXPECT_EQ(carousel()->pointPanel()->symbolName(), "pointPanel4");

    // Step 1: foam, then the shower.
    use("buleSampon", CROWN_X, CROWN_Y);
    EXPECT_TRUE(tick(1, "buleSampon"));
    use("dus1", CROWN_X, CROWN_Y);
    EXPECT_TRUE(tick(1, "dus1"));
    // Step 2: the tips mask.
    swipe(-300);
    EXPECT_EQ(carousel()->stepNumber, 2);
    EXPECT_EQ(pointFrame(*carousel(), 2), 1);
    // Three waiting points on frame 2 each make 6. A missing point would add 0 and bring the sum
    // down.
    EXPECT_EQ(pointFrame(*carousel(), 1) + pointFrame(*carousel(), 3) + pointFrame(*carousel(), 4), 6);
    use("mascaVarfuri", TIPS_X, TIPS_Y);
    EXPECT_TRUE(tick(2, "mascaVarfuri"));
    // Step 3: the hair mask; the strands hang straight and the eyes are closed.
    swipe(-300);
    EXPECT_EQ(carousel()->stepNumber, 3);
    EXPECT_TRUE(salon()->getChildByName("pleoape")->visible());
    use("mascaPar", CROWN_X, CROWN_Y);
    EXPECT_TRUE(tick(3, "mascaPar"));
    // Step 4: three curlers, the hood, the spray.
    swipe(-300);
    EXPECT_EQ(carousel()->stepNumber, 4);
    // The third drop is what starts the hood, so hoodRunning() is checked straight after the loop
    // with no time advanced in between.
    for (int n = 1; n <= 3; ++n) dropCurler(n, 360, 400);
    EXPECT_TRUE(s->hoodRunning());
    // Long enough for the hood to pass its frame 83, where the curler tick is given. Checking at
    // once would find no tick yet.
    game->advance(3000);
    EXPECT_TRUE(tick(4, "bigudiuri"));
    EXPECT_FALSE(salon()->getChildByName("pleoape")->visible());
    // Five ticks are in and the spray is still missing, so no award may have been asked for.
    EXPECT_EQ(road->count(GiftEvents::SHOW_AWARD), 0);

    auto back = salon()->getChildByName("menuButoane");
    auto backBtn = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(back)->getChildByName("backBtn");
    // The resting scale is read before the last tick, because the pulse begins with the award. The
    // later checks are relative to it: for a scale of 1 they expect 1.2, then 1, then 1.2 again.
    const double scale = backBtn->scaleX();
    use("sprayShine", 360, 400);
    EXPECT_TRUE(tick(4, "sprayShine"));
    EXPECT_EQ(Repository::showAwardFor, "hair");
    ASSERT_TRUE(game->settle());
    EXPECT_EQ(road->count(GiftEvents::SHOW_AWARD), 1);
    ASSERT_TRUE(DocumentClass::myGifts->awardPanel());
    bool reported = false;
    // Other events may have been reported during the run as well, so the loop only asks whether
    // one of them has this category and action.
    for (const auto& h : game->hitsOfType("event")) reported |= h.category == "Daily Tasks Done" && h.action == "hair";
    EXPECT_TRUE(reported);

    // The pulse: up to 1.2 times in 1000 ms, back in 1000 ms, and on.
    game->advance(1000);
    EXPECT_NEAR(backBtn->scaleX(), scale * 1.2, 0.03);
    game->advance(1000);
    EXPECT_NEAR(backBtn->scaleX(), scale, 0.03);
    game->advance(1000);
    // The third reading shows that the pulse repeats, and takes the y scale so that both axes are
    // covered.
    EXPECT_NEAR(backBtn->scaleY(), scale * 1.2, 0.03);

    // Once a visit: more work after the award asks for nothing more.
    ASSERT_TRUE(road->closeAward());
    use("sprayShine", 360, 400);
    game->settle();
    EXPECT_EQ(road->count(GiftEvents::SHOW_AWARD), 1);
    EXPECT_EQ(DocumentClass::myGifts->awardPanel(), nullptr);
}

// The colour under one fixed spot is followed from bare hair to foam and back. The sums compare
// brightness: below 420 the three channels average under 140, which is dark hair, and above 600
// they average over 200, which is foam.
TEST_F(HairTest, FoamShowsWhereItIsPainted_AtOnce_AndTheShowerWashesItAway) {
    open();
    const auto hair = colourAt(CROWN_X, CROWN_Y);
    EXPECT_LT(red(hair) + green(hair) + blue(hair), 3 * 140) << std::hex << hair;  // doll 2's brown hair
    grab("buleSampon");
    bring("buleSampon", CROWN_X, CROWN_Y);
    // The first dot over the spot has only begun its fade-in, and the foam shows whole under it.
    auto holder = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(salon()->getChildByName("maskHolder_mc"));
    std::shared_ptr<DisplayObject> dot;
    // Rubs in single small moves and stops as soon as a dot covers the spot. Rubbing on would give
    // the dot time to finish its fade-in, and the alpha check below would then prove nothing.
    for (int i = 0; i < 8 && !dot; ++i) {
        rub(1, 4);
        for (const auto& d : holder->children())
            if (d->hitTestPoint(CROWN_X, CROWN_Y, true)) dot = d;
    }
    ASSERT_TRUE(dot);
    EXPECT_LT(dot->alpha(), 1.0);
    const auto first = colourAt(CROWN_X, CROWN_Y);
    // The dot is still partly transparent here while the pixel is already bright, so the foam's
    // visibility can't depend on the dot's alpha.
    EXPECT_GT(red(first) + green(first) + blue(first), 3 * 200) << std::hex << first;
    rub(20);
    letGo();
    game->advance(500);
    const auto foam = colourAt(CROWN_X, CROWN_Y);
    EXPECT_GT(red(foam) + green(foam) + blue(foam), 3 * 200) << std::hex << foam;
    // Elsewhere on the hair nothing was painted.
    const auto untouched = colourAt(575, 700);
    EXPECT_LT(red(untouched) + green(untouched) + blue(untouched), 3 * 140) << std::hex << untouched;

    grab("dus1");
    EXPECT_TRUE(sounding(*game, "dusMp3"));
    bring("dus1", CROWN_X, CROWN_Y);
    rub(25, 20);
    letGo();
    EXPECT_FALSE(sounding(*game, "dusMp3"));
    game->advance(500);
    // An exact match with the colour read at the start, not merely a dark one: the wash must leave
    // no trace. The 500 ms before it let the last fades end.
    EXPECT_EQ(colourAt(CROWN_X, CROWN_Y), hair);
}

// Colours are judged by how the channels compare, not by exact values, so shading in the hair
// doesn't matter. Mint needs green more than 60 above red; pink needs a strong red with blue above
// green.
TEST_F(HairTest, Masks_ShowTheirColourOnTheHair_AndFadeAtTheStepChange) {
    open();
    swipe(-300);
    use("mascaVarfuri", TIPS_X, TIPS_Y);
    const auto tips = colourAt(TIPS_X, TIPS_Y);
    EXPECT_GT(green(tips), red(tips) + 60) << std::hex << tips;  // mint
    swipe(-300);
    game->advance(400);
    // The mask is hidden, not just faint, once its fade is over. The 400 ms before this line give
    // the fade its time.
    EXPECT_FALSE(salon()->getChildByName("mascaVarfuriMask")->visible());
    use("mascaPar", CROWN_X, CROWN_Y);
    const auto pink = colourAt(CROWN_X, CROWN_Y);
    EXPECT_GT(red(pink), 220) << std::hex << pink;
    EXPECT_GT(blue(pink), green(pink)) << std::hex << pink;
}

// A strand follows the number of curlers dropped, not the number on the curler. In the order 3, 1,
// 2 the first drop is curler 3, yet strand 1 is the one that curls.
TEST_F(HairTest, Curlers_InAnyOrder_CurlStrandsOneTwoThree_AndOneDroppedAwayGoesBack) {
    struct Case {
        int order[3];
    };
    const Case cases[] = {{{1, 2, 3}}, {{3, 1, 2}}, {{2, 3, 1}}};
    for (const auto& c : cases) {
        // Each order needs a new game, because a curler stays hidden after its drop and the
        // strands keep their frames.
        SetUp();
        open();
        swipe(-300);
        swipe(-300);
        swipe(-300);
        ASSERT_EQ(carousel()->stepNumber, 4);
        // Frame 2 is a strand without its curler, and frame 3 one that has it.
        for (int n = 1; n <= 3; ++n) EXPECT_EQ(strandFrame(n), 2);
        // Away from the head: back to its place, no strand changes.
        auto away = tool("bigudiu" + std::to_string(c.order[0]));
        // Read before the drag, since the curler must come back to exactly this place after a drop
        // that misses.
        const double restX = away->x(), restY = away->y();
        dropCurler(c.order[0], 680, 900);
        EXPECT_TRUE(away->visible());
        EXPECT_DOUBLE_EQ(away->x(), restX);
        EXPECT_DOUBLE_EQ(away->y(), restY);
        EXPECT_EQ(strandFrame(1), 2);
        // A missed drop must not count. If it did, the hood would start one curler too early.
        EXPECT_EQ(salon()->suviteCounter(), 0);
        for (int k = 0; k < 3; ++k) {
            dropCurler(c.order[k], 360, 420);
            EXPECT_FALSE(tool("bigudiu" + std::to_string(c.order[k]))->visible());
            // After the second drop k is 1, so strands 1 and 2 must show frame 3 and strand 3
            // still frame 2.
            for (int n = 1; n <= 3; ++n) EXPECT_EQ(strandFrame(n), n <= k + 1 ? 3 : 2) << "after " << k + 1 << ", strand " << n;
        }
        EXPECT_TRUE(salon()->hoodRunning());
        // A curler hidden after its drop takes no press.
        auto hidden = tool("bigudiu1");
        // The hidden curler still has a position, so the press can be aimed right at it. An empty
        // myObject afterwards means that no tool was picked up.
        const auto at = centreOf(*hidden);
        game->press(at.x, at.y);
        game->frames(1);
        EXPECT_EQ(salon()->myObject, "");
        game->release(at.x, at.y);
        game->frames(1);
    }
}

// The hood goes on while another step is shown, so its tick has to reach group 4 even though step
// 3 is in view. The strands also depend on the step: at step 3 they hang straight until the hood
// reaches frame 83.
TEST_F(HairTest, Hood_RunsItsFrames_CurlsTheStrandsAt83_AndGivesTheCurlerTickInItsGroupWhateverStepShows) {
    open();
    swipe(-300);
    swipe(-300);
    swipe(-300);
    for (int n = 1; n <= 3; ++n) dropCurler(n, 360, 420);
    auto h = hood();
    EXPECT_TRUE(h->isPlaying());
    // Swiped away to step 3 while the hood runs.
    swipe(300);
    ASSERT_EQ(carousel()->stepNumber, 3);
    int frame = h->currentFrame();
    // Follows the hood's own frame number instead of counting game frames, so the checks stop just
    // short of 83.
    while (frame < 82) {
        // The step stays at 3 here, so frame 2 is expected although the three curlers are already
        // in.
        EXPECT_EQ(strandFrame(1), carousel()->stepNumber == 3 ? 2 : 3);
        game->frames(1);
        frame = h->currentFrame();
    }
    EXPECT_FALSE(tick(4, "bigudiuri"));
    while (h->currentFrame() < 83) game->frames(1);
    // Frame 1 is the finished curl. It replaces the straight strands at once, even with step 3 in
    // view.
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(strandFrame(n), 1);
    EXPECT_TRUE(tick(4, "bigudiuri"));
    // The count is 5 when the salon opens, so the curler tick has taken one off the same count
    // that the rows' ticks use.
    EXPECT_EQ(salon()->totalChecks(), 4);
    game->advance(1000);
    // After its run the clip is back on its first frame and stopped, instead of looping.
    EXPECT_EQ(h->currentFrame(), 1);
    EXPECT_FALSE(h->isPlaying());
}

TEST_F(HairTest, Spray_AddsASparkleAtMostEvery200ms_OnlyOverTheHead) {
    open();
    swipe(-300);
    swipe(-300);
    swipe(-300);
    // Counts the sparkles now among the salon's children by symbol name, so one that has left is
    // no longer counted.
    auto sparkles = [&] {
        int n = 0;
        for (const auto& c : salon()->children()) n += c->symbolName() == "SparkleStar_particle" ? 1 : 0;
        return n;
    };
    grab("sprayShine");
    bring("sprayShine", 660, 1000);  // over the shelf, away from the head
    rub(12);
    EXPECT_EQ(sparkles(), 0);
    bring("sprayShine", 360, 400);
    EXPECT_EQ(sparkles(), 1);  // the first of a visit at once
    // Collects the different values of lastTime(), starting with the first sparkle's. A new value
    // stands for another sparkle.
    std::vector<std::int64_t> times{salon()->lastTime()};
    for (int i = 0; i < 40; ++i) {
        rub(1);
        if (salon()->lastTime() != times.back()) times.push_back(salon()->lastTime());
    }
    // Five times give at least four gaps to judge; with fewer, the loop below could pass on almost
    // nothing.
    ASSERT_GE(times.size(), 5u);
    for (std::size_t i = 1; i < times.size(); ++i) {
        // The gap must be more than 200 ms, not equal to it. The upper bound of 240 leaves room
        // for the next move to come a little after the limit has passed.
        EXPECT_GT(times[i] - times[i - 1], 200);
        EXPECT_LE(times[i] - times[i - 1], 240);
    }
    letGo();
    game->advance(600);
    EXPECT_EQ(sparkles(), 0);  // each one leaves by itself at its frame 15
}

TEST_F(HairTest, Carousel_Swipes100PxSnapBack_101StepOn_AndTheEndsHold) {
    open();
    auto slider = carousel();
    std::vector<std::string> heard;
    // Notes the step number together with the event's type at the moment it is sent. That shows
    // whether the event comes before or after the step changes, which the type alone would not.
    auto note = [&](platform::Event& e) { heard.push_back(e.type() + "@" + std::to_string(slider->stepNumber)); };
    platform::Listener listen(note);
    // One listener serves both events, so the list also keeps their order.
    slider->addEventListener("changedStep", listen);
    slider->addEventListener("event_new_step", listen);
    swipe(300);  // at step 1, to the right: snaps back whatever its length
    EXPECT_EQ(slider->stepNumber, 1);
    // 396 is the resting x of the group in view. A snap back has to end exactly there.
    EXPECT_DOUBLE_EQ(group(1)->x(), 396);
    // 100 px is still too short. The limit itself doesn't count as a swipe, and 101 px further
    // down does.
    swipe(-100);
    EXPECT_EQ(slider->stepNumber, 1);
    EXPECT_DOUBLE_EQ(group(1)->x(), 396);
    EXPECT_TRUE(heard.empty());

    // 101 px: "changedStep" at the release, "event_new_step" once the 0.3 s slide has ended.
    game->press(SHELF_X, SHELF_Y);
    game->frames(1);
    game->move(SHELF_X - 101, SHELF_Y);
    game->frames(1);
    game->release(SHELF_X - 101, SHELF_Y);
    // At the release the number is still 1. Code that listens for "changedStep" therefore sees the
    // step being left.
    EXPECT_EQ(heard, std::vector<std::string>{"changedStep@1"});
    EXPECT_TRUE(slider->sliding());
    // 250 ms falls inside the 300 ms slide, so nothing new may be heard. The next 100 ms bring it
    // to 350, past the end.
    game->advance(250);
    EXPECT_EQ(heard.size(), 1u);
    game->advance(100);
    EXPECT_EQ(heard, (std::vector<std::string>{"changedStep@1", "event_new_step@2"}));
    EXPECT_DOUBLE_EQ(group(2)->x(), 396);
    EXPECT_DOUBLE_EQ(group(2)->alpha(), 1);
    // The group left behind is dimmed to 0.1 and not removed.
    EXPECT_DOUBLE_EQ(group(1)->alpha(), 0.1);

    swipe(-300);
    swipe(-300);
    EXPECT_EQ(slider->stepNumber, 4);
    swipe(-300);  // the last step: snaps back
    EXPECT_EQ(slider->stepNumber, 4);
    int current = 0;
    // Adds the number of a point that stands on frame 1. With only the last point lit the sum is
    // 4.
    for (int n = 1; n <= 4; ++n) current += pointFrame(*slider, n) == 1 ? n : 0;
    EXPECT_EQ(current, 4);
    // The listener holds references to locals of this test, so it must be taken off before they go
    // out of scope.
    slider->removeEventListener("changedStep", listen);
    slider->removeEventListener("event_new_step", listen);
}

TEST_F(HairTest, OnAWideScreen_TheWaitingGroupsStayOutOfView) {
    support::GameHarness::Options o;
    o.deviceWidth = 1280;
    o.deviceHeight = 720;
    game.reset();  // one run at a time
    game = std::make_unique<support::GameHarness>(o);
    game->frames(2);
    open();
    // The canvas is 2275 units wide here; the groups 800 px to the sides would lie inside it.
    const auto box = carousel()->getBounds(&game->stage());
    EXPECT_GE(box.x, 0.0);
    EXPECT_LE(box.x + box.width, 720.0);
    // Group 2 still waits beyond the right edge. The bounds above must therefore leave it out,
    // rather than it having been moved inside.
    EXPECT_GT(group(2)->x(), 720.0);
    // A press where the next step's tube waits reaches nothing of the carousel.
    const auto waiting = group(2)->getChildByName("mascaVarfuriBtn")->localToGlobal({0, -30});
    game->press(waiting.x, waiting.y);
    game->frames(1);
    // A press that reached the carousel would have begun a swipe.
    EXPECT_FALSE(carousel()->swiping());
    game->release(waiting.x, waiting.y);
    game->frames(1);
    swipe(-300);
    EXPECT_EQ(carousel()->stepNumber, 2);
}

TEST_F(HairTest, APressWhileTheGroupsSlide_IsIgnored_AndTheStepStillChanges) {
    open();
    game->press(SHELF_X, SHELF_Y);
    game->frames(1);
    game->move(SHELF_X - 300, SHELF_Y);
    game->frames(1);
    game->release(SHELF_X - 300, SHELF_Y);
    game->frames(2);
    // Without a slide in progress the press below would be an ordinary grab, and the test would
    // show nothing.
    ASSERT_TRUE(carousel()->sliding());
    // The old group's shower, mid-slide: pressed and pulled up.
    auto shower = group(1)->getChildByName("dus1Btn");
    const auto at = centreOf(*shower);
    game->press(at.x, at.y);
    game->frames(1);
    // A pull upwards like this is tried on the shower; following() and the sound tell whether it
    // was picked up.
    game->move(at.x, at.y - 200);
    game->frames(2);
    EXPECT_FALSE(salon()->following());
    EXPECT_FALSE(sounding(*game, "dusMp3"));
    game->release(at.x, at.y - 200);
    game->frames(12);
    EXPECT_EQ(carousel()->stepNumber, 2);
    EXPECT_FALSE(carousel()->sliding());
    EXPECT_DOUBLE_EQ(group(2)->x(), 396);
    // Once the slide is over the carousel is ready for a press again, so the ignored one has not
    // left it stuck.
    EXPECT_TRUE(carousel()->armed());
}

TEST_F(HairTest, LeavingMidDrag_StopsTheToolSounds_AndNothingOfTheSalonRunsAfterwards) {
    open();
    // Weak pointers, so the test doesn't keep the salon or its carousel alive. Both must have
    // expired after the close.
    std::weak_ptr<cleanupScreen> weak = salon();
    std::weak_ptr<com::utils::specialSlider> weakSlider = carousel();
    grab("dus1");
    bring("dus1", CROWN_X, CROWN_Y);
    rub(3);
    ASSERT_TRUE(sounding(*game, "dusMp3"));
    game->back();
    game->frames(3);
    salon()->backClicked();  // the back button too, while closing: still one close
    game->frames(60);
    EXPECT_FALSE(hub()->myCleanupScreen);
    EXPECT_TRUE(hub()->myVillageScreen);
    EXPECT_EQ(hub()->screenCount(), 1);
    EXPECT_FALSE(sounding(*game, "dusMp3"));
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(weakSlider.expired());
    // The pointer has been down since the grab. Its release comes when the salon is gone and must
    // do no harm.
    game->release(x_, y_);
    game->frames(5);
}

TEST_F(HairTest, ATeardownMidSlide_EndsTheSlideWithoutItsEvent) {
    open();
    // Held strongly, so that the slider can still be examined after the salon has been torn down.
    auto slider = carousel();
    int newSteps = 0;
    platform::Listener heard([&](platform::Event&) { ++newSteps; });
    slider->addEventListener("event_new_step", heard);
    game->press(SHELF_X, SHELF_Y);
    game->frames(1);
    game->move(SHELF_X - 300, SHELF_Y);
    game->frames(1);
    game->release(SHELF_X - 300, SHELF_Y);
    game->frames(2);
    ASSERT_TRUE(slider->sliding());
    hub()->taskSelectedGifts("photo");
    // More frames than the slide needs, so an event still on its way would have arrived by now.
    game->frames(20);
    EXPECT_EQ(newSteps, 0);
    EXPECT_FALSE(slider->sliding());
    // Teardown takes off the salon's own listeners and leaves one that was added from outside.
    EXPECT_EQ(slider->listenerCount(), 1u);  // this test's own
    EXPECT_FALSE(platform::Tween::isTweening(slider->grup(2).get()));
    slider->removeEventListener("event_new_step", heard);
}

TEST_F(HairTest, LeavingWhileTheHoodRuns_StopsIt_AndTheHoodsEndNeverArrives) {
    open();
    swipe(-300);
    swipe(-300);
    swipe(-300);
    for (int n = 1; n <= 3; ++n) dropCurler(n, 360, 420);
    // These two pointers keep the screen and the hood alive past the close, so that their final
    // state can be read.
    auto s = salon();
    auto h = hood();
    ASSERT_TRUE(s->hoodRunning());
    // Something else on the stage moving meanwhile (a gift panel's opening, say) keeps moving.
    auto other = platform::make<platform::Sprite>();
    game->stage().addChild(other);
    // Five seconds is far longer than the close takes. If this tween still runs afterwards, the
    // teardown has ended its own tweens and not those of the whole stage.
    platform::Tween::to(other.get(), 5.0, platform::TweenOptions().set("x", 500));
    s->backClicked();
    game->frames(60);
    EXPECT_TRUE(s->tornDown());
    EXPECT_FALSE(s->hoodRunning());
    EXPECT_EQ(h->currentFrame(), 1);
    EXPECT_FALSE(h->isPlaying());
    // With no "finished" listener left, the end of the hood has nobody to call.
    EXPECT_EQ(h->listenerCount("finished"), 0u);
    EXPECT_EQ(s->listenerCount(), 0u);
    EXPECT_FALSE(s->animator()->hasStarted());
    EXPECT_EQ(s->numChildren(), 0);
    EXPECT_FALSE(hub()->myCleanupScreen);
    EXPECT_TRUE(platform::Tween::isTweening(other.get()));
    game->stage().removeChild(other);
    // The test lets go of both before the wait, so it runs on without these pointers holding the
    // salon in memory.
    s.reset();
    h.reset();
    game->advance(3000);
    EXPECT_EQ(hub()->screenCount(), 1);
}

// A task can both open the salon and replace it. The second jump comes with the shower in hand, so
// the sound and the drag have to end without a release.
TEST_F(HairTest, ATaskJump_OpensTheSalon_AndAnotherTearsItDownMidDrag) {
    bootOnline();
    ASSERT_TRUE(road->openTaskPanel());
    ASSERT_TRUE(road->tapTask("hair"));
    game->frames(90);
    auto s = salon();
    ASSERT_TRUE(s);
    EXPECT_EQ(Repository::GAME_STATE, "cleanupScreen");
    use("buleSampon", CROWN_X, CROWN_Y);
    EXPECT_TRUE(tick(1, "buleSampon"));
    grab("dus1");
    rub(2);
    hub()->taskSelectedGifts("photo");
    game->frames(5);
    EXPECT_TRUE(s->tornDown());
    EXPECT_FALSE(sounding(*game, "dusMp3"));
    EXPECT_FALSE(hub()->myCleanupScreen);
    EXPECT_TRUE(hub()->myPhotoScreen);
    game->release(x_, y_);
    game->frames(5);
    EXPECT_EQ(hub()->screenCount(), 1);
}

TEST_F(HairTest, TicksWaitForTheSalonsState_AStorePanelOverItShowsNone) {
    open();
    grab("buleSampon");
    bring("buleSampon", CROWN_X, CROWN_Y);
    // Set by hand while the tool is held, as if a panel had opened in the middle of the drag.
    Repository::GAME_STATE = "storePanel";
    // Plenty of rubbing, so it is the state and not a lack of work that holds the tick back.
    rub(60);
    letGo();
    EXPECT_FALSE(tick(1, "buleSampon"));
    Repository::GAME_STATE = "cleanupScreen";
    use("buleSampon", CROWN_X, CROWN_Y);
    EXPECT_TRUE(tick(1, "buleSampon"));
}

}  // namespace
