/*
 * Checks what TrackManager sends for each kind of tracker, which is chosen by the name given to
 * its constructor. Each test calls start with a stage and a property id, makes its reports, and
 * then reads the hits the harness recorded. "general" sends page views, "simple" sends screen
 * views, events and exceptions, and a report without a back-end ends up in the log only.
 */
#include <gtest/gtest.h>

#include "com/utils/TrackManager.h"
#include "platform/core/Log.h"
#include "support/GameHarness.h"

using com::utils::TrackManager;

namespace {
// The full game reports hits of its own at start-up, which would upset the exact hit counts below.
support::GameHarness::Options bareRuntime() {
    support::GameHarness::Options o;
    o.document = false;
    o.contentServer = false;
    return o;
}
}  // namespace

TEST(TrackManager, General_ReportsPageViewsOnItsProperty) {
    support::GameHarness game(bareRuntime());
    platform::LogCapture log;
    TrackManager general("general");
    general.start(&game.stage(), "UA-general");
    general.trackScreen("1.0.0/zar.udirarevedud");

    // Asserted, not just expected, because the next lines index the first hit.
    ASSERT_EQ(game.hits().size(), 1u);
    EXPECT_EQ(game.hits()[0].type, "pageview");
    EXPECT_EQ(game.hits()[0].propertyId, "UA-general");
    EXPECT_EQ(game.hits()[0].page, "1.0.0/zar.udirarevedud");
    EXPECT_TRUE(log.contains("-- track screen: 1.0.0/zar.udirarevedud"));
    EXPECT_EQ(general.current_id(), "UA-general");
}

// Hits are kept in the order of the calls, and a screen view carries its screen name in the page
// field.
TEST(TrackManager, Simple_ReportsScreenViewsAndEventsThroughTheNativeClient) {
    support::GameHarness game(bareRuntime());
    TrackManager simple("simple");
    simple.start(&game.stage(), "UA-simple");
    simple.trackScreen("zar.udirarevedud/intro");
    simple.trackAction("Player Level: ", "135");

    ASSERT_EQ(game.hits().size(), 2u);
    EXPECT_EQ(game.hits()[0].type, "screenview");
    EXPECT_EQ(game.hits()[0].page, "zar.udirarevedud/intro");
    EXPECT_EQ(game.hits()[0].propertyId, "UA-simple");
    EXPECT_EQ(game.hits()[1].type, "event");
    EXPECT_EQ(game.hits()[1].category, "Player Level: ");
    EXPECT_EQ(game.hits()[1].action, "135");
}

TEST(TrackManager, Simple_ReportsErrorsAsExceptions) {
    support::GameHarness game(bareRuntime());
    TrackManager simple("simple");
    simple.start(&game.stage(), "UA-simple");
    simple.trackError("broken", true);
    ASSERT_EQ(game.hitsOfType("exception").size(), 1u);
}

// An unknown kind logs one line for each of its two reports. "general" handles page views but has
// no back-end for actions, which adds the third.
TEST(TrackManager, ReportsWithoutABackEndAreLoggedAndSendNothing) {
    support::GameHarness game(bareRuntime());
    platform::LogCapture log;
    TrackManager unknown("fancy");
    unknown.start(&game.stage(), "UA-x");
    unknown.trackScreen("a");
    unknown.trackAction("b", "c");
    TrackManager general("general");
    general.start(&game.stage(), "UA-general");
    general.trackAction("no", "default tracker");

    EXPECT_TRUE(game.hits().empty());
    EXPECT_FALSE(unknown.hasAnalyser());
    EXPECT_EQ(log.count("TrackManager: no back-end"), 3);
}
