// The module's own pieces: the version tag, the installed-package lookup, its animator's
// minimum step and kill, its listener clip, its network classes' refusals and keyed waiting,
// and the loading overlay that runs once.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "PromoFixture.h"
#include "more_games/APKManager.h"
#include "more_games/Z_AdvancedNetworkController.h"
#include "more_games/Z_Animator.h"
#include "more_games/Z_CoreClip.h"
#include "more_games/Z_ListenOnce.h"
#include "more_games/Z_NetworkController.h"
#include "platform/core/Log.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "trelk/will/Core.h"
#include "trelk/will/Overlay.h"
#include "trelk/will/Structure.h"

namespace promotests {

using more_games::CrossPromotion;
using more_games::Z_AnimationObject;
using more_games::Z_Animator;
using support::PromoDocument;

// These tests exercise the promotion module's helpers, mostly through the static access points the
// module itself offers, such as CrossPromotion::apk, Z_Animator::main() and
// Z_NetworkController::instance(). The version tag and the listener clip are tested without a
// game; the other tests boot a GameHarness first. The last two tests also need the fixture's
// promotion server and let its downloads settle before they touch the interstitial. Time moves
// only when a test asks for frames or milliseconds, so each check stands at a known moment of the
// run.
TEST(PromoVersion, TheTagIsTheLastDashPieceOfTheFileName_WithoutItsExtension) {
    // Only the last dash of the file name counts, and the dots after it are dropped:
    // "promo-a-b-3.0.1.jpg" gives "-3.0.1" and then "-301". The tag is empty without an extension
    // ("game-r2"), with nothing after the dash ("x-.png"), or when the dashes stand only in the
    // host or folder.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"http://cdn/moregames/game-r2.png", "-r2"}, {"icon-1.2.png", "-12"}, {"a-b.c.png", "-bc"},
        {"icon.png", ""}, {"game-r2", ""}, {"http://cdn/folder/", ""}, {"promo-a-b-3.0.1.jpg", "-301"},
        {"http://my-cdn/some-folder/icon.png", ""}, {"", ""}, {"x-.png", ""},
    };
    for (const auto& [url, tag] : cases) EXPECT_EQ(CrossPromotion::getVersion(url), tag) << url;
}

TEST_F(PromoTest, APKManager_AnswersOnlyForListedIds_AndStartsOnlyThose) {
    support::GameHarness::Options o;
    o.installedApps = {"com.maker.game1"};
    game = std::make_unique<support::GameHarness>(o);
    auto& apk = *CrossPromotion::apk;
    ASSERT_TRUE(apk.isReady());
    EXPECT_TRUE(apk.hasApp("com.maker.game1"));
    // The lookup is case-sensitive, so the same id in capitals counts as another package.
    EXPECT_FALSE(apk.hasApp("COM.MAKER.GAME1"));
    EXPECT_FALSE(apk.hasApp(""));
    EXPECT_FALSE(apk.run(""));
    EXPECT_FALSE(apk.run("com.maker.game2"));
    // Checked before the one allowed start, so that the two refused runs are shown to have
    // launched nothing as well as to have returned false.
    EXPECT_TRUE(game->installedApps().launched().empty());
    EXPECT_TRUE(apk.run("com.maker.game1"));
    EXPECT_EQ(game->installedApps().launched(), std::vector<std::string>{"com.maker.game1"});
}

TEST_F(PromoTest, APKManager_WhenTheListCannotBeRead_EveryGameCountsAsNotInstalled) {
    for (const char* architecture : {"ARM", "x64"}) {
        support::GameHarness::Options o;
        // The harness is built without booting because the failure and the architecture have to be
        // in place before boot() makes the module read the package list.
        o.boot = false;
        game = std::make_unique<support::GameHarness>(o);
        game->installedApps().setFailure("the package list is damaged");
        game->installedApps().setArchitecture(architecture);
        // Capturing starts before boot() so that it sees what the boot logs. Each pass has its own
        // capture, which keeps the ARM message out of the x64 check.
        platform::LogCapture log;
        game->boot();
        auto& apk = *CrossPromotion::apk;
        EXPECT_FALSE(apk.isReady());
        EXPECT_FALSE(apk.hasApp("com.maker.game1"));
        EXPECT_FALSE(apk.run("com.maker.game1"));
        // Only an ARM device logs the failure.
        EXPECT_EQ(log.contains(":>the package list is damaged"), std::string(architecture) == "ARM") << architecture;
    }
}

