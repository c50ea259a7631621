/*
 * Runs PlayerData's flags and elementsCookie's prize counts against the one key-value store they
 * share, then checks what was flushed. Each test starts a harness before it creates either object,
 * lets the set-up calls fill or read the store, and reads the result back through flushedStore.
 * The stored total decides the path: a store without it gets its missing counts and a new total,
 * while a store with it is left as found. The last test goes through the full game instead, where
 * start-up does the filling and reports the total as the player level.
 */
#include <gtest/gtest.h>

#include <string>

#include "com/data/Repository.h"
#include "com/utils/PlayerData.h"
#include "com/utils/elementsCookie.h"
#include "platform/storage/SharedObject.h"
#include "support/GameHarness.h"

using com::data::Repository;
using com::utils::elementsCookie;
using com::utils::PlayerData;

namespace {

// Written out here and not taken from Repository, so a changed store name fails a test instead of
// silently moving the saved data.
constexpr const char* STORE = "veraziduda-brisomel-game-cache";

// Without the document no game start-up runs, so the store holds just what a test puts there. The
// start-up test at the end uses the default options because it needs that start-up.
support::GameHarness::Options bareRuntime() {
    support::GameHarness::Options o;
    o.document = false;
    o.contentServer = false;
    return o;
}

// Start-up's two reads, as a launch does them.
void openGameStore(PlayerData& flags, elementsCookie& counts) {
    flags.setPlayerCookieData();
    counts.setCookies();
}

}  // namespace

// The 27 counts start at 5 each, and 27 * 5 = 135 is the stored total.
TEST(GameStore, FirstRun_WritesSixFlagsAnd27CountsTotalling135) {
    support::GameHarness game(bareRuntime());
    PlayerData flags;
    elementsCookie counts;
    openGameStore(flags, counts);

    const platform::Value onDisk = game.flushedStore(STORE);
    struct Flag {
        const char* key;
        bool value;
    };
    const Flag expected[] = {{"firstVersion", true},      {"cleanupUnloacked", true}, {"spaUnloacked", false},
                             {"dressupUnloacked", false}, {"makeupUnloacked", false}, {"tiaraMakerUnloacked", false}};
    for (const auto& f : expected) {
        ASSERT_TRUE(onDisk.get(f.key).isBool()) << f.key;
        EXPECT_EQ(onDisk.get(f.key).toBool(), f.value) << f.key;
    }
    EXPECT_TRUE(flags.firstVersion);
    EXPECT_TRUE(flags.cleanupUnloacked);
    EXPECT_FALSE(flags.spaUnloacked);

    // The size is asserted first because the lines after it index into the list.
    ASSERT_EQ(counts.myElements.size(), 27u);
    EXPECT_EQ(counts.myElements.front(), "geneA");
    EXPECT_EQ(counts.myElements[9], "blush");
    EXPECT_EQ(counts.myElements.back(), "overtop");
    for (const auto& key : counts.myElements) {
        EXPECT_TRUE(onDisk.get(key).isInt()) << key;
        EXPECT_EQ(onDisk.get(key).toInt(), 5) << key;
    }
    EXPECT_EQ(onDisk.get("totalUnblockedPrizes").toInt(), 135);
    // Six flags, 27 counts and the total make 34 keys, so a stray extra key fails here too.
    EXPECT_EQ(onDisk.size(), 6u + 28u);
}

// The stored total of 138 does not match the single stored count of 8, so a recalculation at
// launch would show up as a changed number.
TEST(GameStore, Relaunch_ReadsTheStoredFlagsAndLeavesAStoreWithItsTotalAlone) {
    support::GameHarness game(bareRuntime());
    {
        auto store = game.store(STORE);
        store->set("spaUnloacked", true);
        store->set("firstVersion", false);
        store->set("rochii", 8);
        store->set("totalUnblockedPrizes", 138);
        // The values must be flushed before the reboot, since the relaunch is meant to find them
        // on disk.
        ASSERT_TRUE(store->flush());
    }
    game.reboot();
    PlayerData flags;
    elementsCookie counts;
    openGameStore(flags, counts);

    EXPECT_TRUE(flags.spaUnloacked);
    EXPECT_FALSE(flags.firstVersion);
    const platform::Value onDisk = game.flushedStore(STORE);
    EXPECT_EQ(onDisk.get("rochii").toInt(), 8);
    EXPECT_EQ(onDisk.get("totalUnblockedPrizes").toInt(), 138);
    // The counts the store lacks are not filled in while it has its total.
    EXPECT_FALSE(onDisk.has("geneA"));
}

// With no total stored, each missing count becomes 5 and the total is summed anew. Of 27 counts
// only "rochii" and "par" have values, so 25 are filled in: 125 + 8 + 12 = 145.
TEST(GameStore, AStoreThatLostOnlyItsTotal_IsRepairedFromItsCounts) {
    support::GameHarness game(bareRuntime());
    auto store = game.store(STORE);
    store->set("rochii", 8);
    store->set("par", 12);
    store->set("hat", platform::Value(nullptr));  // no value counts as missing
    ASSERT_TRUE(store->flush());

    elementsCookie counts;
    counts.setCookies();
    const platform::Value onDisk = game.flushedStore(STORE);
    EXPECT_EQ(onDisk.get("rochii").toInt(), 8);
    EXPECT_EQ(onDisk.get("par").toInt(), 12);
    EXPECT_EQ(onDisk.get("hat").toInt(), 5);
    EXPECT_EQ(onDisk.get("totalUnblockedPrizes").toInt(), 25 * 5 + 8 + 12);
}

