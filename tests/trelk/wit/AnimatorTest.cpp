// The millisecond animator on a virtual clock: runs, delays, links and cycles, pause, flush,
// options records and the shared instance.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/display/Sprite.h"
#include "platform/events/Event.h"
#include "platform/events/EventDispatcher.h"
#include "platform/time/Clock.h"
#include "trelk/wit/Animator.h"

using namespace platform;
using trelk::wit::AnimationObject;
using trelk::wit::Animator;
using trelk::wit::Easing;

namespace {

// Wraps a handler that returns nothing as a callable Value. The inner lambda owns the moved
// std::function and answers an empty Value, so handlers can be written without a return.
Value fn(std::function<void(const List&)> f) {
    return Value(Function([f = std::move(f)](const List& args) {
        f(args);
        return Value();
    }));
}

Value to(std::string_view property, double target) { return Value::record({{std::string(property), target}}); }

// The clock is declared before the animator and the clip, so it is built first and destroyed last.
// Each test gets a fresh fixture, which is why times and the ends counter start from 0.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override { clock.makeCurrent(); }
    // One display frame at clock time t.
    void frameAt(std::int64_t t) {
        // The time has to be set before the broadcast: the animator measures its runs by the clock
        // while it handles the frame, so the other order would show the previous moment.
        clock.setVirtualTime(t);
        EventDispatcher::broadcast(Event::ENTER_FRAME);
    }
    // Frames every step ms after the current time, up to and including t.
    void framesTo(std::int64_t t, std::int64_t step = 33) {
        // The last frame falls on the last whole step, which may be short of t: from 0 with the
        // default step, framesTo(100) stops at 99.
        for (std::int64_t now = Clock::now() + step; now <= t; now += step) frameAt(now);
    }

    Clock clock{Clock::Kind::Virtual};
    std::shared_ptr<Animator> animator = make<Animator>();
    std::shared_ptr<Sprite> clip = make<Sprite>();
    int ends = 0;
    Value countEnds = fn([this](const List&) { ++ends; });
};

}  // namespace

TEST_F(AnimatorTest, LinearRunMovesInThousandthsThenSetsTheTargetAndEndsOnce) {
    // With no delay the run counts from the clock time of the call, here 0, so the frame at 333 is
    // 333 thousandths of the way: 333 steps of 0.1 make 33.3.
    animator->add(clip, 1000, to("x", 100), Value::record({{"endFunction", countEnds}}));
    frameAt(333);
    EXPECT_NEAR(clip->x(), 33.3, 1e-9);
    frameAt(1000);
    EXPECT_DOUBLE_EQ(clip->x(), 100);  // the curve's own value at the end
    // A run ends only when more than its length has passed. At exactly 1000 ms the clip is already
    // at 100, but the animation stays listed and its end function waits for the frame at 1033.
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(animator->getAnimationsNumber(), 1);
    frameAt(1033);
    EXPECT_EQ(clip->x(), 100);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(animator->getAnimationsNumber(), 0);
    EXPECT_FALSE(animator->hasStarted());  // no per-frame listener while idle
    frameAt(1066);
    EXPECT_EQ(ends, 1);
}

TEST_F(AnimatorTest, ZeroLengthRunTakesItsTargetsAtTheFirstFramePastItsStart) {
    frameAt(100);
    auto a = animator->add(clip, 0, to("x", 50), Value::record({{"endFunction", countEnds}}));
    frameAt(100);  // a frame at the start itself: progress 0, nothing ends
    EXPECT_EQ(clip->x(), 0);
    EXPECT_EQ(ends, 0);
    // 33 ms is more than the length of 0, so this frame counts as past the end: the target is set
    // outright and the end function runs.
    frameAt(133);
    EXPECT_EQ(clip->x(), 50);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(a->active);
}

TEST_F(AnimatorTest, DelayCountsDownFrameByFrameAndCreditsTheOvershoot) {
    auto a = animator->add(clip, 1000, to("x", 100), Value::record({{"delay", 100}}));
    struct Step {
        std::int64_t time;
        std::int64_t delay;
        bool started;
        double x;
    };
    // Each frame takes off the time since the one before: 100 - 40 - 40 - 40 = -20. The frame at
    // 120 uses up the delay but doesn't start the run; the one at 160 fixes the start at 160 - 20
    // = 140 and still leaves x at 0. At 200 the run is 60 ms old, hence 6.
    const Step steps[] = {{40, 60, false, 0}, {80, 20, false, 0}, {120, -20, false, 0},
                          {160, -20, true, 0}, {200, -20, true, 6}};
    for (const auto& s : steps) {
        frameAt(s.time);
        EXPECT_EQ(a->delay, s.delay) << "at " << s.time;
        EXPECT_EQ(a->hasStarted, s.started) << "at " << s.time;
        EXPECT_NEAR(clip->x(), s.x, 1e-9) << "at " << s.time;
    }
    EXPECT_EQ(a->timeStarted, 140);  // 20 ms before the frame that fixed it
}

