// The step-activity engine on a small screen built here, with tools of every animation type the
// hair salon does not use (fading paint, scrub, slots, tap, trail, pieces to remove), on the
// virtual clock: what each type does while dragged and at its release, the flip of the drawing,
// the head-zone sounds and the voice series, the dots, and the set-up's safe edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "com/data/Repository.h"
#include "com/screens/animEngine.h"
#include "com/sounds/FxSound.h"
#include "com/utils/specialSlider.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/MouseEvent.h"
#include "platform/time/Timer.h"
#include "platform/tween/Tween.h"
#include "support/GameHarness.h"

namespace {

using com::data::Repository;
using com::data::stepElement;
using com::screens::animEngine;
using com::utils::specialSlider;
using platform::MovieClip;
using platform::Sprite;

// Passed to the engine's constructor and also written to Repository::GAME_STATE. The two must
// match for a tick to count: actionDone does nothing while the state holds another value.
constexpr std::string_view STATE = "testActivity";
constexpr double REST_Y = 1150.0;  // the tools' origin on the shelf

// The rectangle is drawn around the origin, so (x, y) is its centre. A 20 by 20 box at (0, -60)
// covers -10..10 across and -70..-50 down.
std::shared_ptr<Sprite> box(const std::string& name, double x, double y, double w, double h) {
    auto s = platform::make<Sprite>();
    s->setName(name);
    s->graphics().beginFill(0x3366ff);
    s->graphics().drawRect(-w / 2, -h / 2, w, h);
    s->moveTo(x, y);
    return s;
}

// Centred on its origin like box, with its own timeline for the tests to read.
std::shared_ptr<MovieClip> clip(const std::string& name, double x, double y, double w, double h, int frames = 1) {
    auto c = platform::make<MovieClip>();
    c->setName(name);
    c->graphics().beginFill(0xff3366);
    c->graphics().drawRect(-w / 2, -h / 2, w, h);
    c->setTotalFrames(frames);
    // Every frame stops, as the art's do.
    std::weak_ptr<MovieClip> weak = c;
    // The clip owns its scripts, so each holds only a weak pointer; a shared one would make a
    // cycle and keep the clip alive for good. Script indices start at 0 while currentFrame starts
    // at 1: a 3-frame clip gets scripts 0, 1 and 2.
    for (int f = 0; f < frames; ++f) c->addFrameScript(f, [weak] {
        if (auto me = weak.lock()) me->stop();
    });
    c->moveTo(x, y);
    c->stop();
    return c;
}

// A tool as the art makes one: its drawing, a working point 60 px above the finger, a drag
// animation of 5 frames.
std::shared_ptr<MovieClip> tool(const std::string& name, double groupX) {
    // The names are the contract with the engine: the tool is the row's name plus "Btn", and its
    // parts are found as "objectDraged", "hitZone" and "anim". groupX is measured from the group's
    // origin, so its sign tells on which side the tool rests, which the mirroring tests rely on.
    auto t = platform::make<MovieClip>();
    t->setName(name + "Btn");
    t->moveTo(groupX, REST_Y);
    // Covers y from -60 to 0 above the tool's origin, so a press at local (0, -30) lands in its
    // middle.
    auto drawing = box("objectDraged", 0, -30, 60, 60);
    t->addChild(drawing);
    t->addChild(box("hitZone", 0, -60, 20, 20));
    auto anim = clip("anim", 0, -60, 10, 10, 5);
    t->addChild(anim);
    return t;
}

// The smallest concrete activity: it turns the engine's hooks into counters, so a test can see
// that a hook was called and how often.
class TestActivity : public animEngine {
public:
    TestActivity() : animEngine(std::string(STATE)) {}
    void onReleaseObject() override { ++released; }
    void onCustomDrag() override { ++customDrags; }
    void giveAward() override { ++awards; }
    int released = 0;
    int customDrags = 0;
    int awards = 0;
};

// Each test calls build first, since the other helpers read the screen it creates. A drag is then
// lift, wiggle and a release on the game; state is read back through the screen's children, its
// counters and the harness's record of sounds.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No document and no content server: the only screen on the stage is the one build puts
        // there.
        support::GameHarness::Options o;
        o.document = false;
        o.contentServer = false;
        game = std::make_unique<support::GameHarness>(o);
        Repository::GAME_STATE = std::string(STATE);
    }
    void TearDown() override {
        // The engine is taken down while the stage still exists, then the screen goes, and the
        // game last. The null check covers a test that ends before build.
        if (screen) screen->deconstructAnim();
        screen.reset();
        game.reset();
    }

    // The screen with one group holding a tool per row (at the given x in the group), a tick per
    // row, a head zone over (100..620, 100..700), a paint holder, and what the rows need.
    void build(std::vector<stepElement> rows, std::vector<double> toolX,
               const std::function<void(TestActivity&, Sprite&)>& extra = {}) {
        screen = platform::make<TestActivity>();
        screen->addChild(box("soundHolder", 360, 400, 520, 600));
        auto holder = platform::make<Sprite>();
        holder->setName("maskHolder_mc");
        screen->addChild(holder);
        auto slider = platform::make<specialSlider>();
        // A single group, so the carousel has no neighbour to slide to and a pull on a tool can't
        // change the step.
        slider->maxSteps = 1;
        auto group = platform::make<Sprite>();
        group->setName("grup1");
        // Tool positions are relative to this: a tool at -100 stands on the stage at REST_X - 100.
        group->moveTo(specialSlider::REST_X, 0);
        slider->addChild(group);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& row = rows[i];
            group->addChild(tool(row.nume, toolX[i]));
            // Added visible, yet the tests expect it hidden until the work is done, so hiding the
            // rows' ticks is left to the engine's set-up. Ticks that belong to no row are hidden
            // by the tests that add them.
            group->addChild(box(row.nume + "Bifa", toolX[i] + 40, REST_Y - 80, 20, 20));
            // Types 1 and 2 reveal a picture named after the row through the dots in
            // maskHolder_mc; type 5 drives a clip of 4 frames instead. The other types need
            // nothing here or bring their pieces through extra.
            if (row.animationType == 1 || row.animationType == 2) screen->addChild(clip(row.nume + "Mask", 360, 400, 400, 400, 3));
            if (row.animationType == 5) screen->addChild(clip(row.nume + "Anim", 360, 400, 50, 50, 4));
        }
        // Runs before the screen reaches the stage, so pieces added here are already in place when
        // the engine sets itself up.
        if (extra) extra(*screen, *group);
        // Moved only after the loop, which still reads the rows.
        screen->myElementsArray = std::move(rows);
        screen->mySlider = slider;
        // Last on purpose: joining the stage starts the set-up, which needs the rows, the slider
        // and the named children. It is also what gives the slider its place in the screen, as
        // build never adds it there.
        game->stage().addChild(screen);
    }
    [[nodiscard]] std::shared_ptr<platform::DisplayObjectContainer> group() const { return screen->mySlider->grup(1); }
    [[nodiscard]] std::shared_ptr<MovieClip> toolOf(const std::string& name) const {
        return std::dynamic_pointer_cast<MovieClip>(group()->getChildByName(name + "Btn"));
    }
    // A missing tick reads as not shown, so a false result alone doesn't prove that the tick
    // exists.
    [[nodiscard]] bool tickShown(const std::string& name) const {
        auto t = group()->getChildByName(name + "Bifa");
        return t && t->visible();
    }
    // Each dot of paint is one child of the holder, so the child count is the amount of paint laid
    // and not yet washed off or faded.
    [[nodiscard]] int dots() const {
        return std::dynamic_pointer_cast<platform::DisplayObjectContainer>(screen->getChildByName("maskHolder_mc"))->numChildren();
    }
    void frame() { game->host().stepFrame(); }
    // Presses the tool's drawing and pulls it up out of the carousel; the pointer ends at (x, y).
    void lift(const std::string& name, double x, double y) {
        // Three frames pass: press, a pull of 150 px, which is over the 100 px limit, and the move
        // to (x, y). The tool already follows during some of them, so the step counter is above 0
        // on return; tests that need an exact count subtract counter().
        auto t = toolOf(name);
        const auto at = t->localToGlobal({0, -30});
        game->press(at.x, at.y);
        frame();
        game->move(at.x, at.y - 150);
        frame();
        game->move(x, y);
        frame();
    }
    // Moves the pointer along a small circle around (x, y), a frame each, both axes changing.
    void wiggle(double x, double y, int frames) {
        // x alternates between -7 and +7 while y runs -5, +5, +5. The growing i * 0.01 keeps two
        // equal y offsets in a row apart: i = 1 gives 5.01 and i = 2 gives 5.02, so y changes on
        // each step of a call.
        for (int i = 0; i < frames; ++i) {
            game->move(x + (i % 2 ? 7 : -7), y + (i % 3 ? 5 : -5) + i * 0.01);
            frame();
        }
    }

    std::unique_ptr<support::GameHarness> game;
    std::shared_ptr<TestActivity> screen;
};

