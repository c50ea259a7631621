// The screen manager on the headless host: the queue of changes, the order of one change,
// screens that hold a change while they animate, a change whose screen cannot be made, and
// the game screen's placement in base coordinates.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/display/Sprite.h"
#include "platform/host/HeadlessHost.h"
#include "trelk/will/Core.h"
#include "trelk/will/CoreClip.h"
#include "trelk/will/CoreScreen.h"
#include "trelk/will/GameScreen.h"
#include "trelk/will/ScreenClass.h"
#include "trelk/will/ScreenManager.h"
#include "trelk/will/SpecialEvent.h"
#include "trelk/will/Stacker.h"
#include "trelk/will/Structure.h"
#include "trelk/wit/Animator.h"

using namespace platform;
using trelk::will::BaseScreenManager;
using trelk::will::CoreClip;
using trelk::will::CoreScreen;
using trelk::will::GameScreen;
using trelk::will::ScreenClass;
using trelk::will::ScreenManager;
using trelk::will::SpecialEvent;
using trelk::will::Stacker;
using trelk::will::Structure;

namespace {

// Drives a screen manager through whole changes and compares the result with a written sequence.
// JournalScreen notes the hooks it overrides and the fixture adds "finished" at the end of a
// loading, so one list shows how the old and the new screen interleave. loadScreen() hands the
// change to the stacker: an idle one runs it within the call, as far as the old screen's
// onUnload(), and a busy one queues it. The later steps need frames, so tests call frames() before
// they look at the end of a change. Stacker, the base classes and GameScreen are tested without
// the fixture.
Options quiet(int w = 720, int h = 1280) {
    Options o;
    o.assetsDir = "/nonexistent-assets";
    o.deviceWidth = w;
    o.deviceHeight = h;
    return o;
}

using Journal = std::vector<std::string>;

// A screen that writes every hook into a journal; it can hold its unload or fail a step.
class JournalScreen : public CoreScreen {
public:
    enum class Fails { Nothing, Create, Preload };
    // The journal is held by reference, so the screens of one test write into the same list and
    // their order is kept across screens.
    JournalScreen(BaseScreenManager* m, std::string tag, Journal& journal, Fails fails = Fails::Nothing)
        : CoreScreen(m), tag_(std::move(tag)), journal_(journal), fails_(fails) {
        note("constructed");
    }
    void create(BaseScreenManager*, int) override {
        note("create");
        // The note is written before the throw, so the journal still names the step that failed.
        // At this point the screen has been constructed, which is why the manager is expected to
        // destroy it.
        if (fails_ == Fails::Create) throw std::runtime_error("create broke");
    }
    void onPreload(const Value& p) override {
        note("onPreload " + p.toString());
        if (fails_ == Fails::Preload) throw std::runtime_error("preload broke");
    }
    void destroy() override { note("destroyed"); }
    void onUnloadFinish() override { note("onUnloadFinish"); }
    void onLoadFinish() override { note("onLoadFinish"); }
    // Runs inside onUnload(), so a test can call startAnimating() there, before the manager goes
    // on to destroy the old screen.
    std::function<void(JournalScreen&)> whenUnloading;

protected:
    void onUnload(const Value&) override {
        note("onUnload");
        if (whenUnloading) whenUnloading(*this);
    }
    void onLoad(const Value& p) override { note("onLoad " + p.toString()); }

private:
    void note(const std::string& what) { journal_.push_back(tag_ + " " + what); }
    std::string tag_;
    Journal& journal_;
    Fails fails_;
};

// The members are public because the table of failing changes calls screen() through a plain
// ScreenManagerTest reference, which protected access from the derived test class would not allow.
class ScreenManagerTest : public ::testing::Test {
public:
    ScreenManagerTest() : host(quiet()) {
        structure = make<Structure>(720, 1280);
        host.stage().addChild(structure);
        manager = structure->screenManager;
        manager->addEventListener(BaseScreenManager::FINISHED_LOAD_SCREEN,
                                  Listener([this](Event& e) {
                                      // The entry reads "finished" only for a SpecialEvent with an
                                      // empty list as its parameter. Tests that count or compare
                                      // that entry therefore check the parameter as well.
                                      auto* special = dynamic_cast<SpecialEvent*>(&e);
                                      journal.push_back(special && special->parameter.isList() &&
                                                                special->parameter.size() == 0
                                                            ? "finished"
                                                            : "finished without an empty list");
                                  }));
    }

    std::shared_ptr<ScreenClass> screen(const std::string& tag,
                                        JournalScreen::Fails fails = JournalScreen::Fails::Nothing,
                                        std::function<void(JournalScreen&)> whenUnloading = nullptr) {
        // The class holds a recipe, not a screen: the JournalScreen is made when its change
        // starts. That is why "C constructed" comes late in a journal although C was passed to
        // loadScreen() much earlier.
        return make<ScreenClass>(tag, [this, tag, fails, whenUnloading](BaseScreenManager& m) {
            auto s = make<JournalScreen>(&m, tag, journal, fails);
            s->whenUnloading = whenUnloading;
            return std::static_pointer_cast<CoreScreen>(s);
        });
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) host.stepFrame();
    }

