/*
 * Builds whole task panels on a headless host and checks their order, layout, taps, scrolling and
 * take-down, mostly with plain pictures of known sizes. A panel gets its pictures, task names,
 * callbacks and task store through construct and is then put on the stage; the opening effect and,
 * for a list taller than its area, a slide into place run as the host's time advances. Tests that
 * use gestures let these finish first. The callbacks write to one list of calls, which shows what
 * a gesture led to. Layout knobs, screen ratios and the storage folder are shared state, reset
 * around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gift_system/assetsManagement/AssetManager.h"
#include "platform/time/FrameQueue.h"
#include "gift_system/data/CookieData.h"
#include "gift_system/ui/AnimationScreen.h"
#include "gift_system/ui/CustomSliderVertical.h"
#include "gift_system/ui/TaskPanel.h"
#include "gift_system/utils/LayoutKnobs.h"
#include "gift_system/utils/PublicMethods.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/device/AppFolder.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/ScreenCover.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/storage/SharedObjectRegistry.h"
#include "platform/time/LocalDate.h"
#include "platform/tween/Tween.h"

using gift_system::assetsManagement::AssetManager;
using gift_system::assetsManagement::ImageList;
using gift_system::data::CookieData;
using gift_system::ui::CustomSliderVertical;
using gift_system::ui::TaskPanel;
using gift_system::utils::LayoutKnobs;
using gift_system::utils::PublicMethods;
using platform::HeadlessHost;
using platform::make;
using platform::Point;
namespace fs = std::filesystem;

namespace {

const std::string STORE_ID = "air.com.veraziduda.zuvella";
const std::vector<std::string> TASKS = {"styling", "hair", "fabdresses", "photo", "musicfloor"};
// The folder's order, which is not the task list's: the panel keeps it within each group.
const std::vector<std::string> FOLDER = {"photo",  "TaskTitle", "styling",   "musicfloorOk", "hairOk",
                                         "TaskPanel", "musicfloor", "hair", "stylingOk",  "TaskBackground",
                                         "fabdresses", "photoOk", "fabdressesOk", "TaskCloseBtn"};
// Shared by the picture builder and the position checks: an item centred on the list is expected
// at x = -200.
constexpr double ITEM_WIDTH = 400;

platform::Options headless(int w = 720, int h = 1280) {
    platform::Options o;
    o.headless = true;
    o.quiet = true;
    o.assetsDir = std::string(ZZ_SOURCE_DIR) + "/assets";
    o.deviceWidth = w;
    o.deviceHeight = h;
    return o;
}

// Plain pictures of chosen sizes: a 720 x 1280 background, a 600 x 960 panel, a 440 x 120
// title, a 110 x 110 close button and 400 px wide items of the given height.
ImageList pictures(double itemHeight, const std::vector<std::string>& leaveOut = {}) {
    ImageList list;
    for (const auto& key : FOLDER) {
        // Leaving out a key imitates a folder without that picture; the others keep their order,
        // which the panel's own order is built on.
        if (std::find(leaveOut.begin(), leaveOut.end(), key) != leaveOut.end()) continue;
        int w = static_cast<int>(ITEM_WIDTH), h = static_cast<int>(itemHeight);
        // The comma joins both assignments into one statement, so the if guards the width and the
        // height together.
        if (key == "TaskBackground") w = 720, h = 1280;
        if (key == "TaskPanel") w = 600, h = 960;
        if (key == "TaskTitle") w = 440, h = 120;
        if (key == "TaskCloseBtn") w = 110, h = 110;
        list.push_back({make<platform::Bitmap>(make<platform::BitmapData>(w, h, false, 0xFF336699)), key});
    }
    return list;
}

class TaskPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the folder's real name over the X's, so this has to be a writable array.
        char pattern[] = "/tmp/zz-task-panel-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // Set before a store is made, so that the saved flags land in the temporary folder.
        platform::SharedObjectRegistry::setDataFolder(dir_);
        LayoutKnobs::reset();
        PublicMethods::createRations(host.stage());
    }
    void TearDown() override {
        LayoutKnobs::reset();
        PublicMethods::createRations(720, 1280, 720, 1280);
        // The registry lets go of the folder before it is deleted; the error code form of
        // remove_all keeps a failed deletion from throwing out of the tear-down.
        platform::SharedObjectRegistry::reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // The task store of this period with these tasks done.
    std::shared_ptr<CookieData> store(const std::vector<std::string>& done) {
        // A store of its own each time: flags saved for one panel must not leak into the next.
        auto tasks = make<CookieData>(STORE_ID + std::to_string(++stores_), TASKS, false);
        // A fixed clock keeps the period the same on whatever day the tests run. It is set before
        // setPlayerCookieData, and the done flags are saved after that.
        tasks->currDate = platform::LocalDate(2026, 4, 10, 12, 0, 0);
        tasks->setPlayerCookieData();
        for (const auto& task : done) tasks->saveData(task);
        return tasks;
    }

    // Builds a panel as the manager does (construct, then onto the stage) and lets the opening
    // effect run out; the callbacks write what they were called with.
    std::shared_ptr<TaskPanel> open(const ImageList& images, const std::vector<std::string>& done = {}) {
        auto panel = make<TaskPanel>();
        panel->construct(
            &host.stage(), images, TASKS, [this](const std::string& name) { calls.push_back("chosen " + name); },
            [this] { calls.push_back("close"); }, store(done), [this] { calls.push_back("done"); });
        host.stage().addChild(panel);
        // 250 ms outlast the 200 ms opening effect but not the slide of a scrolling list, so tests
        // that touch tall items advance another second first.
        host.advance(250);
        return panel;
    }

    // Bounds are taken in stage coordinates, which can be passed to press and tap as they are
    // because the device here has the size of the canvas.
    [[nodiscard]] Point centreOf(const platform::DisplayObject& part) {
        const auto r = part.getBounds(&host.stage());
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    static std::shared_ptr<platform::DisplayObject> item(const TaskPanel& panel, const std::string& name) {
        return panel.list()->getChildByName(name);
    }
    // The two waits add up to 68 ms, less than the 130 ms before the list first samples the
    // finger, so the whole drag counts as one move. With dy = -40 the finger goes to -20, then to
    // -40, and is released there.
    void drag(Point from, double dy) {
        host.press(from.x, from.y);
        host.move(from.x, from.y + dy / 2);
        host.advance(34);
        host.move(from.x, from.y + dy);
        host.advance(34);
        host.release(from.x, from.y + dy);
    }

    HeadlessHost host{headless()};
    std::vector<std::string> calls;
    fs::path dir_;
    int stores_ = 0;
};

// The names of the list's visible pictures, top to bottom.
std::vector<std::string> shownOrder(const TaskPanel& panel) {
    std::vector<std::shared_ptr<platform::DisplayObject>> shown;
    for (const auto& part : panel.list()->children()) {
        // An item is a named container around its picture. Hidden ones, such as a task replaced by
        // its Ok picture, and parts that are no containers are left out.
        if (part->visible() && part->isContainer()) shown.push_back(part);
    }
    // Sorting by y makes the result the order seen on the screen, whatever the order of the
    // children.
    std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a->y() < b->y(); });
    std::vector<std::string> names;
    for (const auto& part : shown) names.push_back(part->name());
    return names;
}

TEST_F(TaskPanelTest, ListsTasksToDoFirstInFolderOrderThenDoneOnesShowingTheirOkPictureInTheirSlot) {
    struct Case {
        std::vector<std::string> done;
        std::vector<std::string> shown;
    };
    // The second row shows which order rules the done group: hairOk comes before photoOk in the
    // folder, yet photoOk is listed first, because photo comes before hair among the plain
    // pictures.
    const Case cases[] = {
        {{}, {"photo", "styling", "musicfloor", "hair", "fabdresses"}},
        {{"hair", "photo"}, {"styling", "musicfloor", "fabdresses", "photoOk", "hairOk"}},
        {TASKS, {"photoOk", "stylingOk", "musicfloorOk", "hairOk", "fabdressesOk"}},
    };
    for (const auto& c : cases) {
        calls.clear();
        auto panel = open(pictures(100), c.done);
        EXPECT_EQ(shownOrder(*panel), c.shown);
        // Items 100 high, each a quarter of its own height below the one before, centred on the list.
        double expectedY = 0;
        for (const auto& name : c.shown) {
            auto part = item(*panel, name);
            EXPECT_DOUBLE_EQ(part->y(), expectedY) << name;
            EXPECT_DOUBLE_EQ(part->x(), -ITEM_WIDTH / 2) << name;
            expectedY += 125;
        }
        // The plain picture of a done task remains a child of the list and is only hidden.
        for (const auto& task : c.done) EXPECT_FALSE(item(*panel, task)->visible()) << task;
        EXPECT_DOUBLE_EQ(panel->firstItemHeight(), 100);
        panel->deconstruct();
        host.stage().removeChild(panel);
    }
}

TEST_F(TaskPanelTest, LaysOutTheFrameAndTheListFromThePanelAndTheKnobs) {
    struct Case {
        const char* what;
        void (*knobs)();
        Point background, pannel, close, title, list;
        // Items 200 high with gaps of 50 make a list of 5 x 200 + 4 x 50 = 1200. botLimit is the
        // list's y when scrolled up fully. Without the slider knob it is counted from the list's
        // own top, gap included: 390 + 780 - 1200 = -30. With the knob it is counted from the
        // window's top.
        double windowY, windowHeight, botLimit;
    };
    // The first row worked through: the panel sits at (720 - 600) / 2 = 60 and (1280 - 960) / 2 =
    // 160. The title's centre is at 160 + 120 = 280, so it spans 220 to 340, where the window
    // starts. The list begins 200 / 4 = 50 lower, at 390, and the window ends with the panel at
    // 1120, so it is 780 high. The close button is centred on the panel's corner (660, 160), hence
    // 605, 105.
    const Case cases[] = {
        // No knob: title centre at 12.5 % of the panel, a gap of a quarter of the first item.
        {"unset", [] {}, {0, 0}, {60, 160}, {605, 105}, {140, 220}, {360, 390}, 340, 780, 390 + 780 - 1200},
        // The game's knobs: the list's bottom meets the window's when scrolled up fully.
        {"game",
         [] {
             // A title value of 20 puts the centre at 10 % of the panel, 96 below its top, so the
             // title ends at 316. The list starts 10 lower, and its bottom limit is 316 + 804 -
             // 1200 = -80.
             LayoutKnobs::CHANGE_TASK_TitlePoz(20);
             LayoutKnobs::CHANGE_TASK_CloseBtnPoz(-25, 35);
             LayoutKnobs::CHANGE_TASK_SliderPoz(10);
         },
         {0, 0}, {60, 160}, {580, 140}, {140, 196}, {360, 326}, 316, 804, 316 + 804 - 1200},
        {"offsets and half a window",
         [] {
             LayoutKnobs::CHANGE_TASK_BackgroundPoz(5, 7);
             // Moving the panel to (70, 140) takes the title, close button, list and window along,
             // while the background keeps its own offset.
             LayoutKnobs::CHANGE_TASK_PannelPoz(10, -20);
             LayoutKnobs::CHANGE_TASK_SliderPoz(0);  // set to 0: no gap at all
             LayoutKnobs::CHANGE_TASK_MaskSliderPoz(50);
         },
         {5, 7}, {70, 140}, {615, 85}, {150, 200}, {370, 320}, 320, 390, 320 + 390 - 1200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LayoutKnobs::reset();
        c.knobs();
        auto panel = make<TaskPanel>();
        panel->construct(&host.stage(), pictures(200), TASKS, nullptr, nullptr, store({}), nullptr);
        const auto* list = panel->list().get();
        ASSERT_NE(list, nullptr);
        // A list taller than its area starts scrolled up fully.
        EXPECT_DOUBLE_EQ(list->y(), c.botLimit);
        EXPECT_DOUBLE_EQ(list->botLimit, c.botLimit);
        EXPECT_DOUBLE_EQ(list->topLimit, c.list.y);
        EXPECT_DOUBLE_EQ(panel->background()->x(), c.background.x);
        EXPECT_DOUBLE_EQ(panel->background()->y(), c.background.y);
        EXPECT_DOUBLE_EQ(panel->pannel()->x(), c.pannel.x);
        EXPECT_DOUBLE_EQ(panel->pannel()->y(), c.pannel.y);
        EXPECT_DOUBLE_EQ(panel->closeBtn()->x(), c.close.x);
        EXPECT_DOUBLE_EQ(panel->closeBtn()->y(), c.close.y);
        EXPECT_DOUBLE_EQ(panel->title()->x(), c.title.x);
        EXPECT_DOUBLE_EQ(panel->title()->y(), c.title.y);
        EXPECT_DOUBLE_EQ(list->x(), c.list.x);
        // The area is the full room below the title, 780 in the third row too; only the window is
        // cut to half of it, 390.
        EXPECT_DOUBLE_EQ(panel->areaHeight(), c.pannel.y + 960 - c.windowY);
        const auto window = panel->window();
        EXPECT_EQ(list->mask(), window);
        EXPECT_DOUBLE_EQ(window->x(), c.pannel.x);
        EXPECT_DOUBLE_EQ(window->y(), c.windowY);
        EXPECT_DOUBLE_EQ(window->width(), 600);
        EXPECT_DOUBLE_EQ(window->height(), c.windowHeight);
        // Stacking over the cover of the whole screen, with the opening effect on top; then the
        // list slides to its resting place.
        const std::vector<std::shared_ptr<platform::DisplayObject>> order = {
            panel->cover(), panel->background(), panel->pannel(), panel->title(), panel->closeBtn(), panel->list(), window,
            panel->opening()};
        EXPECT_EQ(panel->childrenSnapshot(), order);
        // Up to here the panel is off the stage and no time has passed, so the checks above read
        // the positions before a tween has moved the list.
        host.stage().addChild(panel);
        host.advance(1100);
        EXPECT_DOUBLE_EQ(list->y(), c.list.y);
        EXPECT_EQ(panel->opening()->parent(), nullptr);
        panel->deconstruct();
        host.stage().removeChild(panel);
    }
}

TEST_F(TaskPanelTest, OnAnyScreenThePanelLandsOnTheCentredCanvasInShowAllOnly) {
    struct Case {
        int w, h;
        platform::StageScaleMode mode;
        Point pannel;
    };
    // At 360 x 750 the panel is centred at (1500 - 960) / 2 = 270, and ShowAll takes off the 110
    // above the canvas, which leaves 160; ExactFit stays at 270. At 600 x 960 the width gives (800
    // - 600) / 2 - 40 = 60.
    const Case cases[] = {
        {720, 1280, platform::StageScaleMode::ShowAll, {60, 160}},
        {360, 750, platform::StageScaleMode::ShowAll, {60, 160}},   // visible 720 x 1500, up by 110
        {600, 960, platform::StageScaleMode::ShowAll, {60, 160}},   // visible 800 x 1280, left by 40
        {360, 750, platform::StageScaleMode::ExactFit, {60, 270}},  // no correction
    };
    for (const auto& c : cases) {
        host.stage().setScaleMode(c.mode);
        // Only the ratios follow the row; the host keeps its 720 x 1280 device.
        PublicMethods::createRations(720, 1280, c.w, c.h);
        auto panel = make<TaskPanel>();
        panel->construct(&host.stage(), pictures(100), TASKS, nullptr, nullptr, store({}), nullptr);
        EXPECT_DOUBLE_EQ(panel->pannel()->x(), c.pannel.x) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(panel->pannel()->y(), c.pannel.y) << c.w << "x" << c.h;
        // Background and panel are centred in the same area, so their tops differ by (1280 - 960)
        // / 2 = 160 on each screen.
        EXPECT_DOUBLE_EQ(panel->background()->y(), c.pannel.y - 160) << c.w << "x" << c.h;
        panel->deconstruct();
    }
    host.stage().setScaleMode(platform::StageScaleMode::ShowAll);
}

TEST_F(TaskPanelTest, WithTheGamesPicturesAndKnobsTheLastItemMeetsTheWindowBottomWhenScrolledUp) {
    // The pictures lie beside the running test binary, found through Linux's /proc link, so the
    // working directory does not matter.
    const fs::path app = fs::read_symlink("/proc/self/exe").parent_path() / "app";
    auto& folder = platform::AppFolder::current();
    const std::string previous = folder.root();
    folder.setRoot(app.string());
    ImageList images;
    AssetManager loader;
    loader.init([&](const ImageList& list) { images = list; }, "AssetsQuelm");
    // The loader works through the frame queue, so the queue is run dry before the images are
    // used.
    while (platform::FrameQueue::runOne()) {
    }  // one picture a frame
    // The app folder is shared by the process, so its root goes back before a failed assertion can
    // leave the test.
    folder.setRoot(previous);
    ASSERT_FALSE(images.empty()) << "the build draws them into " << app;
    LayoutKnobs::CHANGE_TASK_TitlePoz(22);
    LayoutKnobs::CHANGE_TASK_CloseBtnPoz(-25, 35);
    LayoutKnobs::CHANGE_TASK_SliderPoz(10);

    auto panel = open(images, {"hair"});
    host.advance(1000);
    const auto list = panel->list();
    ASSERT_TRUE(list->scrollable());
    EXPECT_DOUBLE_EQ(list->y(), list->topLimit);
    const auto order = shownOrder(*panel);
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order.back(), "hairOk");

    drag(centreOf(*item(*panel, order[1])), -400);
    // One second is enough for the fling and for the way back from beyond the limit.
    host.advance(1000);
    EXPECT_DOUBLE_EQ(list->y(), list->botLimit);
    const auto last = item(*panel, order.back())->getBounds(&host.stage());
    const auto window = panel->window()->getBounds(&host.stage());
    EXPECT_NEAR(last.y + last.height, window.y + window.height, 1.0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(TaskPanelTest, ATapCountsOnlyWhenTheFingerMovedAtMostTenPixels) {
    struct Case {
        double itemHeight;  // 200: a list that scrolls under the finger; 100: one that fits
        double dy;
        bool counted;
    };
    // The distance is the finger's, not the list's: items of 100 do not scroll, yet 11 pixels over
    // them are no tap either. Exactly 10 still counts, up or down.
    const Case cases[] = {{200, 0, true},     {200, 10, true},  {200, -10, true}, {200, 11, false},
                          {200, -40, false},  {100, 10, true},  {100, -10, true}, {100, 11, false},
                          {100, 40, false}};
    for (const auto& c : cases) {
        calls.clear();
        auto panel = open(pictures(c.itemHeight));
        host.advance(1000);
        const auto target = item(*panel, "styling");
        drag(centreOf(*target), c.dy);
        EXPECT_EQ(calls, c.counted ? std::vector<std::string>{"chosen styling"} : std::vector<std::string>{})
            << c.itemHeight << " moved " << c.dy;
        panel->deconstruct();
        host.stage().removeChild(panel);
    }
}

TEST_F(TaskPanelTest, EachTapOfThePanelCallsItsOwnCallbackOnce) {
    struct Case {
        const char* tapped;
        const char* called;
    };
    const Case cases[] = {{"hair", "chosen hair"}, {"photoOk", "done"}, {"TaskCloseBtn", "close"}};
    for (const auto& c : cases) {
        calls.clear();
        auto panel = open(pictures(100), {"photo"});
        const auto part = std::string(c.tapped) == "TaskCloseBtn" ? panel->closeBtn() : item(*panel, c.tapped);
        const auto at = centreOf(*part);
        host.tap(at.x, at.y);
        // The first tap uses up the panel: a repeat, a tap on another task and a direct
        // gotoTaskFunction must all stay silent, although the panel is still on the stage.
        host.tap(at.x, at.y);
        const auto other = centreOf(*item(*panel, "styling"));
        host.tap(other.x, other.y);
        panel->gotoTaskFunction("styling");
        EXPECT_EQ(calls, std::vector<std::string>{c.called}) << c.tapped;
        panel->deconstruct();
        host.stage().removeChild(panel);
    }
}

TEST_F(TaskPanelTest, GotoTaskFunctionHandsTheNameToTheTaskCallback) {
    auto panel = open(pictures(100));
    panel->gotoTaskFunction("musicfloor");
    EXPECT_EQ(calls, std::vector<std::string>{"chosen musicfloor"});
}

TEST_F(TaskPanelTest, APressBetweenItemsMovesTheListButATapThereDoesNothing) {
    for (const double itemHeight : {100.0, 200.0}) {
        calls.clear();
        auto panel = open(pictures(itemHeight));
        host.advance(1000);
        const auto first = item(*panel, "photo")->getBounds(&host.stage());
        // The gap is a quarter of an item, so an eighth below the first item is its middle: 12.5
        // pixels down for items of 100, 25 for items of 200.
        const Point gap{first.x + first.width / 2, first.y + first.height + itemHeight / 8};
        host.tap(gap.x, gap.y);
        EXPECT_TRUE(calls.empty()) << itemHeight;
        const double before = panel->list()->y();
        host.press(gap.x, gap.y);
        host.move(gap.x, gap.y - 30);
        host.advance(34);
        // Only a list taller than its area follows the finger.
        EXPECT_DOUBLE_EQ(panel->list()->y(), itemHeight == 200.0 ? before - 30 : before);
        host.release(gap.x, gap.y - 30);
        host.advance(1000);
        EXPECT_TRUE(calls.empty());
        panel->deconstruct();
        host.stage().removeChild(panel);
    }
}

TEST_F(TaskPanelTest, AListThatFitsItsAreaRestsAtOnceTakesNoDragAndSamplesNothing) {
    // Five items of 100 with gaps of 25 are 600 high, less than the 780 below the title, so there
    // is nothing to scroll.
    auto panel = open(pictures(100));
    const auto list = panel->list();
    EXPECT_FALSE(list->scrollable());
    EXPECT_DOUBLE_EQ(list->y(), list->topLimit);
    EXPECT_FALSE(platform::Tween::isTweening(list.get()));
    const auto at = centreOf(*item(*panel, "photo"));
    // A move of 60 is too far for a tap, so the one call recorded at the end comes from the later
    // tap. The 300 ms wait goes past the 130 ms at which a scrolling list would sample.
    host.press(at.x, at.y);
    host.move(at.x, at.y + 60);
    host.advance(300);
    EXPECT_DOUBLE_EQ(list->y(), list->topLimit);
    EXPECT_FALSE(list->sampling());
    host.release(at.x, at.y + 60);
    // Right after the opening effect, with no entry to wait for, a tap chooses.
    host.tap(at.x, at.y);
    EXPECT_EQ(calls, std::vector<std::string>{"chosen photo"});
}

class SwipeListTest : public TaskPanelTest {
protected:
    void SetUp() override {
        // The base goes first, since open needs its storage folder, default knobs and ratios.
        TaskPanelTest::SetUp();
        panel = open(pictures(200));
        host.advance(1000);
        list = panel->list();
        // 390 at rest, -30 scrolled up fully (a 1200 px list in a 780 px window).
        ASSERT_DOUBLE_EQ(list->topLimit, 390);
        ASSERT_DOUBLE_EQ(list->botLimit, -30);
        ASSERT_DOUBLE_EQ(list->y(), 390);
        // With the list at 390 the second item, styling, spans 640 to 840, so the grip is at (360,
        // 740), with room on the screen for the longest drags below.
        grip = centreOf(*item(*panel, "styling"));
    }
    std::shared_ptr<TaskPanel> panel;
    std::shared_ptr<CustomSliderVertical> list;
    Point grip;
};

TEST_F(SwipeListTest, ReleasedWithinItsLimitsItFlingsOnByHalfAgainTheLastMoveAndStays) {
    drag(grip, -40);  // released before the first sample: the whole move counts
    EXPECT_DOUBLE_EQ(list->y(), 350);
    EXPECT_FALSE(list->sampling());
    // At 150 ms the fling is under way and at 350 ms it has ended. Its target of 290 lies between
    // -30 and 390, so nothing pulls the list back afterwards.
    host.advance(150);
    EXPECT_LT(list->y(), 350);
    EXPECT_GT(list->y(), 290);
    host.advance(200);
    EXPECT_DOUBLE_EQ(list->y(), 290);  // 350 - 1.5 x 40
    host.advance(1000);
    EXPECT_DOUBLE_EQ(list->y(), 290);
    EXPECT_TRUE(calls.empty());
}

TEST_F(SwipeListTest, OnlyTheMoveSinceTheLastSampleFeedsTheFling) {
    host.press(grip.x, grip.y);
    host.move(grip.x, grip.y - 100);
    host.advance(200);  // sampled at 130 ms, at -100
    EXPECT_TRUE(list->sampling());
    // The sample stands at -100, so only the last 20 feed the fling: 390 - 120 = 270, then 30 more
    // to 240. Counted from the press, the fling would be 180 long and end at 90.
    host.move(grip.x, grip.y - 120);
    host.advance(34);
    host.release(grip.x, grip.y - 120);
    host.advance(400);
    EXPECT_DOUBLE_EQ(list->y(), 390 - 120 - 1.5 * 20);
}

TEST_F(SwipeListTest, PulledPastTheTopLimitItGoesStraightBackInHalfASecondWithoutAFling) {
    drag(grip, 100);
    ASSERT_DOUBLE_EQ(list->y(), 490);
    double last = list->y();
    // Twelve steps of 34 ms make 408, short of the half second, so the list is still on its way;
    // the 150 ms after the loop complete it. A fling would have aimed at 490 + 1.5 x 100 = 640.
    for (int t = 0; t < 12; ++t) {
        host.advance(34);
        EXPECT_LE(list->y(), last);  // never further down, as a fling would have sent it
        last = list->y();
    }
    EXPECT_GT(list->y(), 390);
    host.advance(150);
    EXPECT_DOUBLE_EQ(list->y(), 390);
}

TEST_F(SwipeListTest, PushedPastTheBottomLimitItComesBackToIt) {
    drag(grip, -500);
    // 390 - 500 = -110 is 80 beyond the limit, so the list has to come back down without a fling.
    ASSERT_DOUBLE_EQ(list->y(), -110);
    host.advance(600);
    EXPECT_DOUBLE_EQ(list->y(), -30);
}

TEST_F(SwipeListTest, AFlingThatEndsBeyondALimitReturnsAfterIt) {
    drag(grip, -300);  // to 90, then a fling towards 90 - 450
    ASSERT_DOUBLE_EQ(list->y(), 90);
    // The release at 90 is within the limits, so the fling runs first, towards 90 - 450 = -360,
    // and the return to -30 starts only when it is over.
    host.advance(310);
    EXPECT_LT(list->y(), -30);
    host.advance(550);
    EXPECT_DOUBLE_EQ(list->y(), -30);
}

TEST_F(SwipeListTest, AfterTheTakeDownNothingOfThePanelRunsAndASecondTakeDownIsHarmless) {
    host.press(grip.x, grip.y);
    host.move(grip.x, grip.y - 50);
    host.advance(34);
    ASSERT_TRUE(list->sampling());
    // Capturing starts before the first take-down, so the empty log at the end covers both: a
    // panel that was built logs nothing when taken down.
    platform::LogCapture log;
    panel->deconstruct();
    EXPECT_FALSE(list->sampling());
    EXPECT_FALSE(list->dragging());
    EXPECT_EQ(panel->numChildren(), 0);
    EXPECT_EQ(list->numChildren(), 0);
    EXPECT_EQ(list->mask(), nullptr);
    // The finger goes up after the take-down; though it had moved 50, this must start neither a
    // fling nor a tap.
    host.release(grip.x, grip.y - 50);
    const double y = list->y();
    host.advance(2000);
    EXPECT_DOUBLE_EQ(list->y(), y);
    EXPECT_FALSE(platform::Tween::isTweening(list.get()));
    panel->gotoTaskFunction("hair");
    panel->deconstruct();
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(TaskPanelTest, TakenDownWhileOpeningTheEffectAndTheEntryStop) {
    auto panel = make<TaskPanel>();
    // Items of 200 are needed here: a list that fits its area rests at once and would have no
    // entry tween to stop.
    panel->construct(&host.stage(), pictures(200), TASKS, nullptr, [this] { calls.push_back("close"); }, store({}),
                     nullptr);
    host.stage().addChild(panel);
    host.advance(50);
    const auto opening = panel->opening();
    ASSERT_TRUE(platform::Tween::isTweening(opening.get()));
    ASSERT_TRUE(platform::Tween::isTweening(panel->list().get()));
    panel->deconstruct();
    EXPECT_FALSE(platform::Tween::isTweening(opening.get()));
    EXPECT_FALSE(platform::Tween::isTweening(panel->list().get()));
    host.advance(2000);
    EXPECT_TRUE(calls.empty());
}

TEST_F(TaskPanelTest, ASecondPanelAfterTheFirstWasTakenDownShowsTheSamePictures) {
    const auto images = pictures(100);
    auto first = open(images);
    first->deconstruct();
    host.stage().removeChild(first);
    // Both panels get the same bitmap objects. A bitmap has one parent at a time, so each has to
    // move from the first panel's container into the second's of the same name. The container
    // carries the position, and the bitmap itself stays at 0, 0.
    auto second = open(images);
    for (const auto& record : images) {
        ASSERT_NE(record.image->parent(), nullptr) << record.name;
        EXPECT_EQ(record.image->parent()->name(), record.name);
        EXPECT_TRUE(second->contains(record.image.get())) << record.name;
        EXPECT_FALSE(first->contains(record.image.get())) << record.name;
        EXPECT_DOUBLE_EQ(record.image->x(), 0);
        EXPECT_DOUBLE_EQ(record.image->y(), 0);
    }
    const auto at = centreOf(*item(*second, "fabdresses"));
    host.tap(at.x, at.y);
    EXPECT_EQ(calls, std::vector<std::string>{"chosen fabdresses"});
}

TEST_F(TaskPanelTest, WithoutPicturesItLogsAndClosesAtOnceAndBuildsNothing) {
    platform::LogCapture log;
    auto panel = make<TaskPanel>();
    panel->construct(&host.stage(), {}, TASKS, [this](const std::string&) { calls.push_back("chosen"); },
                     [this] { calls.push_back("close"); }, store({}), [this] { calls.push_back("done"); });
    // Close is called from inside construct, before the panel is on a stage, so the owner must be
    // ready for it by then.
    EXPECT_EQ(calls, std::vector<std::string>{"close"});
    EXPECT_EQ(log.count("[GIFT SYSTEM]: Images not Loaded Yet : cant show Task Panel"), 1);
    EXPECT_EQ(panel->numChildren(), 0);
    EXPECT_EQ(panel->list(), nullptr);
    host.stage().addChild(panel);
    host.advance(1000);
    panel->gotoTaskFunction("hair");
    panel->deconstruct();
    panel->deconstruct();
    EXPECT_EQ(calls, std::vector<std::string>{"close"});
    // Two take-downs give one line: it is logged for a panel that built nothing and not repeated.
    EXPECT_EQ(log.count("ERROR GIFTS : Force deconstruct task"), 1);
}

TEST_F(TaskPanelTest, AFolderLackingAFramePictureLogsItsKeyAndClosesWithoutTouchingThePictures) {
    for (const std::string key : {"TaskBackground", "TaskPanel", "TaskTitle", "TaskCloseBtn"}) {
        calls.clear();
        platform::LogCapture log;
        const auto images = pictures(100, {key});
        auto panel = make<TaskPanel>();
        panel->construct(&host.stage(), images, TASKS, [this](const std::string&) { calls.push_back("chosen"); },
                         [this] { calls.push_back("close"); }, store({}), [this] { calls.push_back("done"); });
        EXPECT_EQ(calls, std::vector<std::string>{"close"}) << key;
        EXPECT_EQ(log.count("[GIFT SYSTEM]: Image missing: " + key + " : cant show Task Panel"), 1) << key;
        EXPECT_EQ(panel->numChildren(), 0) << key;
        // The frame keys are checked before a picture is put into a container, so a panel that
        // gives up leaves the shared pictures without a parent, ready for another one.
        for (const auto& record : images) EXPECT_EQ(record.image->parent(), nullptr) << record.name;
    }
}

}  // namespace