TEST_F(AnimatorTest, EnlistingAgainRestartsFromCurrentValuesWithTheFullDelay) {
    auto a = animator->add(clip, 1000, to("x", 100), Value::record({{"delay", 50}}));
    // The frame at 50 brings the delay to 0 and the one at 100 fixes the start, so at 550 the run
    // is 450 ms old and x is 45.
    framesTo(550, 50);
    EXPECT_NEAR(clip->x(), 45, 1e-9);
    // Enlisting an active animation replaces its run: the used-up delay is back at 50 and the
    // starting value is read anew from the clip, 45 and not the first run's 0.
    animator->enlist(a);
    EXPECT_EQ(a->delay, 50);
    EXPECT_EQ(a->initialProperties["x"], 45);
    EXPECT_EQ(animator->getAnimationsNumber(), 1);  // each animation at most once
}

TEST_F(AnimatorTest, LinkCycleOfTwoPulsesUntilKilled) {
    clip->setScale(1);
    auto grow = animator->create(clip, 1000, Value::record({{"scaleX", 1.2}}));
    auto shrink = animator->create(clip, 1000, Value::record({{"scaleX", 1.0}}));
    // The two links point at each other, so the pulse has no end of its own; something has to cut
    // a link, as the kill below does.
    grow->setLink(shrink);
    shrink->setLink(grow);
    animator->enlist(grow);
    frameAt(1000);
    EXPECT_DOUBLE_EQ(clip->scaleX(), 1.2);
    frameAt(1040);  // grow ends; shrink starts now and is not reached in this pass
    EXPECT_TRUE(shrink->active);
    EXPECT_FALSE(grow->active);
    EXPECT_DOUBLE_EQ(clip->scaleX(), 1.2);
    // Shrink counts from 1040, the frame in which grow ended, and not from grow's nominal end at
    // 1000. At 1540 it is 500 ms old, half way from 1.2 to 1.0. Every hand-over thus pushes the
    // cycle back by the overshoot.
    frameAt(1540);
    EXPECT_NEAR(clip->scaleX(), 1.1, 1e-9);
    frameAt(2080);  // shrink ends, grow again
    EXPECT_DOUBLE_EQ(clip->scaleX(), 1.0);
    EXPECT_TRUE(grow->active);
    frameAt(2580);
    EXPECT_NEAR(clip->scaleX(), 1.1, 1e-9);

    // Were the link kept, killing grow would start shrink at once. Dropping it leaves the scale at
    // the 1.1 of the last frame, however far the clock then runs.
    grow->kill();  // defaults: links cleared, the pulse ends for good
    frameAt(5000);
    frameAt(9000);
    EXPECT_NEAR(clip->scaleX(), 1.1, 1e-9);
    EXPECT_EQ(animator->getAnimationsNumber(), 0);
    EXPECT_TRUE(grow->link.empty());
    EXPECT_FALSE(shrink->active);
}

TEST_F(AnimatorTest, KillKeepingLinksHandsOverAtOnce) {
    auto grow = animator->create(clip, 1000, to("x", 100));
    auto back = animator->create(clip, 1000, to("x", 0), Value::record({{"endFunction", countEnds}}));
    grow->setLink(back);
    back->setLink(grow);
    animator->enlist(grow);
    frameAt(500);
    // The first argument asks for the end function, the second keeps the links. Back therefore
    // starts at clock 500 from x = 50, and at 1000 it is half way to 0, at 25.
    grow->kill(false, true);
    EXPECT_TRUE(back->active);
    EXPECT_EQ(back->initialProperties["x"], 50);  // the values stay where the kill found them
    EXPECT_EQ(clip->x(), 50);
    frameAt(1000);
    EXPECT_NEAR(clip->x(), 25, 1e-9);
    // Back still links to grow here. Because the links are not kept, grow isn't started again and
    // the active count falls to 0.
    back->kill(true);  // with the end function, without links
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(animator->getAnimationsNumber(), 0);
}

TEST_F(AnimatorTest, KillOfANeverEnlistedAnimationDoesNothing) {
    auto a = animator->create(clip, 100, to("x", 10), Value::record({{"endFunction", countEnds}}));
    // Both arguments ask for follow-up work, yet an animation that was never enlisted has no run
    // to end, so the end function stays uncalled and x is untouched.
    a->kill(true, true);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(clip->x(), 0);
}

