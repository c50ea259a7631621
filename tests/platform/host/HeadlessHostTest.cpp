// The headless host: its virtual clock, the frame order, the task queue and pictures.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <cairo.h>
#include <unistd.h>

#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/events/Keyboard.h"
#include "platform/host/HeadlessHost.h"
#include "platform/library/Library.h"
#include "platform/time/Clock.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// The process id and a counter keep paths apart between runs side by side and between calls.
// Leftovers are deleted but the folder is not created, which lets callers check who creates it;
// they also remove it when done.
fs::path freshDir(const std::string& tag) {
    static int n = 0;
    fs::path p = fs::temp_directory_path() / ("zz-host-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
    fs::remove_all(p);
    return p;
}

Options quietOptions() {
    Options o;
    o.assetsDir = "/nonexistent-assets";
    return o;
}

// The rectangle is drawn from the sprite's own origin and then moved, so the centre on an unscaled
// parent is x + w / 2, y + h / 2.
std::shared_ptr<Sprite> box(const std::string& name, double x, double y, double w, double h, std::uint32_t color) {
    auto s = make<Sprite>();
    s->setName(name);
    s->graphics().beginFill(color);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->moveTo(x, y);
    return s;
}

}  // namespace

TEST(HeadlessClock, FrameKStartsAtFloorOfKThousandthsOverTheRate_WithoutDrift) {
    for (double rate : {30.0, 24.0, 60.0}) {
        Options o = quietOptions();
        o.frameRate = rate;
        HeadlessHost host(o);
        std::vector<std::int64_t> starts;
        // The hook runs inside each frame, so it reads the virtual time at which that frame
        // starts.
        host.runtime().addFrameHook([&starts] { starts.push_back(Clock::now()); });
        for (int k = 0; k < 3000; ++k) host.stepFrame();
        ASSERT_EQ(starts.size(), 3000u);
        for (int k = 0; k < 3000; ++k) {
            // Each start is worked out from the frame number, not by adding a rounded step. At 30
            // fps frame 2999 starts at 99966; adding 33 each time would give 98967, almost a
            // second early.
            ASSERT_EQ(starts[k], static_cast<std::int64_t>(std::floor(k * 1000.0 / rate))) << "frame " << k << " at " << rate;
        }
    }
}

TEST(HeadlessClock, AdvanceRunsEveryFrameThatStartsWithinTheTime) {
    struct Case {
        std::int64_t ms;
        int framesSoFar;  // frames run after this step, at 30 fps (starts 0, 33, 66, 100, 133, ...)
        std::int64_t now;
    };
    // A frame due exactly at the new time is included: at 33 the second runs, and 67 more reaches
    // 100, taking in those at 66 and 100. Adding 0 again does not repeat the one at 100. At 1100
    // frame 33 has just started, making 34. The clock stops at the time asked for, not at the last
    // frame's start.
    const Case steps[] = {{0, 1, 0}, {32, 1, 32}, {1, 2, 33}, {67, 4, 100}, {0, 4, 100}, {1000, 34, 1100}};
    HeadlessHost host(quietOptions());
    for (const auto& s : steps) {
        host.advance(s.ms);
        EXPECT_EQ(host.runtime().frameCount(), static_cast<std::uint64_t>(s.framesSoFar)) << "after +" << s.ms;
        EXPECT_EQ(host.now(), s.now);
        EXPECT_EQ(Clock::now(), s.now);
    }
}

TEST(HeadlessClock, ChangingTheFrameRateCountsOnFromTheChange) {
    HeadlessHost host(quietOptions());
    for (int i = 0; i < 3; ++i) host.stepFrame();  // 0, 33, 66
    host.stage().setFrameRate(10);
    std::vector<std::int64_t> starts;
    host.runtime().addFrameHook([&starts] { starts.push_back(Clock::now()); });
    for (int i = 0; i < 3; ++i) host.stepFrame();
    // The next frame was already due at 100 under the old rate and keeps that time; the 100 ms
    // spacing of the new rate applies after it.
    EXPECT_EQ(starts, (std::vector<std::int64_t>{100, 200, 300}));
}

