#pragma once
// The dress-up and make-up salon: one screen in two modes, read from GAME_STATE when it starts
// ("dressupScreen" or "makeupScreen"; anything else opens the dress mode). A row of category
// buttons opens a vertical strip of that category's library symbols key + 1, 2 ...; a tap on a
// strip item dresses the shared doll clip of currentCharacter and records the pick in the
// doll's look record. The drawn categories (lips, lashes, eye make-up, blush) are painted with a
// brush whose pattern is the tapped swatch; the strokes are kept in the look record and drawn
// again whenever a doll is rebuilt. Ticking every button of the row pulses the back button and
// asks the gift system for the mode's award.
//
// Stroke data, the value of a drawn key in a look record: a Shape (never on the display list)
// whose graphics hold the holder's drawing as read back after a stroke, in order: one line
// style with the pattern bitmap per swatch tap, then that swatch's path. 0 means no paint.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Value.h"
#include "platform/core/Geometry.h"
#include "platform/display/MovieClip.h"

class tranzitionAnim;

namespace platform {
class BitmapData;
class DisplayObjectContainer;
class Event;
class MouseEvent;
}  // namespace platform

namespace trelk::wit {
class Animator;
}

namespace com::screens {

class dressupScreen : public platform::MovieClip {
public:
    using Callback = std::function<void()>;

    static constexpr std::string_view SYMBOL = "DressupScreen";
    static constexpr std::string_view DRESSUP_SCREEN = "dressupScreen";
    static constexpr std::string_view MAKEUP_SCREEN = "makeupScreen";
    // Placed children.
    static constexpr std::string_view BG = "bg";
    static constexpr std::string_view DRESSUP_BUTTONS_HOLDER = "dressupButtonsHolder";
    static constexpr std::string_view MAKEUP_BUTTONS_HOLDER = "makeupButtonsHolder";
    static constexpr std::string_view MY_SLIDER = "mySlider";
    static constexpr std::string_view BG_SLIDER = "bgSlider";
    static constexpr std::string_view SLIDER_MASK = "sliderMask";
    static constexpr std::string_view CHARACTER_HOLDER = "characterHolder";
    static constexpr std::string_view MAKEUP_HOLDER = "makeupHolder";
    static constexpr std::string_view MENU = "menuButoane";
    static constexpr std::string_view MORE_GAMES_BTN = "moreGamesBtn";
    static constexpr std::string_view SLIDER_ART = "slider";
    static constexpr std::string_view TRANZITION_MC = "tranzition_mc";
    static constexpr std::string_view BIFA = "bifa";
    // Editor clips of the strips.
    static constexpr std::string_view ITEM_STRIP_SYMBOL = "dressesSliderss";
    static constexpr std::string_view DRESS_ROW_SYMBOL = "dressupButtonsss";
    static constexpr std::string_view MAKEUP_ROW_SYMBOL = "makeupButtons";
    // Library clips.
    static constexpr std::string_view CHARACTER = "character";
    static constexpr std::string_view FILL_CLIP = "fillClip";
    static constexpr std::string_view CLEAR_CATEGORY = "clearCategory";
    static constexpr std::string_view DRAW_ELEM = "drawElem";
    static constexpr std::string_view HIT_ZONE = "hitZone";
    // Names on the doll.
    static constexpr std::string_view BODY_PREFIX = "body";
    static constexpr std::string_view HOLDER = "Holder";
    static constexpr std::string_view AUX = "Aux";
    static constexpr std::string_view STAGE_SUFFIX = "_stage";
    static constexpr std::string_view BLUSH = "blush";
    static constexpr std::string_view OCHELARI = "ochelari";
    static constexpr std::string_view OCHI = "ochi";
    static constexpr std::string_view SPRANCENE = "sprancene";
    static constexpr std::string_view ROCHII = "rochii";
    static constexpr std::string_view TOP = "top";
    static constexpr std::string_view BOTTOM = "bottom";
    // Sounds, awards, transition.
    static constexpr std::string_view CLING = "clingMp3";
    static constexpr std::string_view VOICE = "voicemask";
    static constexpr int VOICE_COUNT = 26;
    static constexpr std::string_view FABDRESSES = "fabdresses";
    static constexpr std::string_view STYLING = "styling";
    static constexpr std::string_view CLOSE = "close";
    static constexpr std::string_view CLOSED = "closed";
    static constexpr int BLUSH_SWATCHES = 15;
    // Layout by mode.
    static constexpr double DRESS_X = 0.0;
    static constexpr double DRESS_Y = 140.0;
    static constexpr double DRESS_SCALE = 0.435;
    static constexpr double MAKEUP_X = -300.0;
    static constexpr double MAKEUP_Y = 160.0;
    static constexpr double MAKEUP_SCALE = 1.0;
    // Strip building.
    static constexpr double STRIP_TOP = 18.0;
    static constexpr double CLEAR_GAP = 15.0;
    static constexpr double STRIP_TWEEN_SECONDS = 1.0;
    // The back button's pulse.
    static constexpr double PULSE_SCALE = 1.2;
    static constexpr double PULSE_MS = 1000.0;
    // Brush colouring.
    static constexpr double TOOL_REST_X = 369.0;
    static constexpr double TOOL_REST_Y = 1034.0;
    static constexpr double BRUSH_WIDTH = 20.0;
    static constexpr double ZOOM_SECONDS = 1.0;
    static constexpr double ZOOM_DX = -280.0;
    static constexpr double ZOOM_DY = 50.0;
    static constexpr double ZOOM_FACTOR = 1.5;
    static constexpr double SWATCH_PULSE_SECONDS = 0.25;