TEST_F(AnimatorTest, PauseOfTwoSecondsLeavesTheRemainingDelayOrRunUnchanged) {
    struct Case {
        const char* when;
        std::int64_t delay;
        std::int64_t pauseAt;  // after the enlist
    };
    const Case cases[] = {{"mid-delay", 400, 200}, {"mid-run", 0, 500}, {"mid-run after a delay", 300, 700}};
    for (const auto& c : cases) {
        // A twin that is never paused runs the same course 2000 ms earlier.
        auto paused = make<Sprite>();
        auto twin = make<Sprite>();
        // The clock runs on from case to case, so every time is taken relative to this start: the
        // three cases begin at 0, 4000 and 8000.
        const std::int64_t t0 = Clock::now();
        auto a = animator->add(paused, 1000, to("x", 100), Value::record({{"delay", c.delay}}));
        auto b = animator->add(twin, 1000, to("x", 100), Value::record({{"delay", c.delay}}));
        std::vector<double> course;
        for (std::int64_t t = 100; t <= c.pauseAt; t += 100) frameAt(t0 + t);
        a->pause();
        const double held = paused->x();
        EXPECT_EQ(animator->pauseList().size(), 1u) << c.when;
        // Records the twin's x at each frame after the pause point up to +2000. The comparison
        // loop below must keep the same bounds and step, or course[i] would belong to another
        // moment.
        for (std::int64_t t = c.pauseAt + 100; t <= 2000; t += 100) {
            frameAt(t0 + t);
            course.push_back(twin->x());
        }
        EXPECT_EQ(paused->x(), held) << c.when;
        // Brings the clock to exactly 2000 ms after the pause before resuming. In the mid-run case
        // the pause lasts from +500 to +2500, so the paused clip shows at +2600 the 60 its twin
        // had at +600.
        frameAt(t0 + c.pauseAt + 2000);
        a->resume();
        EXPECT_TRUE(animator->pauseList().empty()) << c.when;
        std::size_t i = 0;
        for (std::int64_t t = c.pauseAt + 100; t <= 2000; t += 100, ++i) {
            frameAt(t0 + t + 2000);
            EXPECT_DOUBLE_EQ(paused->x(), course[i]) << c.when << " at +" << t;
        }
        EXPECT_FALSE(a->active) << c.when;
        EXPECT_FALSE(b->active) << c.when;
    }
}

TEST_F(AnimatorTest, KillAndEnlistTakeAnAnimationOutOfThePausedSet) {
    auto a = animator->add(clip, 1000, to("x", 100));
    a->pause();
    a->kill();
    EXPECT_TRUE(animator->pauseList().empty());
    auto b = animator->add(clip, 1000, to("y", 100));
    b->pause();
    // Enlisting a paused animation directly lifts the pause as well: it leaves the paused set, its
    // flag is cleared and it runs from the current time, here 0.
    animator->enlist(b);
    EXPECT_TRUE(animator->pauseList().empty());
    EXPECT_FALSE(b->isPaused);
    frameAt(500);
    EXPECT_NEAR(clip->y(), 50, 1e-9);
}

TEST_F(AnimatorTest, APausedLinkIsEnlistedPausedAndLogged) {
    LogCapture log;
    auto a = animator->add(clip, 100, to("x", 10));
    auto next = animator->create(clip, 100, to("x", 20), Value::record({{"id", "second"}}));
    // The flag takes effect when the link is followed: at 133 the first run ends and next goes
    // into the paused set, not the active one, which is why the active count is 0.
    next->pause();  // never enlisted: only the flag
    EXPECT_TRUE(animator->pauseList().empty());
    a->setLink(next);
    frameAt(133);
    EXPECT_TRUE(log.contains("<> link is paused second"));
    EXPECT_EQ(animator->pauseList().size(), 1u);
    EXPECT_EQ(animator->getAnimationsNumber(), 0);
    // The run begins with the resume at 133 and starts from the 10 that the first run left. At 183
    // it is half way to 20, so x is 15.
    next->resume();
    frameAt(183);
    EXPECT_NEAR(clip->x(), 15, 1e-9);
}

TEST_F(AnimatorTest, PausedBeforeItWasEverEnlisted_ADirectEnlistRunsItToItsEndAndLeavesNoFrameListener) {
    auto a = animator->create(clip, 100, to("x", 10), Value::record({{"endFunction", countEnds}}));
    a->pause();  // never enlisted: only the flag, which matters only for a link start
    animator->enlist(a);
    EXPECT_FALSE(a->isPaused);
    frameAt(50);
    EXPECT_NEAR(clip->x(), 5, 1e-9);
    frameAt(133);
    EXPECT_DOUBLE_EQ(clip->x(), 10);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(animator->getAnimationsNumber(), 0);
    EXPECT_FALSE(animator->hasStarted());
}

