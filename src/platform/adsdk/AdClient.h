#pragma once
// The shared part of the four simulated ad clients: the service's behaviour in this run
// (AdSimulation), reports scheduled on the run's clock that end with the client, and the views
// it puts on the stage's native layer (a banner strip, a full-screen ad). A client without a
// stage still loads, answers and reports; it only draws nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/adsdk/AdSimulation.h"
#include "platform/adsdk/AdView.h"
#include "platform/events/EventDispatcher.h"

namespace platform {
class Stage;
}

namespace platform::adsdk {

class AdClient : public EventDispatcher {
public:
    AdClient(std::string service, std::string settingsPrefix, std::uint32_t colour, Stage* stage);
    ~AdClient() override;

    [[nodiscard]] const std::string& service() const { return service_; }
    [[nodiscard]] AdSimulation& simulation() { return simulation_; }
    [[nodiscard]] const AdSimulation& simulation() const { return simulation_; }

    // A full-screen ad of this client is up.
    [[nodiscard]] bool showingFullScreen() const { return fullScreen_ != nullptr; }
    [[nodiscard]] const std::shared_ptr<AdView>& fullScreenView() const { return fullScreen_; }
    // Ends the full-screen ad as its close button does (nothing when none is up).
    void closeFullScreen();
    // Reports and loads still waiting on the clock.
    [[nodiscard]] std::size_t pendingCount() const { return pending_.size(); }

protected:
    // Runs fn after ms on the run's clock, unless the client is gone first.
    void later(double ms, std::function<void()> fn);
    void afterLatency(std::function<void()> fn) { later(simulation_.latencyMs, std::move(fn)); }
    [[nodiscard]] bool failing(AdSimulation::Failure f) const { return simulation_.failure == f; }
    // Throws AdClientError for the call when the service refuses calls.
    void refuseIfAsked(std::string_view call) const;

    // Puts a full-screen ad up; onClosed runs when the player ends it.
    void presentFullScreen(std::string kindText, bool testMode, std::function<void()> onClosed);
    void removeFullScreen();
    // The banner strip: made on first use, then shown, hidden or moved.
    void showBannerView(AdView::Edge edge, std::string kindText, bool testMode);
    void setBannerViewVisible(bool visible);
    [[nodiscard]] const std::shared_ptr<AdView>& bannerView() const { return banner_; }

private:
    void relayout();
    void detach(const std::shared_ptr<AdView>& view);
    std::string service_;
    std::uint32_t colour_;
    AdSimulation simulation_;
    std::weak_ptr<Stage> stage_;
    std::set<std::uint64_t> pending_;
    std::shared_ptr<AdView> fullScreen_;
    std::shared_ptr<AdView> banner_;
    Listener onResize_;
};

}  // namespace platform::adsdk
