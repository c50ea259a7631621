// The placeholder library as the shell's code reads it: every symbol it creates by name, the
// instance names it looks children up by, the transition's cover, and the doll's wardrobe.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/InputDispatcher.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/library/Library.h"

namespace {

using platform::DisplayObject;
using platform::DisplayObjectContainer;
using platform::DisplayObjectPtr;
using platform::Library;
using platform::MovieClip;

// The folder is read on the first call only, and the static pointer then keeps that one library
// alive until the program ends. Every test shares it, so a test may change the clips it creates
// but must leave the library itself as it found it.
Library& art() {
    static std::shared_ptr<Library> library = [] {
        auto l = std::make_shared<Library>();
        l->loadFolder(std::string(ZZ_SOURCE_DIR) + "/assets");
        return l;
    }();
    return *library;
}

// "a.b.c": named children, one level per part.
DisplayObjectPtr find(const DisplayObjectPtr& root, const std::string& path) {
    // An empty path gives back the root, since no part is ever read from it. With
    // "panouPers.selectBtn" the first round moves to panouPers and the second to its selectBtn. A
    // missing child, or a step into something that is not a container, makes the result null and
    // ends the walk.
    DisplayObjectPtr at = root;
    std::stringstream parts(path);
    std::string name;
    while (at && std::getline(parts, name, '.')) {
        auto c = std::dynamic_pointer_cast<DisplayObjectContainer>(at);
        at = c ? c->getChildByName(name) : nullptr;
    }
    return at;
}

// The 27 category keys with their item counts; 575 in all.
const std::vector<std::pair<std::string, int>> CATEGORIES = {
    {"geneA", 8},     {"ochiA", 12},   {"lipsA", 10},   {"geneB", 8},     {"ochiB", 12},  {"lipsB", 10},
    {"geneC", 8},     {"ochiC", 12},   {"lipsC", 10},   {"blush", 15},    {"machiaj", 12}, {"cercei", 24},
    {"sprancene", 12}, {"curele", 16}, {"rochii", 48},  {"bratari", 20},  {"ciorapi", 16}, {"bottom", 34},
    {"shoes", 34},    {"stickere", 36}, {"hat", 28},    {"genti", 20},    {"coliere", 26}, {"par", 44},
    {"ochelari", 30}, {"top", 40},     {"overtop", 30}};
// These eight categories are painted through one holder on the doll instead of having a child for
// each item.
const std::set<std::string> COLORING = {"lipsA", "lipsB", "lipsC", "machiaj", "geneA", "geneB", "geneC", "blush"};

// True for the 18 categories whose items are each a child of the doll: 27 keys less the eight
// painted ones and the stickers, which have neither children nor a holder there.
bool picked(const std::string& key) { return !COLORING.count(key) && key != "stickere"; }

// Classes bound to symbols build from the current library.
class LibraryArt : public ::testing::Test {
protected:
    // The pointer handed over has a deleter that does nothing, because the library belongs to the
    // static in art(). With an ordinary deleter, clearing the current library in TearDown would
    // destroy an object that later tests still use.
    void SetUp() override { Library::setCurrent(std::shared_ptr<Library>(&art(), [](Library*) {})); }
    void TearDown() override { Library::setCurrent(nullptr); }
};

TEST_F(LibraryArt, LoadsWithoutProblemsInTheShellFiles) {
    // Only problems whose text names one of these three files fail the test; errors from other
    // files in the folder are let through.
    for (const auto& e : art().errors()) {
        for (const char* file : {"shell.json", "character.json", "items.json"}) {
            EXPECT_EQ(e.find(file), std::string::npos) << e;
        }
    }
}

TEST_F(LibraryArt, EverySymbolTheShellCreatesHasTheChildrenItLooksUp) {
    struct Case {
        std::string symbol;
        std::vector<std::string> children;
    };
    // An empty child list still checks something: that the symbol can be created at all.
    const std::vector<Case> cases = {
        {"IntroScreen", {"playBtn", "soundBtn", "moreGamesBtn", "decor"}},
        {"PlayerSelectScreen", {"pers1Btn", "pers2Btn", "pers3Btn", "panouPers", "panouPers.numePers", "panouPers.selectBtn",
                                "panouPers.closeBtn", "blackScreen", "menuButoane", "menuButoane.backBtn", "moreGamesBtn",
                                "tranzition_mc"}},
        {"menuButoanee", {"menuBtn", "rateBtn", "shopBtn", "soundBtn", "saveBtn", "backBtn", "bg"}},
        {"confirmQuitScreenGame", {"yesBtn", "noBtn"}},
        {"character", {"bodyA", "bodyB", "bodyC"}},
        {"pictureSavedScreen", {}}, {"loadingHolder1", {}}, {"bat1", {}}, {"ComingSoonPopup", {}},
        {"MoreGamesBtn", {}}, {"tranzitionAnim", {}}, {"tranzitionAnimDummy", {}},
    };
    for (const auto& c : cases) {
        // A symbol that cannot be made ends the test at once, as there is nothing to look into.
        // Missing children are only noted, so one run reports all of them for the symbols it
        // reaches.
        auto made = art().create(c.symbol);
        ASSERT_NE(made, nullptr) << c.symbol;
        for (const auto& path : c.children) EXPECT_NE(find(made, path), nullptr) << c.symbol << ": " << path;
    }
}

TEST_F(LibraryArt, ClipsThatCodeMovesBetweenFramesHaveThoseFrames) {
    struct Case {
        std::string symbol, path;
        int frames;
    };
    // An empty path stands for the symbol itself; otherwise the path is followed by find().
    const std::vector<Case> cases = {
        {"IntroScreen", "soundBtn", 2},       {"menuButoanee", "soundBtn", 2}, {"PlayerSelectScreen", "panouPers.numePers", 3},
        {"pictureSavedScreen", "", 2},        {"tranzitionAnim", "", 80},       {"tranzitionAnimDummy", "", 80},
        {"PlayerSelectScreen", "tranzition_mc", 80}};
    for (const auto& c : cases) {
        auto made = art().create(c.symbol);
        // The cast gives null both when the path leads nowhere and when it ends at something that
        // is not a movie clip, so the assertion below covers both cases.
        auto clip = std::dynamic_pointer_cast<MovieClip>(c.path.empty() ? made : find(made, c.path));
        ASSERT_NE(clip, nullptr) << c.symbol << " " << c.path;
        EXPECT_EQ(clip->totalFrames(), c.frames) << c.symbol << " " << c.path;
    }
}

TEST_F(LibraryArt, TapsOnButtonsReachTheButtonByItsName) {
    struct Case {
        std::string symbol, button;
        double dx, dy;  // from the button's origin
    };
    // The offsets pick a point on the button's drawing where its origin will not serve. For
    // pers2Btn the tap lands 300 units above the origin.
    const std::vector<Case> cases = {
        {"IntroScreen", "playBtn", 0, 0},        {"IntroScreen", "soundBtn", 0, 0},      {"IntroScreen", "moreGamesBtn", 0, 0},
        {"PlayerSelectScreen", "pers1Btn", 0, -120}, {"PlayerSelectScreen", "pers2Btn", 0, -300},
        {"PlayerSelectScreen", "pers3Btn", 20, -200}, {"PlayerSelectScreen", "moreGamesBtn", 0, 0},
        {"menuButoanee", "menuBtn", 0, 0},       {"menuButoanee", "rateBtn", 0, 0},      {"menuButoanee", "shopBtn", 30, 20},
        {"menuButoanee", "soundBtn", 0, 0},      {"menuButoanee", "saveBtn", -30, 0},    {"menuButoanee", "backBtn", 0, 0},
        {"confirmQuitScreenGame", "yesBtn", 0, 0}, {"confirmQuitScreenGame", "noBtn", 0, 0}};
    for (const auto& c : cases) {
        auto root = platform::make<platform::Sprite>();
        auto made = art().create(c.symbol);
        root->addChild(made);
        auto button = find(made, c.button);
        ASSERT_NE(button, nullptr) << c.button;
        // The button's own position plus the offset is a point of the root only because the button
        // is a direct child of a symbol left where it was created. A button nested deeper needs
        // its parents' positions added as well.
        auto hit = platform::InputDispatcher::hitTarget(*root, {button->x() + c.dx, button->y() + c.dy});
        ASSERT_NE(hit, nullptr) << c.symbol << " " << c.button;
        // Comparing names shows that the tap ends at the button itself, not at a part inside it or
        // at something lying over it.
        EXPECT_EQ(hit->name(), c.button) << c.symbol;
    }
    // The zoom panel's buttons, inside the panel.
    auto screen = art().create("PlayerSelectScreen");
    auto root = platform::make<platform::Sprite>();
    root->addChild(screen);
    auto panel = find(screen, "panouPers");
    for (const std::string name : {"selectBtn", "closeBtn"}) {
        auto b = find(panel, name);
        // These buttons sit one level down, so the panel's position is added to theirs. This holds
        // as long as the panel is neither scaled nor turned.
        auto hit = platform::InputDispatcher::hitTarget(*root, {panel->x() + b->x(), panel->y() + b->y()});
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->name(), name);
    }
}