TEST(RuntimeFrame, RunsTasksThenHooksThenTimelinesThenEnterAndExitFrame) {
    HeadlessHost host(quietOptions());
    Runtime& rt = host.runtime();
    std::vector<std::string> order;
    auto clip = make<MovieClip>();
    clip->setTotalFrames(3);
    // Frame scripts count from 0, so this belongs to the second frame. It stays silent in the
    // first step, runs in the next and is passed by the third.
    clip->addFrameScript(1, [&order] { order.push_back("timeline"); });
    host.stage().addChild(clip);
    host.stepFrame();  // the clip's first frame
    // These are added after the first step so that the log holds only the frame under test.
    host.stage().addEventListener("enterFrame", [&order](Event&) { order.push_back("enterFrame"); });
    host.stage().addEventListener("exitFrame", [&order](Event&) { order.push_back("exitFrame"); });
    rt.addFrameHook([&order] { order.push_back("hook1"); });
    // The returned id is what removeFrameHook needs later.
    int second = rt.addFrameHook([&order] { order.push_back("hook2"); });
    rt.post([&order] { order.push_back("task"); });
    host.stepFrame();
    EXPECT_EQ(order, (std::vector<std::string>{"task", "hook1", "hook2", "timeline", "enterFrame", "exitFrame"}));

    order.clear();
    rt.removeFrameHook(second);
    host.stepFrame();
    // The task ran once and is gone, the second hook was removed, and the clip has moved on to a
    // frame without a script.
    EXPECT_EQ(order, (std::vector<std::string>{"hook1", "enterFrame", "exitFrame"}));
}

TEST(RuntimeFrame, HookMayRemoveItselfAndOthersWhileRunning) {
    HeadlessHost host(quietOptions());
    Runtime& rt = host.runtime();
    std::vector<std::string> order;
    // Declared ahead of the hooks because the first one reads both ids by reference; their values
    // are known only after addFrameHook returns.
    int later = 0;
    int self = 0;
    self = rt.addFrameHook([&] {
        order.push_back("first");
        rt.removeFrameHook(self);
        rt.removeFrameHook(later);
    });
    later = rt.addFrameHook([&order] { order.push_back("later"); });
    host.stepFrame();
    // A second frame shows that the self-removal lasted, while the first shows that a hook removed
    // before its turn is skipped in the same frame.
    host.stepFrame();
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
}