TEST_F(EngineTest, Lift_NeedsMoreThan100PxUp_AndAPressWithoutLiftMovesNothing) {
    build({{"paint", false, false, false, 0, false, "none", 1}}, {-100});
    auto t = toolOf("paint");
    const auto at = t->localToGlobal({0, -30});
    game->press(at.x, at.y);
    frame();
    // Exactly 100 px is still not a lift: the tool is pressed but stays put, even after a second
    // frame. One pixel more makes it follow.
    game->move(at.x, at.y - 100);
    frame();
    frame();
    EXPECT_TRUE(screen->lifting());
    EXPECT_FALSE(screen->following());
    game->move(at.x, at.y - 101);
    frame();
    EXPECT_TRUE(screen->following());
    // The lift ended the carousel's swipe; with no neighbour group its press is armed all the same.
    EXPECT_FALSE(screen->mySlider->swiping());
    EXPECT_TRUE(screen->mySlider->armed());
    game->release(at.x, at.y - 101);
    frame();
    // The release puts the tool back on its resting place within a frame.
    EXPECT_DOUBLE_EQ(t->x(), -100);
    EXPECT_DOUBLE_EQ(t->y(), REST_Y);

    // Pressed and let go without the lift: nothing counts, and a later touch higher up lifts nothing.
    game->press(at.x, at.y);
    frame();
    game->release(at.x, at.y);
    frame();
    // This press is 400 px above the tool, so it takes hold of nothing, and the 200 px pull that
    // follows has nothing to lift although it is twice the limit.
    game->press(at.x, at.y - 400);
    game->move(at.x, at.y - 600);
    frame();
    frame();
    EXPECT_FALSE(screen->lifting());
    EXPECT_FALSE(screen->following());
    game->release(at.x, at.y - 600);
    EXPECT_EQ(dots(), 0);
    EXPECT_DOUBLE_EQ(t->x(), -100);
}

