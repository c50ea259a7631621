// Scripted sessions: a good script runs and writes its pictures; a bad line names itself.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <cairo.h>
#include <unistd.h>

#include "platform/display/Multitouch.h"
#include "platform/display/Sprite.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/TransformGestureEvent.h"
#include "platform/host/CommandLine.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/ScriptRunner.h"
#include "platform/core/Random.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Runs text scripts against a headless host and checks what came of them: clicks on one button,
// key codes heard by the stage, a running zoom product, the host's clock and the PNG files
// written. SetUp puts the button and its listeners on the host's stage; a test then builds a
// ScriptRunner over that host and an output folder, and the listeners record into fixture fields
// that the test compares. The input mode is set through a static call and outlives a test, so
// TearDown puts it back. Plain tests at the end check key names and command line flags without the
// fixture.
class ScriptTest : public ::testing::Test {
public:
    void SetUp() override {
        out = fs::temp_directory_path() / ("zz-script-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears leftovers of a run that never reached TearDown. The folder is left absent, so a
        // test that writes pictures without creating it relies on the runner to do so.
        fs::remove_all(out);
        button = make<Sprite>();
        button->setName("goBtn");
        button->graphics().beginFill(0x22AA44);
        button->graphics().drawRect(0, 0, 200, 100);
        button->graphics().endFill();
        // The button now covers x 100 to 300 and y 100 to 200 on the stage, so the scripts' point
        // 150 150 lies on it.
        button->moveTo(100, 100);
        host.stage().addChild(button);
        button->addEventListener("click", [this](Event&) { ++clicks; });
        host.stage().addEventListener("keyDown", [this](KeyboardEvent& e) { keys.push_back(e.keyCode()); });
        // Scales multiply because one zoom may arrive as several gesture events whose product is
        // the whole factor.
        host.stage().addEventListener("gestureZoom", [this](TransformGestureEvent& e) { zoomed *= e.scaleX(); });
    }
    void TearDown() override {
        Multitouch::setInputMode(Multitouch::TOUCH_POINT);
        fs::remove_all(out);
    }
    static Options options() {
        Options o;
        o.assetsDir = "/nonexistent-assets";
        return o;
    }

    HeadlessHost host{options()};
    fs::path out;
    std::shared_ptr<Sprite> button;
    int clicks = 0;
    std::vector<int> keys;
    double zoomed = 1.0;
};

// Gives a picture's width and height, or -1 by -1 when it cannot be read, which matches no
// expected size. Cairo hands back an error surface instead of null, so the status call and the
// destroy are valid on both paths.
std::pair<int, int> pngSize(const fs::path& p) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(p.c_str());
    std::pair<int, int> size{-1, -1};
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS)
        size = {cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)};
    cairo_surface_destroy(s);
    return size;
}

}  // namespace

TEST_F(ScriptTest, GoodScriptRunsEveryCommandAndWritesThePictures) {
    // Zoom and rotate are delivered in gesture mode, so this has to come before the run.
    Multitouch::setInputMode(Multitouch::GESTURE);
    ScriptRunner runner(host, out.string());
    const char* script =
        "# a session\n"
        "\n"
        "frames 2\n"
        "shot first.png\n"
        "tap 150 150   # on the button\n"
        "tap-name goBtn\n"
        "tap-name-if goBtn\n"
        "tap-name-if nobody   # nothing of that name: no error\n"
        "settle\n"
        "press 150 150\n"
        "move 160 160\n"
        "release 160 160\n"
        "key a\n"
        "key enter\n"
        "zoom 150 150 2\n"
        "rotate 150 150 45\n"
        "wait 1000\n"
        "deactivate\n"
        "activate\n"
        "device 360x640\n"
        "shot nested/second.png\n";
    auto result = runner.run(script, "session.txt");
    ASSERT_TRUE(result.ok) << result.error;
    // Four clicks: tap, tap-name, tap-name-if goBtn, and the press, move and release that start
    // and end on the button. Looking for nobody adds none.
    EXPECT_EQ(clicks, 4);
    EXPECT_EQ(keys, (std::vector<int>{65, 13}));
    EXPECT_DOUBLE_EQ(zoomed, 2.0);
    EXPECT_EQ(host.now(), 1033);  // two frames (0, 33), then a second more
    // No device size was given, so the first picture has the default size; the device line changes
    // it before the second. Neither out nor nested exists beforehand, so the runner has to make
    // both.
    EXPECT_EQ(pngSize(out / "first.png"), (std::pair<int, int>{720, 1280}));
    EXPECT_EQ(pngSize(out / "nested" / "second.png"), (std::pair<int, int>{360, 640}));
    EXPECT_EQ(runner.shots().size(), 2u);
}

