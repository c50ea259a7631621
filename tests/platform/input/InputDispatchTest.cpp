// What the stage's objects hear of presses, moves, keys, gestures and focus changes.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/display/InputDispatcher.h"
#include "platform/display/Multitouch.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/Keyboard.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/TouchEvent.h"
#include "platform/events/TransformGestureEvent.h"

using namespace platform;

namespace {

// Sends presses, moves, keys, gestures and focus changes into an InputDispatcher and checks which
// objects hear which events, and in what order. The fixture holds a stage with a panel and two
// buttons: left covers x 0 to 100, right x 200 to 300, both y 0 to 100, so a point such as 150,
// 500 is bare stage. Tests attach listeners first, then call the dispatcher, then compare the
// recorded strings or counters. The dispatcher remembers the press, the object under the pointer
// and the exit request between calls, so the order of calls matters.
std::shared_ptr<Sprite> box(const std::string& name, double x, double y, double w, double h) {
    auto s = make<Sprite>();
    s->setName(name);
    s->graphics().beginFill(0x3366FF);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->moveTo(x, y);
    return s;
}

// The stage is tested first because it would also pass as a display object, and these tests give
// it no name.
std::string nameOf(EventDispatcher* d) {
    if (dynamic_cast<Stage*>(d)) return "stage";
    auto* o = dynamic_cast<DisplayObject*>(d);
    return o ? o->name() : "?";
}

// A stage with two buttons side by side, inside a panel, and a journal of what they hear.
class InputTest : public ::testing::Test {
public:
    void SetUp() override {
        // The mode is shared by the whole process; setting it here and in TearDown keeps a gesture
        // test from changing the ones after it.
        Multitouch::setInputMode(Multitouch::TOUCH_POINT);
        panel = make<Sprite>();
        panel->setName("panel");
        left = box("left", 0, 0, 100, 100);
        right = box("right", 200, 0, 100, 100);
        panel->addChild(left);
        panel->addChild(right);
        stage->addChild(panel);
    }
    void TearDown() override { Multitouch::setInputMode(Multitouch::TOUCH_POINT); }

    // Records "type@target" for each type heard where it is dispatched (not while bubbling).
    void journal(const std::vector<std::string>& types) {
        for (const auto& type : types) {
            for (DisplayObject* o : {static_cast<DisplayObject*>(stage.get()), static_cast<DisplayObject*>(panel.get()),
                                     static_cast<DisplayObject*>(left.get()), static_cast<DisplayObject*>(right.get())}) {
                o->addEventListener(type, [this, o](Event& e) {
                    // A bubbling event passes the listeners of the parents too; comparing the
                    // target with the listener's own object records it once, at the place it was
                    // sent to.
                    if (e.target() == o) heard.push_back(e.type() + "@" + nameOf(o));
                });
            }
        }
    }
    int stageHeard(std::string_view type) {
        int n = 0;
        for (const auto& h : heard) n += h == std::string(type) + "@stage";
        return n;
    }

    // The stage has to be declared before the dispatcher, which is built from a reference to it;
    // members are constructed in this order.
    std::shared_ptr<Stage> stage = make<Stage>();
    InputDispatcher input{*stage};
    std::shared_ptr<Sprite> panel, left, right;
    std::vector<std::string> heard;
};

}  // namespace

TEST_F(InputTest, Tap_SendsPressReleaseAndClickInOrder) {
    journal({"mouseDown", "touchBegin", "mouseUp", "touchEnd", "click", "touchTap"});
    input.press({50, 50});
    input.release({50, 50});
    // The mouse event comes before its touch twin at each stage, and the click pair follows once
    // both release events are out.
    EXPECT_EQ(heard, (std::vector<std::string>{"mouseDown@left", "touchBegin@left", "mouseUp@left", "touchEnd@left",
                                               "click@left", "touchTap@left"}));
}

