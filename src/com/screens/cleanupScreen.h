#pragma once
// The hair salon: a four-step hair treatment of the selected doll on the step-activity engine,
// with the step table cleanupSteps and the four-group carousel sliderCleanup. Step 1 foams the
// hair with shampoo and washes it with the shower, steps 2 and 3 paint the hair mask and the
// tips mask, step 4 puts three curlers in (strands 1, 2, 3 in that order, whichever curler),
// sends the doll under the dryer hood, whose end curls the strands and shows the curler tick,
// and sprays shine, which throws sparkles over the head at most every 200 ms. With every tick
// shown the gift system is asked for the award "hair" and the back button pulses until the
// screen leaves. The back button and the back key leave by the hub's protocol, once a visit.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "com/screens/animEngine.h"

class tranzitionAnim;

namespace trelk::wit {
class Animator;
class AnimationObject;
}  // namespace trelk::wit

namespace com::screens {

class cleanupScreen : public animEngine {
public:
    using Callback = std::function<void()>;

    static constexpr std::string_view SYMBOL = "CleanupScreen";
    static constexpr std::string_view SLIDER_SYMBOL = "sliderCleanup";
    static constexpr std::string_view CLEANUP_SCREEN = "cleanupScreen";
    static constexpr int MAX_STEPS = 4;
    // Placed children.
    static constexpr std::string_view PERS = "pers";
    static constexpr std::string_view PAR_BAZA = "par_baza";
    static constexpr std::string_view PAR_INITIAL = "par_initial";
    static constexpr std::string_view SUVITE_PAR = "suvite_par";
    static constexpr std::string_view SUVITA = "suvita_";
    static constexpr std::string_view PUFF_ANIM = "puffAnim";
    static constexpr std::string_view PLEOAPE = "pleoape";
    static constexpr std::string_view CASCA_ANIM = "cascaAnim";
    static constexpr std::string_view MORE_GAMES_BTN = "moreGamesBtn";
    static constexpr std::string_view TRANZITION_MC = "tranzition_mc";
    // Tools and ticks.
    static constexpr std::string_view BIGUDIU1 = "bigudiu1";
    static constexpr std::string_view BIGUDIU2 = "bigudiu2";
    static constexpr std::string_view BIGUDIU3 = "bigudiu3";
    static constexpr std::string_view BIGUDIURI = "bigudiuri";
    static constexpr std::string_view BIGUDIURI_BIFA = "bigudiuriBifa";
    static constexpr std::string_view SPARKLE_STAR = "SparkleStar_particle";
    // Events, labels, award.
    static constexpr std::string_view FINISHED = "finished";
    static constexpr std::string_view CLOSE = "close";
    static constexpr std::string_view CLOSED = "closed";
    static constexpr std::string_view AWARD = "hair";
    // Numbers.
    static constexpr int CURLER_STEP = 4;
    static constexpr int STRANDS_STEP = 3;
    static constexpr int STRANDS = 3;
    static constexpr int STRAIGHT_FRAME = 2;
    static constexpr int CURLER_FRAME = 3;
    static constexpr int CURLED_FRAME = 1;
    static constexpr int HOOD_START_FRAME = 2;
    static constexpr std::int64_t SPARKLE_GAP_MS = 200;
    static constexpr int SPARKLE_JITTER = 10;  // a whole offset from -10 to +9
    static constexpr double PULSE_MS = 1000.0;
    static constexpr double PULSE_SCALE = 1.2;

    // The hub's addVillage, then its destroyCleanupScreen.
    cleanupScreen(Callback addVillage, Callback destroyParent);
    ~cleanupScreen() override;
    [[nodiscard]] std::string className() const override { return "cleanupScreen"; }

    // The table, the doll's frames, the carousel and the buttons (the constructor calls it).
    void setupScreen();
    // Leaves the screen: the back button and the hub's back key; once a visit.
    void backClicked();
    // One more strand curled.
    void suviteProgress();
    void deconstructAnim() override;

    // The engine's hooks.
    void onNewStep(platform::Event& event) override;
    void onReleaseObject() override;
    void onCustomDrag() override;
    void giveAward() override;

    // What tests and the hub read.
    [[nodiscard]] bool leaving() const { return leaving_; }
    [[nodiscard]] bool tornDown() const { return tornDown_; }
    [[nodiscard]] bool hoodRunning() const { return hoodRunning_; }
    [[nodiscard]] int suviteCounter() const { return suviteCounter_; }
    [[nodiscard]] std::int64_t lastTime() const { return lastTime_; }
    [[nodiscard]] const std::shared_ptr<trelk::wit::Animator>& animator() const { return animator_; }
    [[nodiscard]] std::shared_ptr<com::utils::specialSlider> myCleanupSlider() const { return myCleanupSlider_; }

    std::shared_ptr<tranzitionAnim> tranzition_mc;

private:
    void onMoreGames();
    void startHood();
    void onHoodFinished(platform::Event& event);
    void onClosed(platform::Event& event);
    void pulseBack();
    [[nodiscard]] std::shared_ptr<platform::MovieClip> strand(int n) const;
    [[nodiscard]] std::shared_ptr<platform::MovieClip> puff(int n) const;
    void strandsTo(int frame);

    Callback addVillage_;
    Callback destroyParent_;
    std::shared_ptr<trelk::wit::Animator> animator_;
    std::shared_ptr<trelk::wit::AnimationObject> pulseGrow_;
    std::shared_ptr<trelk::wit::AnimationObject> pulseShrink_;
    std::int64_t lastTime_ = 0;
    int suviteCounter_ = 0;
    std::shared_ptr<com::utils::specialSlider> myCleanupSlider_;
    std::shared_ptr<platform::DisplayObject> backButton_;
    std::shared_ptr<platform::DisplayObject> moreGamesBtn_;
    bool leaving_ = false;
    bool tornDown_ = false;
    bool hoodRunning_ = false;
    bool sparkled_ = false;  // the first sparkle of a visit is not held back
};

}  // namespace com::screens