// Share of sample points of the visible canvas (wide and tall screens included) that the
// transition paints opaque at a frame.
double coverAt(const std::string& symbol, int frame) {
    // A new clip is made for each call, so no frame or state is carried from one measurement to
    // the next.
    auto clip = art().createAs<MovieClip>(symbol);
    clip->gotoAndStop(platform::Value(frame));
    platform::BitmapData bmp(240, 300, true, 0);
    // Design x -120..840, y -150..1350, at a fifth.
    bmp.draw(*clip, platform::Matrix{0.25, 0, 0, 0.2, 30, 30});
    int covered = 0, total = 0;
    // Every sixth pixel each way gives 50 rows of 40 points, 2000 samples in all, so one uncovered
    // sample already brings the result down to 0.9995.
    for (int y = 0; y < 300; y += 6) {
        for (int x = 0; x < 240; x += 6) {
            ++total;
            // The top byte is the alpha, and only full alpha counts. A half transparent curtain
            // adds nothing, so a share of 0.0 means that no sample is opaque, not that nothing is
            // drawn.
            if ((bmp.getPixel32(x, y) >> 24) == 0xFF) ++covered;
        }
    }
    return static_cast<double>(covered) / total;
}

// The curtains are a clip of their own, which the transition's class keeps on its frame (and
// stretches over wide screens): its frames cover the canvas from close to 40 and uncover it after open.
TEST_F(LibraryArt, TransitionCoversTheScreenFromCloseToFortyAndUncoversAfterOpen) {
    auto clip = art().createAs<MovieClip>("tranzitionAnim");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frameOfLabel("close"), 2);
    // The label has to fall on frames 41 to 69, after the frame at which the screen must be fully
    // covered.
    const int open = clip->frameOfLabel("open");
    EXPECT_GT(open, 40);
    EXPECT_LT(open, 70);
    // The children are looked up after the move, because the curtains are expected on the frames
    // from "close" on and the clip does not start there.
    clip->gotoAndStop(platform::Value(20));
    auto holder = std::dynamic_pointer_cast<MovieClip>(clip->getChildByName("curtains"));
    ASSERT_TRUE(holder) << "the transition holds its curtains from close on";
    EXPECT_EQ(coverAt("tranzitionCurtains", 1), 0.0);
    // Holds the cover of the frame measured before, so each loop can demand that the share never
    // turns back: it may only grow up to frame 40 and only shrink from the open label on.
    double last = 0.0;
    for (int f = 2; f <= 40; f += 2) {
        double c = coverAt("tranzitionCurtains", f);
        EXPECT_GE(c, last) << "frame " << f;
        last = c;
    }
    EXPECT_GT(coverAt("tranzitionCurtains", 20), 0.2);
    EXPECT_EQ(coverAt("tranzitionCurtains", 40), 1.0);
    EXPECT_EQ(coverAt("tranzitionCurtains", open), 1.0);
    // The first comparison is with the cover left over from frame 40. The step of two misses frame
    // 80 when the open label is on an odd frame, so the last frame has its own check after the
    // loop.
    for (int f = open; f <= 80; f += 2) {
        double c = coverAt("tranzitionCurtains", f);
        EXPECT_LE(c, last) << "frame " << f;
        last = c;
    }
    EXPECT_EQ(coverAt("tranzitionCurtains", 80), 0.0);
    EXPECT_EQ(coverAt("tranzitionAnim", 1), 0.0);
    EXPECT_EQ(coverAt("tranzitionAnimDummy", 40), 1.0);
    EXPECT_EQ(coverAt("tranzitionAnimDummy", 1), 0.0);
}