TEST_F(InputTest, Click_OnlyWhenPressAndReleaseLandOnTheSameObject) {
    struct Case {
        Point press, release;
        std::vector<std::string> clicks;
    };
    // Moving within left still clicks. Ending on right or on the bare stage gives no click to
    // either object, while a press and release on the bare stage click the stage itself.
    const Case cases[] = {
        {{50, 50}, {60, 60}, {"click@left", "touchTap@left"}},
        {{50, 50}, {250, 50}, {}},
        {{50, 50}, {150, 500}, {}},
        {{150, 500}, {150, 500}, {"click@stage", "touchTap@stage"}},
    };
    journal({"click", "touchTap"});
    for (const auto& c : cases) {
        heard.clear();
        input.press(c.press);
        input.move(c.release);
        input.release(c.release);
        EXPECT_EQ(heard, c.clicks) << "press " << c.press.x << "," << c.press.y;
    }
}

TEST_F(InputTest, StageHearsEachReleaseExactlyOnce) {
    struct Case {
        const char* behaviour;
        std::function<void(InputTest&)> arrange;
        Point release;
    };
    // An ordinary release reaches the stage by bubbling. The other rows cut that path or bypass
    // it, by stopping the event or taking the button off the list, and the stage must still hear
    // one mouseUp: neither none nor two.
    const Case cases[] = {
        {"bubbling release", [](InputTest&) {}, {50, 50}},
        {"release on the bare stage", [](InputTest&) {}, {150, 500}},
        {"bubbling stopped at the target",
         [](InputTest& t) { t.left->addEventListener("mouseUp", [](Event& e) { e.stopPropagation(); }); },
         {50, 50}},
        {"target removed during the press",
         [](InputTest& t) {
             // Left is gone before the release, so the release cannot reach the stage by way of
             // the pressed button.
             t.left->addEventListener("mouseDown", [&t](Event&) { t.panel->removeChild(t.left); });
         },
         {50, 50}},
        {"release target removed by its own mouseUp",
         [](InputTest& t) {
             // Here the button leaves while its own mouseUp is being delivered, so the count shows
             // whether the stage is missed or told twice.
             t.left->addEventListener("mouseUp", [&t](Event&) { t.panel->removeChild(t.left); });
         },
         {50, 50}},
    };
    for (const auto& c : cases) {
        stage->removeChildren();
        // Builds a new panel and buttons for the row, since earlier rows removed left or left a
        // listener on it that stops the event.
        SetUp();
        heard.clear();
        journal({"mouseUp"});
        int atStage = 0;
        stage->addEventListener("mouseUp", [&atStage](Event&) { ++atStage; });
        c.arrange(*this);
        input.press({50, 50});
        input.release(c.release);
        EXPECT_EQ(atStage, 1) << c.behaviour;
        // The stage outlives this pass, and its listener refers to atStage, which does not;
        // leaving it attached would make the next mouseUp write to a dead variable.
        stage->removeAllListeners();
    }
}

TEST_F(InputTest, DeactivateAndCancel_EndThePressWithOneStageMouseUp) {
    int atStage = 0;
    stage->addEventListener("mouseUp", [&atStage](Event&) { ++atStage; });
    input.press({50, 50});
    // Losing focus in mid-press stands in for the release that will not come: the stage hears a
    // mouseUp and the press is forgotten, so a repeat call has nothing to end.
    input.deactivate();
    EXPECT_EQ(atStage, 1);
    EXPECT_FALSE(input.pressed());
    input.deactivate();  // no press any more
    EXPECT_EQ(atStage, 1);

    input.press({50, 50});
    input.cancel();
    EXPECT_EQ(atStage, 2);
    input.cancel();
    EXPECT_EQ(atStage, 2);
}

