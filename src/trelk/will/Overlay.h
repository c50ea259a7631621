#pragma once
// A darkening layer over the game area that swallows presses while shown: a press on it is
// stopped in the capture phase, before anything else of the overlay hears it, and reported as
// "clicked" when clickable; a click is stopped and its default cancelled. Show and hide fade
// the drawn rectangle on the shared animator; each stops the other's fade still running.

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/display/Sprite.h"
#include "trelk/will/Background.h"

namespace trelk::wit {
class AnimationObject;
}

namespace trelk::will {

class Overlay : public Background {
public:
    static constexpr std::string_view CLICKED = "clicked";
    static constexpr std::string_view HIDE_FINISED = "hide_finished";
    static constexpr std::string_view SHOW_FINISHED = "show_finished";
    static constexpr int LISTEN_PRIORITY = 1000;

    explicit Overlay(const std::shared_ptr<Core>& root);
    ~Overlay() override;

    [[nodiscard]] std::string className() const override { return "Overlay"; }

    // Draws the w x h rectangle centred on the overlay's origin, invisible until show().
    void init(platform::DisplayObjectContainer& parent, double w, double h, double alpha = 0.8,
              std::uint32_t colour = 0);
    void show();
    void hide();
    void registerEvents();
    void unregisterEvents();
    void beginVisible();

    double show_time = 500;
    double hide_time = 500;
    std::shared_ptr<platform::Sprite> theOverlay;
    bool available = false;
    double overlay_alpha = 1;
    bool clickable = true;

private:
    void onPress(platform::Event& event);
    void onClick(platform::Event& event);
    void startFade(double alpha, double ms, bool hiding);
    void stopFade();

    std::shared_ptr<wit::AnimationObject> fade_;
};

}  // namespace trelk::will
