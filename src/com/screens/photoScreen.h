#pragma once
// The photo studio: all three dolls, each rebuilt from its own look record, pose together on
// the sticker layer. The player drags, pinches and turns them, hides any of them, cycles the
// background, drops stickers from the strip and throws them into the bin, and takes a picture:
// a flash, the 720 x 1280 picture to the gallery, the saved notice for 3000 ms and its fade,
// then the gift system is asked for the daily award "photo". Leaving asks first, then covers
// the studio with its transition and calls the drop-this-screen callback before the village one.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/display/MovieClip.h"

class tranzitionAnim;

namespace platform {
class DisplayObjectContainer;
class Event;
class MouseEvent;
class Timer;
class TransformGestureEvent;
}  // namespace platform

namespace com::screens {

class photoScreen : public platform::MovieClip {
public:
    using Callback = std::function<void()>;

    static constexpr std::string_view SYMBOL = "PhotoScreen";
    static constexpr std::string_view PHOTO_SCREEN = "photoScreen";
    static constexpr std::string_view QUIT_SCREEN = "quitScreen";
    // Placed children.
    static constexpr std::string_view STICKER_HOLDER = "stickerHolder";
    static constexpr std::string_view MY_BG = "myBg";
    static constexpr std::string_view BG_BTN = "bgBtn";
    static constexpr std::string_view STICKER_SLIDER = "stickerSlider";
    static constexpr std::string_view STRIP_SYMBOL = "sliderStick";
    static constexpr std::string_view RECICLE = "recicle";
    static constexpr std::string_view HIT_ZONE = "hitZone";
    static constexpr std::string_view TOP_RECICLE = "topRecicle";
    static constexpr std::string_view CONFIRM_PANNEL = "confirmPannel";
    static constexpr std::string_view YES_BTN = "yesBtn";
    static constexpr std::string_view NO_BTN = "noBtn";
    static constexpr std::string_view SAVE_BTN = "saveBtn";
    static constexpr std::string_view BLITZ_EFECT = "blitzEfect";
    static constexpr std::string_view BORDER = "border";
    static constexpr std::string_view TUTORIAL_SCREEN = "tutorialScreen";
    static constexpr std::string_view SLIDER_ART = "slider";
    static constexpr std::string_view MENU = "menuButoane";
    static constexpr std::string_view MORE_GAMES_BTN = "moreGamesBtn";
    static constexpr std::string_view TRANZITION_MC = "tranzition_mc";
    // Library clips and names made here.
    static constexpr std::string_view CHARACTER = "character";
    static constexpr std::string_view PERS = "pers";
    static constexpr std::string_view BTN = "Btn";
    static constexpr std::string_view CONTAINER = "_container";
    static constexpr std::string_view STICKER = "sticker";
    static constexpr std::string_view PICTURE_SAVED_SCREEN = "pictureSavedScreen";
    static constexpr std::string_view CONFIRM_QUIT_SCREEN = "confirmQuitScreen";
    // Events, labels, sounds, award.
    static constexpr std::string_view BLITZ_DONE = "blitzDone";
    static constexpr std::string_view CLOSE = "close";
    static constexpr std::string_view CLOSED = "closed";
    static constexpr std::string_view BUTTON_SOUND = "buttonSound";
    static constexpr std::string_view STICKER_SOUND = "stickerSound";
    static constexpr std::string_view GUNOI_SOUND = "gunoiSound";
    static constexpr std::string_view SAVE_SOUND = "saveSound";
    static constexpr std::string_view AWARD = "photo";
    // Layout and limits.
    static constexpr double DOLL_SCALE = 0.35;
    static constexpr double DOLL_TOP = 300.0;
    static constexpr double DOLL_X[3] = {225.0, 400.0, 575.0};
    static constexpr double MIN_SCALE = 0.3;
    static constexpr double MAX_SCALE = 1.0;
    static constexpr double HIDDEN_ALPHA = 0.5;
    static constexpr double LID_OPEN_Y = -120.0;
    static constexpr double LID_CLOSED_Y = -99.0;
    static constexpr double LID_SECONDS = 0.5;
    static constexpr int BLITZ_START_FRAME = 2;
    static constexpr int NOTICE_FRAME = 2;
    static constexpr double NOTICE_MS = 3000.0;
    static constexpr double NOTICE_FADE_SECONDS = 1.0;
    static constexpr int PICTURE_QUALITY = 100;
    static constexpr int PICTURE_WIDTH = 720;
    static constexpr int PICTURE_HEIGHT = 1280;

    // The hub's addVillage, then its destroyPhotoScreen.
    photoScreen(Callback addVillage, Callback destroyParent);
    ~photoScreen() override;
    [[nodiscard]] std::string className() const override { return "photoScreen"; }

    // Asks whether to leave; the back button and the hub's back key.
    void backClicked();
    // Stops everything the studio started and empties it; safe to call twice.
    void destroyPhoto();

