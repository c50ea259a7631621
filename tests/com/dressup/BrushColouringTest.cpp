// The brush colouring as the player paints: swatch taps, strokes kept in the look record,
// redrawn identically on a rebuilt doll, clipped to the holder, cleared, kept across visits.

#include "SalonFixture.h"

#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/library/Library.h"

namespace salontests {
namespace {

using Kind = platform::GraphicsCommand::Kind;

// The face of doll 2 in doll units, where the lips holder (600, 425, 120 x 60) sits.
constexpr int FACE_X = 540;
constexpr int FACE_Y = 380;
// The window spans 540 to 800 by 380 to 540 and the holder 600 to 720 by 425 to 485, which leaves
// at least 45 units around it where leaking paint would show.
constexpr int FACE_W = 260;
constexpr int FACE_H = 160;

// Draws the doll shifted by the window's origin onto a transparent bitmap, so doll point (600,
// 425) lands on pixel (60, 45).
std::shared_ptr<platform::BitmapData> face(const platform::DisplayObject& doll) {
    auto bitmap = std::make_shared<platform::BitmapData>(FACE_W, FACE_H, true, 0);
    bitmap->draw(doll, platform::Matrix::translation(-FACE_X, -FACE_Y));
    return bitmap;
}

// Pixels that differ, inside or outside a rectangle given in doll units.
int differing(const platform::BitmapData& a, const platform::BitmapData& b, platform::Rectangle r, bool inside) {
    int count = 0;
    for (int y = 0; y < FACE_H; ++y) {
        for (int x = 0; x < FACE_W; ++x) {
            const double dx = x + FACE_X, dy = y + FACE_Y;
            // The right and bottom edges are exclusive, so a pixel at x 720 counts as outside the
            // lips holder. A call with inside true and one with false therefore cover the whole
            // window without counting a pixel twice.
            const bool in = dx >= r.x && dx < r.x + r.width && dy >= r.y && dy < r.y + r.height;
            if (in == inside && a.getPixel32(x, y) != b.getPixel32(x, y)) ++count;
        }
    }
    return count;
}

// Doll 2's clip rebuilt from a look record.
std::shared_ptr<platform::MovieClip> rebuilt(const platform::Value& record) {
    auto doll = platform::Library::current().createAs<platform::MovieClip>("character");
    dressupScreen::rebuildDoll(*doll, 2, record);
    return doll;
}

// Builds a new record key by key, so setting lipsB to 0 here leaves the paint in PERS2 untouched.
// The result is the same look without lipstick, to compare against.
platform::Value withoutLips() {
    platform::Value copy = platform::Value::record();
    for (const auto& [k, v] : Repository::PERS2.asRecord()) copy.set(k, v);
    copy.set("lipsB", 0);
    return copy;
}

// Works on doll 2, whose lips are stored under "lipsB" and painted into the child "lipsBHolder".
// Most tests go through lipsOpen, tapSwatch and stroke in that order, since the tool exists only
// once a swatch is tapped.
class BrushTest : public SalonTest {
protected:
    std::shared_ptr<dressupScreen> lipsOpen() {
        auto salon = open(dressupScreen::MAKEUP_SCREEN);
        openCategory(*salon, "lips");
        return salon;
    }
    void tapSwatch(dressupScreen& salon, int n) {
        tapOn(*item(salon, n));
        game->frames(2);
    }
    // A stroke with the tool, through stage points.
    void stroke(dressupScreen& salon, std::vector<platform::Point> points) {
        auto tool = salon.drawTool();
        // A failed ASSERT leaves this helper but not the test that called it, so later checks
        // there still run. The points must not be empty, because the release uses the last one.
        ASSERT_TRUE(tool);
        // Grabs the tool a little inside its corner. A frame runs after the press and after each
        // move, so the game handles them one by one.
        game->press(tool->x() + 15, tool->y() + 15);
        game->frames(1);
        for (auto p : points) {
            game->move(p.x, p.y);
            game->frames(1);
        }
        game->release(points.back().x, points.back().y);
        game->frames(1);
    }
    // The lips holder on the stage, after the zoom.
    platform::Rectangle lipsOnStage(dressupScreen& salon) {
        // Measured anew on each call, since the zoom changes where the holder lies on the stage.
        return salon.doll()->getChildByName("lipsBHolder")->getBounds(&game->stage());
    }
    std::vector<platform::Point> acrossLips(dressupScreen& salon) {
        auto r = lipsOnStage(salon);
        std::vector<platform::Point> points;
        // Eight points zigzag between 0.4 and 0.6 of the height. Dividing by 9 keeps them off the
        // sides: the first lies at 1/9 of the width and the last at 8/9.
        for (int i = 1; i <= 8; ++i) points.push_back({r.x + r.width * i / 9.0, r.y + r.height * (i % 2 ? 0.4 : 0.6)});
        return points;
    }
};

TEST_F(BrushTest, SwatchTap_TicksTheCategory_EvenWithNothingPainted) {
    auto salon = lipsOpen();
    EXPECT_FALSE(tickShown(*salon, "lips"));
    tapSwatch(*salon, 1);
    EXPECT_TRUE(tickShown(*salon, "lips"));
    ASSERT_TRUE(salon->drawTool());
    // This is the tool's resting place; the stroke test expects it back here after the release.
    EXPECT_DOUBLE_EQ(salon->drawTool()->x(), 369);
    EXPECT_DOUBLE_EQ(salon->drawTool()->y(), 1034);
    EXPECT_EQ(salon->drawTool()->currentLabel(), "lips");
    EXPECT_TRUE(Repository::PERS2.get("lipsB").toInt() == 0 || !Repository::PERS2.get("lipsB").isObject());
}

TEST_F(BrushTest, Stroke_IsStoredAsOneStyleAndOnePath_InTheLookRecord) {
    auto salon = lipsOpen();
    tapSwatch(*salon, 2);
    stroke(*salon, acrossLips(*salon));
    auto strokes = Repository::PERS2.get("lipsB").as<platform::Shape>();
    ASSERT_TRUE(strokes);
    const auto& entries = strokes->graphics().readGraphicsData();
    // Four entries are the least a stroke can have: thickness, pattern, starting point and one
    // line. The loop below then requires that everything after the start is a line, so no second
    // style or path may slip in.
    ASSERT_GE(entries.size(), 4u);
    EXPECT_EQ(entries[0].kind, Kind::LineStyle);
    EXPECT_DOUBLE_EQ(entries[0].thickness, 20);
    EXPECT_EQ(entries[1].kind, Kind::LineBitmapStyle);
    ASSERT_TRUE(entries[1].bitmap);
    EXPECT_FALSE(entries[1].repeat);
    EXPECT_TRUE(entries[1].smooth);
    EXPECT_EQ(entries[2].kind, Kind::MoveTo);
    for (std::size_t i = 3; i < entries.size(); ++i) EXPECT_EQ(entries[i].kind, Kind::LineTo);
    EXPECT_FALSE(salon->drawing());
    EXPECT_DOUBLE_EQ(salon->drawTool()->x(), 369) << "the tool is back at rest";
}

TEST_F(BrushTest, Strokes_RedrawIdentically_OnARebuiltDoll_AndShowOnlyInsideTheHolder) {
    auto salon = lipsOpen();
    tapSwatch(*salon, 1);
    auto points = acrossLips(*salon);
    points.push_back({700, 600});  // far outside the holder
    points.push_back({100, 1100});
    stroke(*salon, points);
    // Three pictures are compared: the doll as painted, a doll rebuilt from the record, and one
    // rebuilt without the lips.
    auto painted = face(*salon->doll());
    auto again = face(*rebuilt(Repository::PERS2));
    auto bare = face(*rebuilt(withoutLips()));
    const platform::Rectangle holder{600, 425, 120, 60};
    // Inside and outside are added up, so not one pixel of the whole window may differ.
    EXPECT_EQ(differing(*painted, *again, holder, true) + differing(*painted, *again, holder, false), 0);
    // The holder covers 120 x 60 = 7200 pixels; more than 50 changed ones are enough to prove that
    // paint is visible.
    EXPECT_GT(differing(*painted, *bare, holder, true), 50) << "the paint shows on the lips";
    EXPECT_EQ(differing(*painted, *bare, holder, false), 0) << "nothing outside the holder";
}

TEST_F(BrushTest, Paint_IsTheSameOnTheNextVisit_NotDoubled) {
    auto salon = lipsOpen();
    tapSwatch(*salon, 3);
    stroke(*salon, acrossLips(*salon));
    auto before = face(*salon->doll());
    salon->backClicked();
    // Lets the closing transition finish before the salon is opened again.
    game->frames(120);
    auto next = open(dressupScreen::MAKEUP_SCREEN);
    ASSERT_TRUE(next);
    auto after = face(*next->doll());
    EXPECT_EQ(differing(*before, *after, {600, 425, 120, 60}, true), 0);
    // Paint laid twice over itself could look the same in the picture, so the drawing commands are
    // counted too: a doubled holder would have more of them than the record.
    auto holder = std::dynamic_pointer_cast<platform::Sprite>(next->doll()->getChildByName("lipsBHolder"));
    EXPECT_EQ(holder->graphics().readGraphicsData().size(),
              Repository::PERS2.get("lipsB").as<platform::Shape>()->graphics().readGraphicsData().size());
}

TEST_F(BrushTest, TwoSwatches_KeepBothPaints_EachWithItsPattern) {
    auto salon = lipsOpen();
    tapSwatch(*salon, 1);
    stroke(*salon, acrossLips(*salon));
    tapSwatch(*salon, 4);
    stroke(*salon, acrossLips(*salon));
    const auto& entries = Repository::PERS2.get("lipsB").as<platform::Shape>()->graphics().readGraphicsData();
    std::vector<const platform::BitmapData*> patterns;
    // Each stroke writes one bitmap style, so two strokes give two patterns. They are compared by
    // address: the swatches must use different bitmaps.
    for (const auto& e : entries) {
        if (e.kind == Kind::LineBitmapStyle) patterns.push_back(e.bitmap.get());
    }
    ASSERT_EQ(patterns.size(), 2u);
    EXPECT_NE(patterns[0], patterns[1]);
}

TEST_F(BrushTest, Clear_WipesThePaint_SetsTheRecordTo0_AndKeepsTheTick) {
    auto salon = lipsOpen();
    tapSwatch(*salon, 1);
    stroke(*salon, acrossLips(*salon));
    // Child 0 of the strip is its backdrop and child 1 the clear button, before the items.
    auto clear = salon->itemStrip()->getChildAt(1);
    tapOn(*clear);
    EXPECT_EQ(Repository::PERS2.get("lipsB").toInt(), 0);
    // Checks that the painted shape itself is gone from the record, besides the value reading as
    // 0.
    EXPECT_FALSE(Repository::PERS2.get("lipsB").isObject());
    auto holder = std::dynamic_pointer_cast<platform::Sprite>(salon->doll()->getChildByName("lipsBHolder"));
    EXPECT_TRUE(holder->graphics().empty());
    EXPECT_FALSE(salon->drawTool());
    EXPECT_TRUE(tickShown(*salon, "lips"));
}

TEST_F(BrushTest, Teardown_MidStroke_StopsDrawingIntoTheDoll) {
    auto salon = lipsOpen();
    tapSwatch(*salon, 1);
    auto tool = salon->drawTool();
    // Pressed and not released, so the stroke is still running when the salon is torn down.
    game->press(tool->x() + 15, tool->y() + 15);
    game->frames(2);
    EXPECT_TRUE(salon->drawing());
    // Taken before the teardown, which empties the salon; the shared pointer keeps the holder
    // readable afterwards.
    auto holder = std::dynamic_pointer_cast<platform::Sprite>(salon->doll()->getChildByName("lipsBHolder"));
    salon->destroyDressup();
    // Counted after the teardown: the move, the frames and the release that follow must add
    // nothing to it.
    const auto size = holder->graphics().readGraphicsData().size();
    game->move(400, 800);
    game->frames(5);
    game->release(400, 800);
    EXPECT_EQ(holder->graphics().readGraphicsData().size(), size);
    EXPECT_FALSE(salon->drawing());
}

// Follows one interrupted stroke through its whole life: painted, cut off by the back button,
// ignored while the curtains close, then shown unchanged on a new visit and on a rebuilt doll. The
// number of drawing commands in the holder is the measure throughout.
TEST_F(BrushTest, LeavingMidStroke_EndsTheStrokeAsPainted_AndTheHolderMatchesTheRecordFromThenOn) {
    auto salon = lipsOpen();
    tapSwatch(*salon, 2);
    auto tool = salon->drawTool();
    ASSERT_TRUE(tool);
    auto holder = std::dynamic_pointer_cast<platform::Sprite>(salon->doll()->getChildByName("lipsBHolder"));
    const auto points = acrossLips(*salon);
    game->press(tool->x() + 15, tool->y() + 15);
    game->frames(1);
    // Paints the first four of the eight points; the other four are saved for the moves made after
    // leaving.
    for (std::size_t i = 0; i < 4; ++i) {
        game->move(points[i].x, points[i].y);
        game->frames(1);
    }
    // Back with the finger still down: the stroke ends there, in the record as in the holder.
    game->back();
    game->frames(1);
    EXPECT_FALSE(salon->drawing());
    const auto painted = holder->graphics().readGraphicsData().size();
    auto recorded = Repository::PERS2.get("lipsB").as<platform::Shape>();
    ASSERT_TRUE(recorded);
    // Holder and record must agree at the moment of leaving, or a later visit would show a
    // different stroke from the one the player saw.
    EXPECT_EQ(recorded->graphics().readGraphicsData().size(), painted);
    // Nothing more is painted under the closing curtains, nor by the release.
    for (std::size_t i = 4; i < points.size(); ++i) {
        game->move(points[i].x, points[i].y);
        game->frames(3);
    }
    game->release(points.back().x, points.back().y);
    EXPECT_EQ(holder->graphics().readGraphicsData().size(), painted);
    game->frames(120);

    // The next visit and the photo studio's dolls show just that.
    auto next = open(dressupScreen::MAKEUP_SCREEN);
    ASSERT_TRUE(next);
    auto again = std::dynamic_pointer_cast<platform::Sprite>(next->doll()->getChildByName("lipsBHolder"));
    EXPECT_EQ(again->graphics().readGraphicsData().size(), painted);
    // Uses rebuildDoll directly, with no salon involved, so the record alone must be enough to
    // bring back the paint.
    auto studioDoll = rebuilt(Repository::PERS2);
    auto studioHolder = std::dynamic_pointer_cast<platform::Sprite>(studioDoll->getChildByName("lipsBHolder"));
    EXPECT_EQ(studioHolder->graphics().readGraphicsData().size(), painted);
}

TEST_F(BrushTest, ARebuild_WipesAHolderWhoseRecordHoldsNoPaint) {
    auto doll = rebuilt(Repository::PERS2);
    auto holder = std::dynamic_pointer_cast<platform::Sprite>(doll->getChildByName("lipsBHolder"));
    ASSERT_TRUE(holder);
    // Paints straight into the holder, past the salon, so the record knows nothing of it. The
    // rebuild must clear the holder even when it has no paint to put there.
    holder->graphics().lineStyle(20, 0xFF0000);
    holder->graphics().moveTo(0, 0);
    holder->graphics().lineTo(50, 20);
    dressupScreen::rebuildDoll(*doll, 2, withoutLips());
    EXPECT_TRUE(holder->graphics().empty());
}

}  // namespace
}  // namespace salontests