TEST(RuntimeTasks, CompletionsFromAnotherThreadArriveAtTheNextFrameStartInOrder) {
    HeadlessHost host(quietOptions());
    Runtime& rt = host.runtime();
    std::vector<int> delivered;
    std::thread worker([&rt, &delivered] {
        // Posting from the worker only queues. The tasks run in stepFrame on the test's thread, so
        // the vector is never touched by two threads at once.
        for (int i = 0; i < 200; ++i) rt.post([&delivered, i] { delivered.push_back(i); });
    });
    worker.join();
    EXPECT_TRUE(delivered.empty());  // nothing runs between frames
    std::size_t atHook = 0;
    // Taken in a hook to show that the whole queue is finished before hooks begin, not merely by
    // the end of the frame.
    rt.addFrameHook([&] { atHook = delivered.size(); });
    host.stepFrame();
    ASSERT_EQ(delivered.size(), 200u);
    EXPECT_EQ(atHook, 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(delivered[i], i);
}

TEST(RuntimeTasks, TaskPostedByATaskWaitsForTheNextFrame) {
    HeadlessHost host(quietOptions());
    Runtime& rt = host.runtime();
    int ran = 0;
    rt.post([&] {
        ++ran;
        // Queued while the queue is being run, so it is left for the next frame. A task that keeps
        // posting itself thus runs once a frame and cannot hold one up forever.
        rt.post([&ran] { ++ran; });
    });
    host.stepFrame();
    EXPECT_EQ(ran, 1);
    host.stepFrame();
    EXPECT_EQ(ran, 2);
}

TEST(RuntimeTasks, ExecutorOutlivingTheRuntimeDropsTasks) {
    std::function<void(Runtime::Task)> post;
    {
        HeadlessHost host(quietOptions());
        // The executor is copied out and may be called after the host is gone. A task posted then
        // is discarded without running, so callers must not count on it being run.
        post = host.runtime().executor();
    }
    bool ran = false;
    post([&ran] { ran = true; });
    EXPECT_FALSE(ran);
}

TEST(RuntimeLife, CurrentIsTheLivingRuntimeAndTheLibraryComesFromTheAssets) {
    // Holds only if no host from an earlier test is still alive, so hosts must stay local to their
    // tests.
    EXPECT_EQ(Runtime::current(), nullptr);
    {
        Options o;
        o.assetsDir = std::string(ZZ_SOURCE_DIR) + "/assets";
        HeadlessHost host(o);
        EXPECT_EQ(Runtime::current(), &host.runtime());
        EXPECT_TRUE(Library::current().has("RuntimeDemo"));
    }
    EXPECT_EQ(Runtime::current(), nullptr);
    // A new host can follow once the earlier one is destroyed, and it becomes the current one in
    // turn.
    HeadlessHost bare(quietOptions());
    EXPECT_EQ(Runtime::current(), &bare.runtime());
}

TEST(RuntimeLife, DataFolderIsMadeWhenFirstAskedFor) {
    fs::path dir = freshDir("data") / "nested";
    Options o = quietOptions();
    o.dataDir = dir.string();
    HeadlessHost host(o);
    // Setting the option and starting the host must leave the disk untouched; the dataDir() call
    // below creates the folder, missing parent included.
    EXPECT_FALSE(fs::exists(dir));
    EXPECT_EQ(host.runtime().dataDir(), dir.string());
    EXPECT_TRUE(fs::is_directory(dir));
    fs::remove_all(dir.parent_path());
}

TEST(RuntimeLife, BackKeyNotPreventedRequestsExit) {
    HeadlessHost host(quietOptions());
    host.key(Keyboard::SPACE);
    EXPECT_FALSE(host.runtime().exitRequested());
    // Nothing listens for the key, so its default action goes ahead, and for BACK that is the exit
    // request. SPACE above has no such default.
    host.key(Keyboard::BACK);
    EXPECT_TRUE(host.runtime().exitRequested());
}

TEST(HeadlessPictures, ScreenshotIsANonBlankPngOfTheDeviceSize) {
    HeadlessHost host(quietOptions());
    host.setDevice(360, 800);
    // At 360x800 the scale is the smaller of 0.5 and 0.625, so the stage takes 360 by 640 pixels
    // with 80 spare above and below. The box then fills rows 80 to 400 and the stage ends at row
    // 720, which places the two pixels checked below.
    host.stage().addChild(box("red", 0, 0, 720, 640, 0xFF0000));
    fs::path dir = freshDir("shot");
    fs::path file = dir / "sub" / "picture.png";
    // Neither the folder nor its "sub" exists yet, so the screenshot has to create the path.
    ASSERT_TRUE(host.screenshot(file.string()));
    cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 360);
    EXPECT_EQ(cairo_image_surface_get_height(png), 800);
    const unsigned char* data = cairo_image_surface_get_data(png);
    const int stride = cairo_image_surface_get_stride(png);
    // Rows are stepped by the stride, which may be wider than the pixels need. The mask drops the
    // top byte, leaving red, green and blue to compare.
    auto pixel = [&](int x, int y) { return *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF; };
    EXPECT_EQ(pixel(180, 300), 0xFF0000u);  // inside the box, at show-all scale 0.5, centred
    EXPECT_EQ(pixel(180, 790), 0x000000u);  // below the stage: the black background
    cairo_surface_destroy(png);
    fs::remove_all(dir);
}

