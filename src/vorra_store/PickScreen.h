#pragma once
// The pick screen: the host's background with the prize clips on it, picking on or off. A
// press on a prize turns picking off and flips that clip; when its flip reveals the prize the
// reward screen loads. It fades out over a second while the screen manager waits.
// Parameter: [the flow, whether picking is on].

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Value.h"
#include "trelk/will/CoreClip.h"
#include "trelk/will/GameScreen.h"
#include "vorra_store/RouletteClip.h"

namespace vorra_store {

class RouletteManager;

class PickScreen : public trelk::will::GameScreen {
public:
    static constexpr std::uint32_t CROSS_COLOUR = 0x0000FF;
    static constexpr double FADE_MS = 1000;

    explicit PickScreen(trelk::will::BaseScreenManager* manager);
    ~PickScreen() override;

    [[nodiscard]] std::string className() const override { return "PickScreen"; }

    void destroy() override;
    // Loads the reward screen for the clip's prize (once per screen).
    virtual void showPrize(RouletteClip& clip);

    [[nodiscard]] bool picking() const { return picking_; }
    [[nodiscard]] const std::shared_ptr<trelk::will::CoreClip>& prizeContainer() const { return prizeContainer_; }

protected:
    void onLoad(const platform::Value& parameter) override;
    void onLoadFinish() override;
    void onUnload(const platform::Value& parameter) override;

private:
    void onPrizePress(const RouletteClipPtr& clip);

    std::weak_ptr<RouletteManager> flow_;
    bool picking_ = false;
    bool prizeShown_ = false;
    std::shared_ptr<trelk::will::CoreClip> prizeContainer_;
};

}  // namespace vorra_store