TEST_F(EngineTest, StepCounter_55FollowFramesOfOneDragTick_ShorterOnesNever) {
    build({{"drag", false, false, false, 0, false, "none", 3}}, {-100});
    // Two drags of 30 frames give nothing: the count starts again at every release.
    for (int drag = 0; drag < 2; ++drag) {
        // Twice 30 frames makes 60, more than the 55 a tick needs, so a count carried over from
        // one drag to the next would show the tick here.
        lift("drag", 300, 600);
        const int start = screen->counter();
        wiggle(300, 600, 30 - start);
        EXPECT_EQ(screen->counter(), 30);
        game->release(300, 600);
        frame();
        EXPECT_EQ(screen->counter(), 0);
    }
    EXPECT_FALSE(tickShown("drag"));
    lift("drag", 300, 600);
    // Tops the count up to 54 whatever the lift has already used; the single frame further down is
    // the 55th.
    wiggle(300, 600, 54 - screen->counter());
    EXPECT_EQ(screen->counter(), 54);
    EXPECT_FALSE(tickShown("drag"));
    game->clearSounds();
    wiggle(300, 600, 1);
    EXPECT_TRUE(tickShown("drag"));
    EXPECT_EQ(game->playCount("clingMp3"), 1);
    // A tick already shown changes nothing.
    const int checks = screen->totalChecks();
    // As many follow frames again as earned the tick, in the same drag: neither the sound nor the
    // count of checks may repeat.
    wiggle(300, 600, 55);
    EXPECT_EQ(game->playCount("clingMp3"), 1);
    EXPECT_EQ(screen->totalChecks(), checks);
    game->release(300, 600);
}

