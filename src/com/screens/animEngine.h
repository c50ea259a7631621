#pragma once
// The base of the step-activity screens. The screen shows the doll and, beneath the menu bar,
// a step carousel (specialSlider) whose groups hold the tools of one step each. The player
// presses a tool, pulls it more than 100 px up out of the carousel and drags it over the doll;
// what the tool does there (paint, wash, scrub, be dropped, placed or tapped) comes from its
// row in the step table. 55 follow frames of one drag, or the screen's say-so, finish a tool's
// action and show its tick; the first tick beyond those counted at set-up gives the award.
//
// Ticks show only while the screen state is the one the screen gives the engine. A press
// while the carousel slides between steps is ignored. The teardown stops the carousel, the
// looping tool sounds, the engine's per-frame handlers, timers, listeners and the tweens of
// the screen's own subtree, and empties the screen.
//
// Children are looked up by name at each use: a missing optional one is passed over.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "com/data/stepElement.h"
#include "platform/core/Geometry.h"
#include "platform/display/MovieClip.h"

namespace platform {
class DisplayObjectContainer;
class Event;
class MouseEvent;
}  // namespace platform

namespace com::utils {
class specialSlider;
}

namespace com::screens {

class animEngine : public platform::MovieClip {
public:
    // Children the engine finds by name.
    static constexpr std::string_view BTN = "Btn";
    static constexpr std::string_view BIFA = "Bifa";
    static constexpr std::string_view ANIM = "Anim";
    static constexpr std::string_view MASK = "Mask";
    static constexpr std::string_view REMOVE = "Remove";
    static constexpr std::string_view TRAIL = "Trail";
    static constexpr std::string_view MP3 = "Mp3";
    static constexpr std::string_view HIT_ZONE = "hitZone";
    static constexpr std::string_view OBJECT_DRAGED = "objectDraged";
    static constexpr std::string_view TOOL_ANIM = "anim";
    static constexpr std::string_view ANIM_DOWN = "animDown";
    static constexpr std::string_view MASK_HOLDER = "maskHolder_mc";
    static constexpr std::string_view SOUND_HOLDER = "soundHolder";
    static constexpr std::string_view STEA1 = "stea1";
    static constexpr std::string_view STEA2 = "stea2";
    static constexpr std::string_view STEA = "stea";
    static constexpr std::string_view STEA_BIFA = "steaBifa";
    static constexpr std::string_view EYES = "eyes";
    static constexpr std::string_view OCHI = "ochi";
    static constexpr std::string_view MENU = "menuButoane";
    static constexpr std::string_view BACK_BTN = "backBtn";
    static constexpr std::string_view PROSOP_REMOVE1 = "prosopRemove1";
    static constexpr std::string_view MASK_BUBBLE_DOT = "maskBubbleDot";
    // Special animations.
    static constexpr std::string_view NONE = "none";
    static constexpr std::string_view SPECIAL_TRAIL = "trail";
    static constexpr std::string_view REMOVE_OBJECT = "removeObject";
    // Tools with behaviour of their own.
    static constexpr std::string_view DUS1 = "dus1";
    static constexpr std::string_view DUS2 = "dus2";
    static constexpr std::string_view DUS3 = "dus3";
    static constexpr std::string_view SPARKLE = "sparkle";
    static constexpr std::string_view PROSOP = "prosop";
    static constexpr std::string_view SHADOW_COS = "shadowCos";
    static constexpr std::string_view MAINI_IN_APA = "mainiInApa";
    static constexpr std::string_view BIGUDIU = "bigudiu";
    // Sounds.
    static constexpr std::string_view DUS_MP3 = "dusMp3";
    static constexpr std::string_view CREMA_MP3 = "cremaMp3";
    static constexpr std::string_view SPARKLE_MP3 = "sparkleMp3";
    static constexpr std::string_view LILIAC_MP3 = "liliacMp3";
    static constexpr std::string_view CLING_MP3 = "clingMp3";
    static constexpr std::string_view CONGRATZ_MP3 = "congratzMp3";
    static constexpr std::string_view VOICE_MASK = "voicemask";
    // Log lines.
    static constexpr std::string_view ERROR_PREFIX = "Error: ";
    static constexpr std::string_view NO_PROSOP = "prosopRemove1 doesnt exist";
    static constexpr std::string_view NO_TICK = "nu mai gaseste bifa";
    static constexpr std::string_view NO_PICTURE_PREFIX = "Eroare ";
    static constexpr std::string_view NO_OBJECT_DRAGED = "object doesnt have an objectDragged";
    static constexpr std::string_view NO_SOUND_PREFIX = "nu a fost gasit sunetul: ";
    static constexpr std::string_view WASH_VOICE_ERROR = "Error!!! ";
    // Numbers.
    static constexpr int counterLimit = 55;
    static constexpr double LIFT_DISTANCE = 100.0;
    static constexpr double HALF_STAGE = 360.0;
    static constexpr double TAP_DISTANCE = 10.0;
    static constexpr double PICTURE_FADE_SECONDS = 0.3;
    static constexpr double TYPE2_FADE_SECONDS = 3.0;
    static constexpr double DOT_FADE_SECONDS = 0.1;
    static constexpr double DOT_SHRINK_SECONDS = 0.2;
    static constexpr double PIECE_FADE_SECONDS = 0.5;
    static constexpr double PROSOP_FADE_SECONDS = 1.5;
    static constexpr double TRAIL_SECONDS = 0.5;
    static constexpr double TRAIL_SCALE = 1.5;
    static constexpr double TRAIL_MS = 80.0;
    static constexpr double SLOT_FALL_MS = 1500.0;
    static constexpr double SLOT_FALL_SECONDS = 0.5;
    static constexpr double SLOT_FALL_DISTANCE = 1000.0;
    static constexpr double SLOT_HOVER_ALPHA = 0.5;
    static constexpr int EYES_LIFT_FRAME = 2;
    static constexpr int EYES_RELEASE_FRAME = 6;

