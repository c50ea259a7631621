#pragma once
// A booted game whose promotion module fetches its document from a server of the test's own,
// and short ways to the module's parts and to the promotion events it reported.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DocumentClass.h"
#include "com/data/Repository.h"
#include "more_games/CrossPromotion.h"
#include "more_games/Z_NetworkController.h"
#include "platform/device/AnalyticsHit.h"
#include "support/GameHarness.h"
#include "support/PromoServer.h"

namespace promotests {

class PromoTest : public ::testing::Test {
protected:
    static constexpr const char* FROM = "From:zar.udirarevedud";

    void TearDown() override {
        game.reset();
        server.reset();
    }

    // Publishes the document (unless it is null) and boots a run on that server.
    void boot(const support::PromoDocument* document, support::GameHarness::Options options = {}) {
        game.reset();
        if (!server) server = std::make_unique<support::PromoServer>();
        if (document) server->publish(*document);
        options.promotion = true;
        options.promotionServer = server->address();
        game = std::make_unique<support::GameHarness>(std::move(options));
    }
    // Boots and settles the module's downloads.
    void bootSettled(const support::PromoDocument& document, support::GameHarness::Options options = {}) {
        boot(&document, std::move(options));
        ASSERT_TRUE(settle());
    }
    bool settle(std::size_t stillOut = 0) { return support::PromoServer::settle(*game, 10000, stillOut); }
    bool stepUntil(const std::function<bool()>& done, int maxMs = 20000, std::size_t stillOut = 0) {
        return support::PromoServer::stepUntil(*game, done, maxMs, stillOut);
    }

    static more_games::CrossPromotion& promo() { return *DocumentClass::myVorra; }
    static more_games::Interstitial& interstitial() { return *promo().interstitial; }
    static more_games::MoreGames& panel() { return *promo().moreGames; }

    // The promotion events of that category, oldest first.
    [[nodiscard]] std::vector<platform::AnalyticsHit> events(const std::string& category) const {
        std::vector<platform::AnalyticsHit> out;
        for (const auto& h : game->hitsOfType("event"))
            if (h.category == category) out.push_back(h);
        return out;
    }
    [[nodiscard]] std::vector<std::string> actions(const std::string& category) const {
        std::vector<std::string> out;
        for (const auto& h : events(category)) out.push_back(h.action);
        return out;
    }

    std::unique_ptr<support::PromoServer> server;
    std::unique_ptr<support::GameHarness> game;
};

}  // namespace promotests
