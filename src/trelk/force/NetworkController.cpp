/*
 * Offers network access through static calls that share one State: the current controller, those
 * it replaced, and the listeners recorded per key. Most entry points call ensure(), which summons
 * a controller on first use. The forced XML load is a loop: attempt() fails into retry(), which
 * waits on a timer, then waits for a connection and attempts again with a longer wait. shutdown()
 * returns the state to its unsummoned form.
 */
#include "trelk/force/NetworkController.h"

#include <stdexcept>

#include "platform/core/Settings.h"
#include "platform/core/StaticReset.h"
#include "trelk/force/Timekeeper.h"
#include "trelk/force/TimerObject.h"

namespace trelk::force {

using platform::Function;
using platform::List;
using platform::Listener;
using platform::Value;

namespace {
struct State {
    std::map<NetworkController::Key, std::vector<Listener>> listeners;
    std::shared_ptr<BaseNetworkController> base;
    std::vector<std::shared_ptr<BaseNetworkController>> earlier;  // replaced by a later summon, still serving
    bool alive = false;
};
State& state() {
    // Built on the first call, so it is ready whenever another static initializer reaches it.
    static State s;
    return s;
}
}  // namespace

namespace {
const bool staticsRegistered = platform::StaticReset::add("trelk::force::NetworkController", [] { trelk::force::NetworkController::shutdown(); });
}  // namespace

NetworkController::NetworkController() { throw std::logic_error(std::string(CANNOT_INSTANTIATE)); }

std::string NetworkController::BASE_URL() { return platform::Settings::current().get(platform::Settings::PROMOTION_PROBE); }

void NetworkController::summon() {
    // The Timekeeper comes first because a controller in polling mode enlists its timer while
    // being constructed.
    Timekeeper::summon();
    State& s = state();
    // This forgets the recorded lists only; listeners already added to an earlier controller stay
    // registered there and can still fire.
    s.listeners.clear();
    s.alive = true;
    if (s.base) s.earlier.push_back(s.base);
    s.base = platform::make<BaseNetworkController>(BASE_URL());
}

std::shared_ptr<BaseNetworkController> NetworkController::control() { return state().base; }

bool NetworkController::status() { return state().base && state().base->netStatus(); }

bool NetworkController::alive() { return state().alive; }

void NetworkController::ensure(Key key) {
    if (!state().alive) summon();
    // An existing list is left untouched; only a new key gets an empty one.
    state().listeners.try_emplace(key);
}

int NetworkController::addConnectionListener(Key key, const Listener& fun) {
    ensure(key);
    auto& list = state().listeners[key];
    state().base->addConnectionListener(fun);
    list.push_back(fun);
    // The result is the position in this key's list, as removeConnectionListenerAt() takes it.
    return static_cast<int>(list.size()) - 1;
}

int NetworkController::atConnection(Key key, const Function& fun, const List& params) {
    ensure(key);
    // A local owner keeps this controller alive even if fun summons another or shuts the state
    // down.
    auto base = state().base;
    if (base->netStatus()) {
        if (fun) fun(params);
        return 0;
    }
    Listener once = base->onceAtConnection(fun, params);
    auto& list = state().listeners[key];
    list.push_back(once);
    base->addConnectionListener(once);
    return static_cast<int>(list.size()) - 1;
}

void NetworkController::removeConnectionListenerAt(Key key, int index) {
    ensure(key);
    auto& list = state().listeners[key];
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    state().base->removeConnectionListener(list[static_cast<std::size_t>(index)]);
    // Later entries move down by one, so after index 1 is removed the listener at 2 is found at 1.
    list.erase(list.begin() + index);
}

void NetworkController::removeAllConnectionListeners(Key key) {
    ensure(key);
    for (const auto& l : state().listeners[key]) state().base->removeConnectionListener(l);
}

void NetworkController::attempt(Key key, const std::string& url, const BaseNetworkController::XmlComplete& onComplete,
                                double k) {
    // The wait k travels as the failure parameter, so the failed load itself tells retry() how
    // long to pause. Corrupt XML fails the same way and is fetched again too.
    Function fail = [key, url, onComplete](const List& args) {
        retry(key, url, onComplete, args.empty() ? FIRST_RETRY_MS : args[0].toNumber());
        return Value();
    };
    if (auto base = state().base) base->loadXML(url, onComplete, fail, {}, {Value(k)});
}

void NetworkController::retry(Key key, const std::string& url, const BaseNetworkController::XmlComplete& onComplete,
                              double k) {
    Function next = [key, url, onComplete, k](const List&) {
        // The wait doubles while it is below the cap and then stays put: a failure carrying k
        // pauses for k, and the next attempt carries 2k. The last doubling may therefore end above
        // the cap.
        const double wait = k < RETRY_CAP_MS ? k * 2 : k;
        atConnection(
            key,
            [key, url, onComplete](const List& args) {
                attempt(key, url, onComplete, args.empty() ? FIRST_RETRY_MS : args[0].toNumber());
                return Value();
            },
            {Value(wait)});
        return Value();
    };
    // One-shot: it unregisters itself when it ends.
    Timekeeper::add(k, 1, Value::record({{"onComplete", Value(next)}}));
}

void NetworkController::forceLoadXML(Key key, const std::string& url,
                                     const BaseNetworkController::XmlComplete& onComplete) {
    ensure(key);
    atConnection(
        key,
        [key, url, onComplete](const List& args) {
            attempt(key, url, onComplete, args.empty() ? FIRST_RETRY_MS : args[0].toNumber());
            return Value();
        },
        {Value(FIRST_RETRY_MS)});
}

void NetworkController::loadDataAtConnection(Key key, const std::string& url, const Function& complete_function,
                                             const Function& fail_function, const List& complete_params,
                                             const List& fail_params) {
    ensure(key);
    atConnection(key, [url, complete_function, fail_function, complete_params, fail_params](const List&) {
        // The controller is looked up when the connection comes, not when the call was made, so a
        // later summon is respected. A failed load goes to fail_function once, without a retry.
        if (auto base = state().base) base->loadData(url, complete_function, fail_function, complete_params, fail_params);
        return Value();
    });
}

const std::vector<Listener>& NetworkController::listenersOf(Key key) {
    // An unknown key gets this shared empty list, so asking does not create an entry.
    static const std::vector<Listener> none;
    auto it = state().listeners.find(key);
    return it == state().listeners.end() ? none : it->second;
}

void NetworkController::shutdown() {
    State& s = state();
    // Controllers are destroyed explicitly, since a caller may still hold one from control() and
    // dropping the pointer alone would leave it running.
    for (auto& c : s.earlier) c->destroy();
    if (s.base) s.base->destroy();
    s.earlier.clear();
    s.base.reset();
    s.listeners.clear();
    s.alive = false;
}

}  // namespace trelk::force