TEST_F(InputTest, OverAndOut_FollowTheObjectUnderThePointer) {
    journal({"mouseOver", "mouseOut", "rollOver", "rollOut"});
    input.move({50, 50});
    // mouseOver goes to the innermost object alone, while rollOver goes to each object newly
    // entered, the panel before the button inside it.
    EXPECT_EQ(heard, (std::vector<std::string>{"mouseOver@left", "rollOver@panel", "rollOver@left"}));
    heard.clear();
    input.move({60, 60});
    EXPECT_TRUE(heard.empty());
    input.move({250, 50});
    // The pointer goes from one button to the other within the panel, so the panel is neither left
    // nor entered.
    EXPECT_EQ(heard, (std::vector<std::string>{"mouseOut@left", "rollOut@left", "mouseOver@right", "rollOver@right"}));
    heard.clear();
    input.move({150, 500});
    // Leaving runs the other way round from entering: the button first, then the panel.
    EXPECT_EQ(heard, (std::vector<std::string>{"mouseOut@right", "rollOut@right", "rollOut@panel"}));
}

TEST_F(InputTest, RollEventsDoNotBubbleButOverAndOutDo) {
    std::vector<std::string> atPanel;
    for (const char* type : {"mouseOver", "rollOver", "touchOver", "touchRollOver"})
        panel->addEventListener(type, [&atPanel](Event& e) { atPanel.push_back(e.type() + "<" + nameOf(e.target())); });
    input.move({50, 50});
    // mouseOver arrives at the panel with left as its target, having bubbled. The roll events
    // heard here have the panel as target, so they are its own and left's never came up. One move
    // sends both the mouse and the touch forms.
    EXPECT_EQ(atPanel, (std::vector<std::string>{"mouseOver<left", "touchOver<left", "rollOver<panel",
                                                 "touchRollOver<panel"}));
}

TEST_F(InputTest, LiftedFinger_LeavesTheObjectItWasOver) {
    journal({"mouseOut"});
    input.press({50, 50});
    input.release({50, 50});
    // A lifted finger has no position any more, so the release itself sends mouseOut without a
    // further move.
    EXPECT_EQ(heard, (std::vector<std::string>{"mouseOut@left"}));
}

TEST_F(InputTest, PointerEvents_CarryStageAndLocalCoordinates) {
    // With the panel at 10, 20 and left at its origin, stage point 40, 50 is 30, 30 inside left.
    // The starting values of -1 make a listener that never ran fail the checks below.
    panel->moveTo(10, 20);
    double localAtPanel = -1, localAtLeft = -1, stageX = -1;
    left->addEventListener("mouseDown", [&](MouseEvent& e) {
        localAtLeft = e.localX();
        stageX = e.stageX();
    });
    panel->addEventListener("touchBegin", [&](TouchEvent& e) {
        localAtPanel = e.localY();
        EXPECT_TRUE(e.isPrimaryTouchPoint());
    });
    input.press({40, 50});
    EXPECT_DOUBLE_EQ(stageX, 40);
    EXPECT_DOUBLE_EQ(localAtLeft, 30);
    EXPECT_DOUBLE_EQ(localAtPanel, 30);
    EXPECT_DOUBLE_EQ(stage->pointerX(), 40);
    input.move({45, 55});
    EXPECT_DOUBLE_EQ(stage->pointerY(), 55);
}

TEST_F(InputTest, SecondFinger_SendsTouchEventsOnlyAndIsNotPrimary) {
    std::vector<std::string> got;
    for (const char* type : {"mouseDown", "touchBegin", "touchEnd", "touchTap", "mouseUp"})
        right->addEventListener(type, [&got](Event& e) {
            auto* t = dynamic_cast<TouchEvent*>(&e);
            got.push_back(e.type() + (t ? (t->isPrimaryTouchPoint() ? "/1" : "/2") : ""));
        });
    // Finger 0 holds left and is the primary one, so it alone sends mouse events. Finger 7 gets
    // touch events and its own tap on right, marked /2 as not primary; finger 0 adds nothing to
    // this list.
    input.press({50, 50}, 0);
    input.press({250, 50}, 7);
    input.release({250, 50}, 7);
    input.release({50, 50}, 0);
    EXPECT_EQ(got, (std::vector<std::string>{"touchBegin/2", "touchEnd/2", "touchTap/2"}));
}