TEST_F(ScriptTest, BadLineStopsTheRunNamingFileAndLine) {
    fs::create_directories(out);
    { std::ofstream(out / "plainfile") << "x"; }
    // A plain file stands where a folder would be needed, so no picture can be created below it
    // and this case fails on writing, not on parsing.
    const std::string blocked = (out / "plainfile" / "p.png").string();
    struct Case {
        std::string line;
        std::string mentions;
    };
    const Case cases[] = {
        {"jump 1 2", "unknown command \"jump\""},
        {"tap 1", "wants X Y"},
        {"tap 1 2 3", "wants X Y"},
        {"tap x 2", "must be numbers"},
        {"press 1 nan", "must be numbers"},
        {"tap-name", "wants NAME"},
        {"tap-name nobody", "no visible object named \"nobody\""},
        {"tap-name-if", "wants NAME"},
        {"settle now", "no arguments"},
        {"key", "wants a key name"},
        {"key hyperspace", "unknown key \"hyperspace\""},
        {"wait -5", "\"wait\" wants whole milliseconds"},
        {"wait 1.5", "\"wait\" wants whole milliseconds"},
        {"frames lots", "\"frames\" wants a whole number"},
        {"zoom 1 2", "wants X Y FACTOR"},
        {"zoom 1 2 0", "above 0"},
        {"rotate 1 2 x", "must be numbers"},
        {"device 100", "wants WIDTHxHEIGHT"},
        {"seed", "wants N"},
        {"seed -1", "\"seed\" wants a whole number"},
        {"device 0x100", "wants WIDTHxHEIGHT"},
        {"deactivate now", "no arguments"},
        {"shot", "wants FILE.png"},
        {"shot " + blocked, "cannot write the picture"},
    };
    for (const auto& c : cases) {
        ScriptRunner runner(host, out.string());
        int before = clicks;
        auto result = runner.run("frames 1\n# fine so far\n\n" + c.line + "\ntap 150 150\n", "bad.txt");
        EXPECT_FALSE(result.ok) << c.line;
        EXPECT_EQ(result.line, 4) << c.line;
        EXPECT_EQ(result.error.rfind("bad.txt:4: ", 0), 0u) << result.error;
        EXPECT_NE(result.error.find(c.mentions), std::string::npos) << result.error;
        EXPECT_EQ(clicks, before) << "the run went past the bad line: " << c.line;
    }
}

TEST_F(ScriptTest, Seed_MakesWhatFollowsRepeat) {
    ScriptRunner runner(host, out.string());
    ASSERT_TRUE(runner.run("seed 42\n", "seed.txt").ok);
    const double first = Random::next();
    (void)Random::next();
    // The earlier draws have moved the generator on; seeding again must restart the sequence, so
    // the next value equals the first one drawn after the first run.
    ASSERT_TRUE(runner.run("frames 1\nseed 42\n", "seed.txt").ok);
    EXPECT_DOUBLE_EQ(Random::next(), first);
}

TEST_F(ScriptTest, MissingScriptFileIsAnError) {
    ScriptRunner runner(host, out.string());
    auto result = runner.runFile((out / "none.txt").string());
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("none.txt"), std::string::npos);
}