    // The hub's destroyDressupScreen, then its addVillage.
    dressupScreen(Callback destroyParent, Callback addVillage);
    ~dressupScreen() override;
    [[nodiscard]] std::string className() const override { return "dressupScreen"; }

    // Leaves to the village behind the transition; once, whatever is tapped meanwhile.
    void backClicked();
    // Stops everything the salon started and lets the doll go; safe to call twice.
    void destroyDressup();

    // Writes number under key; a number other than 0 also shows key_number and its companion.
    void showItem(platform::Value record, const std::string& key, int number);
    // Hides every key_n of the doll (n = 1, 2 ... to the first missing one) and their companions.
    void hideItem(const std::string& key);
    // The doll child of a strip symbol: rochii12 -> rochii_12.
    [[nodiscard]] static std::string classToDress(const std::string& symbolName);

    // The look-record rebuild the salon and the photo studio share: every clip child hidden,
    // body A, B or C shown, then every key of the doll's record other than 0 shown or redrawn.
    static void rebuildDoll(platform::MovieClip& doll, int pers, const platform::Value& record);
    // Replays stroke data into key + "Holder" of the doll: clipped, shown, wiped, then redrawn.
    static void redrawStrokes(platform::MovieClip& doll, const std::string& key, const platform::Value& strokes);
    // The holder's whole drawing as stroke data.
    [[nodiscard]] static platform::Value readStrokes(const platform::DisplayObject& holder);
    // The pattern symbol of swatch name (blushN -> blushN_stage) drawn into a transparent bitmap.
    [[nodiscard]] static std::shared_ptr<platform::BitmapData> patternBitmap(const std::string& swatchName);

    // What tests and the hub read.
    [[nodiscard]] bool makeupMode() const { return makeupMode_; }
    [[nodiscard]] bool leaving() const { return leaving_; }
    [[nodiscard]] bool tornDown() const { return tornDown_; }
    [[nodiscard]] std::shared_ptr<trelk::wit::Animator> animator() const { return myAnimator; }
    [[nodiscard]] std::shared_ptr<platform::MovieClip> doll() const { return doll_; }
    [[nodiscard]] std::shared_ptr<platform::DisplayObjectContainer> itemStrip() const { return mySlider_; }
    [[nodiscard]] std::shared_ptr<platform::DisplayObjectContainer> activeRow() const { return activeRow_; }
    [[nodiscard]] std::shared_ptr<platform::MovieClip> drawTool() const { return myDrawElem; }
    [[nodiscard]] bool drawing() const { return drawing_; }

