// The own image banner and the own image interstitial, from their documents on the ad tests'
// server: rotation, placement, taps and their links, slots, the close button and the expiry,
// and pictures or documents that fail.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "AdRun.h"
#include "AdServer.h"
#include "ads/adManager.h"
#include "ads/customAdBanner.h"
#include "ads/customAdInterstitial.h"
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObjectContainer.h"

using adtests::AdRun;
using adtests::AdServer;
using adtests::configuration;

namespace {

// What serveOwn hands back: a test needs the folder to add its pictures and to start its AdRun
// there.
struct Served {
    std::string folder;  // the configuration's folder
    std::string own;     // the own image-ad document's address
};

// A configuration whose banner and/or interstitial is the own kind, over an own document.
Served serveOwn(const std::string& ownDocument, bool banner, bool interstitial, const std::string& interstitialDocument = {}) {
    // Everything is written before the caller builds its AdRun, whose constructor already loads
    // the configuration and settles. The banner names its document relative to the ad folder, the
    // interstitial by full address; without an interstitialDocument both mean the same own.xml.
    auto& server = AdServer::shared();
    Served s;
    s.folder = server.folder();
    server.write(s.folder + "own.xml", ownDocument);
    s.own = server.url(s.folder + "own.xml");
    std::string interLink = s.own;
    if (!interstitialDocument.empty()) {
        server.write(s.folder + "inter.xml", interstitialDocument);
        interLink = server.url(s.folder + "inter.xml");
    }
    const std::string b = banner ? R"(active="custom" custom="own.xml")" : R"(active="none")";
    // The raw literal stops inside the custom attribute, just after its opening quote; the address
    // and the closing quote are appended to it. An unwanted kind gets active="none" instead.
    const std::string i = interstitial ? R"(active="priority" interval="0" customPriority="1" customCap="9" custom=")" +
                                             interLink + "\""
                                       : R"(active="none")";
    // The configuration is named after GAME_ID because AdRun gives that id to the manager along
    // with this folder. A different name would leave the run without its configuration.
    server.write(s.folder + std::string(adtests::GAME_ID) + ".xml", configuration(b, i));
    return s;
}

// Pictures in the folder, of the sizes given.
void pictures(const std::string& folder, const std::vector<std::pair<std::string, std::pair<int, int>>>& list) {
    // Each picture gets its own colour: 0xFF2040C0, then 0xFF5050D0, then 0xFF8060E0. The lists
    // here hold at most three, so no channel overflows into the next and the alpha byte stays
    // 0xFF.
    std::uint32_t colour = 0xFF2040C0;
    for (const auto& [name, size] : list) {
        AdServer::shared().writePicture(folder + name, size.first, size.second, colour);
        colour += 0x00301010;
    }
}

// The values go into the attributes unescaped, so an image or link must not contain a quote, an
// ampersand or an angle bracket. The tag is the entry's numbered name, such as b1 for a banner or
// i1 for an interstitial.
std::string entry(const std::string& tag, const std::string& image, const std::string& link) {
    return "<" + tag + " image=\"" + image + "\" link=\"" + link + "\"/>";
}

}  // namespace

