/*
 * Turns the reachability of one probe address into connect and disconnect events, and runs work
 * and downloads on top of them. The constructor picks a platform monitor or a polling loop, and a
 * null netMonitor_ marks polling mode from then on. Both sources end in raise(), which wakes the
 * work queued by atConnection(). A download is owned by loaders_ from just before it starts until
 * its first completion or error. Timer, download and one-shot callbacks hold a weak life token and
 * test it before touching members.
 */
#include "trelk/force/BaseNetworkController.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/net/HTTPStatusEvent.h"
#include "platform/net/HttpClient.h"
#include "platform/net/IOErrorEvent.h"
#include "platform/net/ImageLoader.h"
#include "platform/net/SecurityErrorEvent.h"
#include "platform/net/StatusEvent.h"
#include "trelk/force/Timekeeper.h"
#include "trelk/force/TimerObject.h"

namespace trelk::force {

using platform::Event;
using platform::Function;
using platform::List;
using platform::Listener;
using platform::URLLoader;
using platform::Value;

namespace {
// An error event as a log line shows it.
std::string describe(const Event& e, int errorID) {
    std::string text = "[ErrorEvent type=\"" + e.type() + "\"";
    // An errorID of 0 stands for none and is left out, so type "x" with 5 gives [ErrorEvent
    // type="x" errorID=5] and with 0 gives [ErrorEvent type="x"].
    if (errorID != 0) text += " errorID=" + std::to_string(errorID);
    return text + "]";
}

void callWith(const Function& fn, const List& args) {
    if (fn) fn(args);
}
}  // namespace

BaseNetworkController::BaseNetworkController(std::string probeUrl) : probeUrl_(std::move(probeUrl)) {
    if (!platform::URLMonitor::isSupported()) {
        startPolling();
        return;
    }
    netMonitor_ = platform::make<platform::URLMonitor>(probeUrl_);
    netMonitor_->addEventListener(platform::StatusEvent::STATUS, listener(this, &BaseNetworkController::onMonitorStatus));
    netMonitor_->start();
}

BaseNetworkController::~BaseNetworkController() { destroy(); }

void BaseNetworkController::destroy() {
    if (destroyed_) return;
    // Set before the teardown starts, so a second destroy() or a late poll() returns at once.
    destroyed_ = true;
    if (netMonitor_) {
        netMonitor_->removeEventListener(platform::StatusEvent::STATUS,
                                         listener(this, &BaseNetworkController::onMonitorStatus));
        netMonitor_->stop();
    }
    if (pollTimer_) pollTimer_->destroy();
    if (pollLoader_) pollLoader_->close();
    for (auto& loader : loaders_) loader->close();
    loaders_.clear();
    onceSlots_.clear();
}

void BaseNetworkController::onMonitorStatus(Event& event) {
    auto* status = dynamic_cast<platform::StatusEvent*>(&event);
    if (!status) return;
    if (status->code() == platform::URLMonitor::AVAILABLE) raise(EVENT_CONNECT);
    else if (status->code() == platform::URLMonitor::UNAVAILABLE) raise(EVENT_DISCONNECT);
}

void BaseNetworkController::raise(std::string_view type) {
    Event event{std::string(type)};
    dispatchEvent(event);
}

// Polling mode.

void BaseNetworkController::startPolling() {
    platform::Log::write(MONITOR_MISSING);
    pollLoader_ = platform::make<URLLoader>();
    pollLoader_->addEventListener(platform::HTTPStatusEvent::HTTP_STATUS, [this](Event& e) {
        // Only status 200 switches the flag on; another status leaves it as it was.
        if (auto* s = dynamic_cast<platform::HTTPStatusEvent*>(&e); s && s->status() == STATUS_OK) setOnline(true);
    });
    pollLoader_->addEventListener(platform::IOErrorEvent::IO_ERROR, [this](Event& e) {
        // Only a stream error switches the flag off; other I/O errors leave it unchanged.
        if (auto* io = dynamic_cast<platform::IOErrorEvent*>(&e); io && io->errorID() == platform::HttpClient::STREAM_ERROR)
            setOnline(false);
    });
    // The timer is also handed to the Timekeeper, so its callback may run after this object is
    // gone; the token is tested before poll() uses this.
    std::weak_ptr<const void> life = lifeToken();
    pollTimer_ = platform::make<TimerObject>(
        POLL_INTERVAL_MS, 0,
        Value::record({{"onIntervalDone", Value(Function([this, life](const List&) {
                            if (!life.expired()) poll();
                            return Value();
                        }))}}));
    Timekeeper::enlist(pollTimer_);
    // The first probe goes out now, so the state need not wait for the first 5000 ms interval.
    poll();
}

bool BaseNetworkController::pollOutstanding() const { return pollLoader_ && pollLoader_->loading(); }

void BaseNetworkController::poll() {
    if (destroyed_ || pollOutstanding()) return;  // one probe at a time: a slow answer is not doubled
    pollLoader_->load(probeUrl_);
}

void BaseNetworkController::setOnline(bool online) {
    // Only a change raises an event. The flag starts false, so a failed first probe is silent,
    // while a first 200 raises the connect event.
    if (online == online_) return;
    online_ = online;
    // Waiting work hears of the network coming back, as it would from a monitor.
    raise(online ? EVENT_CONNECT : EVENT_DISCONNECT);
}

// In polling mode this is the result of the last decisive probe, and false until one has
// succeeded.
bool BaseNetworkController::netStatus() const { return netMonitor_ ? netMonitor_->available() : online_; }

// Listeners.

Listener BaseNetworkController::onceAtConnection(const Function& fun, const List& args) {
    auto slot = std::make_shared<Listener>();
    std::weak_ptr<Listener> weakSlot = slot;
    std::weak_ptr<const void> life = lifeToken();
    *slot = Listener([this, life, weakSlot, fun, args](Event&) {
        callWith(fun, args);
        // fun may have destroyed the controller, so the token is tested after the call and before
        // any member is used.
        if (life.expired()) return;
        // The local strong pointer keeps the slot valid while its entry is erased from onceSlots_.
        if (auto s = weakSlot.lock()) {
            removeEventListener(EVENT_CONNECT, *s);
            std::erase(onceSlots_, s);
        }
    });
    onceSlots_.push_back(slot);
    return *slot;
}

void BaseNetworkController::atConnection(const Function& fun, const List& args) {
    // When online, fun runs before this method returns; otherwise it waits for the next connect
    // event.
    if (netStatus()) {
        callWith(fun, args);
        return;
    }
    addEventListener(EVENT_CONNECT, onceAtConnection(fun, args));
}

void BaseNetworkController::addConnectionListener(const Listener& fun) { addEventListener(EVENT_CONNECT, fun); }
void BaseNetworkController::removeConnectionListener(const Listener& fun) { removeEventListener(EVENT_CONNECT, fun); }
void BaseNetworkController::addDisconnectionListener(const Listener& fun) { addEventListener(EVENT_DISCONNECT, fun); }
void BaseNetworkController::removeDisconnectionListener(const Listener& fun) {
    removeEventListener(EVENT_DISCONNECT, fun);
}

// Downloads.

void BaseNetworkController::keep(const std::shared_ptr<URLLoader>& loader) { loaders_.push_back(loader); }

// This may drop the last owner of the loader, so handlers that still read from it take their own
// shared pointer first.
void BaseNetworkController::release(const URLLoader* loader) {
    std::erase_if(loaders_, [loader](const std::shared_ptr<URLLoader>& l) { return l.get() == loader; });
}

void BaseNetworkController::xmlFailure(const std::string& url, const std::string& eventText, const std::string& text,
                                       const Function& fail, const List& fail_params) {
    // The failure is logged before the callback runs, with the event text and message left empty
    // when no request was made.
    platform::Log::write(std::string(XML_LOAD_ERROR) + std::string(IO_ERROR_AT) + url +
                         std::string(ERROR_EVENT_SEPARATOR) + eventText + " " + text);
    callWith(fail, fail_params);
}

std::shared_ptr<URLLoader> BaseNetworkController::loadXML(const std::string& url, const XmlComplete& onComplete,
                                                          const Function& fail, const List& complete_params,
                                                          const List& fail_params) {
    // Known to be offline: fail runs before the null return. Polling mode skips this test and
    // sends the request whatever online_ says.
    if (netMonitor_ && !netMonitor_->available()) {
        xmlFailure(url, "", "", fail, fail_params);
        return nullptr;
    }
    auto loader = platform::make<URLLoader>();
    // The listeners capture a plain pointer, since a shared one stored inside the loader's own
    // listener would keep the loader alive for good.
    URLLoader* raw = loader.get();
    std::weak_ptr<const void> life = lifeToken();
    loader->addEventListener(Event::COMPLETE, [this, life, raw, url, onComplete, fail, complete_params, fail_params](Event&) {
        if (life.expired()) return;
        // The order matters: hold keeps the loader alive, then release() drops it from loaders_,
        // and raw->data() can still be read below. Releasing before the callbacks also means that
        // a destroy() called from one of them no longer closes this loader.
        auto hold = raw->shared_from_this();
        release(raw);
        platform::XmlDocument document = platform::XmlDocument::parse(raw->data());
        if (!document.ok()) {
            platform::Log::write(std::string(XML_PARSE_ERROR) + document.error());
            // A document that arrives but does not parse takes the same failure path as a network
            // error, under a made-up event whose type is the corrupt-XML text.
            Event corrupt{std::string(XML_CORRUPT)};
            xmlFailure(url, describe(corrupt, 0), "", fail, fail_params);
            return;
        }
        if (onComplete) onComplete(document, complete_params);
    });
    // One handler serves both error kinds. If the event is neither class, the text stays empty and
    // the id stays 0, so the log line shows just the event type.
    auto onError = [this, life, raw, url, fail, fail_params](Event& e) {
        if (life.expired()) return;
        auto hold = raw->shared_from_this();
        release(raw);
        std::string text;
        int id = 0;
        if (auto* io = dynamic_cast<platform::IOErrorEvent*>(&e)) {
            text = io->text();
            id = io->errorID();
        } else if (auto* sec = dynamic_cast<platform::SecurityErrorEvent*>(&e)) {
            text = sec->text();
            id = sec->errorID();
        }
        xmlFailure(url, describe(e, id), text, fail, fail_params);
    };
    loader->addEventListener(platform::IOErrorEvent::IO_ERROR, onError);
    loader->addEventListener(platform::SecurityErrorEvent::SECURITY_ERROR, onError);
    // Kept before load(), so an event raised during that call already finds the entry that
    // release() removes.
    keep(loader);
    loader->load(url);
    return loader;
}

std::shared_ptr<URLLoader> BaseNetworkController::loadData(const std::string& url, const Function& onComplete,
                                                           const Function& fail, const List& complete_params,
                                                           const List& fail_params, const Value& context) {
    // Same offline rule as loadXML(), but nothing is logged here.
    if (netMonitor_ && !netMonitor_->available()) {
        callWith(fail, fail_params);
        return nullptr;
    }
    // The platform's picture loader takes no context; it is kept only to be passed along.
    const Value useContext = context.isUndefined() ? loaderContext : context;
    (void)useContext;
    auto loader = platform::make<URLLoader>();
    loader->setDataFormat(URLLoader::DataFormat::Binary);
    URLLoader* raw = loader.get();
    std::weak_ptr<const void> life = lifeToken();
    loader->addEventListener(Event::COMPLETE, [this, life, raw, onComplete, complete_params](Event&) {
        if (life.expired()) return;
        auto hold = raw->shared_from_this();
        release(raw);
        // PNG and JPEG only; other bytes end the load with neither callback.
        auto picture = platform::make<platform::ImageLoader>();
        // The picture's listener holds the picture by plain pointer for the same reason as raw: a
        // shared one would form a cycle.
        picture->addEventListener(Event::COMPLETE, [onComplete, complete_params, picture = picture.get()](Event&) {
            // The decoded content goes in front of the caller's parameters, so complete_params of
            // [7] reaches onComplete as [content, 7].
            List args{Value(picture->content())};
            args.insert(args.end(), complete_params.begin(), complete_params.end());
            callWith(onComplete, args);
        });
        picture->addEventListener(platform::IOErrorEvent::IO_ERROR, [url = raw->finalUrl()](Event& e) {
            auto* io = dynamic_cast<platform::IOErrorEvent*>(&e);
            platform::Log::write(std::string(PICTURE_NOT_DECODED) + url + " " + (io ? io->text() : ""));
        });
        picture->loadBytes(raw->bytes());
    });
    auto onError = [this, life, raw, fail, fail_params](Event&) {
        if (life.expired()) return;
        auto hold = raw->shared_from_this();
        release(raw);
        callWith(fail, fail_params);
    };
    loader->addEventListener(platform::IOErrorEvent::IO_ERROR, onError);
    loader->addEventListener(platform::SecurityErrorEvent::SECURITY_ERROR, onError);
    keep(loader);
    loader->load(url);
    return loader;
}

}  // namespace trelk::force