TEST_F(EngineTest, Award_ComesWithTheFirstTickBeyondThoseCounted_AndNotOutsideTheScreenState) {
    build({{"a", false, false, false, 0, false, "none", 3}, {"b", false, false, false, 0, false, "none", 3}}, {-200, 100});
    EXPECT_EQ(screen->totalChecks(), 2);
    // A finished action is ignored while the game is in another state, so the same call has to be
    // made again once the state is back.
    Repository::GAME_STATE = "elsewhere";
    screen->actionDone("a");
    EXPECT_FALSE(tickShown("a"));
    Repository::GAME_STATE = std::string(STATE);
    screen->actionDone("a");
    screen->actionDone("b");
    EXPECT_TRUE(tickShown("a") && tickShown("b"));
    EXPECT_EQ(screen->awards, 0);  // two counted ticks shown: an extra one is still due
    // Belongs to no row, so it is not among the two counted checks. With a and b shown, this third
    // tick is the one that brings the award.
    group()->addChild(box("extraBifa", 0, 1000, 10, 10));
    group()->getChildByName("extraBifa")->setVisible(false);
    screen->actionDone("missing");  // no such tick: nothing
    EXPECT_EQ(screen->awards, 0);
    screen->actionDone("extra");
    EXPECT_EQ(screen->awards, 1);
}

TEST_F(EngineTest, Paint_LaysOneDotPerFadeIn_OnlyWhereTheFingerMovedOnBothAxes) {
    build({{"paint", false, false, false, 0, false, "none", 1}}, {-100});
    // The lift itself moves on both axes and may lay a dot, hence the count taken after it instead
    // of an assumed 0.
    lift("paint", 300, 600);
    const int before = dots();
    for (int i = 0; i < 12; ++i) {  // only sideways
        game->move(300 + i * 5, 600);
        frame();
    }
    EXPECT_EQ(dots(), before);
    // 30 frames of 33 ms moving on both axes: a dot, then none until its 0.1 s fade-in ends.
    wiggle(300, 600, 30);
    EXPECT_GE(dots(), 6);
    // 30 frames at 30 a second last 1000 ms, and one dot per 100 ms fade-in gives 10, plus one for
    // the start: 11 at most. Fade-ins end between frames, so the lower bound leaves some room.
    EXPECT_LE(dots(), 30 * 1000 / 30 / 100 + 1);
    auto picture = screen->getChildByName("paintMask");
    EXPECT_TRUE(picture->visible());
    // The holder is the picture's mask, so the picture shows only where dots lie.
    EXPECT_EQ(picture->mask(), screen->getChildByName("maskHolder_mc"));
    game->release(300, 600);
}

TEST_F(EngineTest, HeadZone_CreamStartsOnceOverTheHead_RestartsOnReentry_VoiceOncePerDrag) {
    build({{"paint", false, false, false, 0, false, "none", 1}}, {-100});
    game->clearSounds();
    lift("paint", 360, 500);  // hit zone 60 px above the finger, over the head zone
    wiggle(360, 500, 10);
    EXPECT_EQ(game->playCount("cremaMp3"), 1);
    // With the finger at 1000 the working point is at 940, below the zone's lower edge at 700.
    wiggle(360, 1000, 3);  // away: the cream stops
    const auto away = game->soundingNow();
    EXPECT_EQ(std::count(away.begin(), away.end(), "cremaMp3"), 0);
    wiggle(360, 500, 3);
    EXPECT_EQ(game->playCount("cremaMp3"), 2);
    int voices = 0;
    // Counts names that begin with the prefix, whichever number of the series was played. The tool
    // entered the head zone twice in this drag, but only the first entry may speak.
    for (const auto& s : game->playedSounds()) voices += s.rfind("voicemask", 0) == 0 ? 1 : 0;
    EXPECT_EQ(voices, 1);
    game->release(360, 500);
    frame();
    const auto now = game->soundingNow();
    EXPECT_EQ(std::count(now.begin(), now.end(), "cremaMp3"), 0);
}