    // state: the screen state in which ticks show.
    explicit animEngine(std::string state);
    ~animEngine() override;
    [[nodiscard]] std::string className() const override { return "animEngine"; }

    // Set by the screen before it reaches the stage.
    std::vector<com::data::stepElement> myElementsArray;
    std::shared_ptr<com::utils::specialSlider> mySlider;
    // The current tool's name, "" when none.
    std::string myObject;

    // What a screen may replace.
    virtual void onNewStep(platform::Event& event);
    virtual void stepChanged(platform::Event& event);
    virtual void onReleaseObject();
    virtual void onCustomDrag();
    virtual void actionDone(const std::string& name);
    virtual void giveAward();
    // The teardown; safe to call twice.
    virtual void deconstructAnim();

    // Reads for the screen and for tests.
    [[nodiscard]] int counter() const { return counter_; }
    [[nodiscard]] int totalChecks() const { return totalChecks_; }
    [[nodiscard]] int type() const { return type_; }
    [[nodiscard]] unsigned nextVoiceMask() const { return nextVoiceMask_; }
    [[nodiscard]] bool lifting() const { return lifting_; }
    [[nodiscard]] bool following() const { return following_; }
    [[nodiscard]] bool pressArmed() const { return armed_; }
    [[nodiscard]] bool engineTornDown() const { return tornDown_; }
    [[nodiscard]] const std::string& screenState() const { return state_; }
    [[nodiscard]] const std::string& lastObject() const { return lastObject_; }

protected:
    // The carousel's group of the current step, or null.
    [[nodiscard]] std::shared_ptr<platform::DisplayObjectContainer> currentGroup() const;
    // The current group's child myObject + "Btn", or null.
    [[nodiscard]] std::shared_ptr<platform::MovieClip> currentTool() const;
    // A child of the tool, or null.
    [[nodiscard]] std::shared_ptr<platform::DisplayObject> toolPart(std::string_view name) const;
    // A named child of the screen, or null.
    [[nodiscard]] std::shared_ptr<platform::DisplayObject> part(std::string_view name) const;
    [[nodiscard]] std::shared_ptr<platform::MovieClip> clipPart(std::string_view name) const;
    // Bounding boxes of a and b overlap on the stage; false when either is missing.
    [[nodiscard]] static bool overlaps(const std::shared_ptr<platform::DisplayObject>& a,
                                       const std::shared_ptr<platform::DisplayObject>& b);
    // Shows the tick name + "Bifa" of that group once (the award comes with the first tick
    // beyond those counted); only in the engine's screen state.
    void showTick(const std::shared_ptr<platform::DisplayObjectContainer>& group, const std::string& name);
    // Stops the lift watch and the follow loop.
    void stopLoops();
    // The voice series: "voicemask" + n once, wrapping to 1 when the number runs out.
    void playVoice();
    // Adds a display object on top of the screen's content (below its transition clip).
    void addOnTop(const std::shared_ptr<platform::DisplayObject>& object);

