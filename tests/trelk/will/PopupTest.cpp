// Popups and the overlay on the headless host: growing in, closing once however often it is
// asked, presses swallowed by the overlay, fades that stop each other, fitting the content to
// the screen, the message layout and hit zones.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/display/Sprite.h"
#include "platform/events/MouseEvent.h"
#include "platform/host/HeadlessHost.h"
#include "trelk/will/Core.h"
#include "trelk/will/CoreClip.h"
#include "trelk/will/MessagePopup.h"
#include "trelk/will/Overlay.h"
#include "trelk/will/Popup.h"
#include "trelk/will/ScreenManager.h"
#include "trelk/will/SpecialEvent.h"
#include "trelk/will/Structure.h"
#include "trelk/will/createHitZone.h"
#include "trelk/wit/Animator.h"

using namespace platform;
using trelk::will::MessagePopup;
using trelk::will::Overlay;
using trelk::will::Popup;
using trelk::will::SpecialEvent;
using trelk::will::Structure;

namespace {

// Opens popups and overlays inside a 720 x 1280 structure and moves time and the mouse by hand
// with host.advance() and host.tap(). The fixture puts a drawn sprite under the structure to count
// presses that leak through, and openPopup() writes callbacks and events by name into one list,
// raised, so a test can compare their order as well as their number. The popups draw their own
// parts, so expected sizes follow from numbers given here. Taps on popup content come after 700
// ms, when the 600 ms growth from zero is over.
Options quiet(int w, int h) {
    Options o;
    o.assetsDir = "/nonexistent-assets";
    o.deviceWidth = w;
    o.deviceHeight = h;
    return o;
}

// The offset goes into the drawing and the sprite itself stays at 0, 0, so box(-150, -50, 300,
// 100) is centred on its own origin. The filled area gives the sprite both bounds and a surface
// that can be pressed.
std::shared_ptr<Sprite> box(double x, double y, double w, double h) {
    auto s = make<Sprite>();
    s->graphics().beginFill(0x3366FF);
    s->graphics().drawRect(x, y, w, h);
    s->graphics().endFill();
    return s;
}

// A popup with a drawn 300 x 100 background and two drawn buttons in its content.
class ButtonPopup : public Popup {
public:
    using Popup::Popup;
    using Popup::scaleToScreen;
    // The buttons together span x from -120 to 120 and y from -20 to 20, so when the content is
    // measured as 300 x 100, that size can have come from this background alone.
    void generateBackground() override { background = box(-150, -50, 300, 100); }
    void generateButtons() override {
        okButton = box(-120, -20, 80, 40);
        cancelButton = box(40, -20, 80, 40);
    }
    // generateButtons() has to run before this, so that the two pointers refer to the drawn boxes.
    void generateContent() override {
        container->addChild(okButton);
        container->addChild(cancelButton);
    }
};

class PopupTest : public ::testing::Test {
protected:
    // GoogleTest creates a fixture without arguments, hence the defaults; the derived fixtures
    // pass another device size and keep the structure's base of 720 x 1280. The sprite below is
    // added before the structure and so lies under it, where it gets a press that nothing above
    // has taken.
    explicit PopupTest(int w = 720, int h = 1280) : host(quiet(w, h)) {
        below = box(0, 0, 720, 1280);
        below->addEventListener(MouseEvent::MOUSE_DOWN, [this](Event&) { ++belowPresses; });
        host.stage().addChild(below);
        structure = make<Structure>(720, 1280);
        host.stage().addChild(structure);
    }
    // The shared animator outlives the test; a fade left running would keep it subscribed
    // to the per-frame event past the end of the process's event registry.
    ~PopupTest() override {
        if (auto animator = trelk::wit::Animator::main()) animator->flush();
    }

