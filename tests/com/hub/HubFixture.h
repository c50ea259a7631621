#pragma once
// A booted game and short ways to the hub, its modules and the screens it holds.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DocumentClass.h"
#include "codeIgniter.h"
#include "com/data/Repository.h"
#include "com/screens/introScreen.h"
#include "com/screens/mainScreen.h"
#include "gift_system/GiftEvents.h"
#include "tranzitionAnim.h"
#include "platform/core/Log.h"
#include "platform/tween/Tween.h"
#include "support/GameHarness.h"
#include "support/PromoServer.h"
#include "com/GiftSteps.h"

namespace hubtests {

class HubTest : public ::testing::Test {
protected:
    void SetUp() override { game = std::make_unique<support::GameHarness>(); }
    void TearDown() override {
        road.reset();
        game.reset();
        promoServer.reset();
    }
    // A fresh run whose promotion module fetches this document from a server of its own, settled
    // until every download of the module is in.
    // With holdTime the gift module's server time is held from the start (it cannot load first).
    void bootWithPromotion(const support::PromoDocument& document, bool gifts = false, bool holdTime = false) {
        road.reset();
        game.reset();
        promoServer = std::make_unique<support::PromoServer>();
        promoServer->publish(document);
        auto o = promoServer->options();
        o.gifts = gifts;
        game = std::make_unique<support::GameHarness>(o);
        if (holdTime) {
            ASSERT_TRUE(game->holdServerTime(true));
        }
        ASSERT_TRUE(support::PromoServer::settle(*game));
        game->advance(300);  // a close that reading the document asked for has run its animation
    }
    // A panel of six games and two banners, and no promo interstitial for the title screen.
    static support::PromoDocument panelOnly() { return support::PromoDocument::standard(6, 2, 0); }
    // A fresh run whose gift module goes online against the content server; its events are
    // recorded from the start.
    void bootOnline() {
        comtests::GiftSteps::bootOnline(game, road);
    }
    // Online, the first start's "Clock" award closed.
    void bootOnlineAndCloseTheClock() {
        bootOnline();
        ASSERT_TRUE(road->online());
    }
    // Opens the real task panel over whatever is up and taps that task in it.
    void pickTask(const std::string& task) {
        ASSERT_TRUE(road->openTaskPanel());
        ASSERT_TRUE(road->tapTask(task));
        ASSERT_FALSE(gifts().taskPanel()) << task;
    }

    [[nodiscard]] std::shared_ptr<codeIgniter> hub() {
        auto doc = game->rootAs<DocumentClass>();
        return doc ? doc->hub() : nullptr;
    }
    static ads::adManager& ads() { return *DocumentClass::myAds; }
    static gift_system::Gifts_Manager& gifts() { return *DocumentClass::myGifts; }
    static more_games::CrossPromotion& promo() { return *DocumentClass::myVorra; }

    // Title screen, play: the village, as the player reaches it.
    void toVillage() {
        game->frames(2);
        ASSERT_TRUE(hub()->myIntroScreen);
        hub()->myIntroScreen->destroyIntroScreen();
        hub()->addVillage();
        hub()->destroyIntro();
        game->frames(2);
        game->advance(4600);  // the first visit's sweep ignores taps on the panorama
    }
    // From the village through a building, until the new screen has fully opened.
    void throughBuilding(const std::string& building) {
        ASSERT_TRUE(game->tapName("container_mc." + building)) << building;
        game->frames(100);
    }

    std::unique_ptr<support::PromoServer> promoServer;
    std::unique_ptr<support::GameHarness> game;
    std::unique_ptr<comtests::GiftSteps> road;
};

}  // namespace hubtests
