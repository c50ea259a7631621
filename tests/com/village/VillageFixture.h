#pragma once
// A booted game brought to the village as the player reaches it, and short ways to tap its
// buildings and read its task bar.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DocumentClass.h"
#include "codeIgniter.h"
#include "com/data/Repository.h"
#include "com/screens/introScreen.h"
#include "com/screens/mainScreen.h"
#include "gift_system/Gifts_Manager.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "support/GameHarness.h"
#include "com/GiftSteps.h"

namespace villagetests {

class VillageTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::GameHarness::Options o;
        o.contentServer = false;
        game.reset();  // one game at a time, also when a case table starts over
        game = std::make_unique<support::GameHarness>(o);
    }
    void TearDown() override {
        road.reset();
        game.reset();
    }
    // A fresh run whose gift module goes online against the content server (without settling:
    // the caller lets the start in, or holds the server time first).
    void bootOnline() {
        comtests::GiftSteps::bootOnline(game, road);
    }
    // Online, the first "Clock" award closed, these awards earned, then the settled village.
    void toOnlineVillage(const std::vector<std::string>& earned = {}) {
        bootOnline();
        ASSERT_TRUE(road->online());
        for (const auto& name : earned) ASSERT_TRUE(road->earn(name));
        toSettledVillage();
    }

    [[nodiscard]] std::shared_ptr<codeIgniter> hub() {
        auto doc = game->rootAs<DocumentClass>();
        return doc ? doc->hub() : nullptr;
    }
    [[nodiscard]] std::shared_ptr<com::screens::mainScreen> village() { return hub()->myVillageScreen; }
    static gift_system::Gifts_Manager& gifts() { return *DocumentClass::myGifts; }

    // Title screen, play: the first village of the run, its sweep running.
    void toVillage() {
        game->frames(2);
        ASSERT_TRUE(hub()->myIntroScreen);
        hub()->myIntroScreen->destroyIntroScreen();
        hub()->addVillage();
        hub()->destroyIntro();
        game->frames(2);
        ASSERT_TRUE(village());
    }
    // The first village with its sweep over.
    void toSettledVillage() {
        toVillage();
        game->advance(5000);
        ASSERT_FALSE(village()->sweeping());
    }
    // The centre of a village child in stage units.
    [[nodiscard]] std::pair<double, double> centreOf(const std::string& path) {
        auto object = village()->findByName(path);
        if (!object) {
            ADD_FAILURE() << "no " << path;
            return {-1, -1};
        }
        const auto box = object->getBounds(&game->stage());
        return {box.x + box.width / 2, box.y + box.height / 2};
    }
    void tapAt(const std::pair<double, double>& p) { game->tap(p.first, p.second); }
    void tapChild(const std::string& path) { tapAt(centreOf(path)); }
    [[nodiscard]] std::string textOf(const std::string& path) {
        auto field = std::dynamic_pointer_cast<platform::TextField>(village()->findByName(path));
        return field ? field->text() : "<none>";
    }
    [[nodiscard]] double panoramaX() { return village()->findByName("container_mc")->x(); }

    std::unique_ptr<support::GameHarness> game;
    std::unique_ptr<comtests::GiftSteps> road;
};

}  // namespace villagetests