    // Listeners and callbacks are set before init() and show(), so nothing raised while the popup
    // opens is missed. On return the growth has merely begun. Repeated calls in one test write to
    // the same list, so loops clear raised between cases.
    std::shared_ptr<ButtonPopup> openPopup() {
        auto popup = trelk::will::makePopup<ButtonPopup>(structure->screenManager.get());
        for (auto type : {Popup::OK_PRESSED, Popup::CANCEL_PRESSED, Popup::EVENT_DESTROYED, Popup::SHOWED}) {
            // The popup holds its listeners, so a shared pointer to it captured here would form a
            // cycle and keep it alive. The raw pointer avoids that and also serves to check that
            // the event's parameter is this very popup; otherwise the event is not recorded.
            popup->addEventListener(type, [this, type, raw = popup.get()](Event& e) {
                auto* special = dynamic_cast<SpecialEvent*>(&e);
                if (special && special->parameter.asObject().get() == raw) raised.push_back(std::string(type));
            });
        }
        popup->onOk = [this] { raised.push_back("onOk"); };
        popup->onCancel = [this] { raised.push_back("onCancel"); };
        popup->init(structure->screenManager->avatar());
        popup->show();
        return popup;
    }

    [[nodiscard]] long count(const std::string& what) const { return std::count(raised.begin(), raised.end(), what); }

    // Members are destroyed in reverse order of declaration, so the host, declared first, outlives
    // the sprites and the structure on its stage.
    HeadlessHost host;
    std::shared_ptr<Sprite> below;
    std::shared_ptr<Structure> structure;
    int belowPresses = 0;
    std::vector<std::string> raised;
};

class PopupOnLargeScreenTest : public PopupTest {
protected:
    PopupOnLargeScreenTest() : PopupTest(1080, 1920) {}
};

class PopupOnWideScreenTest : public PopupTest {
protected:
    PopupOnWideScreenTest() : PopupTest(1280, 720) {}
};

}  // namespace

// Samples the growth at 0, 300, 700 and 1700 ms. The range of 0.3 to 1.2 at half time is wide
// enough not to depend on the exact easing curve. 1080 / 720 and 1920 / 1280 are both 1.5, which
// the rounded ratio turns into 1.51. The last second shows that the event is not repeated.
TEST_F(PopupOnLargeScreenTest, ShownPopupGrowsItsContainerFromZeroToTheRoundedRatioIn600ms_AndSaysShowedOnce) {
    auto popup = openPopup();
    EXPECT_DOUBLE_EQ(popup->container->scaleX(), 0);
    host.advance(300);
    EXPECT_GT(popup->container->scaleX(), 0.3);
    EXPECT_LT(popup->container->scaleX(), 1.2);
    host.advance(400);
    EXPECT_DOUBLE_EQ(popup->container->scaleX(), 1.51);
    EXPECT_DOUBLE_EQ(popup->container->scaleY(), 1.51);
    host.advance(1000);
    EXPECT_EQ(count("showed"), 1);
    EXPECT_TRUE(popup->visible());
}

TEST_F(PopupTest, InitCentresThePopupOnTheGameAreaWithTheOverlayUnderTheContent) {
    auto popup = openPopup();
    EXPECT_EQ(popup->popupParent(), structure->screenManager->avatar());
    EXPECT_DOUBLE_EQ(popup->x(), 360);
    EXPECT_DOUBLE_EQ(popup->y(), 640);
    // A higher index lies on top, so with the overlay at 0 the buttons in the container get a
    // press before the overlay does.
    EXPECT_EQ(popup->getChildIndex(popup->overlay), 0);
    EXPECT_EQ(popup->getChildIndex(popup->container), 1);
    ASSERT_TRUE(popup->contentRectangle);
    EXPECT_DOUBLE_EQ(popup->contentRectangle->width, 300);
    EXPECT_DOUBLE_EQ(popup->contentRectangle->height, 100);
}

