#pragma once
// The opening effect laid over each gift panel: a cover twice the visible area that shrinks
// to nothing in 0.2 s, then hands back to the panel, which removes it.

#include <functional>
#include <string>
#include <string_view>

#include "platform/display/MovieClip.h"

namespace gift_system::ui {

class AnimationScreen : public platform::MovieClip {
public:
    using Callback = std::function<void()>;

    static constexpr std::string_view SYMBOL = "AnimationScreen";
    static constexpr std::string_view EASE = "Circ.easeIn";
    static constexpr double SECONDS = 0.2;
    static constexpr double COVER_FACTOR = 2.0;

    explicit AnimationScreen(Callback onComplete);
    ~AnimationScreen() override;
    [[nodiscard]] std::string className() const override { return std::string(SYMBOL); }

    // Stops the tween without calling back; safe to call twice.
    void destroy();

private:
    void onAddedToStage();
    void onTweenComplete();

    Callback onComplete_;
    bool started_ = false;
    bool done_ = false;
};

}  // namespace gift_system::ui