// Samples the link on show once per refresh period and compares the samples in rounds of three, as
// sets, because the shuffle leaves the order within a round open.
TEST(CustomAdBanner, RotatesThroughAShuffle_EachPictureForRefreshTime_AlsoWhileHidden) {
    const std::string doc = "<own><refreshTime value=\"5\"/>" + entry("b1", "one.png", "https://one.example/") +
                            entry("b2", "two.png", "https://two.example/") + entry("b3", "three.png", "https://three.example/") +
                            "</own>";
    const auto s = serveOwn(doc, true, false);
    // The folder is known only after serveOwn, so pictures come second, but still before AdRun,
    // whose constructor starts the loading.
    pictures(s.folder, {{"one.png", {320, 50}}, {"two.png", {320, 50}}, {"three.png", {320, 50}}});
    AdRun run(s.folder);
    auto banner = run.ads->myCustomAdBanner();
    ASSERT_TRUE(banner);
    EXPECT_DOUBLE_EQ(banner->refreshTime(), 5);
    ASSERT_TRUE(banner->adsContainer());
    EXPECT_FALSE(banner->adsContainer()->visible());  // hidden until the first showBanner
    run.ads->showBanner();
    EXPECT_TRUE(banner->adsContainer()->visible());
    ASSERT_TRUE(banner->shownEntry());
    // The entry on show before any change is the first sample; with the five from the loop that
    // makes six, exactly two rounds of three entries.
    std::vector<std::string> seen{banner->shownEntry()->link};
    for (int tick = 0; tick < 5; ++tick) {
        if (tick == 1) run.ads->hideBanner();  // hidden, it goes on changing
        // 5000 ms is one refreshTime of 5 seconds, so each pass sees one change. From the second
        // pass on the banner is hidden, so the last four samples show that hiding does not stop
        // the rotation.
        run.advance(5000);
        ASSERT_TRUE(banner->shownEntry());
        seen.push_back(banner->shownEntry()->link);
    }
    EXPECT_FALSE(banner->adsContainer()->visible());
    // The first three are the three entries; the next three are a new shuffle of them.
    EXPECT_EQ(std::set<std::string>(seen.begin(), seen.begin() + 3).size(), 3u);
    EXPECT_EQ(std::set<std::string>(seen.begin() + 3, seen.end()).size(), 3u);
    EXPECT_TRUE(banner->timerRunning());
}

// Taps the banner once per refresh period until both special cases have come up: a stale picture
// whose successor cannot load, and a link of a refused kind.
TEST(CustomAdBanner, ATap_OpensTheLinkOfThePictureOnShow_AndOnlyWebOrStoreLinks) {
    // One picture that loads and one that never does: while the second is "next", the first stays
    // on show, and a tap opens the first one's link.
    const std::string doc = "<own><refreshTime value=\"4\"/>" + entry("b1", "good.png", "market://details?id=zar.good") +
                            entry("b2", "missing.png", "https://missing.example/") +
                            entry("b3", "evil.png", "javascript:alert(1)") + "</own>";
    const auto s = serveOwn(doc, true, false);
    pictures(s.folder, {{"good.png", {320, 50}}, {"evil.png", {320, 50}}});
    AdRun run(s.folder);
    run.ads->showBanner();
    auto banner = run.ads->myCustomAdBanner();
    ASSERT_TRUE(banner);
    bool checkedStale = false, checkedEvil = false;
    // The shuffle decides when each case turns up, so the loop allows twelve periods, four rounds
    // of the three entries, and stops early once both were seen.
    for (int tick = 0; tick < 12 && !(checkedStale && checkedEvil); ++tick) {
        const auto* shown = banner->shownEntry();
        // There may be no entry on show, for instance while no picture has loaded yet; then this
        // period has nothing to tap.
        if (shown) {
            // The harness's list of opened links grows over the whole run, so a tap is judged by
            // how the count changes, not by the count itself.
            const std::size_t before = run.game.openedLinks().size();
            ASSERT_TRUE(run.game.tapName(ads::customAdBanner::CONTAINER_NAME));
            // rfind with position 0 matches only at the start, so this asks whether the link
            // begins with the javascript scheme.
            if (shown->link.rfind("javascript:", 0) == 0) {
                EXPECT_EQ(run.game.openedLinks().size(), before);  // refused: not a web or store link
                checkedEvil = true;
            } else {
                ASSERT_EQ(run.game.openedLinks().size(), before + 1);
                // The expected link can be fixed here: missing.png never loads, so an entry on
                // show that is not the javascript one must be the good one.
                EXPECT_EQ(run.game.openedLinks().back(), "market://details?id=zar.good");
                if (!banner->bannersArray().empty() && banner->bannersArray().front().image.find("missing") != std::string::npos)
                    checkedStale = true;  // the list's front is already the next entry, still "loading"
            }
        }
        run.advance(4000);
    }
    // Without these two checks the test would pass even if neither case had ever come up in the
    // loop.
    EXPECT_TRUE(checkedStale);
    EXPECT_TRUE(checkedEvil);
    EXPECT_TRUE(run.log.contains(std::string(ads::customAdBanner::IMAGE_ERROR)));
}

