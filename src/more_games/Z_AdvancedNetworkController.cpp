/*
 * Keeps connection listeners per owner key in one static table and builds retried downloads on top
 * of them. atConnection() is the base: it runs work now or parks it until the network returns.
 * forceLoadXML() goes through it to attempt(), whose failure leads to retry(), which waits and
 * then enters atConnection() again, so the loop ends only when a load succeeds or the network
 * controller is gone. Methods that take a key and change its list create the table on first use.
 */
#include "more_games/Z_AdvancedNetworkController.h"

#include <stdexcept>

#include "platform/core/StaticReset.h"
#include "platform/time/Timer.h"

namespace more_games {

using platform::List;
using platform::Value;

namespace {

struct Table {
    std::map<Z_AdvancedNetworkController::Key, std::vector<Z_AdvancedNetworkController::ListenerPtr>> listeners;
    std::set<std::uint64_t> retries;  // the one-shot waits before the next attempts
    bool alive = false;
};

// A function-local static is built on first call, so code running during static initialisation can
// use it whatever the order of the source files.
Table& table() {
    static Table t;
    return t;
}

}  // namespace

namespace {
// The value is unused; the initialiser is there to register the reset at program start.
const bool staticsRegistered =
    platform::StaticReset::add("more_games::Z_AdvancedNetworkController", &Z_AdvancedNetworkController::resetForTests);
}  // namespace

Z_AdvancedNetworkController::Z_AdvancedNetworkController() { throw std::logic_error(std::string(CANNOT_INSTANTIATE)); }

// Starts with empty listener lists but leaves waiting retries alone; only resetForTests() cancels
// those.
void Z_AdvancedNetworkController::create() {
    table().listeners.clear();
    table().alive = true;
    Z_NetworkController::linkToNet();
}

bool Z_AdvancedNetworkController::alive() { return table().alive; }

std::size_t Z_AdvancedNetworkController::waitingRetries() { return table().retries.size(); }

void Z_AdvancedNetworkController::resetForTests() {
    for (auto id : table().retries) platform::DelayedCall::cancel(id);
    table().retries.clear();
    table().listeners.clear();
    table().alive = false;
}

void Z_AdvancedNetworkController::ensure(Key key) {
    if (!table().alive) create();
    // Indexing a map inserts an empty list for a new key and leaves an existing one as it is.
    table().listeners[key];
}

const std::vector<Z_AdvancedNetworkController::ListenerPtr>& Z_AdvancedNetworkController::listenersOf(Key key) {
    // An unknown key gets this shared empty list, so merely asking adds nothing to the table.
    static const std::vector<ListenerPtr> none;
    auto it = table().listeners.find(key);
    return it == table().listeners.end() ? none : it->second;
}

int Z_AdvancedNetworkController::addConnectionListener(Key key, const platform::Listener& fun) {
    ensure(key);
    if (auto net = Z_NetworkController::instance()) net->addConnectionListener(fun);
    auto& list = table().listeners[key];
    list.push_back(std::make_shared<platform::Listener>(fun));
    // The answer is a position, not a lasting id: after removeConnectionListenerAt() erases
    // position 0, the listener at 2 is found at 1.
    return static_cast<int>(list.size()) - 1;
}

int Z_AdvancedNetworkController::atConnection(Key key, Z_NetworkController::Callback fun, List params) {
    ensure(key);
    if (Z_NetworkController::netStatus()) {
        if (fun) fun(params);
        // Zero is also the position of a key's first parked listener, so the answer alone does not
        // show whether the work has run.
        return 0;
    }
    // The key's list holds the listener; the listener reaches itself weakly to unregister.
    auto slot = std::make_shared<platform::Listener>();
    // A strong pointer here would make the listener own itself, and it would never be freed.
    std::weak_ptr<platform::Listener> weakSlot = slot;
    *slot = platform::Listener([weakSlot, fun, params](platform::Event&) {
        // Unregisters before running the work, so it runs once per parking even if the work waits
        // for the connection again. The spent listener stays in the key's list, which keeps the
        // other positions steady.
        if (auto me = weakSlot.lock()) {
            if (auto net = Z_NetworkController::instance()) net->removeConnectionListener(*me);
        }
        if (fun) fun(params);
    });
    auto& list = table().listeners[key];
    list.push_back(slot);
    if (auto net = Z_NetworkController::instance()) net->addConnectionListener(*slot);
    return static_cast<int>(list.size()) - 1;
}

void Z_AdvancedNetworkController::removeConnectionListenerAt(Key key, int index) {
    ensure(key);
    auto& list = table().listeners[key];
    // Positions outside the list are ignored.
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    auto fun = list[static_cast<std::size_t>(index)];
    if (auto net = Z_NetworkController::instance(); net && fun) net->removeConnectionListener(*fun);
    list.erase(list.begin() + index);
}

void Z_AdvancedNetworkController::removeAllConnectionListeners(Key key) {
    ensure(key);
    auto net = Z_NetworkController::instance();
    if (!net) return;
    for (const auto& fun : table().listeners[key])
        if (fun) net->removeConnectionListener(*fun);
}

void Z_AdvancedNetworkController::forceLoadXML(Key key, const std::string& url,
                                               Z_NetworkController::XmlComplete onComplete) {
    ensure(key);
    atConnection(key, [key, url, onComplete](const List&) { attempt(key, url, onComplete, FIRST_WAIT_MS); });
}

// Makes one download try. The current wait travels as the failure parameter and comes back in
// args, which is how retry() learns how long to pause; empty args fall back to the first wait.
void Z_AdvancedNetworkController::attempt(Key key, const std::string& url,
                                          const Z_NetworkController::XmlComplete& onComplete, std::int64_t wait) {
    auto net = Z_NetworkController::instance();
    if (!net) return;
    net->loadXML(url, onComplete, [key, url, onComplete](const List& args) {
        retry(key, url, onComplete, args.empty() ? FIRST_WAIT_MS : static_cast<std::int64_t>(args.front().toNumber()));
    }, {}, List{Value(wait)});
}

void Z_AdvancedNetworkController::retry(Key key, const std::string& url,
                                        const Z_NetworkController::XmlComplete& onComplete, std::int64_t wait) {
    // The id is known only after schedule() returns, yet the scheduled work needs it to strike
    // itself off, so both share this cell.
    auto id = std::make_shared<std::uint64_t>(0);
    *id = platform::DelayedCall::schedule(static_cast<double>(wait), [key, url, onComplete, wait, id] {
        table().retries.erase(*id);
        // The waits run 250, 500, 1000 and so on up to 32000, which is still below the limit and
        // doubles to 64000; from there the wait stays the same.
        const std::int64_t next = wait < DOUBLING_LIMIT_MS ? wait * 2 : wait;
        // If the network dropped during the wait, the next try is parked until it returns instead
        // of failing at once.
        atConnection(key, [key, url, onComplete, next](const List&) { attempt(key, url, onComplete, next); });
    });
    // Relies on schedule() returning before the work runs; otherwise the erase would come before
    // this insert and the id would stay counted.
    table().retries.insert(*id);
}

// Waits for the connection but makes a single try: a failed image goes to fail_function and is not
// retried.
void Z_AdvancedNetworkController::loadImageAtConnection(Key key, const std::string& url,
                                                        Z_NetworkController::ImageComplete complete_function,
                                                        Z_NetworkController::Callback fail_function,
                                                        List complete_params, std::optional<List> fail_params) {
    atConnection(key, [url, complete_function, fail_function, complete_params, fail_params](const List&) {
        if (auto net = Z_NetworkController::instance())
            net->loadImage(url, complete_function, fail_function, complete_params, fail_params);
    });
}

}  // namespace more_games