TEST_F(LibraryArt, WardrobeHas575ItemsInItsCategories) {
    int total = 0;
    for (const auto& [key, count] : CATEGORIES) {
        // Counts upwards from item 1 and stops at the first name the library lacks. A gap in the
        // numbering therefore shows up as too small a count, and an extra item that follows on the
        // last one as too large a count.
        int n = 0;
        while (art().has("item_" + key + std::to_string(n + 1))) ++n;
        EXPECT_EQ(n, count) << key;
        EXPECT_GE(n, 6) << key;
        EXPECT_LE(n, 99) << key;
        // The total adds up what was found in the library, not the counts written in the table.
        total += n;
    }
    EXPECT_EQ(CATEGORIES.size(), 27u);
    EXPECT_EQ(total, 575);
    // These checks reach into the table by position, so a row added higher up shifts them. The key
    // check on the next line catches that for the glasses.
    EXPECT_GE(CATEGORIES[24].second, 29);  // ochelari: doll C's default glasses are 29
    EXPECT_EQ(CATEGORIES[24].first, "ochelari");
    EXPECT_GE(CATEGORIES[9].second, 15);  // blush: the salon makes blush1 to blush15
}

TEST_F(LibraryArt, DollHasOneHiddenChildPerPickedItemAndHoldersForPaintedOnes) {
    auto doll = art().createAs<MovieClip>("character");
    ASSERT_NE(doll, nullptr);
    for (const auto& [key, count] : CATEGORIES) {
        if (picked(key)) {
            for (int n = 1; n <= count; ++n) {
                auto item = doll->getChildByName(key + "_" + std::to_string(n));
                ASSERT_NE(item, nullptr) << key << " " << n;
                EXPECT_FALSE(item->visible()) << key << " " << n;
                EXPECT_NE(std::dynamic_pointer_cast<MovieClip>(item), nullptr) << key << " " << n;
            }
            // One number past the last must be absent, so the doll has no more items than the
            // table says: hat_28 is there and hat_29 is not.
            EXPECT_EQ(doll->getChildByName(key + "_" + std::to_string(count + 1)), nullptr) << key;
            EXPECT_EQ(doll->getChildByName(key + "Holder"), nullptr) << key;
        } else {
            EXPECT_EQ(doll->getChildByName(key + "_1"), nullptr) << key;
            auto holder = std::dynamic_pointer_cast<platform::Sprite>(doll->getChildByName(key + "Holder"));
            // Stickers have no holder on the doll, and the checks below would read through a null
            // pointer, so this category stops here.
            if (key == "stickere") {
                EXPECT_EQ(holder, nullptr);
                continue;
            }
            ASSERT_NE(holder, nullptr) << key;
            EXPECT_FALSE(holder->visible()) << key;
            // The swatch pattern is drawn at the holder's origin: both have one size.
            auto pattern = art().create("item_" + key + "1");
            // Each is measured in its own coordinates, so the holder's place on the doll plays no
            // part. Only the first pattern of a category is compared with its holder.
            auto hb = holder->getBounds(holder.get());
            auto pb = pattern->getBounds(pattern.get());
            EXPECT_DOUBLE_EQ(hb.x, 0.0) << key;
            EXPECT_DOUBLE_EQ(hb.y, 0.0) << key;
            EXPECT_DOUBLE_EQ(hb.width, pb.width) << key;
            EXPECT_DOUBLE_EQ(hb.height, pb.height) << key;
        }
    }
    // Every hair item has a second child with the suffix Aux. The 44 is the count of "par" in the
    // table, and the two have to change together.
    for (int n = 1; n <= 44; ++n) EXPECT_NE(doll->getChildByName("par_" + std::to_string(n) + "Aux"), nullptr) << n;
    // A sweep over all children, whatever their names, which also catches a visible Aux part or a
    // child that the table does not know.
    for (const auto& child : doll->children()) {
        const bool body = child->name() == "bodyA" || child->name() == "bodyB" || child->name() == "bodyC";
        EXPECT_EQ(child->visible(), body) << child->name();
    }
    // As created the doll is its frame: the photo studio centres it by these bounds.
    auto b = doll->getBounds(doll.get());
    EXPECT_DOUBLE_EQ(b.x, 0.0);
    EXPECT_DOUBLE_EQ(b.y, 0.0);
    EXPECT_DOUBLE_EQ(b.width, 1320.0);
    EXPECT_DOUBLE_EQ(b.height, 2560.0);
}