    HeadlessHost host;
    std::shared_ptr<Structure> structure;
    std::shared_ptr<ScreenManager> manager;
    Journal journal;
};

}  // namespace

// An answer of true means that the job has been run, not that the stacker is free again: it stays
// busy until endProgress(), which itself starts the next queued job. Here the first job gets 1,
// and the second, put off with false, runs inside endProgress().
TEST(Stacker, IdleStackerRunsTheJobBeforeAnsweringTrue_BusyOneQueuesItAndAnswersFalse) {
    Stacker stacker;
    std::vector<Value> ran;
    Function job = [&ran](const List& args) -> Value {
        ran.push_back(args.empty() ? Value("none") : args[0]);
        return {};
    };
    EXPECT_TRUE(stacker.stackFunction(job, {1}));
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_TRUE(stacker.checkProgress());
    EXPECT_FALSE(stacker.stackFunction(job));
    EXPECT_EQ(ran.size(), 1u);
    stacker.endProgress();
    ASSERT_EQ(ran.size(), 2u);
    EXPECT_EQ(ran[1], Value("none"));  // an absent argument list is an empty one
}

// A null function claims the stacker without running anything, so the queue can be held for work
// that is done elsewhere.
TEST(Stacker, JobWithoutAFunctionKeepsTheStackerBusyUntilEndProgress) {
    Stacker stacker;
    int runs = 0;
    stacker.stackFunction(nullptr);
    EXPECT_TRUE(stacker.checkProgress());
    stacker.stackFunction([&runs](const List&) -> Value { ++runs; return {}; });
    EXPECT_EQ(runs, 0);
    stacker.endProgress();
    EXPECT_EQ(runs, 1);
}

TEST_F(ScreenManagerTest, BuildsItsRootClipWithScreenContainerBelowOverContainerInsideThePillar) {
    ASSERT_TRUE(manager->avatar());
    EXPECT_EQ(manager->avatar()->parent(), structure->pillar.get());
    ASSERT_EQ(manager->avatar()->numChildren(), 2);
    EXPECT_EQ(manager->avatar()->getChildAt(0), manager->screenContainer);
    EXPECT_EQ(manager->avatar()->getChildAt(1), manager->overContainer);
    EXPECT_EQ(manager->getRoot(), structure->pillar);
}

// With no old screen there is no onUnload() and no wait for it, so onLoad() is reached within
// loadScreen(). The "finished" event and onLoadFinish() still take a frame.
TEST_F(ScreenManagerTest, FirstChangeHasNoOldScreenAndLoadsAtOnce) {
    manager->loadScreen(screen("A"), Value("p"));
    EXPECT_EQ(journal, (Journal{"A constructed", "A create", "A onPreload p", "A onLoad p"}));
    frames(1);
    EXPECT_EQ(journal.back(), "A onLoadFinish");
    EXPECT_EQ(journal[journal.size() - 2], "finished");
    EXPECT_FALSE(manager->stacker->checkProgress());
}

// The old screen is unloaded after the new one has been created and preloaded, so both exist for a
// while, and it is destroyed before the new one's onLoad(). A screen can get onUnload() before its
// own onLoadFinish(), as B does here, so onLoadFinish() must not assume that the screen is going
// to stay.
TEST_F(ScreenManagerTest, OneChangeRunsItsStepsInOrder_AndTheNextQueuedChangeStartsInsideTheEndOfLoading) {
    manager->loadScreen(screen("A"));
    frames(1);
    journal.clear();
    manager->loadScreen(screen("B"), Value(7));
    manager->loadScreen(screen("C"));
    frames(4);
    Journal expected = {"B constructed", "B create", "B onPreload 7", "A onUnload",
                        // A's unload wait lasts until the next frame
                        "A destroyed", "B onLoad 7", "A onUnloadFinish",
                        "finished",
                        // C starts inside B's end of loading, before B's onLoadFinish
                        "C constructed", "C create", "C onPreload undefined", "B onUnload", "B onLoadFinish",
                        "B destroyed", "C onLoad undefined", "B onUnloadFinish", "finished", "C onLoadFinish"};
    EXPECT_EQ(journal, expected);
}

TEST_F(ScreenManagerTest, ThreeChangesInARowOnAnIdleManagerRaiseFinishedThreeTimes) {
    manager->loadScreen(screen("A"));
    manager->loadScreen(screen("B"));
    manager->loadScreen(screen("C"));
    frames(10);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "finished"), 3);
    EXPECT_EQ(std::static_pointer_cast<JournalScreen>(manager->currentScreen)->THIS(), manager->currentScreen.get());
    EXPECT_FALSE(manager->stacker->checkProgress());
}