// Expected bounds are in stage units on a 720 x 1280 stage. The banner's height is the device
// height / 10.41, divided by the stage scale, which is the smaller of w / 720 and h / 1280; a
// banner too wide for the visible area is shrunk to fit.
TEST(CustomAdBanner, IsSizedToAShareOfTheScreenHeight_AndPlacedAtTheVisibleAreasEdge) {
    struct Case {
        int w, h;
        int pw, ph;
        std::string position;
        double x, y, width, height;
    };
    // For 600 x 800 the scale is 0.625: 800 / 10.41 = 76.85 px gives 122.96 units, and a 320 x 50
    // picture becomes 786.94 wide. Centred on 720 that starts at -33.47. For 540 x 960 the width
    // would be about 994.6, so it is cut to 720 and the height follows: 720 * 90 / 728 = 89.01.
    const Case cases[] = {
        // 540 x 960: the stage shown whole, visible area 720 x 1280; 92.22 px high, too wide, fitted.
        {540, 960, 728, 90, "top", 0, 0, 720, 89.01},
        // 600 x 800: visible area 960 x 1280, margins left and right.
        {600, 800, 320, 50, "top", -33.47, 0, 786.94, 122.96},
        {600, 800, 320, 50, "bottom", -33.47, 1280 - 122.96, 786.94, 122.96},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " " + c.position);
        const auto s = serveOwn("<own>" + entry("b1", "pic.png", "https://x.example/") + "</own>", true, false);
        pictures(s.folder, {{"pic.png", {c.pw, c.ph}}});
        AdRun run(s.folder, {}, c.w, c.h);
        run.ads->showBanner(c.position);
        auto picture = run.ads->myCustomAdBanner()->picture();
        ASSERT_TRUE(picture);
        // Bounds are taken in the stage's coordinates, so a negative x means the picture reaches
        // into the margin left of the 720-unit stage.
        const auto b = picture->getBounds(&run.game.stage());
        EXPECT_NEAR(b.x, c.x, 0.01);
        EXPECT_NEAR(b.y, c.y, 0.01);
        EXPECT_NEAR(b.width, c.width, 0.01);
        EXPECT_NEAR(b.height, c.height, 0.01);
        EXPECT_TRUE(run.log.contains("[CUSTOM BANNER]: Loading: "));
        EXPECT_TRUE(run.log.contains(" KB of "));
    }
    // A landscape screen: the visible area is 2275.6 x 1280, the height 720 / 10.41 px.
    const auto s = serveOwn("<own>" + entry("b1", "pic.png", "https://x.example/") + "</own>", true, false);
    pictures(s.folder, {{"pic.png", {320, 50}}});
    AdRun run(s.folder, {}, 1280, 720);
    run.ads->showBanner("top");
    const auto b = run.ads->myCustomAdBanner()->picture()->getBounds(&run.game.stage());
    // The scale here is 720 / 1280 = 0.5625, set by the height. 720 / 10.41 = 69.16 px again gives
    // 122.96 units, far narrower than the visible area once scaled, so nothing is shrunk.
    EXPECT_NEAR(b.height, 720 / 10.41 / (720.0 / 1280.0), 0.01);
    EXPECT_NEAR(b.x, (720 - b.width) / 2, 0.01);
    EXPECT_TRUE(run.ads->myCustomAdBanner()->arrangeByWidth());
}