TEST_F(ScriptTest, FoldersDevicesAndOversizedFilesAreNoScripts) {
    fs::create_directories(out / "folder.txt");
    // One byte over the limit. The temporary stream closes at the end of its statement, so the
    // file is complete before runFile opens it.
    std::ofstream(out / "big.txt") << std::string(ScriptRunner::kMaxScriptBytes + 1, '#');
    // One long comment, then a tap: 100 bytes are held back and 13 added, which puts the file 87
    // below the limit. The single click checked at the end shows that the tap ran.
    std::ofstream(out / "fits.txt") << std::string(ScriptRunner::kMaxScriptBytes - 100, '#') << "\ntap 150 150\n";
    struct Case {
        std::string path;
        const char* mentions;
    };
    // Reading /dev/zero never reaches an end of file, so it has to be refused by its kind and not
    // by its length.
    const Case cases[] = {
        {(out / "folder.txt").string(), "not a script file"},
        {"/dev/zero", "not a script file"},
        {(out / "big.txt").string(), "larger than"},
    };
    for (const auto& c : cases) {
        ScriptRunner runner(host, out.string());
        auto result = runner.runFile(c.path);
        EXPECT_FALSE(result.ok) << c.path;
        EXPECT_EQ(result.error.rfind(c.path + ":0: ", 0), 0u) << result.error;
        EXPECT_NE(result.error.find(c.mentions), std::string::npos) << result.error;
    }
    ScriptRunner runner(host, out.string());
    EXPECT_TRUE(runner.runFile((out / "fits.txt").string()).ok);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScriptTest, ExitRequestEndsTheScriptEarly) {
    ScriptRunner runner(host, out.string());
    // No listener prevents the back key, so it requests an exit. The run stops before the tap and
    // still counts as a success.
    auto result = runner.run("key back\ntap 150 150\n", "leave.txt");
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(clicks, 0);
}

TEST(ScriptKeys, NamesMapToTheirCodes) {
    struct Case {
        const char* name;
        int code;
    };
    // Letters give the same code in either case, q and Q both 81. Here escape is 27 and backspace
    // 8, while the window host turns both keys into back.
    const Case cases[] = {{"back", 16777238}, {"menu", 16777234}, {"search", 16777247}, {"escape", 27},
                          {"enter", 13},      {"space", 32},       {"left", 37},         {"up", 38},
                          {"right", 39},      {"down", 40},        {"q", 81},            {"Q", 81},
                          {"7", 55},          {"backspace", 8}};
    for (const auto& c : cases) {
        int code = 0, ch = 0;
        ASSERT_TRUE(ScriptRunner::keyByName(c.name, code, ch)) << c.name;
        EXPECT_EQ(code, c.code) << c.name;
    }
    int code = 0, ch = 0;
    EXPECT_FALSE(ScriptRunner::keyByName("?", code, ch));
}

TEST(CommandLineFlags, ReadsEveryFlagAndRejectsUnknownOnes) {
    auto r = CommandLine::parse(std::vector<std::string>{"--headless", "--script", "s.txt", "--out", "o", "--device",
                                                         "480x800", "--frame-rate", "24", "--assets", "a", "--data-dir",
                                                         "d", "--seed", "42", "--quiet", "--frames", "9"});
    ASSERT_TRUE(r.ok()) << r.error;
    const Options& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.outDir, "o");
    EXPECT_EQ(o.deviceWidth, 480);
    EXPECT_EQ(o.deviceHeight, 800);
    EXPECT_DOUBLE_EQ(o.frameRate, 24);
    EXPECT_EQ(o.assetsDir, "a");
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_TRUE(o.quiet);
    EXPECT_EQ(o.frames, 9);

    struct Bad {
        std::vector<std::string> args;
        const char* mentions;
    };
    // Covers an unknown flag, a missing value and refused values; 0 and -1 are numbers, yet out of
    // range for their flags.
    const Bad bad[] = {
        {{"--fly"}, "unknown flag \"--fly\""},
        {{"--script"}, "--script needs a value"},
        {{"--device", "wide"}, "--device wants"},
        {{"--frame-rate", "0"}, "--frame-rate wants"},
        {{"--seed", "-1"}, "--seed wants"},
        {{"--frames", "x"}, "--frames wants"},
    };
    for (const auto& b : bad) {
        auto e = CommandLine::parse(b.args);
        EXPECT_FALSE(e.ok());
        EXPECT_NE(e.error.find(b.mentions), std::string::npos) << e.error;
    }
    for (const char* flag : {"--headless", "--script", "--out", "--device", "--frame-rate", "--assets", "--data-dir",
                             "--seed", "--quiet", "--frames", "--help"})
        EXPECT_NE(CommandLine::helpText().find(flag), std::string::npos) << flag;
}