TEST_F(ScreenManagerTest, ScreenHoldingItsUnloadForAOneSecondFadeStaysUpAboutASecond) {
    manager->loadScreen(screen("A", JournalScreen::Fails::Nothing, [](JournalScreen& s) {
        // Holds the change until stopAnimating(), which the fade's end function calls. If that
        // call were lost, A would stay up and the loop below would run out with destroyedAt at -1.
        s.startAnimating();
        trelk::wit::Animator::summon();
        // The animator keeps the end function for the length of the fade. A weak pointer stops it
        // from extending the screen's life and turns a call after the screen's death into nothing.
        auto weak = std::weak_ptr<CoreScreen>(std::static_pointer_cast<CoreScreen>(s.shared_from_this()));
        trelk::wit::Animator::main()->add(&s, 1000, Value::record({{"alpha", 0}}),
                                          Value::record({{"endFunction", Value(Function([weak](const List&) {
                                                              if (auto live = weak.lock()) live->stopAnimating();
                                                              return Value();
                                                          }))}}));
    }));
    frames(1);
    manager->loadScreen(screen("B"));
    std::int64_t started = host.now();
    std::int64_t destroyedAt = -1;
    // The limit of 60 frames makes a change that hangs fail the ASSERT below instead of looping
    // forever. The 100 ms allowed beyond the fade leave room for the frames around it.
    for (int i = 0; i < 60 && destroyedAt < 0; ++i) {
        host.stepFrame();
        if (std::find(journal.begin(), journal.end(), "A destroyed") != journal.end()) destroyedAt = host.now();
    }
    ASSERT_GE(destroyedAt, 0);
    EXPECT_GE(destroyedAt - started, 1000);
    EXPECT_LE(destroyedAt - started, 1100);
}

TEST_F(ScreenManagerTest, WithClearLastScreenOffTheOldScreenIsNeverDestroyedByTheManager) {
    manager->CLEAR_LAST_SCREEN = false;
    manager->loadScreen(screen("A"));
    manager->loadScreen(screen("B"));
    frames(6);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "finished"), 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "A destroyed"), 0);
}

// In the first two cases no screen comes into being, so there is nothing to destroy; in the last
// two the constructed X must go. The checks up to "finished" come before any frame is stepped, so
// the failure is handled inside loadScreen() and B's change has already begun. Two "finished"
// entries are due in the end, one for the failed change and one for B.
TEST_F(ScreenManagerTest, FailingChangeIsLoggedDestroysTheHalfMadeScreenKeepsTheOldOneAndReleasesTheQueue) {
    struct Case {
        const char* behaviour;
        std::function<std::shared_ptr<ScreenClass>(ScreenManagerTest&)> broken;
        bool halfMadeDestroyed;
    };
    const Case cases[] = {
        {"ConstructionFails",
         [](ScreenManagerTest&) {
             return make<ScreenClass>("Broken", [](BaseScreenManager&) -> std::shared_ptr<CoreScreen> {
                 throw std::runtime_error("constructor broke");
             });
         },
         false},
        {"ClassMakesNothing",
         [](ScreenManagerTest&) { return make<ScreenClass>("Empty", nullptr); }, false},
        {"CreateFails", [](ScreenManagerTest& t) { return t.screen("X", JournalScreen::Fails::Create); }, true},
        {"PreloadFails", [](ScreenManagerTest& t) { return t.screen("X", JournalScreen::Fails::Preload); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behaviour);
        journal.clear();
        // From the second case on, B is still current here, so A is loaded again and given three
        // frames to replace it. Clearing the journal after that keeps the counts below to this
        // case.
        manager->loadScreen(screen("A"));
        frames(3);
        ASSERT_FALSE(manager->stacker->checkProgress());
        journal.clear();
        LogCapture log;
        manager->loadScreen(c.broken(*this));
        manager->loadScreen(screen("B"));  // queued behind the failing change
        EXPECT_TRUE(log.contains("Error @ load screen: "));
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "X destroyed"), c.halfMadeDestroyed ? 1 : 0);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "A onUnload"), 1);  // B's change went on
        ASSERT_GE(journal.size(), 1u);
        EXPECT_NE(std::find(journal.begin(), journal.end(), "finished"), journal.end());
        frames(4);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "finished"), 2);
        EXPECT_FALSE(manager->stacker->checkProgress());
        // the old screen was current until B replaced it
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "A destroyed"), 1);
    }
}