TEST_F(InputTest, DraggedSprite_FollowsThePointerOnMove) {
    input.press({50, 50});
    // The drag starts with the pointer at 50, 50 and keeps that grip: a move to 80, 90 shifts the
    // sprite by 30, 40 instead of putting its corner under the pointer.
    left->startDrag();
    input.move({80, 90});
    EXPECT_DOUBLE_EQ(left->x(), 30);
    EXPECT_DOUBLE_EQ(left->y(), 40);
    left->stopDrag();
    input.release({80, 90});
}

TEST_F(InputTest, LeavingKeys_RequestExitUnlessPrevented) {
    struct Case {
        int code;
        bool prevent;
        bool exits;
    };
    const Case cases[] = {
        {Keyboard::BACK, false, true},  {Keyboard::BACK, true, false},   {Keyboard::MENU, false, true},
        {Keyboard::SEARCH, false, true}, {Keyboard::ESCAPE, false, false}, {Keyboard::A, false, false},
    };
    for (const auto& c : cases) {
        // A new stage and dispatcher for each row, because an exit request made by one would still
        // be set in the next.
        auto s = make<Stage>();
        InputDispatcher in(*s);
        int handlerCalls = 0;
        in.setExitHandler([&handlerCalls] { ++handlerCalls; });
        int heardCode = 0;
        s->addEventListener("keyDown", [&](KeyboardEvent& e) {
            heardCode = e.keyCode();
            if (c.prevent) e.preventDefault();
        });
        in.keyDown(c.code);
        in.keyUp(c.code);
        EXPECT_EQ(heardCode, c.code);
        // Back, menu and search ask to leave as the default action of keyDown, so preventDefault
        // holds them back. Escape and letters do not. The handler runs once, and keyUp does not
        // call it again.
        EXPECT_EQ(in.exitRequested(), c.exits) << c.code << (c.prevent ? " prevented" : "");
        EXPECT_EQ(handlerCalls, c.exits ? 1 : 0);
    }
}

TEST_F(InputTest, Keys_GoToTheFocusedObjectAndBubbleToTheStage) {
    std::vector<std::string> got;
    left->addEventListener("keyDown", [&got](Event&) { got.push_back("left"); });
    stage->addEventListener("keyDown", [&got](Event&) { got.push_back("stage"); });
    // With focus set, the key starts at left and bubbles to the stage, so left is heard first.
    stage->setFocus(left.get());
    input.keyDown(Keyboard::SPACE, 32);
    EXPECT_EQ(got, (std::vector<std::string>{"left", "stage"}));
    got.clear();
    panel->removeChild(left);  // focus off the stage: the stage takes keys again
    input.keyDown(Keyboard::SPACE, 32);
    EXPECT_EQ(got, (std::vector<std::string>{"stage"}));
}

TEST_F(InputTest, Gestures_ReachTheObjectUnderThePointOnlyInGestureMode) {
    struct Step {
        std::string type, phase;
        double scale, rotation;
        std::string target;
    };
    std::vector<Step> steps;
    auto record = [&steps](TransformGestureEvent& e) {
        steps.push_back({e.type(), e.phase(), e.scaleX(), e.rotation(), nameOf(e.target())});
    };
    stage->addEventListener("gestureZoom", record);
    stage->addEventListener("gestureRotate", record);

    // In touch point mode both calls return false and send nothing.
    EXPECT_FALSE(input.zoom({250, 50}, 1.5));
    EXPECT_FALSE(input.rotate({250, 50}, 30));
    EXPECT_TRUE(steps.empty());

    Multitouch::setInputMode(Multitouch::GESTURE);
    EXPECT_TRUE(input.zoom({250, 50}, 1.5));
    EXPECT_TRUE(input.rotate({50, 50}, 30));
    // Each gesture comes as three events, so entries 0 to 2 are the zoom and 3 to 5 the rotation.
    // The size is asserted because the phase checks below index into the list.
    ASSERT_EQ(steps.size(), 6u);
    double product = 1.0, turned = 0.0;
    for (const auto& s : steps) {
        if (s.type == "gestureZoom") {
            EXPECT_EQ(s.target, "right");
            // Each event carries a change since the one before, so scales multiply to 1.5 and
            // rotations add to 30; neither repeats the total so far.
            product *= s.scale;
        } else {
            EXPECT_EQ(s.target, "left");
            turned += s.rotation;
        }
    }
    EXPECT_DOUBLE_EQ(product, 1.5);
    EXPECT_DOUBLE_EQ(turned, 30);
    EXPECT_EQ(steps.front().phase, "begin");
    EXPECT_EQ(steps[2].phase, "end");
}