TEST_F(EngineTest, VoiceSeries_RunsThroughTheLibrarysNumbers_ThenFromOne) {
    build({{"drag", false, false, false, 0, false, "none", 3}}, {-100});
    game->clearSounds();
    // Six drags with one voice each go two past the four recordings, which shows both the order
    // and the return to the first.
    for (int drag = 0; drag < 6; ++drag) {
        lift("drag", 300, 900);  // type 3: the voice at the first follow frame, far from the head too
        wiggle(300, 900, 2);
        game->release(300, 900);
        frame();
    }
    std::vector<std::string> voices;
    for (const auto& s : game->playedSounds())
        if (s.rfind("voicemask", 0) == 0) voices.push_back(s);
    // The library holds voicemask1 to voicemask4.
    EXPECT_EQ(voices, (std::vector<std::string>{"voicemask1", "voicemask2", "voicemask3", "voicemask4", "voicemask1",
                                                "voicemask2"}));
    // A series whose first number is missing too is skipped quietly.
    EXPECT_EQ(com::sounds::FxSound::playSeries("noSuchSeries", 3), 2u);
}

TEST_F(EngineTest, Flip_MirrorsTheDrawingOfALeftRestingToolOverTheRightHalfOnly) {
    // The two rows differ only in name and resting side, so any difference in mirroring comes from
    // the side. The 20 is the tilt the tool takes while held, and its sign turns with the mirrored
    // drawing.
    build({{"left", true, false, false, 20, true, "none", 3}, {"right", true, false, false, 20, true, "none", 3}}, {-100, 100});
    auto left = toolOf("left");
    lift("left", 200, 600);
    EXPECT_DOUBLE_EQ(left->getChildByName("objectDraged")->scaleX(), 1.0);
    EXPECT_DOUBLE_EQ(left->rotation(), 20.0);
    wiggle(560, 600, 2);
    EXPECT_DOUBLE_EQ(left->getChildByName("objectDraged")->scaleX(), -1.0);
    EXPECT_DOUBLE_EQ(left->rotation(), -20.0);
    // Letting go undoes both the mirroring and the tilt, so the next drag starts from the plain
    // drawing.
    game->release(560, 600);
    frame();
    EXPECT_DOUBLE_EQ(left->getChildByName("objectDraged")->scaleX(), 1.0);
    EXPECT_DOUBLE_EQ(left->rotation(), 0.0);

    auto right = toolOf("right");
    // Both halves of the screen are tried, since a tool resting on the right must keep its drawing
    // unmirrored over either.
    for (double x : {200.0, 560.0}) {
        lift("right", x, 600);
        wiggle(x, 600, 2);
        EXPECT_DOUBLE_EQ(right->getChildByName("objectDraged")->scaleX(), 1.0) << x;
        game->release(x, 600);
        frame();
    }
}

TEST_F(EngineTest, Wash_ShrinksTheDotsUnderTheTool_AndMirrorsARightRestingShowerOverTheLeftHalf) {
    build({{"paint", false, false, false, 0, false, "none", 1}, {"dus1", true, false, false, 0, true, "none", 4}}, {-200, 100});
    // Lays the paint to be washed off; without dots the final count of 0 would prove nothing.
    lift("paint", 300, 600);
    wiggle(300, 600, 20);
    game->release(300, 600);
    frame();
    ASSERT_GT(dots(), 0);
    game->clearSounds();
    lift("dus1", 300, 600);
    EXPECT_EQ(game->playCount("dusMp3"), 1);
    // Here the whole tool is mirrored, where the other mirroring test finds only its drawing
    // turned.
    EXPECT_DOUBLE_EQ(toolOf("dus1")->scaleX(), -1.0);  // resting right of its group's origin, over the left half
    wiggle(300, 600, 2);
    game->move(300, 600);
    frame();
    game->release(300, 600);
    // Gives the shrinking started during the drag time to finish, as a dot leaves the holder only
    // at its end.
    game->advance(400);
    EXPECT_EQ(dots(), 0);
    const auto now = game->soundingNow();
    EXPECT_EQ(std::count(now.begin(), now.end(), "dusMp3"), 0);
}