    // The transition clip stays the topmost child; set by the screen.
    std::shared_ptr<platform::DisplayObject> topCover_;

private:
    struct Slot {
        std::string name;
        bool occupied = false;
        bool hovered = false;
        double restY = 0.0;
    };

    void onAddedToStage(platform::Event& event);
    void setUp();
    void onPress(platform::MouseEvent& event);
    void lookUpRow(const std::string& tool);
    void onLiftFrame(platform::Event& event);
    void lift();
    void onFollowFrame(platform::Event& event);
    void onRelease(platform::Event& event);
    void onNewStepEvent(platform::Event& event);
    void onStepChangedEvent(platform::Event& event);
    void count();
    [[nodiscard]] const com::data::stepElement* rowOf(const std::string& name) const;
    [[nodiscard]] bool onLeftHalf(const platform::DisplayObject& tool, const platform::DisplayObject& group) const;
    [[nodiscard]] static bool isShower(const std::string& name);

    // The tool effects, in the order a follow frame runs them.
    void wipePieces(platform::MovieClip& tool);
    void flip(platform::MovieClip& tool, const platform::DisplayObject& group);
    void wash(platform::MovieClip& tool, const platform::DisplayObject& group);
    void paint();
    void headZoneSound();
    void scrub();
    void washVoice();
    void trail();
    void removeObjectStep(platform::MovieClip& tool);
    void slotHover();
    // Release effects.
    void releaseType1();
    void releaseType2();
    void placeOnSlot();
    void tapTest();
    void slotsFall();

    // The painting tool's picture and the paint holder.
    void showPicture(bool emptyFirst);
    void emptyPaintHolder();
    void stopFadingPicture();
    void stopToolSounds();
    [[nodiscard]] int countPieces(const std::string& prefix) const;
    void restorePose(platform::DisplayObject& tool);
    void savePose(platform::DisplayObject& tool);

    std::string state_;
    bool started_ = false;
    bool tornDown_ = false;
    bool armed_ = true;
    bool lifting_ = false;
    bool following_ = false;
    std::shared_ptr<platform::DisplayObject> releaseStage_;

    // Row values copied at press.
    int type_ = 0;
    double rotation_ = 0.0;
    bool animDraged_ = false;
    bool animDown_ = false;
    bool flip_ = false;
    std::string special_{NONE};

    double pressY_ = 0.0;
    double orientation_ = 1.0;
    platform::Point previous_;
    int counter_ = 0;
    int totalChecks_ = 0;
    std::string lastObject_;
    bool washUsed_ = false;
    std::shared_ptr<platform::DisplayObject> fadingPicture_;
    int pieceCount_ = 0;
    unsigned nextVoiceMask_ = 1;
    double tapReference_ = 0.0;

    bool dotAllowed_ = true;
    bool headSoundAllowed_ = true;
    bool voiceAllowed_ = true;
    bool trailAllowed_ = true;
    std::uint64_t trailTimer_ = 0;
    std::uint64_t slotFallTimer_ = 0;
    std::vector<Slot> slots_;
    std::string lastHoveredSlot_;
    bool hasSlots_ = false;
};

}  // namespace com::screens
