/*
 * Checks how a movie clip's playhead moves and when its frame scripts run. Scripts append to a
 * shared log, and tests compare that log after stepping the stage, which shows both what ran and
 * in what order. A pass walks down from the stage: a clip on its first pass runs frame 1 in place,
 * and later passes advance it if it is playing. A goto acts at once and needs neither a pass nor a
 * stage.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"

using namespace platform;

namespace {
struct Fixture {
    std::shared_ptr<Stage> stage = make<Stage>();
    std::vector<std::string> log;

    // A clip of n frames whose scripts record "<tag><frame>".
    std::shared_ptr<MovieClip> clip(int frames, const std::string& tag = "") {
        auto c = make<MovieClip>();
        c->setTotalFrames(frames);
        for (int f = 0; f < frames; ++f) {
            // Script indexes count from 0 while frames count from 1, hence f + 1 in the log. The
            // lambda keeps a pointer to this fixture, so a clip's scripts must not run after the
            // fixture is gone.
            c->addFrameScript(f, [this, tag, f] { log.push_back(tag + std::to_string(f + 1)); });
        }
        return c;
    }
    void pass(int times = 1) {
        for (int i = 0; i < times; ++i) MovieClip::advanceTimelines(*stage);
    }
};
using Log_ = std::vector<std::string>;
}  // namespace

TEST(FrameScripts, RunOnEnteringEachFrameAndPlayingWrapsToOne) {
    Fixture f;
    auto c = f.clip(3);
    f.stage->addChild(c);
    EXPECT_TRUE(f.log.empty());  // nothing runs before the first pass
    f.pass();
    EXPECT_EQ(f.log, (Log_{"1"}));
    EXPECT_EQ(c->currentFrame(), 1);
    // From frame 1 these three passes enter 2, 3 and, after the wrap, 1 again.
    f.pass(3);
    EXPECT_EQ(f.log, (Log_{"1", "2", "3", "1"}));
    EXPECT_EQ(c->currentFrame(), 1);
}

TEST(FrameScripts, GotoRunsTheTargetScriptBeforeReturningAndReplacesThePendingFirstFrame) {
    Fixture f;
    auto c = f.clip(4);
    f.stage->addChild(c);
    // Called before any pass, so it takes the place of the first-frame run that was still pending.
    c->gotoAndStop(3);
    EXPECT_EQ(f.log, (Log_{"3"}));
    EXPECT_FALSE(c->isPlaying());
    f.pass(2);
    EXPECT_EQ(f.log, (Log_{"3"}));  // stopped, and frame 1 never ran
    c->gotoAndPlay(3);              // the frame already shown runs nothing again
    EXPECT_EQ(f.log, (Log_{"3"}));
    f.pass();
    EXPECT_EQ(f.log, (Log_{"3", "4"}));
}

TEST(FrameScripts, StopOnFrameOneMeansTheClipNeverMovesOnItsOwn) {
    Fixture f;
    auto c = f.clip(5);
    // Replaces the recording script at the same index, which is why the log holds "stop" and no
    // "1". Capturing c by reference also avoids a clip that owns a script that owns the clip.
    c->addFrameScript(0, [&] {
        f.log.push_back("stop");
        c->stop();
    });
    f.stage->addChild(c);
    f.pass(6);
    EXPECT_EQ(f.log, (Log_{"stop"}));
    EXPECT_EQ(c->currentFrame(), 1);
}

TEST(FrameScripts, AOneFrameClipRunsItsScriptOnceAndNeverAdvances) {
    Fixture f;
    auto c = f.clip(1);
    f.stage->addChild(c);
    f.pass(4);
    EXPECT_EQ(f.log, (Log_{"1"}));
    // The clip still counts as playing, but with nowhere else to go it does not enter frame 1
    // again, so the script does not repeat.
    EXPECT_TRUE(c->isPlaying());
}

TEST(FrameScripts, AnEmptyFunctionRemovesTheScript) {
    Fixture f;
    auto c = f.clip(2);
    // Index 1 is frame 2. The playhead still passes through it, so the three passes visit 1, 2 and
    // 1 and only frame 2 is silent.
    c->addFrameScript(1, nullptr);
    f.stage->addChild(c);
    f.pass(3);
    EXPECT_EQ(f.log, (Log_{"1", "1"}));
}

TEST(FrameScripts, AScriptMayGotoStopOrPlayItsOwnClip) {
    Fixture f;
    auto c = f.clip(6);
    c->addFrameScript(1, [&] {
        f.log.push_back("jump");
        // Frame 5's script runs inside this call, so "5" is logged before "after". When the outer
        // script ends the playhead must stay on 5, and the next pass moves to 6.
        c->gotoAndPlay(5);
        f.log.push_back("after");
    });
    f.stage->addChild(c);
    f.pass(2);
    EXPECT_EQ(f.log, (Log_{"1", "jump", "5", "after"}));
    EXPECT_EQ(c->currentFrame(), 5);
    f.pass();
    EXPECT_EQ(c->currentFrame(), 6);
}

TEST(FrameScripts, FramesThatJumpToEachOtherForeverAreStoppedWithALogLine) {
    Fixture f;
    LogCapture capture;
    auto c = make<MovieClip>();
    c->setTotalFrames(3);
    // Index 1 is frame 2, which jumps to 3, and index 2 is frame 3, which jumps back. The second
    // pass enters this loop and could not return without a limit on such jumps.
    c->addFrameScript(1, [&] { c->gotoAndPlay(3); });
    c->addFrameScript(2, [&] { c->gotoAndPlay(2); });
    f.stage->addChild(c);
    f.pass(2);
    EXPECT_TRUE(capture.contains("keep jumping"));
    EXPECT_FALSE(c->isPlaying());
}

TEST(Labels, CurrentLabelIsTheNearestAtOrBeforeAndFrameLabelOnlyExact) {
    auto c = make<MovieClip>();
    c->setTotalFrames(10);
    c->addFrameLabel("intro", 1);
    c->addFrameLabel("loop", 4);
    c->addFrameLabel("end", 9);
    struct Case {
        int frame;
        const char* label;
        const char* frameLabel;
    };
    // Frame 3 lies between labels, so the current label is still "intro" from frame 1 while the
    // exact frame label is empty. Frame 10 likewise keeps "end" from frame 9.
    for (const Case& k : {Case{1, "intro", "intro"}, Case{3, "intro", ""}, Case{4, "loop", "loop"},
                          Case{8, "loop", ""}, Case{10, "end", ""}}) {
        c->gotoAndStop(k.frame);
        EXPECT_EQ(c->currentLabel(), k.label) << k.frame;
        EXPECT_EQ(c->currentFrameLabel(), k.frameLabel) << k.frame;
        EXPECT_EQ(c->getProperty("currentLabel")->toString(), k.label);
    }
    c->gotoAndPlay("loop");
    EXPECT_EQ(c->currentFrame(), 4);
    EXPECT_TRUE(c->isPlaying());
    c->gotoAndStop(std::string("end"));
    EXPECT_EQ(c->currentFrame(), 9);
}

TEST(Labels, AnUnknownLabelIsLoggedAndIgnored) {
    LogCapture capture;
    auto c = make<MovieClip>();
    c->setTotalFrames(5);
    c->gotoAndStop(3);
    // A failed lookup must change nothing: the clip stays on frame 3 and also stays stopped,
    // although the call asks it to play.
    c->gotoAndPlay("nowhere");
    EXPECT_EQ(c->currentFrame(), 3);
    EXPECT_FALSE(c->isPlaying());
    EXPECT_TRUE(capture.contains("no frame label \"nowhere\""));
}

TEST(Playhead, NextPrevAndGotoStayInsideTheTimeline) {
    auto c = make<MovieClip>();
    c->setTotalFrames(3);
    c->nextFrame();
    c->nextFrame();
    // The third step starts on the last frame and stays there: stepping does not wrap as playing
    // does.
    c->nextFrame();
    EXPECT_EQ(c->currentFrame(), 3);
    EXPECT_FALSE(c->isPlaying());
    c->prevFrame();
    EXPECT_EQ(c->currentFrame(), 2);
    c->gotoAndStop(99);
    EXPECT_EQ(c->currentFrame(), 3);
    c->gotoAndStop(-4);
    EXPECT_EQ(c->currentFrame(), 1);
    EXPECT_EQ(c->getProperty("totalFrames")->toInt(), 3);
    EXPECT_FALSE(c->setProperty("currentFrame", Value(2)));  // read-only
    EXPECT_EQ(c->getProperty("currentFrame")->toInt(), 1);
}

TEST(FramePass, VisitsParentsFirstInChildOrder) {
    Fixture f;
    auto parent = f.clip(2, "p");
    auto a = f.clip(2, "a");
    auto b = f.clip(2, "b");
    auto inner = f.clip(2, "i");
    parent->addChild(a);
    a->addChild(inner);
    parent->addChild(b);
    f.stage->addChild(parent);
    f.pass();
    // The walk is depth first: i1 comes before b1 because all of a's subtree is visited before its
    // next sibling.
    EXPECT_EQ(f.log, (Log_{"p1", "a1", "i1", "b1"}));
}

TEST(FramePass, TimelinesOffTheStageDoNotAdvance) {
    Fixture f;
    auto holder = make<MovieClip>();
    auto c = f.clip(3);
    holder->addChild(c);
    f.pass(3);
    EXPECT_TRUE(f.log.empty());
    // The first-frame run is kept, not lost, so the clip starts from frame 1 once its holder joins
    // the stage.
    EXPECT_TRUE(c->firstFramePending());
    f.stage->addChild(holder);
    f.pass(2);
    EXPECT_EQ(f.log, (Log_{"1", "2"}));
    f.stage->removeChild(holder);
    f.pass(2);
    EXPECT_EQ(c->currentFrame(), 2);
}

TEST(FramePass, AClipMayRemoveItselfOrItsParentInsideItsOwnScript) {
    Fixture f;
    auto parent = make<MovieClip>();
    auto self = f.clip(3, "s");
    auto sibling = f.clip(3, "x");
    parent->addChild(self);
    parent->addChild(sibling);
    f.stage->addChild(parent);
    std::weak_ptr<MovieClip> watch = self;
    // Captures a raw pointer because a shared one, stored in the clip's own script, would keep the
    // clip alive and watch would never expire.
    self->addFrameScript(1, [&f, raw = self.get()] {
        f.log.push_back("s2");
        raw->parent()->removeChild(raw);
    });
    self.reset();  // only the display list holds it now
    f.pass(2);
    EXPECT_TRUE(watch.expired());
    // x2 shows that the sibling is still visited in the pass in which self left the child list
    // before it.
    EXPECT_EQ(f.log, (Log_{"s1", "x1", "s2", "x2"}));

    // Index 2 is frame 3, which the sibling enters on the next pass. The script takes the parent
    // off the stage, so the pass after that finds nothing to run.
    sibling->addFrameScript(2, [&f, raw = sibling.get()] {
        f.log.push_back("x3");
        raw->parent()->parent()->removeChild(raw->parent());
    });
    f.pass(2);
    EXPECT_EQ(f.log.back(), "x3");
    EXPECT_EQ(f.stage->numChildren(), 0);
}

TEST(FramePass, AClipAddedDuringAPassStartsOnTheNextPass) {
    Fixture f;
    auto spawner = f.clip(2, "a");
    auto late = f.clip(2, "b");
    spawner->addFrameScript(1, [&] {
        f.log.push_back("a2");
        // Added while the second pass is under way, late is not visited until the third. By then
        // the spawner has wrapped to frame 1, so a1 comes before b1.
        f.stage->addChild(late);
    });
    f.stage->addChild(spawner);
    f.pass(2);
    EXPECT_EQ(f.log, (Log_{"a1", "a2"}));
    EXPECT_TRUE(late->firstFramePending());
    f.pass();
    EXPECT_EQ(f.log, (Log_{"a1", "a2", "a1", "b1"}));
}
