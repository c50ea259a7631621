#pragma once
// The cross-promotion module's keyed waiting and retrying, class-level only: connection
// listeners kept per owner (the interstitial and the panel key by themselves), work run when
// the network is there, and a document download retried without end, the wait doubling from
// 250 ms while it is below 60000 ms, until a document arrives and parses.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "more_games/Z_NetworkController.h"
#include "platform/events/Listener.h"

namespace more_games {

class Z_AdvancedNetworkController {
public:
    static constexpr std::string_view CANNOT_INSTANTIATE = "Cannot instantiate this class. Use static summon() function instead";
    static constexpr std::int64_t FIRST_WAIT_MS = 250;
    static constexpr std::int64_t DOUBLING_LIMIT_MS = 60000;

    using Key = const void*;

    // Refused with CANNOT_INSTANTIATE (std::logic_error).
    Z_AdvancedNetworkController();

    // A new empty table, alive, and the monitor linked.
    static void create();
    static int addConnectionListener(Key key, const platform::Listener& fun);
    // Runs fun with params at once when the network is there (answering 0), else at the next
    // "event_connect" through a listener kept in the key's list (answering its position).
    static int atConnection(Key key, Z_NetworkController::Callback fun, platform::List params = {});
    static void removeConnectionListenerAt(Key key, int index);
    // Unregisters every listener of the key; the list itself stays as it is.
    static void removeAllConnectionListeners(Key key);
    static void forceLoadXML(Key key, const std::string& url, Z_NetworkController::XmlComplete onComplete);
    static void loadImageAtConnection(Key key, const std::string& url, Z_NetworkController::ImageComplete complete_function,
                                      Z_NetworkController::Callback fail_function, platform::List complete_params = {},
                                      std::optional<platform::List> fail_params = std::nullopt);

    [[nodiscard]] static bool alive();
    using ListenerPtr = std::shared_ptr<platform::Listener>;
    [[nodiscard]] static const std::vector<ListenerPtr>& listenersOf(Key key);
    // Waits before retries not yet over.
    [[nodiscard]] static std::size_t waitingRetries();
    // Drops the table and cancels every waiting retry (a new run).
    static void resetForTests();

private:
    static void ensure(Key key);
    static void attempt(Key key, const std::string& url, const Z_NetworkController::XmlComplete& onComplete,
                        std::int64_t wait);
    static void retry(Key key, const std::string& url, const Z_NetworkController::XmlComplete& onComplete,
                      std::int64_t wait);
};

}  // namespace more_games