TEST_F(AnimatorTest, FlushEmptiesTheActiveSetSilently_ThenANewRunWorks) {
    auto a = animator->add(clip, 1000, to("x", 100), Value::record({{"endFunction", countEnds}}));
    auto link = animator->create(clip, 1000, to("y", 100));
    a->setLink(link);
    auto paused = animator->add(clip, 1000, to("alpha", 0));
    paused->pause();
    frameAt(500);
    // Flush drops active runs without finishing them: x stays at 50, no end function is called and
    // the link isn't followed. The paused set is left alone, so the alpha animation could still be
    // resumed.
    animator->flush();
    EXPECT_EQ(animator->getAnimationsNumber(), 0);
    EXPECT_FALSE(animator->hasStarted());
    EXPECT_EQ(animator->pauseList().size(), 1u);
    frameAt(2000);
    EXPECT_NEAR(clip->x(), 50, 1e-9);
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(link->active);

    // Also shows that the frame listener, gone after the flush, comes back with a new run. It
    // starts at clock 2000, so 2050 is half of its 100 ms.
    animator->add(clip, 100, to("rotation", 90));
    frameAt(2050);
    EXPECT_NEAR(clip->rotation(), 45, 1e-9);
}

TEST_F(AnimatorTest, ResetReplaysFromTheStartValues) {
    auto a = animator->add(clip, 1000, to("x", 100));
    frameAt(600);
    // Unlike enlisting again, a reset keeps the start values of the first run. The frame at 700
    // only sets the new start and leaves x at 60; at 800 the run is 100 ms old and counts from 0,
    // giving 10. Starting from the current 60 would give 64.
    a->reset();
    frameAt(700);  // fixes the new start
    EXPECT_NEAR(clip->x(), 60, 1e-9);
    frameAt(800);
    EXPECT_NEAR(clip->x(), 10, 1e-9);
}

TEST_F(AnimatorTest, TheLaterEnlistedAnimationOfAPropertyWinsEachFrame) {
    auto first = animator->add(clip, 1000, to("x", 100));
    animator->add(clip, 1000, to("x", 200));
    // Both write x in this frame, in the order they were enlisted: the first puts 50, then the
    // second overwrites it with 100.
    frameAt(500);
    EXPECT_NEAR(clip->x(), 100, 1e-9);  // the second's value
    animator->enlist(first);  // now last in order; it catches up to 50, then restarts from there
    EXPECT_EQ(first->initialProperties["x"], 50);
    // The second, now earlier in order, writes 200; the first then writes half way from 50 to 100,
    // which is 75.
    frameAt(1000);
    EXPECT_NEAR(clip->x(), 75, 1e-9);
}

TEST_F(AnimatorTest, EndParametersAreTheEndFunctionsArguments) {
    List got;
    // The list is spread out, so the function gets two arguments, 3 and 4, and not one list.
    animator->add(clip, 10, to("x", 1),
                  Value::record({{"endFunction", fn([&got](const List& args) { got = args; })},
                                 {"endParameters", Value::list({3, 4})}}));
    frameAt(20);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].toInt(), 3);
    EXPECT_EQ(got[1].toInt(), 4);
}

TEST_F(AnimatorTest, OptionsAreCopiedByName_KnownOnesTypedAndOthersKept) {
    int frames = 0;
    auto a = animator->create(clip, 1000.7, to("x", 100),
                              Value::record({{"ratioGrow", 0.01},
                                             {"ease", Easing::value(&Easing::easeIn)},
                                             {"onFrame", fn([&frames](const List&) { ++frames; })},
                                             {"id", "pan"},
                                             {"animationTime", 5},
                                             {"colour", "red"}}));
    // The animationTime of 5 in the record doesn't override the length passed as an argument.
    EXPECT_EQ(a->animationTime, 1000);  // from the argument, fraction dropped
    // The size is the inverse of the step: a ratioGrow of 0.01 gives 100 steps for the whole way.
    EXPECT_EQ(a->ratioSize, 100);
    EXPECT_EQ(a->id, "pan");
    EXPECT_EQ(a->getProperty("colour")->str(), "red");
    EXPECT_EQ(Easing::fromValue(*a->getProperty("ease")), &Easing::easeIn);
    animator->enlist(a);
    frameAt(500);
    EXPECT_NEAR(clip->x(), 12, 1e-9);  // easeIn 0.125 in hundredths: 12 steps
    EXPECT_EQ(frames, 1);
}