TEST_F(PromoTest, Animator_StepsAtLeastAFrame_AndKillKeepsTheLinkUnlessAskedToStartIt) {
    game = std::make_unique<support::GameHarness>();
    auto animator = Z_Animator::main();
    ASSERT_TRUE(animator);
    // Setting a null main animator is ignored: the one made at boot stays.
    Z_Animator::setMain(nullptr);
    EXPECT_EQ(Z_Animator::main(), animator);

    // On the stage at 30 frames a second the step is 33 ms: a 10 ms run ends at its first frame.
    auto onStage = platform::make<platform::Sprite>();
    game->stage().addChild(onStage);
    auto offStage = platform::make<platform::Sprite>();
    bool ended = false;
    Z_AnimationObject::Options atEnd;
    atEnd.endFunction = [&ended](const platform::List&) {
        ended = true;
        return platform::Value();
    };
    auto quick = animator->add(onStage.get(), 10, {{"x", 100}}, atEnd);
    EXPECT_EQ(quick->mininumDt, 33);
    // A sprite without a stage has no frame rate to derive the step from, so the fixed 20 ms
    // applies. create() only makes the animation; add() also starts it, so this one never enters
    // the active count.
    EXPECT_EQ(animator->create(offStage.get(), 10, {{"x", 100}})->mininumDt, 20);
    game->frames(1);
    EXPECT_TRUE(ended);
    // The frame is longer than the 10 ms run, yet x ends on its target exactly and does not
    // overshoot.
    EXPECT_DOUBLE_EQ(onStage->x(), 100);

    // Enlisting an active animation again restarts it, counted once.
    auto slow = animator->add(onStage.get(), 1000, {{"y", 100}});
    const int before = animator->getAnimationsNumber();
    Z_Animator::enlistOnMain(slow);
    EXPECT_EQ(animator->getAnimationsNumber(), before);

    // kill(): the link stays set and does not start; kill(false, true) starts it.
    auto next = animator->create(onStage.get(), 100, {{"alpha", 0.5}});
    // The link holds the animations that may follow this one. next was only created, so nothing
    // but the link can start it here.
    slow->link = {next};
    slow->kill();
    EXPECT_FALSE(animator->isActive(slow.get()));
    EXPECT_FALSE(animator->isActive(next.get()));
    ASSERT_EQ(slow->link.size(), 1u);
    // The first kill took slow off the animator, so it is enlisted again to give the second kill
    // an active animation to stop.
    Z_Animator::enlistOnMain(slow);
    slow->kill(false, true);
    EXPECT_TRUE(animator->isActive(next.get()));
    // 300 ms outlasts the 100 ms of next, which then reaches alpha 0.5 and leaves. With slow
    // killed, the count is back to zero.
    game->advance(300);
    EXPECT_DOUBLE_EQ(onStage->alpha(), 0.5);
    EXPECT_EQ(animator->getAnimationsNumber(), 0);
    EXPECT_FALSE(animator->looping()) << "no per-frame listener once the last animation has ended";
}

TEST(PromoCoreClip, RemovingAllListeners_TakesTheCaptureOnesAndTheReportedOnesToo) {
    auto clip = platform::make<more_games::Z_CoreClip>();
    auto other = platform::make<platform::Sprite>();
    int calls = 0;
    platform::Listener a = [&calls] { ++calls; };
    platform::Listener b = [&calls] { ++calls; };
    platform::Listener c = [&calls] { ++calls; };
    clip->addEventListener("one", a);
    clip->addEventListener("two", b, true);
    other->addEventListener("three", c);
    // The listener is put on the other sprite by hand; enlisting it records the pair with the
    // clip, which is how the clip can later remove a listener from a dispatcher that is not
    // itself.
    clip->enlistEvent(other.get(), "three", c);
    clip->removeEventListener("never", a);  // not there: nothing happens
    // The three entries are the plain listener, the capture listener and the enlisted one. The
    // clip's own two were recorded by addEventListener without a separate call.
    EXPECT_EQ(clip->eventList.size(), 3u);
    clip->removeAllEventListeners();
    EXPECT_TRUE(clip->eventList.empty());
    EXPECT_EQ(clip->listenerCount(), 0u);
    EXPECT_EQ(other->listenerCount(), 0u);
    for (int i = 0; i < 5; ++i) clip->addChild(platform::make<more_games::Z_CoreClip>());
    clip->clearChildren();
    EXPECT_EQ(clip->numChildren(), 0);
}