TEST_F(PopupTest, PressOnTheOverlayCancelsAndClosesThePopup_AndReachesNothingElse) {
    auto popup = openPopup();
    int parentPresses = 0;
    // The popup is a child of this avatar, so a press that went on bubbling from the overlay would
    // be counted here, while belowPresses would show one that fell through the structure.
    structure->screenManager->avatar()->addEventListener(MouseEvent::MOUSE_DOWN,
                                                         [&parentPresses](Event&) { ++parentPresses; });
    host.advance(700);
    // At scale 1.01 the 300 x 100 content covers about x 208.5 to 511.5 and y 589.5 to 690.5
    // around 360, 640, so this point hits the overlay.
    host.tap(30, 30);
    EXPECT_EQ(raised, (std::vector<std::string>{"showed", "onCancel", "cancel_fired"}));
    EXPECT_EQ(belowPresses, 0);
    EXPECT_EQ(parentPresses, 0);
    host.advance(500);
    EXPECT_EQ(count("destroyed"), 1);
    EXPECT_EQ(popup->parent(), nullptr);
    EXPECT_FALSE(popup->visible());
    EXPECT_DOUBLE_EQ(popup->container->scaleX(), 3);
    EXPECT_DOUBLE_EQ(popup->container->alpha(), 0);
}

TEST_F(PopupOnWideScreenTest, TheOverlayCoversTheBandsBesideTheGameArea) {
    // The game reaches past the canvas on a wide screen, and so must the overlay.
    auto wide = box(-2000, 0, 4720, 1280);
    // The sprite below is 720 wide and does not reach the bands, so a wider one, from x -2000 to
    // 2720, counts the presses that get past the overlay there.
    int widePresses = 0;
    wide->addEventListener(MouseEvent::MOUSE_DOWN, [&widePresses](Event&) { ++widePresses; });
    host.stage().addChildAt(wide, 0);
    openPopup();
    host.advance(700);
    const auto area = host.stage().visibleArea();
    // Makes sure that there is a band to press. Without one, the tap 3 units inside the left edge
    // would land on the game area and prove nothing about the bands.
    ASSERT_LT(area.x, -700);
    host.tap(area.x + 3, 640);
    EXPECT_EQ(widePresses, 0);
    EXPECT_EQ(count("cancel_fired"), 1);
}