// Each case runs through show, hide, a refresh period and a tap. Entries count from b1, so a lone
// b2 is the same as none, while a b1 with no attributes still counts and starts the timer.
TEST(CustomAdBanner, GapsInItsDocument_GiveTheirLogLinesNeverACrash) {
    struct Case {
        const char* behaviour;
        std::string document;
        bool timer;
        // A refresh time that is absent, zero or not a number falls back to 30 seconds; a valid
        // one is kept even when there are no entries.
        double refresh;
    };
    const Case cases[] = {
        {"no entries", "<own><refreshTime value=\"5\"/><b2 image=\"x.png\" link=\"y\"/></own>", false, 5},
        {"no refresh time", "<own>" + entry("b1", "p.png", "https://p.example/") + "</own>", true, 30},
        {"a refresh time of 0", "<own><refreshTime value=\"0\"/>" + entry("b1", "p.png", "https://p.example/") + "</own>", true, 30},
        {"a refresh time that is no number", "<own><refreshTime value=\"often\"/>" + entry("b1", "p.png", "https://p.example/") + "</own>",
         true, 30},
        {"an entry without image or link", "<own><b1/></own>", true, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behaviour);
        const auto s = serveOwn(c.document, true, false);
        pictures(s.folder, {{"p.png", {100, 20}}});
        AdRun run(s.folder);
        auto banner = run.ads->myCustomAdBanner();
        ASSERT_TRUE(banner);
        EXPECT_EQ(banner->timerRunning(), c.timer);
        EXPECT_DOUBLE_EQ(banner->refreshTime(), c.refresh);
        run.ads->showBanner();
        run.ads->hideBanner();
        // 31 seconds is just past the 30-second default, so a running timer fires at least once,
        // here with the banner hidden. The tap that follows may find no container, so its result
        // is dropped.
        run.advance(31000);
        (void)run.game.tapName(ads::customAdBanner::CONTAINER_NAME);
        if (!c.timer) {
            EXPECT_FALSE(banner->adsContainer());
            EXPECT_TRUE(run.log.contains("banner number is 0"));
        }
    }
    // The document itself missing: no own banner, and the manager says so at every show.
    {
        auto& server = AdServer::shared();
        const std::string folder = server.folder();
        // Written by hand because serveOwn always supplies own.xml; nowhere.xml is never put on
        // the server, so its request fails.
        server.write(folder + std::string(adtests::GAME_ID) + ".xml", configuration(R"(active="custom" custom="nowhere.xml")", R"(active="none")"));
        AdRun run(folder);
        run.ads->showBanner();
        EXPECT_FALSE(run.ads->myCustomAdBanner());
        EXPECT_TRUE(run.log.contains("Custom Banner not loaded yet ...."));
    }
}

// Follows one slot from the request through the 2000 ms loading screen, the picture and a tap on
// it, to the automatic close and the preloading of the next entry.
TEST(CustomAdInterstitial, ASlotShowsThePicture_WithItsCloseButton_AndClosesByItselfAfterExpireTime) {
    const std::string doc = "<own><expireTime value=\"8\"/>" + entry("i1", "big.png", "market://details?id=zar.big") +
                            entry("i2", "big2.png", "market://details?id=zar.big2") + "</own>";
    const auto s = serveOwn(doc, false, true);
    pictures(s.folder, {{"big.png", {1200, 1000}}, {"big2.png", {1200, 1000}}});
    AdRun run(s.folder, {}, 540, 960);
    auto inter = run.ads->myCustomAdInterstitial();
    ASSERT_TRUE(inter);
    ASSERT_TRUE(inter->pictureLoaded());
    // The front of the list is the entry the coming slot will show. Its link is noted now because
    // the close moves the list on.
    const std::string first = inter->interstitialsArray().front().link;
    run.ads->showInterstitial(run.counted());
    ASSERT_TRUE(run.loadingUp());
    run.advance(2000);
    ASSERT_TRUE(inter->showing());
    EXPECT_FALSE(run.loadingUp());  // the picture takes its place at once
    auto holder = inter->adsContainer();
    auto close = holder->getChildByName("closeBtn");
    auto picture = holder->getChildByName(ads::customAdInterstitial::PICTURE_NAME);
    ASSERT_TRUE(close && picture);
    EXPECT_NEAR(close->width(), 64, 0.01);
    EXPECT_NEAR(close->x(), 683, 0.01);
    EXPECT_NEAR(close->y(), 37, 0.01);
    EXPECT_GT(holder->getChildIndex(close), holder->getChildIndex(picture));  // the button above the picture
    const auto b = picture->getBounds(&run.game.stage());
    EXPECT_NEAR(b.x, 0, 0.01);
    // The 1200 x 1000 picture is scaled by 0.6 to the stage's width, giving 720 x 600, and centred
    // vertically: (1280 - 600) / 2 = 340.
    EXPECT_NEAR(b.y, 340, 0.01);
    EXPECT_NEAR(b.width, 720, 0.01);
    EXPECT_NEAR(b.height, 600, 0.01);
    // A tap on the picture opens its link; the interstitial stays.
    ASSERT_TRUE(run.game.tapName(ads::customAdInterstitial::PICTURE_NAME));
    ASSERT_EQ(run.game.openedLinks().size(), 1u);
    // Compares only the part after "id=", for example zar.big2, which must occur somewhere in the
    // opened address.
    EXPECT_NE(run.game.openedLinks().back().find(first.substr(first.find("id=") + 3)), std::string::npos);
    EXPECT_TRUE(inter->showing());

    // The two waits bracket the 8-second expiry: 7800 ms after the picture appeared it must still
    // stand, at 8100 ms it must be gone and the request completed once.
    run.advance(7800);
    EXPECT_TRUE(inter->showing());
    EXPECT_EQ(run.completions, 0);
    run.advance(300);
    EXPECT_FALSE(inter->showing());
    EXPECT_EQ(run.completions, 1);
    // The test's own pointer keeps the holder alive after the close, so it can be seen to have
    // left the stage and given up its children.
    EXPECT_FALSE(holder->parent());
    EXPECT_EQ(holder->numChildren(), 0);
    EXPECT_TRUE(inter->pictureLoaded());  // the next one is preloaded
    // With two entries, moving on by one must bring the other one to the front.
    EXPECT_NE(inter->interstitialsArray().front().link, first);
}

