/*
 * Loads symbol descriptions from JSON text or from a folder and checks the display objects built
 * from them: children, buttons, recipe families, bound game classes and error reports. Most cases
 * share one JSON text, installed as the current library for the length of a test. The current
 * library and the class bindings are global state, so small guard objects set them and put them
 * back. A library that is only asked to load and create does not need to be the current one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/SimpleButton.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/library/Library.h"

using namespace platform;

namespace {
// Symbols refer to each other by name, and the order does not matter: IntroScreen uses PlayButton
// before it is described. The tests lean on some of the numbers here, such as the hit state being
// 100 wide under button art 200 wide, and the curve of Panel reaching past x = 300.
constexpr const char* SCREENS = R"J({
  "symbols": {
    "Badge": {"kind": "sprite", "drawing": [{"fill": "#3366ff", "roundRect": [0, 0, 80, 40, 12]}]},
    "Panel": {
      "kind": "sprite",
      "drawing": [{"gradient": {"type": "linear", "colors": ["#ffffff", "#ffccee"], "rotation": 90},
                   "rect": [0, 0, 300, 200]},
                  {"line": {"thickness": 2, "color": "#333333", "joints": "miter"}, "path": "M 0 0 L 300 0 Q 310 100 300 200 Z"}],
      "children": [
        {"name": "badge_mc", "symbol": "Badge", "x": 20, "y": 30, "scale": 2, "rotation": 10, "alpha": 0.5},
        {"name": "title_txt", "text": "Hello", "size": 24, "color": "#222222", "bold": true, "align": "center",
         "width": 280, "height": 40, "x": 10},
        {"name": "group", "children": [{"name": "deep", "drawing": [{"fill": "hsl(200, 70%, 50%)", "circle": [0, 0, 9]}]}],
         "visible": false}
      ]
    },
    "IntroScreen": {"children": [{"name": "panel", "symbol": "Panel"}, {"name": "cta", "symbol": "PlayButton"}]},
    "PlayButton": {
      "kind": "button",
      "up": {"children": [{"drawing": [{"fill": "#44aa44", "roundRect": [0, 0, 200, 80, 30]}]},
                          {"text": "PLAY", "size": 40, "width": 200, "height": 80, "align": "center"}]},
      "over": {"drawing": [{"fill": "#55cc55", "roundRect": [0, 0, 200, 80, 30]}]},
      "down": {"drawing": [{"fill": "#338833", "roundRect": [0, 0, 200, 80, 30]}]},
      "hit": {"drawing": [{"fill": "#000000", "rect": [0, 0, 100, 80]}]}
    },
    "Holder": {"kind": "sprite", "children": [{"name": "badge", "symbol": "Badge"}, {"name": "cta", "symbol": "PlayButton"}]}
  }
})J";

// Keeps a library current for one scope. It must be declared before anything that calls
// Library::current(), such as the constructor of introScreen.
struct Installed {
    std::shared_ptr<Library> library = std::make_shared<Library>();
    explicit Installed(const char* text, const char* file = "screens.json") {
        library->loadText(text, file);
        Library::setCurrent(library);
    }
    // Later tests must not find this library as the current one.
    ~Installed() { Library::setCurrent(nullptr); }
};

// Binds a class for one test, whatever way the test ends.
struct ClassBinding {
    // Kept because the destructor needs it again to remove the binding.
    std::string name;
    // The member is passed on here, not the parameter, which has already been moved from.
    ClassBinding(std::string n, Library::Factory f) : name(std::move(n)) { Library::registerClass(name, std::move(f)); }
    // A null factory takes the binding away, and the symbol is built as its plain kind again.
    ~ClassBinding() { Library::registerClass(name, nullptr); }
};

// A game class that extends an editor clip.
class introScreen : public MovieClip {
public:
    // Works only while a library with IntroScreen is current. The content is attached during
    // construction, so the finished object already has its children.
    introScreen() { Library::current().buildInto(*this, "IntroScreen"); }
    [[nodiscard]] std::string className() const override { return "introScreen"; }
};

// Builds nothing itself, unlike introScreen, so any drawing found in an instance was put there by
// the library.
class badgeView : public Sprite {
public:
    [[nodiscard]] std::string className() const override { return "badgeView"; }
};
}  // namespace

TEST(LibraryCreate, BuildsChildrenWithTheirNamesTransformsAndContent) {
    Installed lib(SCREENS);
    // The message is evaluated only when the assertion fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(lib.library->errors().empty()) << lib.library->errors().front();
    auto panel = lib.library->create("Panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->className(), "Sprite");
    EXPECT_EQ(panel->symbolName(), "Panel");
    auto badge = child<Sprite>(*panel, "badge_mc");
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->symbolName(), "Badge");
    EXPECT_DOUBLE_EQ(badge->x(), 20);
    // The single "scale" number of the JSON has to reach the vertical axis too.
    EXPECT_DOUBLE_EQ(badge->scaleY(), 2);
    EXPECT_DOUBLE_EQ(badge->rotation(), 10);
    EXPECT_DOUBLE_EQ(badge->alpha(), 0.5);
    EXPECT_FALSE(badge->graphics().empty());
    auto title = child<TextField>(*panel, "title_txt");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "Hello");
    // The format fields are optional. The fallbacks differ from the expected values, so an unset
    // field fails the comparison.
    EXPECT_EQ(title->defaultTextFormat().size.value_or(0), 24);
    EXPECT_EQ(title->defaultTextFormat().color.value_or(0), 0x222222u);
    EXPECT_EQ(title->defaultTextFormat().align.value_or(TextAlign::Left), TextAlign::Center);
    auto group = child<Sprite>(*panel, "group");
    ASSERT_TRUE(group);
    EXPECT_FALSE(group->visible());
    // A child with nothing but a drawing becomes a Shape, while one with children of its own is a
    // Sprite.
    EXPECT_TRUE(child<Shape>(*group, "deep"));
    Rectangle bounds = panel->getBounds(panel.get());
    EXPECT_GE(bounds.width, 305);  // the curved, stroked edge bulges past the 300-wide rectangle
    EXPECT_LE(bounds.width, 312);
    // Each create is a new instance.
    EXPECT_NE(lib.library->create("Panel"), panel);
}

TEST(LibraryCreate, AMissingNameAnswersNullWithoutComplaint) {
    Installed lib(SCREENS);
    // Must exist before the lookup, since it is there to show that the lookup logs nothing.
    LogCapture capture;
    EXPECT_EQ(lib.library->create("NoSuchThing"), nullptr);
    EXPECT_FALSE(lib.library->has("NoSuchThing"));
    EXPECT_TRUE(lib.library->has("Panel"));
    EXPECT_TRUE(capture.lines().empty());
}

TEST(LibraryClasses, RegisteredClassesAreBuiltByNameAndWhenNested) {
    Installed lib(SCREENS);
    // Held by pointer so that the binding can be dropped in the middle of the test. The cast gives
    // the lambda the base pointer type as its result.
    auto binding = std::make_unique<ClassBinding>("Badge", [] { return std::static_pointer_cast<DisplayObject>(make<badgeView>()); });
    auto direct = lib.library->create("Badge");
    EXPECT_EQ(direct->className(), "badgeView");
    EXPECT_EQ(direct->symbolName(), "Badge");
    EXPECT_FALSE(std::static_pointer_cast<Sprite>(direct)->graphics().empty());  // content built into it
    // Holder names Badge as a child symbol, so this goes through the same factory without the test
    // asking for Badge itself.
    auto holder = lib.library->create("Holder");
    auto nested = child<badgeView>(*holder, "badge");
    ASSERT_TRUE(nested);
    EXPECT_FALSE(nested->graphics().empty());
    // Unbinds the class; the next create must fall back to the kind written in the JSON.
    binding.reset();
    EXPECT_EQ(lib.library->create("Badge")->className(), "Sprite");
}

TEST(LibraryClasses, AGameClassBuildsItsOwnSymbolInItsConstructor) {
    Installed lib(SCREENS);
    // Made directly and not through create, so the name and the children can come only from
    // buildInto in the constructor.
    auto screen = make<introScreen>();
    EXPECT_EQ(screen->symbolName(), "IntroScreen");
    auto panel = child<Sprite>(*screen, "panel");
    ASSERT_TRUE(panel);
    EXPECT_TRUE(child<TextField>(*panel, "title_txt"));
    EXPECT_TRUE(child<SimpleButton>(*screen, "cta"));
    // Nested as a registered class inside another symbol, it is built once, by itself.
    ClassBinding binding("IntroScreen", [] { return std::static_pointer_cast<DisplayObject>(make<introScreen>()); });
    // A second load adds to the library: Shell refers to IntroScreen, which came with the first
    // text.
    lib.library->loadText(R"J({"symbols": {"Shell": {"children": [{"name": "intro", "symbol": "IntroScreen"}]}}})J", "shell.json");
    auto shell = lib.library->create("Shell");
    auto intro = child<introScreen>(*shell, "intro");
    ASSERT_TRUE(intro);
    // The panel and the button. If the library also filled the object that its constructor had
    // filled, there would be 4.
    EXPECT_EQ(intro->numChildren(), 2);
}

TEST(LibraryButtons, ShowUpOverAndDownAndHitByTheHitState) {
    Installed lib(SCREENS);
    auto stage = make<Stage>();
    auto button = lib.library->createAs<SimpleButton>("PlayButton");
    ASSERT_TRUE(button);
    stage->addChild(button);
    // Kept to compare by identity later: going back to the up state must show this same object,
    // not a new one.
    auto up = button->upState();
    EXPECT_EQ(button->shownState(), up);
    // Just the shown state is a child of the button; the other states wait outside the display
    // list.
    EXPECT_EQ(button->numChildren(), 1);
    // The events are dispatched straight to the button, so its state changes are tested without
    // pointer positions or hit tests.
    button->dispatchEvent(Event("mouseOver", true));
    EXPECT_EQ(button->state(), SimpleButton::State::Over);
    EXPECT_EQ(button->getChildAt(0), button->overState());
    button->dispatchEvent(Event("mouseDown", true));
    EXPECT_EQ(button->getChildAt(0), button->downState());
    button->dispatchEvent(Event("mouseUp", true));
    // Releasing leads to Over and not Up, because the pointer has not left the button yet.
    EXPECT_EQ(button->state(), SimpleButton::State::Over);
    button->dispatchEvent(Event("mouseOut", true));
    EXPECT_EQ(button->getChildAt(0), up);
    // The hit state covers only the left half.
    EXPECT_TRUE(button->hitTestPoint(50, 40, true));
    // x = 150 lies on the visible 200-wide art but outside the 100-wide hit rectangle, so the art
    // must not count.
    EXPECT_FALSE(button->hitSelf({150, 40}, true));
    EXPECT_TRUE(button->hitSelf({50, 40}, true));
}

TEST(LibraryRecipes, AFamilyExpandsToDistinctMembersWithVariantsAndOverrides) {
    // Each member gets its own n, and the vars are worked out from it. For n = 5, hue is 185, w is
    // 60 + 1*10 = 70, x is 35, and 5 % 3 = 2 picks the third drawing, the path. The child is then
    // called body_05.
    Installed lib(R"J({
      "families": [{
        "name": "rochii{n}", "from": 1, "to": 30,
        "vars": {"hue": "n*37", "w": "60 + (n % 4) * 10"},
        "template": {
          "kind": "sprite",
          "children": [
            {"name": "body_{n:02}", "x": "=10+n*5",
             "drawing": {"choose": "n % 3", "of": [
               [{"fill": "hsl({hue}, 70, 55)", "rect": [0, 0, "=w", 100]}],
               [{"fill": {"hsl": ["=hue", 60, 45]}, "ellipse": [0, 0, "=w", 120]}],
               [{"fill": "hsl({hue}, 80, 65)", "path": "M 0 0 L {w} 0 L {w/2} 140 Z"}]]}}
          ]
        },
        "overrides": {"7": {"children": [{"name": "extra", "drawing": [{"fill": "#000000", "circle": [0, 0, 30]}]}]}}
      }]
    })J", "wardrobe.json");
    ASSERT_TRUE(lib.library->errors().empty()) << lib.library->errors().front();
    std::set<std::uint32_t> colours;
    std::set<GraphicsCommand::Kind> shapes;
    for (int n = 1; n <= 30; ++n) {
        std::string name = "rochii" + std::to_string(n);
        auto item = lib.library->create(name);
        ASSERT_TRUE(item) << name;
        auto* sprite = static_cast<Sprite*>(item.get());
        // The override gives this member a children list of its own, so the checks on the
        // template's body are left out for it.
        if (n == 7) {
            EXPECT_TRUE(sprite->getChildByName("extra"));
            continue;
        }
        char expected[16];
        // The same padding as {n:02} in the template, so 5 gives body_05 and 12 gives body_12.
        std::snprintf(expected, sizeof expected, "body_%02d", n);
        auto body = child<Shape>(*sprite, expected);
        ASSERT_TRUE(body) << name;
        EXPECT_DOUBLE_EQ(body->x(), 10 + n * 5);
        const auto& cmds = body->graphics().readGraphicsData();
        // The two reads below need it: the first command carries the fill colour, the second the
        // kind of shape.
        ASSERT_GE(cmds.size(), 2u);
        colours.insert(cmds[0].color);
        shapes.insert(cmds[1].kind);
    }
    // 29 members are counted, without number 7. Their hues n*37 do not repeat within 360 degrees,
    // as 37 and 360 share no factor; the limit of 25 leaves room for colours that meet after
    // rounding.
    EXPECT_GE(colours.size(), 25u);  // every member looks different
    EXPECT_EQ(shapes.size(), 3u);    // rectangles, ellipses and paths
    // "to" is inclusive: 30 was built above, and 31 does not exist.
    EXPECT_FALSE(lib.library->has("rochii31"));
}

TEST(LibraryErrors, BadFilesGiveClearErrorsNamingFileAndSymbolAndTheRestLoads) {
    struct Case {
        const char* text;
        // All of these must occur in the first error, so the file, the symbol and the cause are
        // found in one message.
        std::vector<const char*> fragments;
        // A symbol that must still be created after the error, or null when the text yields none.
        // It is often the faulty symbol itself, which is built without its bad part.
        const char* stillLoads;
    };
    // The loops are reported with their whole path, as in A > B > A. The family has no "from" and
    // starts at member 1; its formula "=n/" is broken for each member, yet f3 must still be
    // created.
    const Case cases[] = {
        {R"J({"symbols": {"A": {"children": [ }})J", {"broken.json", "malformed JSON"}, nullptr},
        {R"J({"symbols": {"A": {"colour": "#fff"}, "Ok": {}}})J", {"broken.json", "\"A\"", "unknown key \"colour\""}, "Ok"},
        {R"J({"symbols": {"A": {"children": [{"name": "t", "text": "x", "size": "big"}]}, "Ok": {}}})J",
         {"broken.json", "\"A\"", "\"size\" must be a number"}, "A"},
        {R"J({"symbols": {"A": {"children": [{"name": "g", "symbol": "Ghost"}]}, "Ok": {}}})J",
         {"broken.json", "\"A\"", "missing symbol \"Ghost\""}, "A"},
        {R"J({"symbols": {"A": {"children": [{"symbol": "B"}]}, "B": {"children": [{"symbol": "A"}]}}})J",
         {"broken.json", "contains itself", "A > B > A"}, "A"},
        {R"J({"symbols": {"A": {"children": [{"symbol": "A"}]}}})J", {"broken.json", "contains itself", "(A > A)"}, "A"},
        {R"J({"symbols": {"A": {"drawing": [{"fill": "not-a-colour", "rect": [0, 0, 1, 1]}]}}})J",
         {"broken.json", "\"A\"", "not a colour"}, "A"},
        {R"J({"symbols": {"A": {"actions": {"nolabel": ["stop"]}}}})J", {"broken.json", "\"A\"", "no frame label"}, "A"},
        {R"J({"families": [{"name": "f{n}", "to": 3, "template": {"children": [{"drawing": [], "x": "=n/"}]}}]})J",
         {"broken.json", "family \"f{n}\"", "member 1"}, "f3"},
        {R"J([1, 2, 3])J", {"broken.json"}, nullptr},
    };
    for (const Case& c : cases) {
        // A fresh capture and library for each case, so that an error of one case cannot satisfy
        // the next.
        LogCapture capture;
        Library library;
        library.loadText(c.text, "broken.json");
        // Has to stop the test on failure, because front() needs at least one error.
        ASSERT_FALSE(library.errors().empty()) << c.text;
        const std::string& first = library.errors().front();
        for (const char* fragment : c.fragments) EXPECT_NE(first.find(fragment), std::string::npos) << first;
        EXPECT_TRUE(capture.contains(first));
        if (c.stillLoads) {
            EXPECT_TRUE(library.create(c.stillLoads)) << c.text;
        }
    }
}

TEST(LibraryErrors, ASymbolThatContainsItselfBuildsWithoutTheLoop) {
    Library library;
    library.loadText(R"J({"symbols": {"A": {"children": [{"name": "b", "symbol": "B"}]},
                                      "B": {"children": [{"name": "a", "symbol": "A"}, {"name": "dot", "drawing": []}]}}})J",
                     "loop.json");
    auto a = library.createAs<MovieClip>("A");
    ASSERT_TRUE(a);
    auto b = child<MovieClip>(*a, "b");
    ASSERT_TRUE(b);
    // A is already being built when B asks for it, so that child is left out. The child after it
    // must still be made.
    EXPECT_EQ(b->getChildByName("a"), nullptr);
    EXPECT_TRUE(b->getChildByName("dot"));
}

TEST(LibraryFolder, LoadsFilesInNameOrderAndReportsMissingImages) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's folder.
    fs::path root = fs::temp_directory_path() / ("zz-library-" + std::to_string(::getpid()));
    fs::create_directories(root / "library");
    fs::create_directories(root / "pictures");
    // The unusual 6 x 4 size lets the test recognise the picture once it is loaded again.
    BitmapData picture(6, 4, false, 0xFF00FF00);
    ASSERT_TRUE(picture.savePng((root / "pictures" / "green.png").string()));
    // Written before a.json, so an order by creation would let "first" win. Only name order makes
    // this the later file.
    std::ofstream(root / "library" / "b.json") << R"J({"symbols": {"Same": {"kind": "sprite", "children": [{"name": "second", "drawing": []}]}}})J";
    std::ofstream(root / "library" / "a.json") << R"J({"symbols": {
        "Same": {"kind": "sprite", "children": [{"name": "first", "drawing": []}]},
        "Photo": {"kind": "sprite", "children": [{"name": "pic", "image": "pictures/green.png"},
                                                 {"name": "lost", "image": "pictures/missing.png"}]}}})J";
    // Not JSON, and loadFolder must still succeed with it lying there.
    std::ofstream(root / "library" / "notes.txt") << "not a library file";
    Library library;
    // Takes the folder above "library", which is also where the image paths in the JSON start.
    EXPECT_TRUE(library.loadFolder(root.string()));
    auto same = library.create("Same");
    EXPECT_TRUE(child<Shape>(*same, "second"));  // the later file wins
    auto photo = library.create("Photo");
    auto pic = child<Bitmap>(*photo, "pic");
    ASSERT_TRUE(pic);
    ASSERT_TRUE(pic->bitmapData());
    EXPECT_EQ(pic->bitmapData()->width(), 6);
    auto lost = child<Bitmap>(*photo, "lost");
    ASSERT_TRUE(lost);  // the instance is still made, without the picture
    EXPECT_EQ(lost->bitmapData(), nullptr);
    // One single error has to name the file, the symbol and the picture; parts spread over several
    // errors do not count.
    bool named = false;
    for (const auto& e : library.errors()) {
        named = named || (e.find("a.json") != std::string::npos && e.find("\"Photo\"") != std::string::npos &&
                          e.find("pictures/missing.png") != std::string::npos);
    }
    EXPECT_TRUE(named);
    fs::remove_all(root);
}

TEST(LibraryDemo, TheRuntimeDemoLoadsCleanlyWithItsNamedParts) {
    Library library;
    ASSERT_TRUE(library.loadFolder(std::string(ZZ_SOURCE_DIR) + "/assets"));
    // Reports each error as a failure of its own and goes on, so one run shows them all.
    for (const auto& e : library.errors()) ADD_FAILURE() << e;
    auto demo = library.createAs<MovieClip>("RuntimeDemo");
    ASSERT_TRUE(demo);
    EXPECT_TRUE(child<SimpleButton>(*demo, "playBtn"));
    EXPECT_TRUE(child<TextField>(*demo, "counter_txt"));
    auto spinner = child<MovieClip>(*demo, "spinner_mc");
    ASSERT_TRUE(spinner);
    EXPECT_EQ(spinner->totalFrames(), 24);
    auto stage = make<Stage>();
    // The timelines are advanced through the stage, so the demo has to be on it first.
    stage->addChild(demo);
    // 25 calls are more than the 24 frames, so a timeline that stopped at its end would not be
    // found on frame 1.
    for (int i = 0; i < 25; ++i) MovieClip::advanceTimelines(*stage);
    EXPECT_EQ(spinner->currentFrame(), 1);  // looped
}