std::uint64_t pictureHash(const DisplayObject& o) {
    auto bounds = o.getBounds(&o);
    platform::BitmapData bmp(120, 240, true, 0);
    const double s = 0.1;
    // The drawing's top left corner is moved to pixel (2, 2) at a tenth of its size, so the hash
    // depends on the look and not on the place. The bitmap has room for 1180 by 2380 units from
    // that corner; whatever lies beyond is not part of the hash.
    bmp.draw(o, platform::Matrix{s, 0, 0, s, -bounds.x * s + 2, -bounds.y * s + 2});
    std::uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < bmp.height(); ++y) {
        // Each pixel, alpha included, is mixed in before the multiplication, so the order of the
        // pixels matters too. The product overflows by design, which is well defined for unsigned
        // numbers.
        for (int x = 0; x < bmp.width(); ++x) h = (h ^ bmp.getPixel32(x, y)) * 1099511628211ull;
    }
    return h;
}

TEST_F(LibraryArt, EveryItemOnTheDollLooksDifferentAndSitsWhereItBelongs) {
    struct Region {
        double top, bottom;  // the item's drawing lies within these doll rows
    };
    const std::map<std::string, Region> regions = {
        {"ochiA", {330, 410}},   {"ochiB", {330, 410}},    {"ochiC", {330, 410}},  {"sprancene", {290, 350}},
        {"par", {20, 1260}},    {"hat", {-100, 330}},     {"ochelari", {300, 450}}, {"cercei", {360, 500}},
        {"coliere", {540, 720}}, {"rochii", {590, 2450}},  {"top", {590, 1260}},    {"overtop", {590, 1650}},
        {"bottom", {900, 2420}}, {"curele", {900, 990}},   {"ciorapi", {1100, 2350}}, {"shoes", {1880, 2520}},
        {"genti", {1250, 1530}}, {"bratari", {1180, 1270}}};
    auto doll = art().createAs<MovieClip>("character");
    for (const auto& [key, count] : CATEGORIES) {
        if (!picked(key)) continue;
        // A new picked category needs a row in the regions table, or the test ends here, before
        // at() could throw.
        ASSERT_TRUE(regions.count(key)) << key;
        const Region r = regions.at(key);
        std::set<std::uint64_t> looks;
        for (int n = 1; n <= count; ++n) {
            // The second round looks for an Aux part, which must stay within the same region as
            // its item. Where there is none, the round is skipped.
            for (const std::string suffix : {"", "Aux"}) {
                auto item = doll->getChildByName(key + "_" + std::to_string(n) + suffix);
                if (!item) continue;
                // Items are not hidden again afterwards. That does no harm, as each one is
                // measured and drawn by itself and not through the doll.
                item->setVisible(true);
                // Taken in the doll's coordinates, so the rows compare directly with the regions
                // and the sides with the doll's width of 1320.
                auto b = item->getBounds(doll.get());
                EXPECT_GE(b.top(), r.top) << key << " " << n << suffix;
                EXPECT_LE(b.bottom(), r.bottom) << key << " " << n << suffix;
                EXPECT_GE(b.left(), 0.0) << key << " " << n << suffix;
                EXPECT_LE(b.right(), 1320.0) << key << " " << n << suffix;
                if (suffix.empty()) {
                    // insert() reports false when the hash is already in the set. The set is new
                    // for each category, so ochiA and ochiB may look alike, but two items of one
                    // category may not, even if they sit at different places. Aux parts are left
                    // out.
                    EXPECT_TRUE(looks.insert(pictureHash(*item)).second) << key << " " << n << " repeats a look";
                }
            }
        }
    }
}