TEST_F(EngineTest, FadingPaint_FadesOver3sAfterTheRelease_ThenTheHolderEmpties) {
    build({{"fade", false, false, false, 0, false, "none", 2}}, {-100});
    lift("fade", 300, 600);
    wiggle(300, 600, 12);
    game->release(300, 600);
    frame();
    auto picture = screen->getChildByName("fadeMask");
    EXPECT_GT(dots(), 0);
    // About halfway through the 3 s fade: the picture is partly transparent and the dots must
    // stay, or it would vanish at once.
    game->advance(1500);
    EXPECT_GT(picture->alpha(), 0.0);
    EXPECT_LT(picture->alpha(), 1.0);
    EXPECT_GT(dots(), 0);
    // Now 3100 ms have passed since the release. The end of the fade empties the holder and clears
    // the current tool, but leaves the picture's visible flag on.
    game->advance(1600);
    EXPECT_DOUBLE_EQ(picture->alpha(), 0.0);
    EXPECT_EQ(dots(), 0);
    EXPECT_TRUE(picture->visible());
    EXPECT_EQ(screen->myObject, "");
}

TEST_F(EngineTest, Scrub_AdvancesItsClipAFramePerFrame_UpToTheLast) {
    build({{"scrub", false, false, false, 0, false, "none", 5}}, {-100});
    auto scrub = std::dynamic_pointer_cast<MovieClip>(screen->getChildByName("scrubAnim"));
    lift("scrub", 300, 600);
    // The lift has already advanced the clip by some frames, so the next check counts from here.
    // From frame 1 two more give 3; from frame 3 they would give 5, which is held at 4.
    const int after = scrub->currentFrame();
    EXPECT_GE(after, 1);
    wiggle(300, 600, 2);
    EXPECT_EQ(scrub->currentFrame(), std::min(4, after + 2));
    // More frames than the clip has left: it stays on the last one and doesn't start over.
    wiggle(300, 600, 5);
    EXPECT_EQ(scrub->currentFrame(), 4);
    game->release(300, 600);
}

TEST_F(EngineTest, Tap_APressAndReleaseWithoutSwipingEndsTheToolsUse) {
    build({{"tap", false, false, false, 0, false, "none", 7}}, {-100});
    auto at = toolOf("tap")->localToGlobal({0, -30});
    game->press(at.x, at.y);
    frame();
    // The press alone makes the tool current, before any lift.
    EXPECT_EQ(screen->myObject, "tap");
    game->release(at.x, at.y);
    frame();
    EXPECT_EQ(screen->myObject, "");
    EXPECT_EQ(screen->type(), 0);
    // The tap ends the tool's use, but does not by itself count as its work done.
    EXPECT_FALSE(tickShown("tap"));
}