TEST_F(PopupTest, ButtonsOfTheContentAnswerOkAndCancel) {
    struct Case {
        const char* behaviour;
        Point at;
        std::vector<std::string> expected;
    };
    // The OK button spans x from -120 to -40 around the popup's centre at 360, so its middle is at
    // 280; the cancel button mirrors it at 440. The scale of 1.01 shifts these by less than one
    // unit.
    const Case cases[] = {
        {"OkButton", {360 - 80, 640}, {"showed", "onOk", "ok_fired"}},
        {"CancelButton", {360 + 80, 640}, {"showed", "onCancel", "cancel_fired"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behaviour);
        raised.clear();
        auto popup = openPopup();
        host.advance(700);
        host.tap(c.at.x, c.at.y);
        EXPECT_EQ(raised, c.expected);
        host.advance(500);
        EXPECT_EQ(count("destroyed"), 1);
    }
}

// The second action is tried 200 ms into the close and again after it; the shared pointer held
// here keeps the popup alive for that late call. DestroyThenOk shows that once a popup is being
// destroyed, atOk() neither runs onOk nor raises its event.
TEST_F(PopupTest, SecondOkCancelOrDestroyDuringTheCloseFiresNothingMore_DestroyedIsRaisedOnce) {
    using Action = std::function<void(Popup&)>;
    const Action ok = [](Popup& p) { p.atOk(); };
    const Action cancel = [](Popup& p) { p.atCancel(); };
    const Action destroy = [](Popup& p) { p.destroy(); };
    struct Case {
        const char* behaviour;
        Action first;
        Action second;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"OkTwice", ok, ok, {"onOk", "ok_fired", "destroyed"}},
        {"OkThenCancel", ok, cancel, {"onOk", "ok_fired", "destroyed"}},
        {"CancelThenDestroy", cancel, destroy, {"onCancel", "cancel_fired", "destroyed"}},
        {"DestroyThenOk", destroy, ok, {"destroyed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behaviour);
        auto popup = openPopup();
        host.advance(700);
        // Drops the "showed" entry of the finished growth, so the expected lists begin with the
        // close.
        raised.clear();
        c.first(*popup);
        host.advance(200);
        c.second(*popup);
        host.advance(1000);
        c.second(*popup);  // and once more after the close
        host.advance(1000);
        EXPECT_EQ(raised, c.expected);
        EXPECT_EQ(popup->parent(), nullptr);
    }
}

// Content of 300 x 100 against limits of 540 x 192 gives 1.8 across and 1.92 down. The smaller
// factor goes to both axes, so the content keeps its proportions and its fitted size is 540 x 180.
TEST_F(PopupTest, ScaleToScreenFitsTheContentToTheSmallerShareOfTheGameArea) {
    auto popup = openPopup();
    LogCapture log;
    popup->scaleToScreen();
    EXPECT_DOUBLE_EQ(popup->container->baseScaleX, 1.8);  // min(540 / 300, 192 / 100)
    EXPECT_DOUBLE_EQ(popup->container->baseScaleY, 1.8);
    EXPECT_TRUE(log.contains("#Scale to screen 1.8 300 100 540 192"));
    EXPECT_DOUBLE_EQ(popup->container->scaleX(), 1.01 * 1.8);  // the redraw's rounded ratio times the fit
}

TEST_F(PopupTest, OverlaySwallowsPressesWhileShown_AndAfterHideIsInvisibleAndLetsThemThrough) {
    auto overlay = make<Overlay>(structure->pillar);
    int clicked = 0, shown = 0, hidden = 0;
    overlay->addEventListener(Overlay::CLICKED, [&clicked](Event&) { ++clicked; });
    overlay->addEventListener(Overlay::SHOW_FINISHED, [&shown](Event&) { ++shown; });
    overlay->addEventListener(Overlay::HIDE_FINISED, [&hidden](Event&) { ++hidden; });
    overlay->init(*structure->screenManager->avatar(), 720, 1280);
    overlay->moveTo(360, 640);
    EXPECT_FALSE(overlay->visible());

    overlay->show();
    host.advance(600);
    EXPECT_EQ(shown, 1);
    EXPECT_DOUBLE_EQ(overlay->theOverlay->alpha(), 0.8);
    host.tap(100, 100);
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(belowPresses, 0);

    overlay->hide();
    host.advance(600);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(overlay->visible());
    host.tap(100, 100);
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(belowPresses, 1);
}

TEST_F(PopupTest, OverlayThatIsNotClickableStillSwallowsPressesButRaisesNothing) {
    auto overlay = make<Overlay>(structure->pillar);
    int clicked = 0;
    overlay->addEventListener(Overlay::CLICKED, [&clicked](Event&) { ++clicked; });
    overlay->clickable = false;
    overlay->init(*structure->screenManager->avatar(), 720, 1280);
    overlay->moveTo(360, 640);
    overlay->show();
    host.advance(100);
    host.tap(100, 100);
    EXPECT_EQ(clicked, 0);
    EXPECT_EQ(belowPresses, 0);
}

// The final wait of 1500 ms is longer than either fade, so a fade that had not been stopped would
// have reached its end, raised its own event and disturbed the alpha. Counts of 0 and 1 for a hide
// during the show rule that out.
TEST_F(PopupTest, OverlayShowAndHideEachStopTheOthersRunningFade) {
    struct Case {
        const char* behaviour;
        bool hideLast;
        bool visible;
        double alpha;
        int showFinished;
        int hideFinished;
    };
    const Case cases[] = {
        {"HideDuringTheShowFade", true, false, 0.0, 0, 1},
        {"ShowDuringTheHideFade", false, true, 0.8, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behaviour);
        auto overlay = make<Overlay>(structure->pillar);
        int shown = 0, hidden = 0;
        overlay->addEventListener(Overlay::SHOW_FINISHED, [&shown](Event&) { ++shown; });
        overlay->addEventListener(Overlay::HIDE_FINISED, [&hidden](Event&) { ++hidden; });
        overlay->init(*structure->screenManager->avatar(), 720, 1280);
        if (c.hideLast) {
            overlay->show();
            host.advance(200);
            overlay->hide();
        } else {
            // This case needs an overlay that is already up, and beginVisible() provides it
            // without waiting for a show fade.
            overlay->beginVisible();
            overlay->hide();
            host.advance(200);
            overlay->show();
        }
        host.advance(1500);
        EXPECT_EQ(overlay->visible(), c.visible);
        EXPECT_DOUBLE_EQ(overlay->theOverlay->alpha(), c.alpha);
        EXPECT_EQ(shown, c.showFinished);
        EXPECT_EQ(hidden, c.hideFinished);
        // The listeners refer to the counters of this pass, so the overlay is disposed of before
        // those go out of scope.
        overlay->destroy();
    }
}

TEST_F(PopupTest, OverlayDoesNothingBeforeInit) {
    auto overlay = make<Overlay>(structure->pillar);
    overlay->show();
    overlay->hide();
    EXPECT_FALSE(overlay->available);
    EXPECT_EQ(overlay->theOverlay, nullptr);
    EXPECT_EQ(overlay->parent(), nullptr);
}

TEST_F(PopupTest, MessagePopupLaysItsTextsBetweenTheBackgroundAndTheButtons) {
    class Message : public MessagePopup {
    public:
        using MessagePopup::MessagePopup;
        void generateBackground() override { background = box(-150, -100, 300, 200); }
        void generateButtons() override {
            okButton = box(-120, 40, 80, 40);
            cancelButton = box(40, 40, 80, 40);
        }
    };
    auto popup = trelk::will::makePopup<Message>(structure->screenManager.get());
    popup->init(structure->screenManager->avatar());
    popup->initialiseText("Title", "A message");
    const auto& c = *popup->container;
    ASSERT_EQ(c.numChildren(), 5);
    EXPECT_EQ(c.getChildAt(0), popup->background);
    EXPECT_EQ(c.getChildAt(1), popup->messageText);
    EXPECT_EQ(c.getChildAt(2), popup->titleText);
    EXPECT_EQ(c.getChildAt(3), popup->okButton);
    EXPECT_EQ(c.getChildAt(4), popup->cancelButton);
    EXPECT_FALSE(popup->visible());
    EXPECT_DOUBLE_EQ(popup->titleText->fieldWidth(), 280);
    EXPECT_DOUBLE_EQ(popup->messageText->fieldHeight(), 300);
    EXPECT_FALSE(popup->messageText->mouseEnabled());
    EXPECT_EQ(popup->titleText->text(), "Title");
    EXPECT_EQ(popup->titleText->defaultTextFormat().size, 22);
    EXPECT_EQ(popup->messageText->defaultTextFormat().color, 0xCCCCCCu);
    // The background does not keep its drawn height of 200: it is resized to the two measured
    // texts plus 40 in all. The text heights are read from the fields because they depend on the
    // font.
    double expectedHeight = 20 + popup->titleText->textHeight() + popup->messageText->textHeight() + 20;
    EXPECT_NEAR(popup->background->height(), expectedHeight, 1e-9);
    EXPECT_NEAR(popup->messageText->y(), popup->titleText->y() + popup->titleText->textHeight() + 12, 1e-9);
}

// Seen from the circle's centre, the tap is 45 off on both axes, about 63.6 away against a radius
// of 50. createHitZone() adds a child that covers the bounds, and a press on that child bubbles up
// to the listener on the ring.
TEST_F(PopupTest, HitZoneMakesTheWholeBoundsOfADrawingTakePresses) {
    auto ring = make<Sprite>();
    ring->graphics().beginFill(0xFF0000);
    ring->graphics().drawCircle(50, 50, 50);
    ring->graphics().endFill();
    ring->moveTo(100, 100);
    int presses = 0;
    ring->addEventListener(MouseEvent::MOUSE_DOWN, [&presses](Event&) { ++presses; });
    host.stage().addChild(ring);
    host.tap(105, 105);  // a corner of the bounds, off the circle
    EXPECT_EQ(presses, 0);
    trelk::will::createHitZone(*ring, Value("unused"));
    EXPECT_EQ(ring->numChildren(), 1);
    host.tap(105, 105);
    EXPECT_EQ(presses, 1);
}