TEST(HeadlessPictures, ScreenshotThatCannotBeWrittenAnswersFalse) {
    HeadlessHost host(quietOptions());
    fs::path dir = freshDir("blocked");
    fs::create_directories(dir);
    { std::ofstream(dir / "file") << "x"; }
    // The path treats an ordinary file as a folder, so no directory can be made there. The failure
    // has to come back as false, not as an exception.
    EXPECT_FALSE(host.screenshot((dir / "file" / "p.png").string()));
    fs::remove_all(dir);
}

TEST(HeadlessInput, TapNameTapsTheTopmostVisibleObjectOfThatName) {
    HeadlessHost host(quietOptions());
    Stage& stage = host.stage();
    auto lower = box("item", 0, 0, 100, 100, 0x00FF00);
    auto upperHolder = make<Sprite>();
    upperHolder->setName("shelf");
    auto upper = box("item", 300, 300, 100, 100, 0x0000FF);
    auto hidden = box("item", 500, 500, 100, 100, 0x0000FF);
    upperHolder->addChild(upper);
    stage.addChild(lower);
    stage.addChild(upperHolder);
    stage.addChild(hidden);
    // Added last, it would be the frontmost "item", so being invisible is the only thing that
    // rules it out.
    hidden->setVisible(false);
    std::vector<std::string> clicked;
    lower->addEventListener("click", [&clicked](Event&) { clicked.push_back("lower"); });
    upper->addEventListener("click", [&clicked](Event&) { clicked.push_back("upper"); });
    hidden->addEventListener("click", [&clicked](Event&) { clicked.push_back("hidden"); });

    ASSERT_TRUE(host.tapName("item"));
    // A dotted name gives an ancestor and then the object inside it, so the reverse order
    // "item.shelf" finds nothing.
    ASSERT_TRUE(host.tapName("shelf.item"));
    EXPECT_EQ(clicked, (std::vector<std::string>{"upper", "upper"}));
    Point c;
    ASSERT_TRUE(host.centreOf("item", c));
    // The box starts at 300 and is 100 wide and high, so its centre is 300 + 50 in both
    // directions.
    EXPECT_EQ(c, (Point{350, 350}));
    EXPECT_FALSE(host.tapName("nothing"));
    EXPECT_FALSE(host.tapName("item.shelf"));
    EXPECT_FALSE(host.tapName(""));
}

// With a name used twice, one covered by something else (a folded menu's button under the menu
// button) gives way to one a tap reaches; when every one is covered the topmost is tapped.
TEST(HeadlessInput, TapNamePassesOverACoveredObjectOfThatName) {
    HeadlessHost host(quietOptions());
    Stage& stage = host.stage();
    auto open = box("saveBtn", 500, 800, 100, 100, 0x00FF00);
    auto menu = make<Sprite>();
    menu->setName("menu");
    // Its centre (60, 60) lies under the cover, which is added later and spans 0 to 120 both ways.
    // It is still the topmost "saveBtn", because menu is added to the stage after open.
    auto folded = box("saveBtn", 20, 20, 80, 80, 0x0000FF);
    auto cover = box("menuBtn", 0, 0, 120, 120, 0xFF0000);
    menu->addChild(folded);
    menu->addChild(cover);
    stage.addChild(open);
    stage.addChild(menu);
    std::vector<std::string> clicked;
    open->addEventListener("click", [&clicked](Event&) { clicked.push_back("open"); });
    folded->addEventListener("click", [&clicked](Event&) { clicked.push_back("folded"); });
    cover->addEventListener("click", [&clicked](Event&) { clicked.push_back("cover"); });

    // The folded button is passed over because a tap at its centre would land on the cover, so the
    // tap goes to the open one at (550, 850).
    ASSERT_TRUE(host.tapName("saveBtn"));
    // Every one covered: the topmost, as before.
    ASSERT_TRUE(host.tapName("menu.saveBtn"));
    // The second call matches only the folded button, so it taps (60, 60) all the same and the
    // cover gets the click. A true answer means a tap was made, not that the named object received
    // it.
    EXPECT_EQ(clicked, (std::vector<std::string>{"open", "cover"}));
}