TEST_F(LibraryArt, TheDefaultLooksOfTheTitleScreenExistOnTheDoll) {
    auto doll = art().createAs<MovieClip>("character");
    for (const std::string name : {"ochiA_7", "ochiB_1", "ochiC_1", "sprancene_2", "sprancene_3", "par_1", "par_2", "par_3",
                                   "rochii_3", "rochii_4", "top_1", "bottom_1", "overtop_1", "overtop_3", "shoes_2",
                                   "shoes_3", "shoes_4", "ochelari_29"}) {
        EXPECT_NE(doll->getChildByName(name), nullptr) << name;
    }
}


// Each strip icon is a card with its item inside it, once the strip has scaled it to its width.
TEST_F(LibraryArt, StripIconsHoldTheirWholeItemOnACardOfAUsefulSize) {
    const std::map<std::string, double> widths = {{"par", 80}, {"bratari", 60}};  // the strip's other widths are 100
    for (const auto& [key, count] : CATEGORIES) {
        if (!picked(key) && key != "stickere") continue;
        std::string base = key;
        // Drops the letter that tells the three faces apart: ochiA, ochiB and ochiC all become
        // ochi. The widths are looked up by this shorter name, and a name without an entry gets
        // 100.
        if (base.size() > 1 && (base.back() == 'A' || base.back() == 'B' || base.back() == 'C') && base != "par") {
            base.pop_back();
        }
        const double w = widths.count(base) ? widths.at(base) : 100.0;
        for (int n = 1; n <= count; ++n) {
            // The icon's symbol is the bare key and number, such as hat5. The wardrobe art is
            // item_hat5 and the doll's child is hat_5, so the three must not be mixed up.
            const std::string symbol = key + std::to_string(n);
            auto icon = std::dynamic_pointer_cast<DisplayObjectContainer>(art().create(symbol));
            ASSERT_NE(icon, nullptr) << symbol;
            // The order of the children matters: the card is the first, at the back, and the item
            // the second. Both are measured in the icon's own coordinates.
            ASSERT_GE(icon->numChildren(), 2) << symbol;
            const auto card = icon->getChildAt(0)->getBounds(icon.get());
            const auto item = icon->getChildAt(1)->getBounds(icon.get());
            EXPECT_GE(item.left(), card.left()) << symbol;
            EXPECT_LE(item.right(), card.right()) << symbol;
            EXPECT_GE(item.top(), card.top()) << symbol;
            EXPECT_LE(item.bottom(), card.bottom()) << symbol;
            // The item fills its card one way or the other, and is centred on it.
            EXPECT_GT(std::max(item.width / card.width, item.height / card.height), 0.75) << symbol;
            EXPECT_NEAR(item.x + item.width / 2, card.x + card.width / 2, 2) << symbol;
            EXPECT_NEAR(item.y + item.height / 2, card.y + card.height / 2, 2) << symbol;
            // Shown at the strip's width, a card is no sliver.
            const double scale = w / icon->getBounds(icon.get()).width;
            EXPECT_GE(card.height * scale, 0.55 * w) << symbol;
            EXPECT_LE(card.height * scale, 1.5 * w) << symbol;
        }
    }
}

