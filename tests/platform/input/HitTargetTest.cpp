// Which object a press lands on.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/InputDispatcher.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"

using namespace platform;

namespace {

// Checks which object a point on the stage belongs to, one small scene per rule. A table row
// builds its scene on a fresh stage and names the point and the object expected there. The test
// asks the dispatcher twice: directly through targetAt, and by a real press whose mouseDown
// bubbles up to a listener on the stage. Both answers must agree, so a change to hit testing that
// skips the press path shows up here.
std::shared_ptr<Sprite> box(const std::string& name, double x, double y, double w, double h, double alpha = 1.0) {
    auto s = make<Sprite>();
    s->setName(name);
    s->graphics().beginFill(0xFF0000, alpha);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->moveTo(x, y);
    return s;
}

// Makes a container that draws nothing itself, so a hit on it can come only from its children.
std::shared_ptr<Sprite> holder(const std::string& name) {
    auto s = make<Sprite>();
    s->setName(name);
    return s;
}

std::string nameOf(const DisplayObjectPtr& o) {
    if (!o) return "(none)";
    // The stage is recognised by type, because these tests give it no name.
    if (dynamic_cast<Stage*>(o.get())) return "stage";
    return o->name();
}

struct Case {
    const char* behaviour;
    std::function<void(Stage&)> build;
    Point at;
    const char* expected;
};

// GoogleTest finds this by argument lookup and prints the rule's name in a failure; without it the
// row would appear as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.behaviour; }

const Case kCases[] = {
    {"TopmostWins",
     [](Stage& s) {
         s.addChild(box("below", 0, 0, 100, 100));
         s.addChild(box("above", 50, 50, 100, 100));
     },
     {75, 75}, "above"},
    {"LowerObjectTakesWhatTheUpperDoesNotCover",
     [](Stage& s) {
         s.addChild(box("below", 0, 0, 100, 100));
         s.addChild(box("above", 50, 50, 100, 100));
     },
     {25, 25}, "below"},
    {"InvisibleObjectIsSkipped",
     [](Stage& s) {
         s.addChild(box("below", 0, 0, 100, 100));
         // addChild gives back the object just added, so the setting applies to the box and not to
         // the stage.
         s.addChild(box("hidden", 0, 0, 100, 100))->setVisible(false);
     },
     {50, 50}, "below"},
    {"ChildOfInvisibleContainerIsSkipped",
     [](Stage& s) {
         s.addChild(box("below", 0, 0, 100, 100));
         auto c = holder("hiddenHolder");
         c->addChild(box("inner", 0, 0, 100, 100));
         c->setVisible(false);
         s.addChild(c);
     },
     {50, 50}, "below"},
    {"MouseDisabledObjectPassesToWhatLiesBelow",
     [](Stage& s) {
         s.addChild(box("below", 0, 0, 100, 100));
         s.addChild(box("off", 0, 0, 100, 100))->setMouseEnabled(false);
     },
     {50, 50}, "below"},
    {"MouseDisabledContainerStillLetsItsChildrenTakePresses",
     [](Stage& s) {
         auto c = box("off", 0, 0, 200, 200);
         c->setMouseEnabled(false);
         c->addChild(box("child", 0, 0, 50, 50));
         s.addChild(c);
     },
     {25, 25}, "child"},
    {"MouseDisabledContainerOwnDrawingIsNotATarget",
     [](Stage& s) {
         // The point is outside the 50 by 50 child and on the container's own drawing, so the
         // press falls through to the stage.
         auto c = box("off", 0, 0, 200, 200);
         c->setMouseEnabled(false);
         c->addChild(box("child", 0, 0, 50, 50));
         s.addChild(c);
     },
     {150, 150}, "stage"},
    {"MouseChildrenFalseGivesTheContainer",
     [](Stage& s) {
         // The outer container claims the hit for its whole subtree: neither the leaf nor the
         // group between them is reported.
         auto c = holder("group");
         c->setMouseChildren(false);
         auto inner = holder("innerGroup");
         inner->addChild(box("leaf", 10, 10, 50, 50));
         c->addChild(inner);
         s.addChild(c);
     },
     {30, 30}, "group"},
    {"AlphaZeroFillTakesPresses",
     [](Stage& s) {
         // The fill has alpha 0 and cannot be seen, yet it still counts as drawn area; the next
         // scene does the same with the object's own alpha.
         s.addChild(box("below", 0, 0, 100, 100));
         s.addChild(box("clear", 0, 0, 100, 100, 0.0));
     },
     {50, 50}, "clear"},
    {"ZeroAlphaObjectTakesPresses",
     [](Stage& s) {
         s.addChild(box("below", 0, 0, 100, 100));
         s.addChild(box("faded", 0, 0, 100, 100))->setAlpha(0.0);
     },
     {50, 50}, "faded"},
    {"EmptyContainerNeverTakesPresses",
     [](Stage& s) {
         s.addChild(box("below", 0, 0, 100, 100));
         auto c = holder("empty");
         s.addChild(c);
     },
     {50, 50}, "below"},
    {"ContainerOfOnlyInvisibleChildrenNeverTakesPresses",
     [](Stage& s) {
         s.addChild(box("below", 0, 0, 100, 100));
         auto c = holder("group");
         c->addChild(box("hidden", 0, 0, 100, 100))->setVisible(false);
         s.addChild(c);
     },
     {50, 50}, "below"},
    {"ShapeIsHitByItsDrawnShapeNotItsBox",
     [](Stage& s) {
         // The point 5, 5 is inside the circle's box but about 64 from its centre at 50, 50,
         // beyond the radius of 50.
         auto c = holder("round");
         auto dot = make<Shape>();
         dot->graphics().beginFill(0x00FF00);
         dot->graphics().drawCircle(50, 50, 50);
         c->addChild(dot);
         s.addChild(c);
     },
     {5, 5}, "stage"},
    {"ShapeContentIsAHitOnItsContainer",
     [](Stage& s) {
         // A Shape is not a target itself, so the hit goes to the container that holds it.
         auto c = holder("round");
         auto dot = make<Shape>();
         dot->graphics().beginFill(0x00FF00);
         dot->graphics().drawCircle(50, 50, 50);
         c->addChild(dot);
         s.addChild(c);
     },
     {50, 50}, "round"},
    {"BitmapIsHitByItsRectangleEvenWhereTransparent",
     [](Stage& s) {
         // The bitmap covers x 10 to 90 and y 10 to 70. Its pixels are fully transparent, so 85,
         // 65 counts by the rectangle alone.
         auto c = holder("picture");
         auto bmp = make<Bitmap>(std::make_shared<BitmapData>(80, 60, true, 0x00000000));
         bmp->moveTo(10, 10);
         c->addChild(bmp);
         s.addChild(c);
     },
     {85, 65}, "picture"},
    {"BitmapOutsideItsRectangleIsMissed",
     [](Stage& s) {
         auto c = holder("picture");
         auto bmp = make<Bitmap>(std::make_shared<BitmapData>(80, 60, true, 0x00000000));
         bmp->moveTo(10, 10);
         c->addChild(bmp);
         s.addChild(c);
     },
     {95, 75}, "stage"},
    {"EmptyTextFieldIsHitByItsRectangle",
     [](Stage& s) {
         // No text is set: the field size alone gives the area, x 100 to 300 and y 100 to 150.
         auto t = make<TextField>();
         t->setName("label");
         t->setFieldSize(200, 50);
         t->moveTo(100, 100);
         s.addChild(t);
     },
     {290, 140}, "label"},
    {"MaskClipsHits",
     [](Stage& s) {
         // The mask reaches to x 50, so the point at 75 is on the box but clipped away.
         auto b = box("masked", 0, 0, 100, 100);
         auto m = box("maskShape", 0, 0, 50, 100);
         s.addChild(b);
         s.addChild(m);
         b->setMask(m);
     },
     {75, 50}, "stage"},
    {"MaskedObjectIsHitWhereTheMaskIsAndTheMaskIsNeverATarget",
     [](Stage& s) {
         // The mask lies above the box here and would win as the topmost object if it could be a
         // target.
         auto b = box("masked", 0, 0, 100, 100);
         auto m = box("maskShape", 0, 0, 50, 100);
         s.addChild(b);
         s.addChild(m);
         b->setMask(m);
     },
     {25, 50}, "masked"},
    {"ScrollRectClipsHits",
     [](Stage& s) {
         // The box is drawn to 200, but the scroll rectangle shows 100 by 100 of it, so 150, 150
         // misses.
         auto b = box("scroller", 0, 0, 200, 200);
         b->setScrollRect(Rectangle{0, 0, 100, 100});
         s.addChild(b);
     },
     {150, 150}, "stage"},
    {"TransformedObjectIsHitWhereItIsDrawn",
     [](Stage& s) {
         // Doubling the size stretches the box from 100 to 200; unscaled it would end at 150 and
         // miss 190.
         auto b = box("big", 100, 100, 50, 50);
         b->setScale(2.0);
         s.addChild(b);
     },
     {190, 190}, "big"},
    {"NothingUnderThePointGivesTheStage", [](Stage& s) { s.addChild(box("far", 500, 500, 10, 10)); }, {5, 5},
     "stage"},
};

}  // namespace

class HitRule : public ::testing::TestWithParam<Case> {};

TEST_P(HitRule, PressLandsOnTheExpectedObject) {
    const Case& c = GetParam();
    auto stage = make<Stage>();
    c.build(*stage);
    InputDispatcher input(*stage);
    EXPECT_EQ(nameOf(input.targetAt(c.at)), c.expected);

    std::string pressed;
    // Listening on the stage works for any target because mouseDown bubbles, and the event's
    // target still names the object first hit.
    stage->addEventListener("mouseDown", [&](Event& e) {
        auto* o = dynamic_cast<DisplayObject*>(e.target());
        pressed = o == stage.get() ? "stage" : o->name();
    });
    input.press(c.at);
    input.release(c.at);
    EXPECT_EQ(pressed, c.expected);
}

// The rule's name becomes part of the test's name, so it must be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Input, HitRule, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.behaviour); });
