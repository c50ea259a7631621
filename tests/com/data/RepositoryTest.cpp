/*
 * Checks the game's shared static state: the list of category keys, the look record kept for each
 * doll, and the launch values that reset() restores. As the statics outlive a single test, a test
 * that depends on their starting values calls reset() itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "com/data/Repository.h"
#include "platform/core/Settings.h"

using com::data::Repository;

TEST(Repository, The27CategoryKeys_AreTheDollsOwnThenTheSharedOnesWithoutRepeats) {
    const auto keys = Repository::allCategoryKeys();
    ASSERT_EQ(keys.size(), 27u);
    // A set drops duplicates, so an equal size proves that no key repeats.
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), 27u);
    const std::vector<std::string> first{"geneA", "ochiA", "lipsA", "geneB", "ochiB", "lipsB", "geneC", "ochiC", "lipsC", "blush"};
    EXPECT_TRUE(std::equal(first.begin(), first.end(), keys.begin()));
    // Every drawn category is one of the 27, and the strip tables name base names of them.
    for (const auto& drawn : Repository::COLORING_ELEMENTS)
        EXPECT_NE(std::find(keys.begin(), keys.end(), drawn), keys.end()) << drawn;
    // A prefix match: a base name such as "ochi" is accepted because "ochiA" starts with it.
    for (const auto& row : Repository::specialWidthArray)
        EXPECT_TRUE(std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return k.rfind(row.nume, 0) == 0; }))
            << row.nume;
}

TEST(Repository, EachDoll_HasItsOwnKeysAndLookRecord) {
    Repository::reset();
    EXPECT_EQ(Repository::persArray(1).front(), "geneA");
    EXPECT_EQ(Repository::persArray(3).back(), "lipsC");
    // A number outside the three dolls falls back to the list of doll 2.
    EXPECT_EQ(Repository::persArray(7), Repository::PERS_ARRAY2);
    // The write has to reach PERS3 itself, not a copy, and must leave the other dolls' records
    // alone.
    Repository::persRecord(3).set("ochiC", 4);
    EXPECT_EQ(Repository::PERS3.get("ochiC").toInt(), 4);
    EXPECT_FALSE(Repository::PERS1.has("ochiC"));
}

TEST(Repository, Reset_BringsBackEveryLaunchValue) {
    // Each value set here differs from its launch value, such as doll 3 against the default 2, so
    // a field left out of the reset is noticed.
    Repository::GAME_STATE = "villageScreen";
    Repository::showMG = Repository::transitionIsOpen = Repository::giftsActive = true;
    Repository::firstSetup = Repository::tutorialAvailable = false;
    Repository::FX_VOLUME = 0;
    Repository::MUSIC_VOLUME = 0.3;
    Repository::persSelected = 3;
    Repository::PERS1.set("rochii", 4);
    Repository::lastGifts = 9;
    Repository::ration = 0.5;
    Repository::TOTAL_ELEMENTS_ARRAY = {"rochii"};

    Repository::reset();
    EXPECT_EQ(Repository::GAME_STATE, "spa");
    // Three flags are joined in one check, so a failure here does not tell which of them stayed
    // set.
    EXPECT_FALSE(Repository::showMG || Repository::transitionIsOpen || Repository::giftsActive);
    EXPECT_TRUE(Repository::firstSetup && Repository::tutorialAvailable);
    EXPECT_EQ(Repository::FX_VOLUME, 1.0);
    EXPECT_EQ(Repository::MUSIC_VOLUME, 0.5);
    EXPECT_EQ(Repository::persSelected, 2);
    EXPECT_EQ(Repository::PERS1.size(), 0u);
    EXPECT_EQ(Repository::lastGifts, 0);
    EXPECT_EQ(Repository::ration, 0.0);
    EXPECT_TRUE(Repository::TOTAL_ELEMENTS_ARRAY.empty());
    // No menu was set above; this pins that none is alive after a reset.
    EXPECT_TRUE(Repository::CURRENT_MENU.expired());
    EXPECT_EQ(Repository::gameId, "zar.udirarevedud");
    EXPECT_EQ(Repository::publisherURL, platform::Settings::current().get(platform::Settings::PUBLISHER_PAGE));
}