// The words the child reads are the game's, never its code's category keys.
TEST_F(LibraryArt, NoTextShowsACodeWord) {
    const std::set<std::string> codeWords = {"gene", "machiaj", "rochii", "ciorapi", "bratari", "cercei", "coliere",
                                             "curele", "genti", "ochelari", "ochi", "sprancene", "par", "stickere",
                                             "overtop", "fete", "pers", "bifa"};
    std::vector<std::string> texts;
    // A std::function, since the walk has to call itself by name. It gathers the text of every
    // field below the given object.
    std::function<void(const DisplayObjectPtr&)> walk = [&](const DisplayObjectPtr& o) {
        if (auto field = std::dynamic_pointer_cast<platform::TextField>(o)) texts.push_back(field->text());
        // A clip holds only the children of its current frame, so text on later frames is found by
        // visiting those frames too. Asking for frame 1 keeps this to clips that still stand at
        // their start.
        if (auto clip = std::dynamic_pointer_cast<MovieClip>(o); clip && clip->totalFrames() > 1 && clip->currentFrame() == 1) {
            for (int f = 2; f <= clip->totalFrames(); ++f) {
                // Later frames are opened on a new copy, which leaves the clip being walked where
                // it is. Only the copy's children are walked, not the copy itself.
                auto again = std::dynamic_pointer_cast<MovieClip>(art().create(clip->symbolName()));
                if (!again) break;
                again->gotoAndStop(platform::Value(f));
                for (int i = 0; i < again->numChildren(); ++i) walk(again->getChildAt(i));
            }
        }
        // The children of the frame the clip stands on are collected here, which completes the
        // frames from 2 on handled above.
        if (auto c = std::dynamic_pointer_cast<DisplayObjectContainer>(o)) {
            for (int i = 0; i < c->numChildren(); ++i) walk(c->getChildAt(i));
        }
    };
    for (const auto& name : art().symbolNames()) {
        if (name.rfind("item_", 0) == 0) continue;  // the wardrobe's art has no words
        walk(art().create(name));
    }
    // Without this, a library that yielded no text would pass the test with nothing checked.
    ASSERT_FALSE(texts.empty());
    for (const auto& text : texts) {
        std::string word;
        std::stringstream words(text);
        while (words >> word) {
            std::string lower;
            for (char ch : word) {
                // Only letters are kept, in lower case, so "Par!" and "par_12" both become "par"
                // and are caught, while "party" is a different word and passes. The casts are
                // needed because isalpha and tolower are undefined for negative char values.
                if (std::isalpha(static_cast<unsigned char>(ch))) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            }
            EXPECT_FALSE(codeWords.count(lower)) << "\"" << text << "\"";
        }
    }
}

