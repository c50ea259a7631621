#pragma once
// The daily task panel: the host's tasks as pictures in a swipe list, the ones not done in this
// period first; a done task shows its "Ok" picture in its slot. A tap on a task hands its name
// to the manager, a tap on a done one asks for the countdown, the close button closes. Built
// in code from the gift folder's pictures; the manager adds it to the stage and removes it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gift_system/assetsManagement/ImageObject.h"
#include "gift_system/ui/GiftPanel.h"

namespace platform {
class Event;
class Shape;
class Stage;
}  // namespace platform

namespace gift_system::data {
class CookieData;
}

namespace gift_system::ui {

class AnimationScreen;
class CustomSliderVertical;

class TaskPanel : public GiftPanel {
public:
    using TaskCallback = std::function<void(const std::string&)>;

    static constexpr std::string_view BACKGROUND = "TaskBackground";
    static constexpr std::string_view PANNEL = "TaskPanel";
    static constexpr std::string_view TITLE = "TaskTitle";
    static constexpr std::string_view CLOSE_BTN = "TaskCloseBtn";
    static constexpr std::string_view DONE_SUFFIX = "Ok";
    static constexpr std::string_view NO_IMAGES = "Images not Loaded Yet : cant show Task Panel";
    static constexpr std::string_view CANT_SHOW = " : cant show Task Panel";
    static constexpr std::string_view FORCE_DECONSTRUCT = "ERROR GIFTS : Force deconstruct task";
    // A later item sits this share of its own height below the one before it.
    static constexpr double ITEM_GAP_SHARE = 0.25;

    [[nodiscard]] std::string className() const override { return "TaskPanel"; }

    void construct(platform::Stage* stageRef, const assetsManagement::ImageList& images,
                   const std::vector<std::string>& tasksArray, TaskCallback taskChosen, Callback close,
                   std::shared_ptr<data::CookieData> tasksStore, Callback doneTask);
    void deconstruct();
    void gotoTaskFunction(const std::string& name);

    // What was built, for the manager and for tests; null before or without a layout.
    [[nodiscard]] std::shared_ptr<CustomSliderVertical> list() const { return list_; }
    [[nodiscard]] std::shared_ptr<platform::Shape> window() const { return window_; }
    [[nodiscard]] std::shared_ptr<platform::Shape> pressArea() const { return pressArea_; }
    [[nodiscard]] std::shared_ptr<platform::Sprite> background() const { return background_; }
    [[nodiscard]] std::shared_ptr<platform::Sprite> pannel() const { return pannel_; }
    [[nodiscard]] std::shared_ptr<platform::Sprite> title() const { return title_; }
    [[nodiscard]] std::shared_ptr<platform::Sprite> closeBtn() const { return closeBtn_; }
    [[nodiscard]] std::shared_ptr<AnimationScreen> opening() const { return openingScreen(); }
    // The items and done marks of the list in the order they were made.
    [[nodiscard]] const std::vector<std::shared_ptr<platform::Sprite>>& items() const { return items_; }
    [[nodiscard]] const std::vector<std::shared_ptr<platform::Sprite>>& marks() const { return marks_; }
    [[nodiscard]] double firstItemHeight() const { return firstItemHeight_; }
    [[nodiscard]] double areaHeight() const { return areaHeight_; }
    using GiftPanel::takenDown;

private:
    // The four frame pictures; false (logged) when one is missing.
    bool wrapFrame(const assetsManagement::ImageList& images);
    void buildList(const assetsManagement::ImageList& images);
    void addItem(const assetsManagement::ImageObject& record);
    void layOut();
    void cutAllToWholePixels();
    void listen();

    void onCloseTap();
    void onListPress(platform::Event& event);
    void onListTap(platform::Event& event);

    std::vector<std::string> tasksArray_;
    std::shared_ptr<data::CookieData> tasksStore_;
    // Only the first of the three runs, and none once the panel is taken down.
    TaskCallback taskChosen_;
    Callback close_;
    Callback doneTask_;

    std::shared_ptr<platform::Sprite> background_;
    std::shared_ptr<platform::Sprite> pannel_;
    std::shared_ptr<platform::Sprite> title_;
    std::shared_ptr<platform::Sprite> closeBtn_;
    std::shared_ptr<CustomSliderVertical> list_;
    std::shared_ptr<platform::Shape> window_;
    std::shared_ptr<platform::Shape> pressArea_;
    std::vector<std::shared_ptr<platform::Sprite>> items_;
    std::vector<std::shared_ptr<platform::Sprite>> marks_;
    std::vector<std::shared_ptr<platform::Bitmap>> listImages_;

    double firstItemHeight_ = 0.0;
    double areaHeight_ = 0.0;
    double pressY_ = 0.0;
    bool constructed_ = false;
    bool built_ = false;
};

}  // namespace gift_system::ui
