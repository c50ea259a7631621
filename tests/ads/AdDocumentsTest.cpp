// Reading the ad configuration and the own image-ad documents, and building the run's queue
// of interstitial slots from them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdConfiguration.h"
#include "ads/CustomAdDocument.h"
#include "ads/InterstitialQueue.h"
#include "platform/xml/XmlDocument.h"

using ads::AdConfiguration;
using ads::CustomAdDocument;
using ads::InterstitialQueue;

namespace {

// A parse error is reported by EXPECT_TRUE but does not stop the helper, so the caller's own
// checks run as well. The default address has a folder, a file name and a query, which gives
// relative links something to be resolved against.
AdConfiguration read(const std::string& xml, const std::string& address = "http://ads.example/folder/game.xml?0.5") {
    const auto doc = platform::XmlDocument::parse(xml);
    EXPECT_TRUE(doc.ok()) << doc.error();
    return AdConfiguration::read(doc.root(), address);
}

// The order of the list matters: it is the order equal priorities fall back on. Each source takes
// a priority and a cap, in that sequence.
std::vector<InterstitialQueue::Source> sources(int adMobP, int adMobC, int colonyP, int colonyC, int buddizP, int buddizC,
                                               int customP, int customC, int vungleP, int vungleC) {
    return {{"adMob", adMobP, adMobC},   {"adColony", colonyP, colonyC}, {"adBuddiz", buddizP, buddizC},
            {"custom", customP, customC}, {"adVungle", vungleP, vungleC}};
}

}  // namespace

TEST(AdConfiguration, ReadsEveryFieldOfTheDocument) {
    // The root's name is arbitrary, so reading cannot depend on it. The spaces around the test
    // mode's word check that they are ignored.
    const auto c = read(R"(<anything>
        <testMode> true </testMode>
        <banner active="custom" adMob="ignored-for-custom" custom="own/banners.xml"/>
        <interstitial active="alternative" interval="30" adMob="am-i" adColony="ac-app" adColonyVideo="ac-zone"
                      adBuddiz="ab-key" adVungle="av-app" custom="https://cdn.example/inter.xml"
                      adMobPriority="1" adMobCap="2" adColonyPriority="2" adColonyCap="1" adBuddizPriority="3"
                      adBuddizCap="4" adVunglePriority="4" adVungleCap="5" customPriority="5" customCap="6"/>
        </anything>)");
    EXPECT_TRUE(c.testing);
    EXPECT_EQ(c.bannerActive, "custom");
    EXPECT_EQ(c.adMobBanner, "");  // read only for the AdMob banner
    // The relative link is joined to the folder of the document's address, with the file name and
    // the query dropped. The interstitial link below is absolute and stays as written.
    EXPECT_EQ(c.customAdBannerLink, "http://ads.example/folder/own/banners.xml");
    EXPECT_EQ(c.interstitialActive, "alternative");
    EXPECT_DOUBLE_EQ(c.interstitialInterval, 30);
    EXPECT_EQ(c.adMobInterstitial, "am-i");
    EXPECT_EQ(c.adColonyId, "ac-app");
    EXPECT_EQ(c.adColonyVideoId, "ac-zone");
    EXPECT_EQ(c.adBuddizInterstitial, "ab-key");
    EXPECT_EQ(c.adVungleId, "av-app");
    EXPECT_EQ(c.customAdInterstitialLink, "https://cdn.example/inter.xml");
    // In each pair the priority differs from the cap, so a reader that swapped the two would fail
    // here.
    EXPECT_EQ(std::vector<int>({c.adMobPriority, c.adMobCap, c.adColonyPriority, c.adColonyCap, c.adBuddizPriority, c.adBuddizCap,
                                c.adVunglePriority, c.adVungleCap, c.customPriority, c.customCap}),
              std::vector<int>({1, 2, 2, 1, 3, 4, 4, 5, 5, 6}));
}