// The speaker sits inside the title screen's sound button on both its faces.
TEST_F(LibraryArt, TheSoundButtonsSpeakerSitsInsideIt) {
    auto button = art().createAs<MovieClip>("SoundToggleButton");
    ASSERT_NE(button, nullptr);
    auto root = platform::make<platform::Sprite>();
    root->addChild(button);
    for (int frame = 1; frame <= 2; ++frame) {
        button->gotoAndStop(platform::Value(frame));
        ASSERT_GE(button->numChildren(), 3);
        // The children are fetched again after each move, since another frame may hold other
        // objects. The button's shape comes first and the speaker second.
        auto pill = button->getChildAt(0);
        auto speaker = button->getChildAt(1)->getBounds(button.get());
        // The corners are those of the speaker's bounding box, so the test is a little stricter
        // than the drawn speaker needs.
        for (const auto corner : {platform::Point{speaker.left(), speaker.top()}, platform::Point{speaker.left(), speaker.bottom()},
                                  platform::Point{speaker.right(), speaker.top()}, platform::Point{speaker.right(), speaker.bottom()}}) {
            EXPECT_TRUE(pill->hitTestPoint(corner.x, corner.y, true)) << "frame " << frame << " at " << corner.x << ", " << corner.y;
        }
    }
}

// The village names and shows each doll as the doll choice does: her name, her skin.
TEST_F(LibraryArt, TheVillagesDollFacesHaveTheDollsNamesAndSkins) {
    auto names = art().createAs<MovieClip>("PersNames");
    auto faces = art().createAs<MovieClip>("VillageDollFaces");
    ASSERT_NE(names, nullptr);
    ASSERT_NE(faces, nullptr);
    // Gives the text of the first text field directly in the clip; fields nested deeper are not
    // looked for.
    auto textOf = [](MovieClip& clip) {
        for (int i = 0; i < clip.numChildren(); ++i) {
            if (auto t = std::dynamic_pointer_cast<platform::TextField>(clip.getChildAt(i))) return t->text();
        }
        return std::string();
    };
    std::set<std::uint32_t> skins;
    for (int doll = 1; doll <= 3; ++doll) {
        names->gotoAndStop(platform::Value(doll));
        faces->gotoAndStop(platform::Value(doll));
        EXPECT_EQ(textOf(*faces), textOf(*names)) << doll;
        // The middle of the face, drawn, against the middle of the doll's own face.
        platform::BitmapData face(4, 4, true, 0);
        // Pixel (1, 1) shows the point 9 units below the face's origin and 1 to its left. On the
        // body, with its shift of (-658, -300), the same pixel shows (659, 301), close to the
        // middle of the doll's width of 1320.
        face.draw(*faces, platform::Matrix::translation(2, -8));
        // Frames count from 1 and the bodies from A, so doll 2 is compared with dollBodyB.
        auto body = art().create(std::string("dollBody") + static_cast<char>('A' + doll - 1));
        platform::BitmapData own(4, 4, true, 0);
        own.draw(*body, platform::Matrix::translation(-658, -300));
        EXPECT_EQ(face.getPixel(1, 1), own.getPixel(1, 1)) << doll;
        skins.insert(face.getPixel(1, 1));
    }
    // Three different colours are required, so the comparisons above cannot pass merely because
    // every sample came out blank.
    EXPECT_EQ(skins.size(), 3u);
}

}  // namespace