TEST_F(EngineTest, Slots_ATypeSixToolIsPlacedOnTheHoveredSlot_BothFallTogether1500msLater) {
    build({{"star", false, false, false, 0, false, "none", 6}}, {-100}, [](TestActivity& screen, Sprite& group) {
        // Shares the tool's name. The set-up makes it transparent, as the first check after build
        // shows.
        screen.addChild(box("star", 360, 900, 10, 10));
        screen.addChild(box("stea1Remove", 200, 300, 60, 60));
        screen.addChild(box("stea2Remove", 520, 300, 60, 60));
        screen.addChild(box("stea1", 200, 300, 80, 80));
        screen.addChild(box("stea2", 520, 300, 80, 80));
        auto tick = box("steaBifa", 0, 1000, 10, 10);
        tick->setVisible(false);
        group.addChild(tick);
    });
    EXPECT_DOUBLE_EQ(screen->getChildByName("star")->alpha(), 0.0);
    auto s1 = screen->getChildByName("stea1");
    auto s2 = screen->getChildByName("stea2");
    // The working point is 60 px above the finger.
    lift("star", 200, 360);
    wiggle(200, 360, 2);
    // Hovering previews the slot at half strength; the release makes it solid and hides the piece
    // to be removed there.
    EXPECT_DOUBLE_EQ(s1->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(toolOf("star")->scaleX(), 1.0);
    game->release(200, 360);
    frame();
    EXPECT_DOUBLE_EQ(s1->alpha(), 1.0);
    EXPECT_FALSE(screen->getChildByName("stea1Remove")->visible());
    lift("star", 520, 360);
    wiggle(520, 360, 2);
    game->release(520, 360);
    frame();
    EXPECT_FALSE(screen->getChildByName("stea2Remove")->visible());
    // Both pieces hidden: the slots' own tick shows.
    EXPECT_TRUE(group()->getChildByName("steaBifa")->visible());
    // With the frame after the release, about 1433 ms have passed since the second placement but
    // about 1630 since the first. Nothing has fallen yet, so the 1500 ms delay runs from the
    // latest placement, and both slots wait for it together.
    game->advance(1400);
    EXPECT_DOUBLE_EQ(s1->y(), 300.0);
    game->advance(200);  // the fall starts: both slots at once
    EXPECT_GT(s1->y(), 300.0);
    EXPECT_GT(s2->y(), 300.0);
    // After the fall each slot is back at its own height and transparent, ready to be filled
    // again.
    game->advance(600);
    EXPECT_DOUBLE_EQ(s1->y(), 300.0);
    EXPECT_DOUBLE_EQ(s2->y(), 300.0);
    EXPECT_DOUBLE_EQ(s1->alpha(), 0.0);
    // Free again: a new placement works, and falls once more.
    lift("star", 200, 360);
    wiggle(200, 360, 2);
    game->release(200, 360);
    frame();
    EXPECT_DOUBLE_EQ(s1->alpha(), 1.0);
}

TEST_F(EngineTest, Trail_LeavesAFadingElementEvery80ms_WithItsSoundUntilTheRelease) {
    build({{"dus1", false, false, false, 0, false, "trail", 3}}, {-100});
    game->clearSounds();
    // Trail elements are recognised by their symbol name, the tool's name plus "Trail", among the
    // screen's direct children.
    auto trailsNow = [&] {
        int n = 0;
        for (const auto& c : screen->children()) n += c->symbolName() == "dus1Trail" ? 1 : 0;
        return n;
    };
    lift("dus1", 300, 600);
    wiggle(300, 600, 12);  // 400 ms: one element each 80 ms at most, one per frame at most
    EXPECT_GE(trailsNow(), 3);
    EXPECT_LE(trailsNow(), 6);
    EXPECT_EQ(game->playCount("liliacMp3"), 1);
    game->release(300, 600);
    frame();
    const auto now = game->soundingNow();
    EXPECT_EQ(std::count(now.begin(), now.end(), "liliacMp3"), 0);
    // Long enough for the last element to fade and remove itself; the release only stops new ones.
    game->advance(1100);
    EXPECT_EQ(trailsNow(), 0);
}

TEST_F(EngineTest, RemoveObject_PiecesUnderTheToolPlayOn_AndTheToolIsDoneWhenEveryPieceIsAtItsEnd) {
    build({{"peel", false, false, false, 0, false, "removeObject", 4}}, {-100}, [](TestActivity& screen, Sprite&) {
        // peel1 lies right under the working point, which is at y 540 when the finger is at 600.
        // peel2 is 600 px to the side, out of the tool's reach.
        screen.addChild(clip("peel1", 300, 540, 80, 80, 3));
        screen.addChild(clip("peel2", 900, 540, 80, 80, 3));
    });
    auto p1 = std::dynamic_pointer_cast<MovieClip>(screen->getChildByName("peel1"));
    auto p2 = std::dynamic_pointer_cast<MovieClip>(screen->getChildByName("peel2"));
    lift("peel", 300, 600);
    wiggle(300, 600, 3);
    EXPECT_EQ(p1->currentFrame(), 3);
    EXPECT_EQ(p2->currentFrame(), 1);
    EXPECT_FALSE(tickShown("peel"));
    // Puts the far piece at its end by hand. One more frame of dragging is still needed, as the
    // engine looks at the pieces only while the tool is in use.
    p2->gotoAndStop(platform::Value(3));
    wiggle(300, 600, 1);
    EXPECT_TRUE(tickShown("peel"));
    game->release(300, 600);
}

TEST_F(EngineTest, SetUp_IsSafeAtTheEdges_ShortNames_AMenuAtTheBottom_NoSlots) {
    // "ab" is shorter than the "Btn" ending that marks a tool, and "Btn" leaves an empty name
    // before it. Neither may be taken for a tool or break the search.
    build({{"x", false, false, false, 0, false, "none", 3}}, {-100}, [](TestActivity& screen, Sprite& group) {
        auto menu = box("menuButoane", 0, 0, 10, 10);
        screen.addChildAt(menu, 0);
        group.addChild(box("ab", 100, 1150, 40, 40));
        group.addChild(box("Btn", 200, 1150, 40, 40));
    });
    // Under the menu, at depth 0 rather than -1.
    EXPECT_EQ(screen->getChildIndex(screen->mySlider), 0);
    for (const char* name : {"ab", "Btn"}) {
        auto b = group()->getChildByName(name)->getBounds(&game->stage());
        game->press(b.x + b.width / 2, b.y + b.height / 2);
        frame();
        EXPECT_EQ(screen->myObject, "") << name;
        EXPECT_FALSE(screen->lifting()) << name;
        game->release(b.x + b.width / 2, b.y + b.height / 2);
        frame();
    }
    // A release with no tool current moves no tool and shows no tick.
    auto t = toolOf("x");
    // Comes without any press before it, so there is no current tool to put back.
    game->release(10, 10);
    frame();
    EXPECT_DOUBLE_EQ(t->x(), -100);
    EXPECT_FALSE(tickShown("x"));
}

TEST_F(EngineTest, AToolThatGoesMidDrag_IsPassedOver_UntilTheRelease) {
    build({{"paint", true, false, false, 0, true, "trail", 1}}, {-100});
    lift("paint", 300, 600);
    wiggle(300, 600, 3);
    // Holds the tool so that it outlives its removal from the group; the engine looks for it by
    // name and no longer finds it.
    auto t = toolOf("paint");
    group()->removeChild(t);
    // More than the 55 frames a tick needs, yet none may count without the tool. The row also asks
    // for a trail and mirroring, so those steps meet the missing tool too.
    wiggle(300, 600, 60);
    EXPECT_FALSE(tickShown("paint"));
    game->release(300, 600);
    frame();
    EXPECT_EQ(screen->myObject, "paint");
}

TEST_F(EngineTest, Teardown_RemovesEveryListenerItAdded_AndIsSafeTwice) {
    build({{"dus1", true, false, false, 0, true, "none", 4}}, {100});
    // Kept here because the teardown empties the screen, and the slider's listeners are checked
    // after that.
    auto slider = screen->mySlider;
    const auto stageUps = game->stage().listenerCount(platform::MouseEvent::MOUSE_UP);
    lift("dus1", 300, 600);
    // Called in the middle of a drag, with the shower sounding, and then once more; TearDown makes
    // it a third time.
    screen->deconstructAnim();
    screen->deconstructAnim();
    EXPECT_EQ(slider->listenerCount(), 0u);
    EXPECT_EQ(screen->listenerCount(platform::Event::ENTER_FRAME), 0u);
    // Exactly one listener for the release leaves the stage, so the second call must not take away
    // another's.
    EXPECT_EQ(game->stage().listenerCount(platform::MouseEvent::MOUSE_UP) + 1, stageUps);
    EXPECT_EQ(screen->numChildren(), 0);
    const auto now = game->soundingNow();
    EXPECT_EQ(std::count(now.begin(), now.end(), "dusMp3"), 0);
    // The release that would have ended the drag now reaches a screen that has been taken down,
    // and must pass without effect.
    game->release(300, 600);
    frame();
}

}  // namespace
