#pragma once
// What the four gift panels share: the stage they lay out on, wrapping the shared pictures,
// the check for the pictures a panel cannot do without, the cover of the whole screen, the
// opening effect, the taken-down flag, the single answer to the manager and the
// "[GIFT SYSTEM]: " log lines.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gift_system/assetsManagement/ImageObject.h"
#include "platform/display/Sprite.h"

namespace platform {
class ScreenCover;
class Stage;
}  // namespace platform

namespace gift_system::ui {

class AnimationScreen;

class GiftPanel : public platform::Sprite {
public:
    using Callback = std::function<void()>;

    static constexpr std::string_view LOG_PREFIX = "[GIFT SYSTEM]: ";
    static constexpr std::string_view IMAGE_MISSING = "Image missing: ";

    // The cover of the whole visible area under the panel's pictures (null until laid out).
    [[nodiscard]] const std::shared_ptr<platform::ScreenCover>& cover() const { return cover_; }

protected:
    GiftPanel() = default;

    void setStage(platform::Stage* stageRef) { stageRef_ = stageRef; }
    // Only a show-all stage needs the correction of the centred canvas.
    [[nodiscard]] bool showAll() const;

    static void log(std::string_view line);

    // The first record with a picture for each key, in the order of the keys. When one is
    // missing it logs "Image missing: KEY" followed by `cantShow` and answers an empty list,
    // having moved no picture, so that the panel can close itself.
    [[nodiscard]] static std::vector<const assetsManagement::ImageObject*> findRequired(
        const assetsManagement::ImageList& images, const std::vector<std::string_view>& keys,
        std::string_view cantShow);
    // A new container named after the record's key holding its picture at (0, 0). The picture
    // is shared: this takes it out of an earlier panel's container.
    [[nodiscard]] static std::shared_ptr<platform::Sprite> wrap(const assetsManagement::ImageObject& record);
    static void cutToWholePixels(platform::DisplayObject& part);

    // Lays a cover over the whole visible area under everything on the panel, so that no tap
    // beside the background picture reaches the game on a screen of another shape; it carries
    // the picture's top and bottom colours on outwards, so the margins read as more background.
    // Called once the background is in its place.
    void addCover(const platform::DisplayObject& background);

    // Lays the opening effect over everything on the panel; it goes when done.
    void addOpening();
    [[nodiscard]] const std::shared_ptr<AnimationScreen>& openingScreen() const { return opening_; }
    [[nodiscard]] bool openingShown() const;

    [[nodiscard]] bool takenDown() const { return takenDown_; }
    // Marks the panel taken down; false when it already was, so a teardown runs once.
    [[nodiscard]] bool beginTakeDown();
    // Stops the opening effect and every tween on the panel.
    void stopMoving();

    // True the first time only and never once taken down: the manager hears one answer.
    [[nodiscard]] bool claimAnswer();
    [[nodiscard]] bool answered() const { return answered_; }
    template <typename Function, typename... Args>
    void answerOnce(const Function& callback, Args&&... args) {
        if (claimAnswer()) call(callback, std::forward<Args>(args)...);
    }
    // The manager may take the panel down, and drop it, from inside the call: the call runs
    // on a copy and nothing of the panel is touched afterwards.
    template <typename Function, typename... Args>
    static void call(const Function& callback, Args&&... args) {
        auto copy = callback;
        if (copy) copy(std::forward<Args>(args)...);
    }

private:
    platform::Stage* stageRef_ = nullptr;
    std::shared_ptr<AnimationScreen> opening_;
    std::shared_ptr<platform::ScreenCover> cover_;
    bool takenDown_ = false;
    bool answered_ = false;
};

}  // namespace gift_system::ui