TEST(AdConfiguration, GapsAndOddValuesReadAsTheDocumentRules) {
    struct Case {
        const char* behaviour;
        const char* xml;
        bool testing;
        std::string banner, mode;
        int adMobPriority, adMobCap;
        double interval;
    };
    // Numbers are cut towards zero, not rounded down: 2.9 reads 2 and -1.5 reads -1. Text that is
    // no number, or an empty value, reads 0, and 1e40 stops at 2147483647, the largest 32-bit int.
    // The test mode is on for the lower-case word "true", so "TRUE" and "yes" both leave it off.
    const Case cases[] = {
        {"only the root", "<ads/>", false, "", "", 0, 0, 0},
        {"test mode in capitals", "<ads><testMode>TRUE</testMode></ads>", false, "", "", 0, 0, 0},
        {"test mode another word", "<ads><testMode>yes</testMode></ads>", false, "", "", 0, 0, 0},
        {"a fraction is cut", R"(<ads><interstitial active="priority" adMobPriority="2.9" adMobCap="-1.5"/></ads>)", false, "",
         "priority", 2, -1, 0},
        {"no number reads 0", R"(<ads><interstitial adMobPriority="first" adMobCap="" interval="soon"/></ads>)", false, "", "", 0, 0,
         0},
        {"names are case-sensitive", R"(<ads><Banner active="adMob"/><interstitial AdMobPriority="3" Active="random"/></ads>)", false,
         "", "", 0, 0, 0},
        {"adMob banner", R"(<ads><banner active="adMob" adMob="unit"/></ads>)", false, "adMob", "", 0, 0, 0},
        {"a huge cap stays a number", R"(<ads><interstitial adMobCap="1e40"/></ads>)", false, "", "", 0, 2147483647, 0},
    };
    for (const auto& c : cases) {
        // Names the table row in a failure message, since all rows share the same expectations.
        SCOPED_TRACE(c.behaviour);
        const auto r = read(c.xml);
        EXPECT_EQ(r.testing, c.testing);
        EXPECT_EQ(r.bannerActive, c.banner);
        EXPECT_EQ(r.interstitialActive, c.mode);
        EXPECT_EQ(r.adMobPriority, c.adMobPriority);
        EXPECT_EQ(r.adMobCap, c.adMobCap);
        EXPECT_DOUBLE_EQ(r.interstitialInterval, c.interval);
    }
}

TEST(InterstitialQueue, BuildsTheRunsSlotsByMode) {
    struct Case {
        const char* behaviour;
        std::string mode;
        std::vector<InterstitialQueue::Source> sources;
        std::vector<std::string> expected;
    };
    // In alternative mode with caps 2, 1 and 3, the first pass gives adMob, adColony, custom, the
    // second adMob, custom, and the third custom alone. Because priorities compare as text, "10"
    // comes before "2" and "2" before "9"; a numeric sort would break both of those rows.
    const std::vector<Case> cases = {
        {"priority: each source's slots together", "priority", sources(1, 2, 0, 0, 0, 0, 2, 1, 0, 0), {"adMob", "adMob", "custom"}},
        {"alternative: one of each per pass", "alternative", sources(1, 2, 2, 1, 0, 0, 3, 3, 0, 0),
         {"adMob", "adColony", "custom", "adMob", "custom", "custom"}},
        {"priorities compare as text: 10 before 2", "priority", sources(2, 1, 0, 0, 0, 0, 10, 2, 0, 0), {"custom", "custom", "adMob"}},
        {"text order: 10, 2, 9", "priority", sources(9, 1, 2, 1, 10, 1, 0, 0, 0, 0), {"adBuddiz", "adColony", "adMob"}},
        {"priority 0 leaves a source out", "alternative", sources(0, 3, 1, 1, 0, 0, 0, 0, 0, 0), {"adColony"}},
        {"a cap of 0 or less adds nothing", "priority", sources(1, 0, 2, -3, 3, 1, 0, 0, 0, 0), {"adBuddiz"}},
        {"equal priorities keep the document's order", "alternative", sources(1, 1, 1, 1, 1, 1, 1, 1, 1, 1),
         {"adMob", "adColony", "adBuddiz", "custom", "adVungle"}},
        {"nothing with slots", "priority", sources(0, 0, 0, 0, 0, 0, 0, 0, 0, 0), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behaviour);
        const auto queue = InterstitialQueue::build(c.mode, c.sources, [](int) { return 0; });
        // The result is optional, so it must be checked before it is dereferenced. An empty queue
        // still counts as a value, as the last row shows.
        ASSERT_TRUE(queue.has_value());
        EXPECT_EQ(*queue, c.expected);
    }
}

TEST(InterstitialQueue, RandomIsAShuffleOfTheAlternativeList_AndOtherModesGiveNoQueue) {
    // Gives six slots in all: two for adMob, one for adColony and three for custom.
    const auto all = sources(1, 2, 2, 1, 0, 0, 3, 3, 0, 0);
    // The alternative order involves no chance, so an empty draw function is enough.
    auto alternative = *InterstitialQueue::build("alternative", all, {});
    int calls = 0;
    auto random = *InterstitialQueue::build("random", all, [&](int n) {
        ++calls;
        // The call count makes successive draws differ. With n = 6 the first call gives 6 - 1 - 1
        // = 4, and with n = 1 the result is 0.
        return n - 1 - (calls % n);  // any choice in [0, n)
    });
    EXPECT_GT(calls, 0);
    // Sorting both lists removes the order, so the comparison checks that the shuffle neither lost
    // nor added a slot.
    std::sort(alternative.begin(), alternative.end());
    std::sort(random.begin(), random.end());
    EXPECT_EQ(random, alternative);
    // Mode names must match exactly, so "Priority" with a capital is unknown. An unknown mode
    // gives no value at all, which is different from a known mode with an empty queue.
    for (const char* mode : {"", "Priority", "none", "sequential"}) EXPECT_FALSE(InterstitialQueue::build(mode, all, {})) << mode;
}