TEST(CustomAdInterstitial, ACloseTap_CancelsTheAutomaticClose_AndTheBannerComesBack) {
    const std::string doc = "<own><refreshTime value=\"30\"/><expireTime value=\"8\"/>" + entry("b1", "strip.png", "https://b.example/") +
                            entry("i1", "big.png", "https://i.example/") + "</own>";
    const auto s = serveOwn(doc, true, true);  // one document serves both
    pictures(s.folder, {{"strip.png", {320, 50}}, {"big.png", {720, 1280}}});
    AdRun run(s.folder);
    EXPECT_TRUE(run.log.contains("Xml Load Interstitial - Same as banner"));
    ASSERT_TRUE(run.ads->myCustomAdBanner());
    auto inter = run.ads->myCustomAdInterstitial();
    ASSERT_TRUE(inter);
    run.ads->showBanner();
    run.ads->showInterstitial(run.counted());
    // The request itself hides the banner, before any time passes.
    EXPECT_FALSE(run.ads->myCustomAdBanner()->adsContainer()->visible());
    // 2000 ms of loading screen, then 3000 ms of the picture, which leaves 5 of its 8 seconds when
    // the close button is tapped.
    run.advance(2000 + 3000);
    ASSERT_TRUE(inter->showing());
    ASSERT_TRUE(run.game.tapName("closeBtn"));
    EXPECT_FALSE(inter->showing());
    EXPECT_EQ(run.completions, 1);
    // The banner returns by itself; showBanner is not called again.
    EXPECT_TRUE(run.ads->myCustomAdBanner()->adsContainer()->visible());
    // Runs well past the moment the automatic close was due. A timer left running would complete
    // the same request a second time.
    run.advance(10000);
    EXPECT_EQ(run.completions, 1);
}

// Four slots over one entry that cannot load and one that can. Whichever is in front, a slot must
// complete its request exactly once and move on.
TEST(CustomAdInterstitial, ASlotWithoutItsPicture_EndsAtOnce_AndTheNextEntryLoads) {
    const std::string doc = "<own>" + entry("i1", "missing.png", "https://m.example/") + entry("i2", "ok.png", "https://o.example/") +
                            "</own>";
    const auto s = serveOwn(doc, false, true);
    pictures(s.folder, {{"ok.png", {720, 1280}}});
    AdRun run(s.folder);
    auto inter = run.ads->myCustomAdInterstitial();
    ASSERT_TRUE(inter);
    EXPECT_DOUBLE_EQ(inter->expireTime(), 10);  // none given
    int shown = 0;
    for (int slot = 0; slot < 4; ++slot) {
        // Read before the request, because the end of a slot changes which picture is loaded.
        const bool loaded = inter->pictureLoaded();
        run.ads->showInterstitial(run.counted());
        run.advance(2000);
        if (loaded) {
            ASSERT_TRUE(inter->showing()) << slot;
            ++shown;
            // Just over the default expireTime of 10 seconds, so the interstitial closes itself
            // and completes the request.
            run.advance(10100);
        } else {
            EXPECT_FALSE(inter->showing()) << slot;
            EXPECT_FALSE(run.loadingUp());
        }
        // Holds for both branches: a shown slot completes at its expiry, a slot without a picture
        // as soon as the loading screen's 2000 ms are over.
        EXPECT_EQ(run.completions, slot + 1);
        // Gives the next entry's picture time to arrive before the next pass asks whether it is
        // loaded.
        run.advance(300);
    }
    EXPECT_GE(shown, 1);
    EXPECT_TRUE(run.log.contains(std::string(ads::customAdInterstitial::IMAGE_ERROR)));
    EXPECT_TRUE(run.log.contains("interstitalConterReady customAd"));
}

