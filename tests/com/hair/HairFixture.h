#pragma once
// A booted game with the hair salon opened through the hub, and the player's gestures in it:
// grab a tool from the carousel, bring its working point over a spot and rub it there, let go,
// swipe the carousel, and read what the doll shows.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DocumentClass.h"
#include "codeIgniter.h"
#include "com/GiftSteps.h"
#include "com/data/Repository.h"
#include "com/screens/cleanupScreen.h"
#include "com/screens/introScreen.h"
#include "com/utils/specialSlider.h"
#include "gift_system/Gifts_Manager.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "support/GameHarness.h"

namespace hairtests {

using com::data::Repository;
using com::screens::cleanupScreen;
using platform::DisplayObject;
using platform::MovieClip;

class HairTest : public ::testing::Test {
protected:
    // A spot on the hair (the crown, left of the parting), and one on the left ends.
    static constexpr double CROWN_X = 260, CROWN_Y = 276;
    static constexpr double TIPS_X = 220, TIPS_Y = 800;
    // An empty place on the shelf, where a swipe starts.
    static constexpr double SHELF_X = 660, SHELF_Y = 1130;

    void SetUp() override {
        game.reset();  // one run at a time
        game = std::make_unique<support::GameHarness>();
        game->frames(2);
    }
    void TearDown() override {
        road.reset();
        game.reset();
    }
    void bootOnline() {
        comtests::GiftSteps::bootOnline(game, road);
        ASSERT_TRUE(road->online());
        road->clearEvents();
    }

    [[nodiscard]] std::shared_ptr<codeIgniter> hub() {
        auto doc = game->rootAs<DocumentClass>();
        return doc ? doc->hub() : nullptr;
    }
    [[nodiscard]] std::shared_ptr<cleanupScreen> salon() { return hub()->myCleanupScreen; }
    [[nodiscard]] std::shared_ptr<com::utils::specialSlider> carousel() { return salon()->myCleanupSlider(); }

    // The salon as the hub opens it, once its opening transition has run.
    std::shared_ptr<cleanupScreen> open() {
        if (auto intro = hub()->myIntroScreen) {
            intro->destroyIntroScreen();
            hub()->destroyIntro();
        }
        hub()->addCleanupScreen();
        game->frames(90);
        return salon();
    }

    [[nodiscard]] std::shared_ptr<platform::DisplayObjectContainer> group(int n) { return carousel()->grup(n); }
    [[nodiscard]] std::shared_ptr<MovieClip> tool(const std::string& name) {
        auto g = group(carousel()->stepNumber);
        return g ? std::dynamic_pointer_cast<MovieClip>(g->getChildByName(name + "Btn")) : nullptr;
    }
    [[nodiscard]] bool tick(int step, const std::string& name) {
        auto t = group(step)->getChildByName(name + "Bifa");
        return t && t->visible();
    }
    [[nodiscard]] platform::Point centreOf(const DisplayObject& object) {
        auto b = object.getBounds(&game->stage());
        return {b.x + b.width / 2, b.y + b.height / 2};
    }

    // Presses the tool's drawing and pulls it 150 px up out of the carousel.
    void grab(const std::string& name) {
        auto t = tool(name);
        ASSERT_TRUE(t) << name;
        // On the drawing, just above where the finger holds it.
        const auto at = t->localToGlobal({0, -30});
        x_ = at.x;
        y_ = at.y;
        game->press(x_, y_);
        game->frames(1);
        moveBy(0, -150);
    }
    void moveBy(double dx, double dy) {
        x_ += dx;
        y_ += dy;
        game->move(x_, y_);
        game->frames(1);
    }
    // Puts the held tool's working point over (x, y).
    void bring(const std::string& name, double x, double y) {
        auto t = tool(name);
        ASSERT_TRUE(t) << name;
        const auto zone = centreOf(*t->getChildByName("hitZone"));
        moveBy(x - zone.x, y - zone.y);
        // A flip may have moved the working point: once more.
        const auto again = centreOf(*t->getChildByName("hitZone"));
        moveBy(x - again.x, y - again.y);
    }
    // Rubs the held tool around where it is, a frame at a time, moving on both axes.
    void rub(int frames, double size = 12) {
        for (int i = 0; i < frames; ++i, ++phase_) moveBy(phase_ % 2 ? size : -size, phase_ % 4 < 2 ? size * 0.7 : -size * 0.7);
    }
    void letGo() {
        game->release(x_, y_);
        game->frames(1);
    }
    // A tool's whole job: grabbed, brought over (x, y), rubbed there 55 frames, let go.
    void use(const std::string& name, double x, double y) {
        grab(name);
        bring(name, x, y);
        rub(55);
        letGo();
    }
    // A swipe on the shelf by dx (negative: to the next step), and the slide that follows.
    void swipe(double dx) {
        game->press(SHELF_X, SHELF_Y);
        game->frames(1);
        for (int i = 1; i <= 3; ++i) {
            game->move(SHELF_X + dx * i / 3, SHELF_Y);
            game->frames(1);
        }
        game->release(SHELF_X + dx, SHELF_Y);
        game->frames(12);
    }
    // Drops curler n (1..3) with its working point at (x, y).
    void dropCurler(int n, double x, double y) {
        const std::string name = "bigudiu" + std::to_string(n);
        grab(name);
        bring(name, x, y);
        letGo();
    }
    [[nodiscard]] int strandFrame(int n) {
        auto strands = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(salon()->getChildByName("suvite_par"));
        auto s = strands ? std::dynamic_pointer_cast<MovieClip>(strands->getChildByName("suvita_" + std::to_string(n))) : nullptr;
        return s ? s->currentFrame() : 0;
    }
    [[nodiscard]] std::shared_ptr<MovieClip> hood() {
        return std::dynamic_pointer_cast<MovieClip>(salon()->getChildByName("cascaAnim"));
    }
    // The salon as drawn now, its colour at one spot (0xRRGGBB).
    [[nodiscard]] std::uint32_t colourAt(double x, double y) {
        platform::BitmapData picture(720, 1280, false, 0xFFFFFF);
        picture.draw(*salon());
        return picture.getPixel(static_cast<int>(x), static_cast<int>(y));
    }
    static int red(std::uint32_t c) { return static_cast<int>((c >> 16) & 0xFF); }
    static int green(std::uint32_t c) { return static_cast<int>((c >> 8) & 0xFF); }
    static int blue(std::uint32_t c) { return static_cast<int>(c & 0xFF); }

    std::unique_ptr<support::GameHarness> game;
    std::unique_ptr<comtests::GiftSteps> road;
    double x_ = 0;
    double y_ = 0;
    int phase_ = 0;
};

}  // namespace hairtests
