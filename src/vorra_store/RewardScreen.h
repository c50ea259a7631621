#pragma once
// The reward screen: the host's reward background, and the reward popup around the prize popup
// clip showing the picked prize. When it has loaded the date is stored, the host hears the pick,
// and the next release of a press anywhere on the stage closes the flow.
// Parameter: [the flow, the prize's place in the list].

#include <memory>
#include <string>

#include "platform/core/Value.h"
#include "platform/events/Event.h"
#include "platform/events/Listener.h"
#include "trelk/will/GameScreen.h"
#include "vorra_store/RewardPopup.h"

namespace vorra_store {

class RouletteManager;

class RewardScreen : public trelk::will::GameScreen {
public:
    static constexpr unsigned POPUP_SHOW_TIME = 400;
    static constexpr double FADE_MS = 1000;

    explicit RewardScreen(trelk::will::BaseScreenManager* manager);
    ~RewardScreen() override;

    [[nodiscard]] std::string className() const override { return "RewardScreen"; }

    void onPreload(const platform::Value& parameter) override;
    void onLoadFinish() override;
    void destroy() override;

    [[nodiscard]] const std::shared_ptr<RewardPopup>& popup() const { return popup_; }

protected:
    void onUnload(const platform::Value& parameter) override;

private:
    void onStageRelease(platform::Event& event);
    void stopListening();

    std::weak_ptr<RouletteManager> flow_;
    std::shared_ptr<RewardPopup> popup_;
    platform::Listener release_;
};

}  // namespace vorra_store