TEST_F(PromoTest, NetworkClasses_RefuseASecondMaking_AndKeyedWorkWaitsForTheNextConnect) {
    game = std::make_unique<support::GameHarness>();  // the probe at a closed port: never online
    ASSERT_TRUE(game->settle());
    // Booting the game has already made the one instance, so a direct construction must throw.
    try {
        more_games::Z_NetworkController second;
        FAIL() << "a second instance was made";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()), more_games::Z_NetworkController::SECOND_INSTANCE);
    }
    try {
        more_games::Z_AdvancedNetworkController refused;
        FAIL() << "made";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()), more_games::Z_AdvancedNetworkController::CANNOT_INSTANTIATE);
    }
    auto net = more_games::Z_NetworkController::instance();
    // Linking again keeps the existing instance, so listeners already placed on it stay valid.
    more_games::Z_NetworkController::linkToNet();
    EXPECT_EQ(more_games::Z_NetworkController::instance(), net);
    EXPECT_FALSE(more_games::Z_NetworkController::netStatus());
    // While offline both loads are refused through their return value, without an exception.
    EXPECT_FALSE(net->loadXML("http://127.0.0.1:1/x.xml", nullptr, nullptr));
    EXPECT_FALSE(net->loadImage("http://127.0.0.1:1/x.png", nullptr, nullptr));

    // The address of a local serves as the key: it is unique while the test runs, and the waiting
    // work is grouped under it.
    const int owner = 0;
    const void* key = &owner;
    int runs = 0;
    platform::List got;
    // The returned number is the entry's position in this key's list, 0 for the first, and is what
    // removeConnectionListenerAt takes. The trailing list is handed to the function when it runs.
    const int at = more_games::Z_AdvancedNetworkController::atConnection(key, [&](const platform::List& args) {
        ++runs;
        got = args;
    }, {1, "two"});
    EXPECT_EQ(at, 0);
    EXPECT_EQ(runs, 0);
    more_games::Z_AdvancedNetworkController::removeConnectionListenerAt(key, 5);  // past the end: nothing
    ASSERT_EQ(more_games::Z_AdvancedNetworkController::listenersOf(key).size(), 1u);
    // The probe never gets through, so the connect event is dispatched by hand to release the
    // waiting work.
    net->dispatchEvent(platform::Event{std::string(more_games::Z_NetworkController::EVENT_CONNECT)});
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(got, (platform::List{1, "two"}));
    net->dispatchEvent(platform::Event{std::string(more_games::Z_NetworkController::EVENT_CONNECT)});
    EXPECT_EQ(runs, 1) << "it ran once";
    EXPECT_EQ(more_games::Z_AdvancedNetworkController::listenersOf(key).size(), 1u) << "its entry stays";
    // An entry that has run keeps its place, so position 0 still names it and the owner has to
    // remove it explicitly.
    more_games::Z_AdvancedNetworkController::removeConnectionListenerAt(key, 0);
    EXPECT_TRUE(more_games::Z_AdvancedNetworkController::listenersOf(key).empty());
}

TEST_F(PromoTest, FakeLoader_CoversTheModulesRootForItsTime_ThenTheInterstitial_AndRunsOncePerRun) {
    bootSettled(PromoDocument::standard(2, 1, 1));
    game->frames(1);
    // The title screen showed the interstitial; close it so the loader can show it again.
    interstitial().close();
    game->advance(300);
    ASSERT_FALSE(interstitial().isActive());
    int ends = 0;
    // The last argument is the loader's time in seconds: at 1900 ms the overlay still covers the
    // root, and at 2100 ms it has gone and the interstitial is open.
    promo().fakeLoaderInterstitial(&game->stage(), [&ends] { ++ends; }, 2);
    EXPECT_TRUE(promo().has_faked);
    auto root = promo().structure->pillar;
    ASSERT_TRUE(promo().fake_loader->overlay);
    EXPECT_EQ(promo().fake_loader->overlay->parent(), root.get());
    EXPECT_EQ(promo().fake_loader->loader_class->parent(), root.get());
    EXPECT_DOUBLE_EQ(promo().fake_loader->loader_class->x(), root->gameWidth / 2.0);
    game->advance(1900);
    EXPECT_FALSE(interstitial().isActive());
    game->advance(200);
    EXPECT_FALSE(promo().fake_loader->overlay);
    EXPECT_FALSE(promo().fake_loader->loader_class->parent());
    ASSERT_TRUE(interstitial().isActive());
    // The end function waits for the interstitial to be closed; the end of the overlay alone does
    // not call it.
    EXPECT_EQ(ends, 0);
    interstitial().close();
    game->advance(300);
    EXPECT_EQ(ends, 1);
    // A second call ends at once, without overlay or interstitial.
    promo().fakeLoaderInterstitial(&game->stage(), [&ends] { ++ends; });
    // has_faked was set by the first call, so this one skips straight to the end function, inside
    // the call and with no time passing.
    EXPECT_EQ(ends, 2);
    EXPECT_FALSE(promo().fake_loader->overlay);
    EXPECT_FALSE(interstitial().isActive());
}

TEST_F(PromoTest, APreloadWithShow_OpensItsPartOnce_AtTheFirstLoadedEvent) {
    bootSettled(PromoDocument::standard(2, 1, 1));
    game->frames(1);
    interstitial().close();  // the one the title screen opened
    game->advance(300);
    ASSERT_FALSE(interstitial().isActive());
    // The fourth argument block asks for the part to be shown on this stage once loaded; the
    // interstitial was closed first, so its being active afterwards can only come from this
    // preload.
    promo().preloadInterstitial(720, 1280, true, &game->stage(), 0);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(interstitial().isActive());
    interstitial().close();
    game->advance(300);
    // A second loaded event, sent by hand, finds no showing left to do. If the preload's listener
    // stayed on, each later load would reopen the interstitial over the game.
    interstitial().dispatchEvent(platform::Event{std::string(CrossPromotion::EVENT_LOADED)});
    EXPECT_FALSE(interstitial().isActive()) << "shown at the first event only";
}

}  // namespace promotests