TEST(InterstitialQueue, AHugeCap_CountsAsTheMostOneRunCanShow) {
    // The cap is the largest int. Without the bound the build would try to store over two billion
    // names.
    const auto queue = *InterstitialQueue::build("priority", sources(1, 2147483647, 0, 0, 0, 0, 0, 0, 0, 0), {});
    EXPECT_EQ(queue.size(), static_cast<std::size_t>(InterstitialQueue::MAX_CAP));
}

TEST(CustomAdDocument, EntriesRunToTheFirstMissingNumber_AndTimesFallBack) {
    // The number 3 is left out between b2 and b4 to show where the reading stops. The c1 entry
    // belongs to neither of the two prefixes read below.
    const auto doc = platform::XmlDocument::parse(R"(<own>
        <refreshTime value="6"/><expireTime value="0"/>
        <b1 image="/ads/one.png" link="market://details?id=one"/>
        <b2 image="two.png" link="https://two.example/"/>
        <b4 image="/ads/four.png" link="https://four.example/"/>
        <i1 image="/ads/i1.jpg"/>
        <c1 image="/ads/other.png"/>
    </own>)");
    ASSERT_TRUE(doc.ok());
    const CustomAdDocument own(doc.root(), "http://127.0.0.1:5/VuviriZuzivezIDU/custom/own.xml");
    const auto banners = own.entries(CustomAdDocument::BANNER_PREFIX);
    // b4 is not reached, because the run ends at the missing b3.
    ASSERT_EQ(banners.size(), 2u);
    // A path with a leading slash starts at the server's root, so the document's folders are
    // dropped. The second banner has no slash and is placed in the document's own folder.
    EXPECT_EQ(banners[0].image, "http://127.0.0.1:5/ads/one.png");
    EXPECT_EQ(banners[0].link, "market://details?id=one");
    EXPECT_EQ(banners[1].image, "http://127.0.0.1:5/VuviriZuzivezIDU/custom/two.png");
    const auto inter = own.entries(CustomAdDocument::INTERSTITIAL_PREFIX);
    // An entry without a link still counts and gets an empty link.
    ASSERT_EQ(inter.size(), 1u);
    EXPECT_EQ(inter[0].link, "");
    EXPECT_DOUBLE_EQ(own.seconds(CustomAdDocument::REFRESH_TIME, 30), 6);

    struct Case {
        const char* element;
        double expected;
    };
    const auto odd = platform::XmlDocument::parse(R"(<own><refreshTime value="soon"/><expireTime value="-4"/><a value="2.5"/><b/></own>)");
    const CustomAdDocument times(odd.root(), "");
    // Text, a negative number, an element without a value and a missing element each give the
    // fallback of 30. A positive fraction such as 2.5 is kept.
    for (const Case& c : {Case{"refreshTime", 30}, Case{"expireTime", 30}, Case{"a", 2.5}, Case{"b", 30}, Case{"missing", 30}})
        EXPECT_DOUBLE_EQ(times.seconds(c.element, 30), c.expected) << c.element;
    EXPECT_DOUBLE_EQ(own.seconds(CustomAdDocument::EXPIRE_TIME, 10), 10);  // 0 falls back
}

TEST(CustomAdDocument, Shuffle_PutsEveryEntryInOnePlace_WhateverTheDraws) {
    std::vector<CustomAdDocument::Entry> entries;
    for (int i = 0; i < 6; ++i) entries.push_back({"image" + std::to_string(i), "link" + std::to_string(i)});
    // Lives outside the loop's lambdas and is captured by reference, so the second source moves on
    // with each draw: with n = 6 it gives 0, then 7 % 6 = 1.
    int turn = 0;
    // A source that keeps answering the same place still ends with every entry placed once.
    for (const CustomAdDocument::Draw& draw : std::vector<CustomAdDocument::Draw>{
             [](int) { return 0; }, [&](int n) { return (turn++ * 7) % n; }, [](int) { return 99; }}) {
        // The third source answers 99, far outside a list of six, so the shuffle has to cope with
        // a place that does not exist.
        auto shuffled = CustomAdDocument::shuffle(entries, draw);
        ASSERT_EQ(shuffled.size(), entries.size());
        std::vector<std::string> images;
        for (const auto& e : shuffled) images.push_back(e.image);
        // With the size already equal, matching sorted names prove that no entry was lost or
        // doubled.
        std::sort(images.begin(), images.end());
        EXPECT_EQ(images, (std::vector<std::string>{"image0", "image1", "image2", "image3", "image4", "image5"}));
    }
    // An empty list needs no draw, so the empty draw function must not be called.
    EXPECT_TRUE(CustomAdDocument::shuffle({}, {}).empty());
}
