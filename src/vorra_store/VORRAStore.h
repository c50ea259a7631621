#pragma once
// The daily-reward store module's facade, as this game uses it: built once at start-up and
// never handed prizes, so the flow is never ready. This build keeps what it was given and
// builds nothing on the stage.

#include <string>
#include <string_view>

#include "platform/events/EventDispatcher.h"

namespace platform {
class DisplayObjectContainer;
}

namespace vorra_store {

class VORRAStore : public platform::EventDispatcher {
public:
    static constexpr std::string_view EVENT_ROULETT_PRIZE_PICK = "event_roulette_prize_pick";
    static constexpr std::string_view EVENT_ROULETT_CLOSED = "event_roulette_close";
    static constexpr unsigned TIME_UNTIL_RESET = 86400;
    static constexpr std::string_view NOT_READY = "##! Call initialiseRoulette first !";
    static constexpr std::string_view STORE_PREFIX = "VORRA_STORE_";

    VORRAStore(double game_width, double game_height, platform::DisplayObjectContainer* parent, std::string game_id);
    [[nodiscard]] std::string className() const override { return "VORRAStore"; }

    void startRoulette();
    void closeRoulette();
    [[nodiscard]] bool isRouletteActive() const { return false; }
    void addAsChild(platform::DisplayObjectContainer* parent) { parent_ = parent; }
    void removeAsChild() { parent_ = nullptr; }

    std::string gameID;
    double width = 0.0;
    double height = 0.0;
    bool landscape = false;
    bool isRouletteReady = false;

    [[nodiscard]] platform::DisplayObjectContainer* parentGiven() const { return parent_; }

private:
    platform::DisplayObjectContainer* parent_ = nullptr;
};

}  // namespace vorra_store