// Fractions are cut toward zero before storing: 7.9 becomes 7 and -2.5 becomes -2.
TEST(GameStore, SavingAPrize_FlushesTheCountAndTheTotalAsWholeNumbers) {
    support::GameHarness game(bareRuntime());
    elementsCookie counts;
    counts.setCookies();
    for (int prize = 0; prize < 3; ++prize) {
        counts.saveData("rochii", counts.countOf("rochii") + 1);
        // saveData does not adjust the total by itself, so the caller raises it along with the
        // count. The later saves of "ochelari" and "hat" show this, as the total stays at 135 + 3
        // = 138.
        counts.saveData("totalUnblockedPrizes", counts.countOf("totalUnblockedPrizes") + 1);
    }
    counts.saveData("ochelari", 7.9);
    counts.saveData("hat", -2.5);

    const platform::Value onDisk = game.flushedStore(STORE);
    EXPECT_EQ(onDisk.get("rochii").toInt(), 8);
    EXPECT_EQ(onDisk.get("totalUnblockedPrizes").toInt(), 138);
    EXPECT_TRUE(onDisk.get("ochelari").isInt());
    EXPECT_EQ(onDisk.get("ochelari").toInt(), 7);
    EXPECT_EQ(onDisk.get("hat").toInt(), -2);
}

// Changing a field alters memory only; the store follows when saveData is given that field's key.
TEST(GameStore, SaveData_WritesOnlyANamedFlag) {
    support::GameHarness game(bareRuntime());
    PlayerData flags;
    flags.setPlayerCookieData();
    flags.spaUnloacked = true;
    flags.makeupUnloacked = true;
    flags.saveData();        // "all": nothing
    flags.saveData("bogus");  // unknown: nothing
    EXPECT_FALSE(game.flushedStore(STORE).get("spaUnloacked").toBool());
    flags.saveData("spaUnloacked");
    EXPECT_TRUE(game.flushedStore(STORE).get("spaUnloacked").toBool());
    // This flag was also set in memory, but saving another one must not carry it along.
    EXPECT_FALSE(game.flushedStore(STORE).get("makeupUnloacked").toBool());
}

// Either class clears the other's keys as well, because both work on the same store.
TEST(GameStore, ClearingOperations_EmptyTheWholeStore) {
    support::GameHarness game(bareRuntime());
    PlayerData flags;
    elementsCookie counts;
    openGameStore(flags, counts);
    flags.deleteCookies();
    EXPECT_EQ(game.store(STORE)->data().size(), 0u);
    EXPECT_EQ(game.flushedStore(STORE).size(), 0u);

    // The store is filled again so that the second clearing has something to remove.
    openGameStore(flags, counts);
    counts.deleteData();
    EXPECT_EQ(game.store(STORE)->data().size(), 0u);
}

// The name given is appended to the base store name, and the base store itself stays empty.
TEST(GameStore, AnotherPlayerName_OpensAProfileStoreOfItsOwn) {
    support::GameHarness game(bareRuntime());
    PlayerData flags;
    flags.setPlayerCookieData("Ana");
    EXPECT_EQ(flags.playerCookieData->name(), std::string(STORE) + "Ana");
    EXPECT_TRUE(game.flushedStore(std::string(STORE) + "Ana").get("firstVersion").toBool());
    EXPECT_EQ(game.flushedStore(STORE).size(), 0u);
}

TEST(GameStore, CreatingThePlayerData_OpensTheGameStore) {
    support::GameHarness game(bareRuntime());
    PlayerData flags;
    ASSERT_NE(flags.playerCookieData, nullptr);
    EXPECT_EQ(flags.playerCookieData->name(), Repository::GAME_STORAGE);
}

namespace {
// Collects the reported levels in sending order. The category is matched exactly, including its
// trailing space.
std::vector<std::string> playerLevels(const support::GameHarness& game) {
    std::vector<std::string> out;
    for (const auto& h : game.hitsOfType("event"))
        if (h.category == "Player Level: ") out.push_back(h.action);
    return out;
}
}  // namespace

// The level is the stored total sent as text. After the reboot the list holds "138" alone, so hits
// of the first launch are not carried over.
TEST(GameStore, StartUp_FillsAFirstRunAndReportsThePlayerLevelOfEachLaunch) {
    support::GameHarness game;
    ASSERT_NE(game.root(), nullptr);
    EXPECT_EQ(game.flushedStore(STORE).get("totalUnblockedPrizes").toInt(), 135);
    EXPECT_EQ(playerLevels(game), std::vector<std::string>{"135"});

    // Three prizes in "rochii", as the store panel writes them.
    elementsCookie counts;
    counts.setCookies();
    for (int prize = 0; prize < 3; ++prize) {
        counts.saveData("rochii", counts.countOf("rochii") + 1);
        counts.saveData("totalUnblockedPrizes", counts.countOf("totalUnblockedPrizes") + 1);
    }
    game.reboot();
    EXPECT_EQ(game.flushedStore(STORE).get("rochii").toInt(), 8);
    EXPECT_EQ(game.flushedStore(STORE).get("totalUnblockedPrizes").toInt(), 138);
    EXPECT_EQ(playerLevels(game), std::vector<std::string>{"138"});
}