// Each block has its own folder and its own AdRun, destroyed at the block's end, so log lines and
// completion counts do not carry over.
TEST(CustomAdInterstitial, GapsInItsDocumentOrHolder_GiveTheirLogLinesNeverACrash) {
    {
        // No entries: the slot's loading screen stands its 2000 ms, then the request completes.
        const auto s = serveOwn("<own><expireTime value=\"5\"/></own>", false, true);
        AdRun run(s.folder);
        EXPECT_TRUE(run.log.contains("No Images Found for interstitial..."));
        run.ads->showInterstitial(run.counted());
        EXPECT_TRUE(run.loadingUp());
        // 100 ms beyond the loading screen's 2000, so the end of the slot is certainly reached.
        run.advance(2100);
        EXPECT_FALSE(run.loadingUp());
        EXPECT_EQ(run.completions, 1);
    }
    {
        // A caller's holder without a close button: not shown, the request completes.
        const auto s = serveOwn("<own>" + entry("i1", "ok.png", "https://o.example/") + "</own>", false, true);
        pictures(s.folder, {{"ok.png", {720, 1280}}});
        AdRun run(s.folder);
        // A bare sprite with no child named closeBtn; a picture shown in it could not be closed by
        // a tap.
        auto holder = platform::make<platform::Sprite>();
        run.ads->showInterstitial(run.counted(), holder);
        run.advance(2100);
        EXPECT_EQ(run.completions, 1);
        EXPECT_FALSE(holder->parent());
        EXPECT_TRUE(run.log.contains("has no closeBtn"));
        // With one, it is used and emptied at the close.
        auto good = platform::make<platform::Sprite>();
        auto button = platform::make<platform::Sprite>();
        // The button is found by this name, both by the interstitial and by the tap below; the
        // circle gives it an area to tap.
        button->setName("closeBtn");
        button->graphics().beginFill(0xffffff);
        button->graphics().drawCircle(0, 0, 20);
        good->addChild(button);
        run.advance(100);
        run.ads->showInterstitial(run.counted(), good);
        run.advance(2100);
        EXPECT_EQ(good->parent(), &run.game.stage());
        ASSERT_TRUE(run.game.tapName("closeBtn"));
        // The counter belongs to the run: one completion from the refused holder, one from this
        // close.
        EXPECT_EQ(run.completions, 2);
        // The close removes every child, the caller's own button included, so a holder needs a new
        // button before it can be used again.
        EXPECT_EQ(good->numChildren(), 0);
    }
    {
        // The interstitial's own document missing: its slots are skipped.
        const auto s = serveOwn("<own/>", false, true, "");
        auto& server = AdServer::shared();
        // Replaces the configuration serveOwn has just written, which works because no AdRun has
        // read it yet. Nothing is served under gone.xml.
        server.write(s.folder + std::string(adtests::GAME_ID) + ".xml",
                     configuration(R"(active="none")", R"(active="priority" customPriority="1" customCap="2" custom="gone.xml")"));
        AdRun run(s.folder);
        EXPECT_FALSE(run.ads->myCustomAdInterstitial());
        run.ads->showInterstitial(run.counted());
        EXPECT_TRUE(run.log.contains("Custom not loaded!"));
        // No time is advanced after the request: with no own interstitial to show, the request
        // completes within the showInterstitial call itself.
        EXPECT_EQ(run.completions, 1);
    }
}