TEST_F(AnimatorTest, TheTargetsExtraRecordServesAsOptionsWhenNoneAreGiven) {
    auto a = animator->add(clip, 100,
                           Value::record({{"x", 10}, {"extra", Value::record({{"endFunction", countEnds}})}}));
    EXPECT_EQ(a->targetProperties.count("extra"), 0u);
    frameAt(200);
    EXPECT_EQ(clip->x(), 10);
    EXPECT_EQ(ends, 1);
}

TEST_F(AnimatorTest, AListOfLinksStartsInListOrderWhenTheRunEnds) {
    auto alpha = animator->create(clip, 100, to("alpha", 0));
    auto y = animator->create(clip, 100, to("y", 10));
    animator->add(clip, 100, to("x", 10), Value::record({{"link", Value::list({Value(alpha), Value(y)})}}));
    // The first run ends here and both links start at 133, so at 183 each is half way: y at 5 of
    // 10, alpha at 0.5 between 1 and 0.
    frameAt(133);
    ASSERT_EQ(animator->getAnimationsNumber(), 2);
    EXPECT_EQ(animator->animationList()[0], alpha);
    EXPECT_EQ(animator->animationList()[1], y);
    EXPECT_EQ(clip->x(), 10);  // the ended run's values were final before the links read theirs
    frameAt(183);
    EXPECT_NEAR(clip->y(), 5, 1e-9);
    EXPECT_NEAR(clip->alpha(), 0.5, 1e-9);
}

TEST_F(AnimatorTest, ARatioGrowOfAHundredthMovesInHundredths) {
    animator->add(clip, 1000, to("x", 100), Value::record({{"ratioGrow", 0.01}}));
    // 339 ms of 1000 are 33.9 hundredths; the fraction of a step is dropped, leaving 33 steps of
    // 1.
    frameAt(339);
    EXPECT_NEAR(clip->x(), 33, 1e-9);
}

TEST_F(AnimatorTest, AnimationOfAnObjectThatIsGoneRunsOutHarmlessly) {
    auto gone = make<Sprite>();
    animator->add(gone, 100, to("x", 10), Value::record({{"endFunction", countEnds}}));
    // Gives up the test's own reference while the run is active. Time still counts for the
    // animation, so the end function is called at 150, past its 100 ms.
    gone.reset();
    frameAt(50);
    frameAt(150);
    EXPECT_EQ(ends, 1);
}

TEST(AnimatorShared, SummonMakesOneMainThatCannotBeSet) {
    Animator::summon();
    auto first = Animator::main();
    ASSERT_TRUE(first);
    Animator::summon();
    EXPECT_EQ(Animator::main(), first);
    LogCapture log;
    // Trying to replace the shared instance leaves it in place and writes a log line instead of
    // failing.
    Animator::setMain(make<Animator>());
    EXPECT_EQ(Animator::main(), first);
    EXPECT_TRUE(log.contains("I'm the one that cannot be set! [object Animator]  spoke."));
}

TEST(AnimatorShared, ClassLevelEnlistRunsOnMain) {
    Clock clock{Clock::Kind::Virtual};
    clock.makeCurrent();
    // Summoning again is harmless when the shared instance exists, and it lets this test run alone
    // or in any order.
    Animator::summon();
    auto clip = make<Sprite>();
    auto a = make<AnimationObject>(clip, 100, to("y", 10));
    Animator::enlistOnMain(a);
    EXPECT_EQ(a->animator(), Animator::main());
    clock.setVirtualTime(50);
    EventDispatcher::broadcast(Event::ENTER_FRAME);
    EXPECT_NEAR(clip->y(), 5, 1e-9);
    // The run is only half done and the shared animator outlives this test, so it is taken out
    // before the local clock goes away.
    a->kill();
}

TEST(AnimatorDebug, TestListenerLogsTheAnimationAndItsId) {
    auto a = make<AnimationObject>(make<Sprite>(), 100, to("y", 10), Value::record({{"id", "probe"}}));
    LogCapture log;
    Event e{"anything"};
    a->test(e);
    EXPECT_TRUE(log.contains("<<<[object AnimationObject] probe"));
    auto animator = make<Animator>();
    // The call answers true on every second time when given 2, and the counter k is back at 0
    // after that.
    EXPECT_FALSE(animator->traceAt(2));
    EXPECT_TRUE(animator->traceAt(2));
    EXPECT_EQ(animator->k, 0);
}
