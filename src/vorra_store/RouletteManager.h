#pragma once
// The pick-a-prize flow: asks the reward server for its date, compares it with the stored date
// of the last pick plus a day, and either lets the player pick one prize clip or shows the
// countdown to the next pick; a pick is shown in a popup over the reward screen, the date is
// stored and the host hears the prize's id, then, after the next tap, that the flow closed.
// Everything runs inside the module's framework instance: popups on its root, screens in its
// screen manager.
//
// The request ends within the runtime's request deadline, counted on the game clock, so a reply
// that never comes ends as the connection failure. A close from the host in the middle of the
// flow takes down what that run left up (request, popups, countdown), so nothing of it comes
// back later.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/display/DisplayObject.h"
#include "platform/events/Event.h"
#include "platform/events/Listener.h"
#include "trelk/force/DateObject.h"
#include "vorra_store/RouletteObject.h"
#include "vorra_store/RoulettePrizePopupContainer.h"
#include "vorra_store/TimeManager.h"

namespace platform {
class URLLoader;
}

namespace trelk::will {
class Core;
class ScreenManager;
class Structure;
}  // namespace trelk::will

namespace vorra_store {

class InfoPopup;
class VORRAStore;
class WaitPopup;

class RouletteManager : public platform::Object {
public:
    static constexpr std::string_view PLEASE_WAIT = "Please wait...";
    static constexpr std::string_view INFO_POPUP_OVERLAY = "info popup overlay";
    static constexpr std::string_view CONNECTION_FAILED =
        "Connection Failed \n Please check your connection and try again";
    static constexpr std::string_view DATE_PATH = "/dailyreward/date_v2.php";
    static constexpr std::string_view LAST_REWARD_DATE = "last_reward_date";
    static constexpr std::string_view BAD_SERVER_DATE = "##! The reward server's date is not a date";

    RouletteManager();
    ~RouletteManager() override;

    [[nodiscard]] std::string className() const override { return "RouletteManager"; }

    void init(const std::shared_ptr<trelk::will::Structure>& structure, std::vector<RouletteObjectPtr> elements);
    void call();
    void close(platform::Event* event = nullptr);
    void refresh();
    void pleaseWait();
    void prizePicked();
    void saveDateAndClose(platform::Event* event = nullptr);
    void resetTargetDate();
    // The module's end: the request, the countdown, the popups and the close waits stop, so
    // nothing of the flow runs afterwards.
    void end();

    // The reward server's date address, from the settings.
    [[nodiscard]] static std::string address();

    // The module's framework instance (watched: the facade owns it), and what hangs off it.
    [[nodiscard]] std::shared_ptr<trelk::will::Structure> structure() const { return structure_.lock(); }
    [[nodiscard]] std::shared_ptr<trelk::will::Core> pillar() const;
    [[nodiscard]] trelk::will::ScreenManager* screenManager() const;
    [[nodiscard]] VORRAStore* facade() const;

    // What the flow has up now, for its owner and tests.
    [[nodiscard]] const std::shared_ptr<InfoPopup>& infoPopup() const { return infoPopup_; }
    [[nodiscard]] const std::shared_ptr<WaitPopup>& waitPopup() const { return waitPopup_; }
    [[nodiscard]] const std::shared_ptr<InfoPopup>& failurePopup() const { return failurePopup_; }
    [[nodiscard]] bool requesting() const { return loader_ != nullptr; }

    std::vector<RouletteObjectPtr> elements;
    platform::DisplayObjectPtr background;
    platform::DisplayObjectPtr reward_background;
    RoulettePrizePopupContainerPtr popup_container;
    std::optional<std::string> picked_reward_id;
    bool testing = false;
    std::shared_ptr<TimeManager> timeManager;
    bool isActive = false;

private:
    void onReply();
    void onRequestFailed();
    void connectionFailed();
    void onFailurePopupGone(platform::Event& event);
    void onWaitPopupGone(platform::Event& event);
    void onCountdownTick();
    void onCountdownEnd();
    void loadPickScreen(bool picking);
    // The stored date of the last pick; anything that is not a calendar date gives the base date.
    [[nodiscard]] trelk::force::DateObject storedDate() const;
    void storeDate(const trelk::force::DateObject& date) const;
    void dispatchOnFacade(std::string_view type, const platform::Value& parameter) const;
    void setPillarTakesPresses(bool on);
    // Drops the request and its deadline; nothing of it is delivered afterwards.
    void stopRequest();
    // Takes down the popups and the countdown this run has up, without their close handlers.
    void takeDownPopups();

    std::weak_ptr<trelk::will::Structure> structure_;
    std::shared_ptr<platform::URLLoader> loader_;
    std::uint64_t deadline_ = 0;
    std::shared_ptr<InfoPopup> infoPopup_;
    std::shared_ptr<WaitPopup> waitPopup_;
    std::shared_ptr<InfoPopup> failurePopup_;
    platform::Listener failureGone_;
    platform::Listener waitGone_;
    // One per close still waiting for its empty screen to finish loading.
    std::vector<std::shared_ptr<platform::Listener>> closeWaiters_;
    platform::DisplayObjectPtr pressCover_;
};

using RouletteManagerPtr = std::shared_ptr<RouletteManager>;

}  // namespace vorra_store