    std::shared_ptr<tranzitionAnim> tranzition_mc;
    std::string categoryDraw;     // C, the current base name
    std::string persName;         // L, the doll letter
    std::string currentCategory;  // K = C + L
    int bifeNumber = 0;
    int elemSelectRepeat = 2;

private:
    struct Pose {
        double x = 0.0;
        double y = 0.0;
        double scaleX = 1.0;
        double scaleY = 1.0;
    };

    // Start.
    void onAddedToStage(platform::Event& event);
    void onMoreGames();
    // Rows and strip.
    void onRowPress(platform::MouseEvent& event);
    void onRowClick(platform::MouseEvent& event);
    void buildStrip(const std::string& base);
    void onItemPress(platform::MouseEvent& event);
    void onItemClick(platform::MouseEvent& event);
    void onClearClick(platform::MouseEvent& event);
    void pickItem(const std::string& symbolName);
    void clearCategory(const std::string& key);
    void startBurst(const platform::DisplayObject& item);
    void tick();
    void awardCheck();
    void pulseBack(bool grow);
    // Brush colouring.
    void zoomIn();
    void zoomOut();
    void swatchTap(platform::DisplayObject& swatch);
    void pulse(const std::shared_ptr<platform::DisplayObject>& target, bool grow);
    void stopSwatchPulse();
    void onToolPress(platform::MouseEvent& event);
    void onDrawFrame(platform::Event& event);
    void onStageRelease(platform::MouseEvent& event);
    void endStroke(bool store);
    void putToolAway();
    void clearPaint();
    // Leaving.
    void onClosed(platform::Event& event);

    [[nodiscard]] platform::Point pointerInSalon(const platform::MouseEvent& event) const;
    [[nodiscard]] platform::Value look() const;
    [[nodiscard]] std::shared_ptr<platform::DisplayObject> currentButton() const;
    [[nodiscard]] std::shared_ptr<platform::DisplayObject> holderOf(const std::string& key) const;
    [[nodiscard]] bool isDrawn(const std::string& key) const;
    [[nodiscard]] double rememberedScale(const platform::DisplayObject* object) const;

    Callback destroyParent_;
    Callback addVillage_;
    bool makeupMode_ = false;
    bool started_ = false;
    bool leaving_ = false;
    bool tornDown_ = false;
    bool drawing_ = false;
    bool toolPulsing_ = false;
    std::shared_ptr<platform::MovieClip> doll_;
    std::shared_ptr<platform::DisplayObjectContainer> characterHolder_;
    std::shared_ptr<platform::DisplayObjectContainer> activeRow_;
    std::shared_ptr<platform::DisplayObjectContainer> mySlider_;
    std::shared_ptr<platform::DisplayObject> bgSlider_;
    std::shared_ptr<platform::DisplayObject> makeupHolder_;
    std::shared_ptr<platform::DisplayObject> backButton_;
    std::shared_ptr<platform::DisplayObject> moreGamesBtn_;
    std::shared_ptr<platform::DisplayObject> clearBtn_;
    std::shared_ptr<platform::DisplayObject> fillClip_;
    std::shared_ptr<platform::DisplayObject> lastStar_;
    std::shared_ptr<platform::DisplayObject> releaseStage_;  // the stage heard for a release
    std::vector<std::shared_ptr<platform::DisplayObject>> bursts_;
    std::shared_ptr<trelk::wit::Animator> myAnimator;
    std::vector<std::shared_ptr<platform::DisplayObject>> rowButtons_;
    std::map<const platform::DisplayObject*, double> rememberedScales_;
    std::shared_ptr<platform::DisplayObject> lastTarget;
    std::shared_ptr<platform::MovieClip> myDrawElem;
    std::shared_ptr<platform::BitmapData> pattern_;
    Pose rest_;
    double pressX_ = 0.0;
    double pressY_ = 0.0;
    double stripHeight_ = 0.0;
    double backScale_ = 1.0;
};

}  // namespace com::screens