// The first checks need no frame, because the failing change raises "finished" and frees the
// stacker within the call. The three frames after them show that no delayed step destroys A.
TEST_F(ScreenManagerTest, FailingChangeKeepsTheOldScreenCurrent) {
    manager->loadScreen(screen("A"));
    frames(1);
    auto old = manager->currentScreen;
    LogCapture log;
    manager->loadScreen(screen("X", JournalScreen::Fails::Preload));
    EXPECT_EQ(manager->currentScreen, old);
    EXPECT_EQ(journal.back(), "finished");
    EXPECT_FALSE(manager->stacker->checkProgress());
    frames(3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "A destroyed"), 0);
}

TEST_F(ScreenManagerTest, AvatarIsReadOnly_AssigningLogsAndChangesNothing) {
    auto before = manager->avatar();
    LogCapture log;
    manager->setAvatar(make<CoreClip>());
    EXPECT_EQ(manager->avatar(), before);
    EXPECT_TRUE(log.contains("Cannot change avatar @ "));
    EXPECT_TRUE(log.contains("----- STRACK TRACE >"));
}

// The listener is kept in a variable because the same one is needed to remove it. A dispatch
// without a parameter arrives as an empty list, not as undefined, so a listener can rely on a
// list. The marker text set after the removal would be overwritten if the listener still ran.
TEST_F(ScreenManagerTest, EventsAreSpecialEventsWithAListParameterOnTheRootClip) {
    Value heard;
    Listener l([&heard](Event& e) {
        if (auto* s = dynamic_cast<SpecialEvent*>(&e)) heard = s->parameter;
    });
    manager->addEventListener("custom", l);
    manager->dispatchEvent("custom", Value::list({1, 2}));
    EXPECT_EQ(heard.size(), 2u);
    manager->dispatchEvent("custom");
    EXPECT_TRUE(heard.isList());
    EXPECT_EQ(heard.size(), 0u);
    manager->removeEventListener("custom", l);
    heard = Value("untouched");
    manager->dispatchEvent("custom");
    EXPECT_EQ(heard, Value("untouched"));
}

TEST(BaseScreenManager, HooksThatASubclassMustGiveOnlyLog) {
    BaseScreenManager base;
    LogCapture log;
    base.createContainers();
    base.refreshClips();
    base.dispatchEvent("x");
    EXPECT_TRUE(log.contains("TO override! #screenmanager createContainers"));
    EXPECT_TRUE(log.contains("Must override, refresh triggered"));
    EXPECT_TRUE(log.contains("OVERRIDE"));
    EXPECT_EQ(base.getRoot(), nullptr);
}

// The name given with setName() is the one resetScreen() logs; _name is a separate value and stays
// "prototype".
TEST(CoreScreen, ResetScreenAsksToBeReplaced) {
    BaseScreenManager base;
    auto s = make<CoreScreen>(&base);
    s->setName("pick");
    LogCapture log;
    s->resetScreen();
    EXPECT_TRUE(log.contains("~~~ OVERRIDE ME ~~~ pick"));
    EXPECT_EQ(s->manager(), &base);
    EXPECT_EQ(s->_name, Value("prototype"));
}

// The device is half the base size, so the ratio is 0.5 and the rounded one 0.51. The avatar goes
// to the device's centre at 180, 320, and its container is shifted by half the base size, -360,
// -640, which centres the base area on the avatar. Another sprite is put into the screen container
// first, so index 0 proves that the screen is inserted at the bottom and not appended.
TEST(GameScreen, EntersTheScreenContainerAtTheBottomCentredOnTheBaseAndScaledByTheRoot) {
    HeadlessHost host(quiet(360, 640));
    auto structure = make<Structure>(720, 1280);
    host.stage().addChild(structure);
    auto manager = structure->screenManager;
    auto below = make<Sprite>();
    manager->screenContainer->addChild(below);

    LogCapture log;
    manager->loadScreen(ScreenClass::of<GameScreen>());
    auto game = std::dynamic_pointer_cast<GameScreen>(manager->currentScreen);
    ASSERT_TRUE(game);
    const auto& avatar = game->getAvatar();
    EXPECT_EQ(manager->screenContainer->getChildIndex(avatar), 0);
    EXPECT_EQ(avatar->name(), "game_screen-trelk::will::GameScreen");
    EXPECT_TRUE(log.contains("360 640"));
    EXPECT_EQ(game->container->parent(), avatar.get());
    EXPECT_DOUBLE_EQ(game->container->x(), -360);
    EXPECT_DOUBLE_EQ(game->container->y(), -640);
    // the change's redraw put it at the centre of the game area, scaled by the rounded ratio
    EXPECT_DOUBLE_EQ(avatar->x(), 180);
    EXPECT_DOUBLE_EQ(avatar->y(), 320);
    EXPECT_DOUBLE_EQ(avatar->scaleX(), 0.51);

    game->destroy();
    EXPECT_EQ(avatar->parent(), nullptr);
    EXPECT_TRUE(avatar->eventList.empty());
}
