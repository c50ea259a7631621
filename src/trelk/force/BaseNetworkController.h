#pragma once
// The framework's network layer: watches a probe address and raises "event_connect" and
// "event_disconnect" as it becomes reachable or not, runs work at connection, and downloads
// documents and pictures. Without a reachability monitor on the platform it polls the probe
// with a plain request every 5000 ms on the frame clock, and raises the same two events when
// its online flag changes. An event source that is never shown.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Value.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/Listener.h"
#include "platform/net/URLLoader.h"
#include "platform/net/URLMonitor.h"
#include "platform/xml/XmlDocument.h"

namespace trelk::force {

class TimerObject;

class BaseNetworkController : public platform::EventDispatcher {
public:
    static constexpr std::string_view EVENT_CONNECT = "event_connect";
    static constexpr std::string_view EVENT_DISCONNECT = "event_disconnect";
    static constexpr std::string_view MONITOR_MISSING =
        "[NetworkController]: WARNING no URL monitor on this platform, plain requests are used instead";
    static constexpr std::string_view XML_LOAD_ERROR = "### XML Load Error:";
    static constexpr std::string_view IO_ERROR_AT = "IO error @:";
    static constexpr std::string_view ERROR_EVENT_SEPARATOR = " \?\?>";
    static constexpr std::string_view XML_PARSE_ERROR = "!!!!~~~ ";
    static constexpr std::string_view XML_CORRUPT = "XML is corrupt :)";
    static constexpr std::string_view PICTURE_NOT_DECODED = "[NetworkController]: picture not decoded @:";
    static constexpr int POLL_INTERVAL_MS = 5000;
    static constexpr int STATUS_OK = 200;

    // The parsed document first, then the entries of the completion parameters.
    using XmlComplete = std::function<void(const platform::XmlDocument& document, const platform::List& params)>;

    // Starts the monitor on the probe address, or the polling mode.
    explicit BaseNetworkController(std::string probeUrl);
    ~BaseNetworkController() override;

    [[nodiscard]] std::string className() const override { return "BaseNetworkController"; }

    void atConnection(const platform::Function& fun, const platform::List& args = {});
    void addConnectionListener(const platform::Listener& fun);
    void removeConnectionListener(const platform::Listener& fun);
    void addDisconnectionListener(const platform::Listener& fun);
    void removeDisconnectionListener(const platform::Listener& fun);

    [[nodiscard]] bool netStatus() const;

    // The loader, or null when the monitor reports the network unavailable.
    std::shared_ptr<platform::URLLoader> loadXML(const std::string& url, const XmlComplete& onComplete,
                                                 const platform::Function& fail, const platform::List& complete_params = {},
                                                 const platform::List& fail_params = {});
    // Raw bytes decoded as a PNG or JPEG picture; onComplete gets the bitmap first.
    std::shared_ptr<platform::URLLoader> loadData(const std::string& url, const platform::Function& onComplete,
                                                  const platform::Function& fail,
                                                  const platform::List& complete_params = {},
                                                  const platform::List& fail_params = {},
                                                  const platform::Value& context = platform::Value());

    // A listener for "event_connect" that calls fun with args once, then unregisters itself.
    [[nodiscard]] platform::Listener onceAtConnection(const platform::Function& fun, const platform::List& args);

    // Stops the monitor or the polling and drops running downloads; safe to call twice.
    void destroy();

    [[nodiscard]] const std::shared_ptr<platform::URLMonitor>& netMonitor() const { return netMonitor_; }
    [[nodiscard]] const std::string& probeUrl() const { return probeUrl_; }
    // Polling mode: whether a probe request is under way.
    [[nodiscard]] bool pollOutstanding() const;

    // Used by loadData when the caller gives no context; the framework never sets it.
    platform::Value loaderContext;

private:
    void onMonitorStatus(platform::Event& event);
    void startPolling();
    void poll();
    void setOnline(bool online);
    void raise(std::string_view type);
    void keep(const std::shared_ptr<platform::URLLoader>& loader);
    void release(const platform::URLLoader* loader);
    void xmlFailure(const std::string& url, const std::string& eventText, const std::string& text,
                    const platform::Function& fail, const platform::List& fail_params);

    std::string probeUrl_;
    std::shared_ptr<platform::URLMonitor> netMonitor_;
    bool online_ = false;
    std::shared_ptr<TimerObject> pollTimer_;
    std::shared_ptr<platform::URLLoader> pollLoader_;
    std::vector<std::shared_ptr<platform::URLLoader>> loaders_;  // downloads under way
    std::vector<std::shared_ptr<platform::Listener>> onceSlots_;  // self-removing listeners not yet fired
    bool destroyed_ = false;
};

}  // namespace trelk::force
