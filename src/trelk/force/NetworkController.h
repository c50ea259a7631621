#pragma once
// The class-level facade of the framework's network layer: connection listeners kept per
// owner (any object, by identity), work run when the network is reachable, and document
// downloads retried without end, the wait doubling from 250 ms while it is below 60000 ms.
// It cannot be constructed: everything goes through summon() and the class-level operations.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Value.h"
#include "platform/events/Listener.h"
#include "trelk/force/BaseNetworkController.h"

namespace trelk::force {

class NetworkController {
public:
    static constexpr std::string_view CANNOT_INSTANTIATE = "Cannot instantiate this class. Use static summon() function instead";
    static constexpr double FIRST_RETRY_MS = 250;
    static constexpr double RETRY_CAP_MS = 60000;

    using Key = const void*;

    // Always throws std::logic_error with CANNOT_INSTANTIATE.
    NetworkController();

    // Summons the frame clock and starts afresh: a new controller and an empty table. A
    // controller made by an earlier summon keeps serving what was registered on it.
    static void summon();
    [[nodiscard]] static std::shared_ptr<BaseNetworkController> control();
    [[nodiscard]] static bool status();
    [[nodiscard]] static bool alive();
    // The probe address: the promotion probe setting, the root page of the maker's site.
    [[nodiscard]] static std::string BASE_URL();

    static int addConnectionListener(Key key, const platform::Listener& fun);
    static int atConnection(Key key, const platform::Function& fun, const platform::List& params = {});
    static void removeConnectionListenerAt(Key key, int index);
    static void removeAllConnectionListeners(Key key);
    static void forceLoadXML(Key key, const std::string& url, const BaseNetworkController::XmlComplete& onComplete);
    static void loadDataAtConnection(Key key, const std::string& url, const platform::Function& complete_function,
                                     const platform::Function& fail_function, const platform::List& complete_params = {},
                                     const platform::List& fail_params = {});

    // The listeners registered through the facade for a key, in position order.
    [[nodiscard]] static const std::vector<platform::Listener>& listenersOf(Key key);
    // Stops every controller made so far and forgets the table (the end of a run); safe twice.
    static void shutdown();

private:
    static void ensure(Key key);
    static void attempt(Key key, const std::string& url, const BaseNetworkController::XmlComplete& onComplete, double k);
    static void retry(Key key, const std::string& url, const BaseNetworkController::XmlComplete& onComplete, double k);
};

}  // namespace trelk::force
