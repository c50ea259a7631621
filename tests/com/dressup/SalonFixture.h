#pragma once
// A booted game with the salon opened through the hub (or built directly, for a row of test
// buttons), and short ways to tap what the player taps in it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DocumentClass.h"
#include "codeIgniter.h"
#include "com/data/Repository.h"
#include "com/screens/dressupScreen.h"
#include "gift_system/Gifts_Manager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "support/GameHarness.h"
#include "com/GiftSteps.h"

namespace salontests {

using com::data::Repository;
using com::screens::dressupScreen;

class SalonTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = std::make_unique<support::GameHarness>();
        game->frames(2);
    }
    void TearDown() override {
        road.reset();
        game.reset();
    }
    // A fresh run with the gift module online, its first "Clock" award closed.
    void bootOnline() {
        comtests::GiftSteps::bootOnline(game, road);
        ASSERT_TRUE(road->online());
    }

    [[nodiscard]] std::shared_ptr<codeIgniter> hub() {
        auto doc = game->rootAs<DocumentClass>();
        return doc ? doc->hub() : nullptr;
    }
    static gift_system::Gifts_Manager& gifts() { return *DocumentClass::myGifts; }

    // The salon in a mode, as the village opens it, once its opening transition has run.
    std::shared_ptr<dressupScreen> open(std::string_view state) {
        Repository::GAME_STATE = std::string(state);
        hub()->addDressupScreen();
        game->frames(90);
        return hub()->myDressupScreen;
    }

    // Taps the centre of an object as it is on the stage now.
    void tapOn(const platform::DisplayObject& object) {
        auto b = object.getBounds(&game->stage());
        game->tap(b.x + b.width / 2, b.y + b.height / 2);
        game->frames(1);
    }
    // Opens a category of the row used and lets the strip settle.
    void openCategory(dressupScreen& salon, const std::string& base) {
        auto button = salon.activeRow()->getChildByName(base);
        ASSERT_TRUE(button) << base;
        tapOn(*button);
        game->frames(40);
    }
    // Strip item n of the open category.
    [[nodiscard]] std::shared_ptr<platform::DisplayObject> item(dressupScreen& salon, int n) {
        return salon.itemStrip()->getChildByName(salon.currentCategory + std::to_string(n));
    }
    [[nodiscard]] bool worn(dressupScreen& salon, const std::string& child) {
        auto c = salon.doll()->getChildByName(child);
        return c && c->visible();
    }
    [[nodiscard]] bool tickShown(dressupScreen& salon, const std::string& base) {
        auto button = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(salon.activeRow()->getChildByName(base));
        auto bifa = button ? button->getChildByName("bifa") : nullptr;
        return bifa && bifa->visible();
    }

    std::unique_ptr<support::GameHarness> game;
    std::unique_ptr<comtests::GiftSteps> road;
};

}  // namespace salontests
