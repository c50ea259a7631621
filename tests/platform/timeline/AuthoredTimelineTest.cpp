/*
 * Checks that timelines written as JSON build movie clips whose children move, appear and leave,
 * and whose actions run, on the right frames. The fixture loads the text into a library and makes
 * it current; tests then create a symbol by name and either jump it to a frame or put it on a
 * stage and step it by passes. The first pass runs frame 1 without moving the playhead, so a new
 * clip that nothing stops or jumps is on frame n after n passes, up to its last frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/library/FrameScriptRegistry.h"
#include "platform/library/Library.h"

using namespace platform;

namespace {
// In Slide, box has keys at frame 1, at the label middle (frame 11) and at 16, and only the first
// one tweens. No test binds nobodyKnowsMe, which is how the log line for an unknown script is
// reached.
constexpr const char* TIMELINES = R"({
  "symbols": {
    "Dot": {"kind": "shape", "drawing": [{"fill": "#ff0000", "circle": [0, 0, 5]}]},
    "Slide": {
      "frames": 20,
      "labels": {"middle": 11},
      "children": [
        {"name": "box", "symbol": "Dot", "y": 7,
         "keyframes": {"1": {"x": 0, "alpha": 0, "rotation": 0, "tween": true},
                       "middle": {"x": 100, "alpha": 1, "rotation": 90},
                       "16": {"x": 40}}}
      ]
    },
    "Spans": {
      "frames": 8,
      "children": [
        {"name": "bg", "drawing": [{"fill": "#000000", "rect": [0, 0, 10, 10]}]},
        {"name": "flash", "symbol": "Dot", "frames": [3, 5], "x": 4},
        {"name": "top", "symbol": "Dot"}
      ]
    },
    "Acting": {
      "frames": 6,
      "labels": {"again": 2},
      "children": [{"name": "inner", "symbol": "Slide"}],
      "actions": {
        "1": [{"stop": true, "target": "inner"}, {"set": "alpha", "value": 0.5, "target": "inner"}],
        "3": [{"dispatch": "reached", "bubbles": true}, {"script": "countMe"}, {"script": "nobodyKnowsMe"}],
        "4": [{"gotoAndPlay": 6}],
        "6": ["stop"]
      }
    },
    "Leaver": {"frames": 3, "actions": {"2": ["removeSelf"]}},
    "OneShot": {"frames": 3, "actions": {"1": ["stop"]}}
  }
})";

struct Fixture {
    std::shared_ptr<Stage> stage = make<Stage>();
    std::shared_ptr<Library> library = std::make_shared<Library>();
    Fixture() {
        library->loadText(TIMELINES, "timelines.json");
        Library::setCurrent(library);
    }
    // The current library is set through a static call and would outlast the test, so it is
    // cleared here to keep these symbols out of the next one.
    ~Fixture() { Library::setCurrent(nullptr); }
    std::shared_ptr<MovieClip> onStage(const char* name) {
        auto clip = library->createAs<MovieClip>(name);
        stage->addChild(clip);
        return clip;
    }
    void pass(int n = 1) {
        for (int i = 0; i < n; ++i) MovieClip::advanceTimelines(*stage);
    }
};

// Lists names in child order, so one comparison checks both which children are present and how
// they are stacked.
std::vector<std::string> names(const DisplayObjectContainer& c) {
    std::vector<std::string> out;
    for (const auto& ch : c.children()) out.push_back(ch->name());
    return out;
}
}  // namespace

TEST(Keyframes, TweenLinearlyBetweenKeyframesAndHoldWithoutTween) {
    Fixture f;
    ASSERT_TRUE(f.library->errors().empty()) << f.library->errors().front();
    auto clip = f.library->createAs<MovieClip>("Slide");
    ASSERT_TRUE(clip);
    auto box = clip->getChildByName("box");
    ASSERT_TRUE(box);
    EXPECT_EQ(clip->totalFrames(), 20);
    struct Case {
        int frame;
        double x, alpha, rotation;
    };
    // A tweened value follows the share of the way to the next key: frame 6 is (6 - 1) / (11 - 1)
    // = 0.5, giving x 50, and frame 3 is 0.2, giving x 20. Frame 13 holds because the key at 11
    // has no tween, and the key at 16 changes x alone. Frame 3 comes after frame 20, so a backward
    // jump must also work out the tween afresh.
    for (const Case& k : {Case{1, 0, 0, 0}, Case{6, 50, 0.5, 45}, Case{11, 100, 1, 90}, Case{13, 100, 1, 90},
                          Case{16, 40, 1, 90}, Case{20, 40, 1, 90}, Case{3, 20, 0.2, 18}}) {
        clip->gotoAndStop(k.frame);
        EXPECT_DOUBLE_EQ(box->x(), k.x) << "frame " << k.frame;
        EXPECT_DOUBLE_EQ(box->alpha(), k.alpha) << "frame " << k.frame;
        EXPECT_DOUBLE_EQ(box->rotation(), k.rotation) << "frame " << k.frame;
        EXPECT_DOUBLE_EQ(box->y(), 7);  // never keyframed: the placement holds
    }
}

TEST(Keyframes, CodeThatMovesAChildKeepsItsValueUntilTheChildsNextKeyframe) {
    Fixture f;
    auto clip = f.onStage("Slide");
    auto box = clip->getChildByName("box");
    // The jump replaces the pending first-frame run, so the next pass moves on to 13.
    clip->gotoAndPlay(12);
    box->setX(-5);
    f.pass(3);  // 13, 14, 15: no keyframe of box
    EXPECT_EQ(clip->currentFrame(), 15);
    EXPECT_DOUBLE_EQ(box->x(), -5);
    // Frame 16 has a key with x 40, which overrides the -5 set by code.
    f.pass();
    EXPECT_DOUBLE_EQ(box->x(), 40);
}

TEST(Keyframes, PlayingPastTheLastFrameWrapsAndReappliesFrameOne) {
    Fixture f;
    auto clip = f.onStage("Slide");
    auto box = clip->getChildByName("box");
    f.pass(20);  // first frame, then 2..20
    EXPECT_EQ(clip->currentFrame(), 20);
    // Pass 21 wraps. The key at 16 had left x at 40, so reading 0 shows that frame 1 was applied
    // again.
    f.pass();
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_DOUBLE_EQ(box->x(), 0);
}

TEST(Spans, ChildrenAppearOnTheirSpanInTheirPlaceAndLeaveAfterIt) {
    Fixture f;
    auto clip = f.onStage("Spans");
    using Names = std::vector<std::string>;
    EXPECT_EQ(names(*clip), (Names{"bg", "top"}));
    clip->addChild(make<Shape>())->setName("code");  // added by code: stays on top
    struct Case {
        int frame;
        Names children;
    };
    // The jumps go both ways: 6 to 4 enters the span from behind and 4 to 1 leaves it by the
    // front. Each time flash appears it must land between bg and top, not at the end of the list.
    for (const Case& k : {Case{2, {"bg", "top", "code"}}, Case{3, {"bg", "flash", "top", "code"}},
                          Case{5, {"bg", "flash", "top", "code"}}, Case{6, {"bg", "top", "code"}},
                          Case{4, {"bg", "flash", "top", "code"}}, Case{1, {"bg", "top", "code"}}}) {
        clip->gotoAndStop(k.frame);
        EXPECT_EQ(names(*clip), k.children) << "frame " << k.frame;
    }
    clip->gotoAndStop(3);
    auto first = clip->getChildByName("flash");
    EXPECT_DOUBLE_EQ(first->x(), 4);
    EXPECT_EQ(first->symbolName(), "Dot");
    clip->gotoAndStop(7);
    EXPECT_EQ(first->parent(), nullptr);
    clip->gotoAndStop(4);
    EXPECT_NE(clip->getChildByName("flash"), first);  // a new instance for the new span visit
}

TEST(AuthoredActions, RunInOrderOnTheirFramesOnTheClipOrANamedChild) {
    Fixture f;
    LogCapture capture;
    int counted = 0;
    FrameScriptRegistry::instance().bind("countMe", [&](MovieClip& c) {
        EXPECT_EQ(c.symbolName(), "Acting");
        ++counted;
    });
    auto clip = f.onStage("Acting");
    int reached = 0;
    // The listener sits on the stage, not on the clip, so it hears the event only if it bubbles.
    f.stage->addEventListener("reached", [&] { ++reached; });
    auto inner = child<MovieClip>(*clip, "inner");
    ASSERT_TRUE(inner);
    f.pass();  // frame 1: the inner clip stops and fades
    EXPECT_FALSE(inner->isPlaying());
    EXPECT_DOUBLE_EQ(inner->alpha(), 0.5);
    f.pass(2);  // frame 3: a bubbling event and two scripts
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(counted, 1);
    EXPECT_EQ(capture.count("no frame script named \"nobodyKnowsMe\""), 1);
    f.pass();  // frame 4 jumps to 6, which stops
    EXPECT_EQ(clip->currentFrame(), 6);
    EXPECT_FALSE(clip->isPlaying());
    // The label again is frame 2, so one pass plays frame 3 and its actions a second time.
    clip->gotoAndPlay("again");
    f.pass();
    EXPECT_EQ(counted, 2);
    EXPECT_EQ(capture.count("no frame script named \"nobodyKnowsMe\""), 1);  // logged once
    // The jump back moved only the outer clip: inner is still held by the stop it got on frame 1.
    EXPECT_EQ(inner->currentFrame(), 1);
    // The bound lambda refers to the local counted, so it must leave the shared registry before
    // this test returns.
    FrameScriptRegistry::instance().unbind("countMe");
}

TEST(AuthoredActions, RemoveSelfTakesTheClipOffItsParent) {
    Fixture f;
    auto clip = f.onStage("Leaver");
    std::weak_ptr<MovieClip> watch = clip;
    // With this reference gone the stage holds the clip, so removeSelf on frame 2 must lead to its
    // release by the end of the pass.
    clip.reset();
    f.pass(2);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(f.stage->numChildren(), 0);
}

TEST(AuthoredActions, AFrameOneStopHoldsTheClipOnFrameOne) {
    Fixture f;
    auto clip = f.onStage("OneShot");
    EXPECT_TRUE(clip->isPlaying());  // the first frame has not run yet
    // The first pass runs frame 1 and its stop; the other three must leave the playhead where it
    // is.
    f.pass(4);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_FALSE(clip->isPlaying());
}