TEST_F(InputTest, GestureMode_StillDeliversSingleTouchesAsPresses) {
    Multitouch::setInputMode(Multitouch::GESTURE);
    int clicks = 0;
    left->addEventListener("click", [&clicks](Event&) { ++clicks; });
    input.press({50, 50});
    input.release({50, 50});
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, ActivateAndDeactivate_ReachSubscribersAndTheStage) {
    // This sprite is on no stage, so it can hear the event only as a direct subscriber, not
    // through the display list.
    auto offList = make<Sprite>();
    std::vector<std::string> got;
    offList->addEventListener("deactivate", [&got](Event&) { got.push_back("offList"); });
    input.deactivate();
    EXPECT_EQ(got, (std::vector<std::string>{"offList"}));

    got.clear();
    stage->addEventListener("activate", [&got](Event&) { got.push_back("stage"); });
    input.activate();
    EXPECT_EQ(got, (std::vector<std::string>{"stage"}));  // once, though it is also subscribed
}

TEST(InputEvents, CloneKeepsThePayload) {
    MouseEvent m{"mouseWheel", 3, 4};
    m.setDelta(-2);
    m.setCtrlKey(true);
    auto mc = m.clone();
    // clone returns a base pointer; the cast checks that the copy kept its real type and was not
    // cut down to a plain Event.
    auto* mm = dynamic_cast<MouseEvent*>(mc.get());
    ASSERT_TRUE(mm);
    EXPECT_EQ(mm->delta(), -2);
    EXPECT_TRUE(mm->ctrlKey());
    EXPECT_DOUBLE_EQ(mm->stageY(), 4);
    EXPECT_TRUE(mm->bubbles());

    // Whether an event bubbles follows from its type name: the roll types do not, the others
    // tested here do.
    EXPECT_FALSE(MouseEvent("rollOut").bubbles());
    EXPECT_FALSE(TouchEvent("touchRollOver").bubbles());
    EXPECT_TRUE(TouchEvent("touchOut").bubbles());

    KeyboardEvent k{"keyDown", Keyboard::BACK, 0};
    auto kc = k.clone();
    auto* kk = dynamic_cast<KeyboardEvent*>(kc.get());
    ASSERT_TRUE(kk);
    EXPECT_EQ(kk->keyCode(), 16777238);
    // The copy must stay cancelable, or preventDefault on it could not stop the back key's exit.
    EXPECT_TRUE(kk->cancelable());

    TransformGestureEvent g{"gestureRotate", "update", 1, 2, 1.0, 1.0, 15.0};
    auto gc = g.clone();
    auto* gg = dynamic_cast<TransformGestureEvent*>(gc.get());
    ASSERT_TRUE(gg);
    EXPECT_DOUBLE_EQ(gg->rotation(), 15.0);
    EXPECT_EQ(gg->phase(), "update");

    TouchEvent t{"touchBegin", 5, false, 7, 8};
    auto tc = t.clone();
    auto* tt = dynamic_cast<TouchEvent*>(tc.get());
    ASSERT_TRUE(tt);
    EXPECT_EQ(tt->touchPointID(), 5);
    EXPECT_FALSE(tt->isPrimaryTouchPoint());
}
