/*
 * Covers the display tree: adding and moving children, lookup by name, stage events, bounds and
 * coordinate conversion, hit tests, masks, properties by name and the scaling of the stage. The
 * tests build small trees of sprites and shapes and check both sides of a link, such as a parent's
 * list and the child's parent. Events arrive during the call that changes the tree, so a log
 * filled by listeners can be compared straight afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

using namespace platform;

namespace {
// A filled rectangle drawn at x, y in the shape's own coordinates; the shape itself stays at 0, 0,
// so later moves and scaling start from there.
std::shared_ptr<Shape> box(double x, double y, double w, double h) {
    auto s = make<Shape>();
    s->graphics().beginFill(0xFF0000);
    s->graphics().drawRect(x, y, w, h);
    s->graphics().endFill();
    return s;
}
// Lists the children from bottom to top as plain pointers, which is enough for comparing; they
// stay valid because the tests hold the objects themselves.
std::vector<DisplayObject*> order(const DisplayObjectContainer& c) {
    std::vector<DisplayObject*> out;
    for (const auto& ch : c.children()) out.push_back(ch.get());
    return out;
}
}  // namespace

TEST(Children, ReAddingMovesToTopAndAddingElsewhereLeavesOldParent) {
    auto a = make<Sprite>(), b = make<Sprite>();
    auto x = make<Sprite>(), y = make<Sprite>(), z = make<Sprite>();
    a->addChild(x);
    a->addChild(y);
    a->addChild(z);
    // The child is already at the bottom, so this must move it to the top and not list it twice.
    a->addChild(x);
    EXPECT_EQ(order(*a), (std::vector<DisplayObject*>{y.get(), z.get(), x.get()}));
    b->addChild(y);
    EXPECT_EQ(order(*a), (std::vector<DisplayObject*>{z.get(), x.get()}));
    EXPECT_EQ(y->parent(), b.get());
    // Moves y back from b, so b has to lose it in the same call.
    a->addChildAt(y, 0);
    EXPECT_EQ(a->getChildIndex(y), 0);
    EXPECT_EQ(b->numChildren(), 0);
    a->swapChildren(y, x);
    EXPECT_EQ(order(*a), (std::vector<DisplayObject*>{x.get(), z.get(), y.get()}));
    a->setChildIndex(y, 0);
    EXPECT_EQ(a->getChildIndex(y), 0);
    EXPECT_EQ(a->removeChild(b), nullptr);  // not a child: nothing happens
    EXPECT_EQ(a->removeChildAt(99), nullptr);
    // A container counts as containing itself.
    EXPECT_TRUE(a->contains(a.get()));
    a->removeChildren();
    EXPECT_EQ(a->numChildren(), 0);
    EXPECT_EQ(x->parent(), nullptr);
}

TEST(Children, CannotAddAnAncestorInsideItsDescendant) {
    LogCapture capture;
    auto a = make<Sprite>(), b = make<Sprite>();
    a->addChild(b);
    // This would close a loop in which each is the other's ancestor, and a walk up or down the
    // tree would never end. The call is refused and both keep their places.
    b->addChild(a);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->numChildren(), 0);
}

TEST(Children, FindByNameAndDottedPath) {
    auto root = make<Sprite>();
    auto panel = make<Sprite>();
    panel->setName("panel");
    auto btn = make<Sprite>();
    btn->setName("okBtn");
    auto other = make<Sprite>();
    other->setName("okBtn");
    panel->addChild(btn);
    root->addChild(panel);
    auto deep = make<Sprite>();
    deep->addChild(other);
    root->addChild(deep);
    // Both buttons lie two levels below the root, so the tie goes to the one under panel, which
    // was added first.
    EXPECT_EQ(root->findByName("okBtn"), btn);  // the shallowest first
    EXPECT_EQ(root->findByName("panel.okBtn"), btn);
    EXPECT_EQ(root->findByName("panel.nothing"), nullptr);
    EXPECT_EQ(child<Sprite>(*panel, "okBtn"), btn);
    EXPECT_EQ(child<Shape>(*panel, "okBtn"), nullptr);  // wrong type answers null
}

TEST(StageEvents, SubtreeHearsAddedAndRemovedParentFirst) {
    std::vector<std::string> log;
    auto stage = make<Stage>();
    auto branch = make<Sprite>();
    auto leaf = make<Sprite>();
    branch->addChild(leaf);
    for (auto [obj, tag] : {std::pair{branch.get(), "branch"}, std::pair{leaf.get(), "leaf"}}) {
        // Each listener captures its own copy of the tag, because the loop variables are gone by
        // the time the events arrive.
        std::string t = tag;
        obj->addEventListener(Event::ADDED_TO_STAGE, Listener([&log, t] { log.push_back(t + "+stage"); }));
        obj->addEventListener(Event::REMOVED_FROM_STAGE, Listener([&log, t](Event& e) {
            log.push_back(t + "-stage");
            EXPECT_NE(e.currentTargetAs<DisplayObject>()->stage(), nullptr);  // still on stage while told
        }));
    }
    branch->addEventListener(Event::ADDED, Listener([&](Event& e) {
        // The target check limits the entry to the branch's own addition.
        if (e.target() == branch.get()) log.push_back("branch added");
    }));
    stage->addChild(branch);
    EXPECT_EQ(log, (std::vector<std::string>{"branch added", "branch+stage", "leaf+stage"}));
    log.clear();
    stage->removeChild(branch);
    EXPECT_EQ(log, (std::vector<std::string>{"branch-stage", "leaf-stage"}));
    EXPECT_EQ(leaf->stage(), nullptr);
    log.clear();
    auto offStage = make<Sprite>();
    offStage->addChild(branch);
    // The new parent is not on a stage, so only the plain added event arrives and neither object
    // reports a stage.
    EXPECT_EQ(log, (std::vector<std::string>{"branch added"}));
}

TEST(Geometry, BoundsCountVisibleChildrenOnlyAndFollowTransforms) {
    auto root = make<Sprite>();
    auto a = box(0, 0, 100, 50);
    auto b = box(0, 0, 10, 10);
    b->setX(200);
    b->setY(100);
    b->setScale(2);
    root->addChild(a);
    root->addChild(b);
    // The second box is 10 wide, doubled to 20 and moved to 200, 100, so the union reaches 220 by
    // 120.
    Rectangle r = root->getBounds(root.get());
    EXPECT_DOUBLE_EQ(r.width, 220);
    EXPECT_DOUBLE_EQ(r.height, 120);
    b->setVisible(false);
    EXPECT_DOUBLE_EQ(root->width(), 100);
    // Width is set through the scale: 50 wanted over 100 drawn gives 0.5. The hidden box no longer
    // counts, otherwise the width would still be 220.
    root->setWidth(50);
    EXPECT_DOUBLE_EQ(root->scaleX(), 0.5);
    EXPECT_DOUBLE_EQ(root->width(), 50);
    auto empty = make<Sprite>();
    empty->setWidth(100);  // nothing to scale: unchanged, no division by zero
    EXPECT_DOUBLE_EQ(empty->scaleX(), 1.0);
}

TEST(Geometry, LocalToGlobalRoundTripsThroughRotationAndScale) {
    auto stage = make<Stage>();
    auto outer = make<Sprite>();
    outer->moveTo(100, 200);
    outer->setRotation(90);
    auto inner = make<Sprite>();
    inner->setScale(2);
    inner->moveTo(10, 0);
    stage->addChild(outer);
    outer->addChild(inner);
    // Worked from the inside out: 5 is doubled to 10 and moved to 20, 0; the quarter turn makes it
    // 0, 20; adding 100, 200 gives 100, 220.
    Point g = inner->localToGlobal({5, 0});
    EXPECT_NEAR(g.x, 100, 1e-9);
    EXPECT_NEAR(g.y, 220, 1e-9);
    Point back = inner->globalToLocal(g);
    EXPECT_NEAR(back.x, 5, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
    outer->setRotation(270);
    // Angles are brought into the range around zero, so 270 reads back as -90.
    EXPECT_DOUBLE_EQ(outer->rotation(), -90);
}

TEST(HitTests, PointByBoundsOrShapeAndObjectsByStageBoxes) {
    auto stage = make<Stage>();
    auto ring = make<Shape>();
    ring->graphics().beginFill(0x00FF00);
    ring->graphics().drawCircle(50, 50, 50);
    ring->graphics().endFill();
    stage->addChild(ring);
    // The point is about 64 from the centre of a circle with radius 50, so only the test against
    // the box, chosen by false, can hit.
    EXPECT_TRUE(ring->hitTestPoint(5, 5, false));  // inside the box, outside the circle
    auto a = box(0, 0, 10, 10);
    auto b = box(0, 0, 10, 10);
    b->setX(5);
    stage->addChild(a);
    stage->addChild(b);
    EXPECT_TRUE(a->hitTestObject(*b));
    // The boxes now span 0 to 10 and 20 to 30; before, 5 to 15 overlapped the first.
    b->setX(20);
    EXPECT_FALSE(a->hitTestObject(*b));
}

TEST(Masks, OneMaskMasksOneObjectAtATime) {
    auto m = box(0, 0, 10, 10);
    auto first = make<Sprite>(), second = make<Sprite>();
    first->setMask(m);
    EXPECT_EQ(m->maskedObject(), first.get());
    // The mask knows the object it masks, so giving it to a second object must also clear it from
    // the first. Otherwise the two sides would disagree.
    second->setMask(m);
    EXPECT_EQ(first->mask(), nullptr);
    EXPECT_EQ(second->mask(), m);
    EXPECT_EQ(m->maskedObject(), second.get());
    second->setMask(nullptr);
    EXPECT_EQ(m->maskedObject(), nullptr);
}

TEST(Masks, MaskClipsBounds) {
    auto stage = make<Stage>();
    auto content = make<Sprite>();
    content->addChild(box(0, 0, 100, 100));
    auto m = box(0, 0, 40, 30);
    stage->addChild(content);
    stage->addChild(m);
    content->setMask(m);
    // The content is 100 by 100, but only the part under the mask counts, which leaves 40 by 30.
    Rectangle r = content->getBounds(stage.get());
    EXPECT_DOUBLE_EQ(r.width, 40);
    EXPECT_DOUBLE_EQ(r.height, 30);
}

TEST(DynamicProperties, DisplayPropertiesByName) {
    auto s = make<Sprite>();
    s->setProperty("x", 12);
    // Text is converted to a number for a numeric property.
    s->setProperty("alpha", "0.5");
    s->setProperty("visible", false);
    s->setProperty("sparkle", 3);  // further keys are kept
    EXPECT_EQ(s->x(), 12);
    EXPECT_EQ(s->getNumber("alpha"), 0.5);
    EXPECT_FALSE(s->visible());
    EXPECT_EQ(s->getNumber("sparkle"), 3.0);
    // The mouse position can only be read; the write answers false and is not stored as an extra
    // key.
    EXPECT_FALSE(s->setProperty("mouseX", 3));
}

TEST(Revision, VisualChangesBumpTheRevisionAndNoChangeDoesNot) {
    auto s = make<Sprite>();
    auto before = DisplayObject::revision();
    // These are the values a new sprite already has. Setting them again must not count as a
    // change, while the move to 3 must.
    s->setX(0);
    s->setAlpha(1);
    EXPECT_EQ(DisplayObject::revision(), before);
    s->setX(3);
    EXPECT_GT(DisplayObject::revision(), before);
}

TEST(StageGeometry, ShowAllCentresTheCanvasAndReportsDesignSize) {
    struct Case {
        int w, h;
        double scale, offsetX, offsetY;
    };
    // The scale is the smaller of width / 720 and height / 1280, and the space left over is split
    // evenly. At 600 x 800 that is 0.625, so the canvas is 450 wide and starts at (600 - 450) / 2
    // = 75. At 360 x 750 it is 0.5, and (750 - 640) / 2 = 55 is left above.
    const Case cases[] = {
        {720, 1280, 1.0, 0, 0}, {360, 640, 0.5, 0, 0}, {360, 750, 0.5, 0, 55}, {600, 800, 0.625, 75, 0},
    };
    for (const auto& c : cases) {
        auto stage = make<Stage>(c.w, c.h);
        EXPECT_EQ(stage->stageWidth(), 720);
        EXPECT_EQ(stage->stageHeight(), 1280);
        Matrix m = stage->stageToDevice();
        EXPECT_DOUBLE_EQ(m.a, c.scale) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(m.tx, c.offsetX) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(m.ty, c.offsetY) << c.w << "x" << c.h;
    }
    auto stage = make<Stage>(360, 640);
    stage->setScaleMode(StageScaleMode::NoScale);
    // Without scaling the stage reports the size of the window, not the design width of 720.
    EXPECT_EQ(stage->stageWidth(), 360);
    stage->setScaleMode(StageScaleMode::ShowAll);
    stage->setAlign(StageAlign::TopLeft);
    EXPECT_DOUBLE_EQ(make<Stage>(600, 800)->stageToDevice().tx, 75);
}

TEST(StageEvents, HandlerRemovingALaterObjectOfTheWalkIsSafeAndEachHearsOnce) {
    auto stage = make<Stage>();
    auto branch = make<Sprite>();
    auto notice = make<Sprite>();
    auto holder = make<Sprite>();
    branch->addChild(holder);
    holder->addChild(notice);
    stage->addChild(branch);
    int noticeHeard = 0;
    notice->addEventListener(Event::REMOVED_FROM_STAGE, Listener([&] { ++noticeHeard; }));
    // Watches the object without keeping it alive, so the test can tell whether the tree still
    // holds it after the walk.
    std::weak_ptr<Sprite> weakNotice = notice;
    // The branch's handler takes the notice away and drops it while the walk is under way.
    branch->addEventListener(Event::REMOVED_FROM_STAGE, Listener([&] {
        // The notice is two levels below the branch and has not yet been told when this runs. It
        // must hear of the removal once, neither missed nor told again by the outer walk.
        holder->removeChild(notice);
        // Drops the test's own reference in the middle of the walk, so the walk must not rely on
        // the caller to keep its objects alive.
        notice.reset();
    }));
    stage->removeChild(branch);
    EXPECT_EQ(noticeHeard, 1);
    EXPECT_TRUE(weakNotice.expired());
    EXPECT_EQ(branch->stage(), nullptr);
}