    // Set while the remove-all question is up; the hub's back key answers it instead.
    std::function<void()> backFunction;

    // What tests and the hub read.
    [[nodiscard]] bool leaving() const { return leaving_; }
    [[nodiscard]] bool tornDown() const { return tornDown_; }
    [[nodiscard]] std::shared_ptr<platform::DisplayObjectContainer> stickerHolder() const { return stickerHolder_; }
    // Doll n (1..3) and its container, or null.
    [[nodiscard]] std::shared_ptr<platform::MovieClip> pers(int n) const;
    [[nodiscard]] std::shared_ptr<platform::DisplayObjectContainer> persContainer(int n) const;
    [[nodiscard]] bool dragging() const { return dragging_ != nullptr; }

    double diffX = 0.0;
    double diffY = 0.0;
    std::shared_ptr<platform::DisplayObject> stickSelected;
    bool recicleOpened = false;
    double stickX = 376.0;
    double stickY = 756.0;
    double myY = 0.0;  // the pointer's x at the last press on the strip
    std::shared_ptr<platform::MovieClip> myConfirmScreen;
    std::shared_ptr<platform::MovieClip> savingScreen;
    std::shared_ptr<platform::Timer> myTimer;
    std::shared_ptr<tranzitionAnim> tranzition_mc;

private:
    // Going on stage.
    void onAddedToStage(platform::Event& event);
    void buildDolls();
    void onMoreGames();
    // Dolls.
    void onDollPress(platform::MouseEvent& event);
    void onZoom(platform::TransformGestureEvent& event);
    void onRotate(platform::TransformGestureEvent& event);
    void onDollToggle(platform::MouseEvent& event);
    void onBgTap(platform::MouseEvent& event);
    // Stickers and the bin.
    void onStripPress(platform::MouseEvent& event);
    void onStripTap(platform::MouseEvent& event);
    void onStickerPress(platform::MouseEvent& event);
    void startDrag(const std::shared_ptr<platform::DisplayObject>& target);
    void onDragFrame(platform::Event& event);
    void onDragRelease(platform::Event& event);
    void endDrag();
    void moveLid(bool open);
    void removeSticker(const std::shared_ptr<platform::DisplayObject>& sticker);
    void onRecicleTap(platform::MouseEvent& event);
    void onRemoveAllYes(platform::MouseEvent& event);
    void onRemoveAllNo(platform::MouseEvent& event);
    void answerRemoveAll(bool yes);
    // Every child of the layer but the three doll containers, with its press handler.
    void removeAllStickers();
    void onTutorialTap(platform::MouseEvent& event);
    // The picture.
    void onSaveTap(platform::MouseEvent& event);
    void onBlitzDone(platform::Event& event);
    void onNoticeTimer(platform::Event& event);
    void onNoticeFaded();
    void dropNotice();
    // Leaving.
    void onQuitYes(platform::MouseEvent& event);
    void onQuitNo(platform::MouseEvent& event);
    void unhookQuit();
    void onClosed(platform::Event& event);

    [[nodiscard]] bool busy() const { return leaving_ || tornDown_; }
    [[nodiscard]] bool overStage(const std::shared_ptr<platform::DisplayObject>& zone) const;
    [[nodiscard]] std::shared_ptr<platform::DisplayObject> part(std::string_view name) const;

    Callback addVillage_;
    Callback destroyParent_;
    bool started_ = false;
    bool leaving_ = false;
    bool tornDown_ = false;
    bool tutorialUp_ = false;
    std::shared_ptr<platform::DisplayObjectContainer> stickerHolder_;
    std::shared_ptr<platform::DisplayObjectContainer> containers_[3];
    std::shared_ptr<platform::MovieClip> dolls_[3];
    std::shared_ptr<platform::DisplayObject> persBtns_[3];
    std::shared_ptr<platform::MovieClip> myBg_;
    std::shared_ptr<platform::DisplayObject> bgBtn_;
    std::shared_ptr<platform::DisplayObject> strip_;
    std::shared_ptr<platform::DisplayObjectContainer> recicle_;
    std::shared_ptr<platform::DisplayObject> hitZone_;
    std::shared_ptr<platform::DisplayObject> topRecicle_;
    std::shared_ptr<platform::DisplayObjectContainer> confirmPannel_;
    std::shared_ptr<platform::DisplayObject> saveBtn_;
    std::shared_ptr<platform::MovieClip> blitzEfect_;
    std::shared_ptr<platform::DisplayObject> border_;
    std::shared_ptr<platform::DisplayObject> tutorialScreen_;
    std::shared_ptr<platform::DisplayObject> moreGamesBtn_;
    std::shared_ptr<platform::DisplayObject> backButton_;
    // The one drag in progress (a doll container or a sticker) and the stage heard for its release.
    std::shared_ptr<platform::DisplayObject> dragging_;
    std::shared_ptr<platform::DisplayObject> releaseStage_;
};

}  // namespace com::screens
