#pragma once
// The cross-promotion module's connectivity monitor and loaders: one instance per run (made by
// linkToNet), a listener-recording clip that is never shown and only raises "event_connect" and
// "event_disconnect" as the URL reachability monitor on the probe address reports the network
// there or gone. Until its first check succeeds the network counts as unavailable.
//
// loadXML and loadImage answer false, and do nothing else, while the network is unavailable.
// Every load they start ends in exactly one completion or one failure within LOAD_LIMIT_MS on
// the game clock: a reply that does not parse as XML, a picture that cannot be decoded and an
// answer that does not come in time all take the failure path. Loads belong to the instance:
// shutdown() ends every one of them, and the monitor, with no callback.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "more_games/Z_CoreClip.h"
#include "platform/core/Value.h"
#include "platform/display/Bitmap.h"
#include "platform/xml/XmlDocument.h"

namespace platform {
class URLMonitor;
}

namespace more_games {

class Z_NetworkController : public Z_CoreClip {
public:
    static constexpr std::string_view EVENT_CONNECT = "event_connect";
    static constexpr std::string_view EVENT_DISCONNECT = "event_disconnect";
    static constexpr std::string_view SECOND_INSTANCE = "A new instance was created, could generate errors";
    static constexpr std::string_view XML_LOAD_ERROR = "#CrossPromotion#!!! XML Load Error:";
    static constexpr std::string_view IO_ERROR_AT = "IO error @:";
    static constexpr std::string_view EVENT_SEPARATOR = " \?\?>";
    static constexpr std::string_view XML_CORRUPT = "XML is corrupt";
    static constexpr int LOAD_LIMIT_MS = 15000;

    using XmlComplete = std::function<void(const platform::XmlDocument&, const platform::List&)>;
    using ImageComplete = std::function<void(const std::shared_ptr<platform::Bitmap>&, const platform::List&)>;
    using Callback = std::function<void(const platform::List&)>;

    // Refused with SECOND_INSTANCE (std::logic_error) while an instance exists.
    Z_NetworkController();
    ~Z_NetworkController() override;
    [[nodiscard]] std::string className() const override { return "Z_NetworkController"; }

    [[nodiscard]] static std::shared_ptr<Z_NetworkController> instance();
    // The probe address: the "promotionProbe" setting.
    [[nodiscard]] static std::string BASE_URL();
    // Makes the instance and starts its monitor when there is none; otherwise nothing.
    static void linkToNet();
    static void connect() {}
    // The monitor's current answer (false without an instance).
    [[nodiscard]] static bool netStatus();
    // Calls fun with args at once when the network is there, else at the next "event_connect".
    static void atConnection(Callback fun, platform::List args = {});
    // Ends every load and the monitor, without callbacks, and drops the instance.
    static void shutdown();

    void addConnectionListener(const platform::Listener& fun) { addEventListener(EVENT_CONNECT, fun); }
    void removeConnectionListener(const platform::Listener& fun) { removeEventListener(EVENT_CONNECT, fun); }
    void addDisconnectionListener(const platform::Listener& fun) { addEventListener(EVENT_DISCONNECT, fun); }
    void removeDisconnectionListener(const platform::Listener& fun) { removeEventListener(EVENT_DISCONNECT, fun); }

    // fail is called with fail_params when they are given, else with the one text
    // "IO error @:" + url + " ??>" + the error event + " " + its text.
    bool loadXML(const std::string& url, XmlComplete onComplete, Callback fail, platform::List complete_params = {},
                 std::optional<platform::List> fail_params = std::nullopt);
    // fail is called with fail_params when they are given, else with the one text "IO error @:" + url.
    bool loadImage(const std::string& url, ImageComplete onComplete, Callback fail, platform::List complete_params = {},
                   std::optional<platform::List> fail_params = std::nullopt);

    // Loads started and not yet ended.
    [[nodiscard]] std::size_t loading() const { return loads_.size(); }
    [[nodiscard]] const std::shared_ptr<platform::URLMonitor>& netMonitor() const { return netMonitor_; }

private:
    struct Load;
    void start();
    void stop();
    void onMonitorStatus(platform::Event& event);
    std::shared_ptr<Load> begin(const std::string& url);
    void end(const std::shared_ptr<Load>& load);

    std::shared_ptr<platform::URLMonitor> netMonitor_;
    std::set<std::shared_ptr<Load>> loads_;
    std::vector<std::shared_ptr<platform::Listener>> onceSlots_;  // atConnection's waiting listeners
};

}  // namespace more_games
