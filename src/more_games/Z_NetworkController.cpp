/*
 * Watches reachability through one shared instance and runs text and picture loads with a
 * deadline. A load lives in loads_ from begin() to end(), and completion, error and deadline
 * compete to end it: the first to find it there removes it and calls back, and the others find it
 * gone and return. Handlers hold loads weakly and check the controller's life token before
 * touching it. linkToNet() has to come first, since without an instance netStatus() is false and
 * atConnection() keeps nothing.
 */
#include "more_games/Z_NetworkController.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/core/StaticReset.h"
#include "platform/net/IOErrorEvent.h"
#include "platform/net/ImageLoader.h"
#include "platform/net/SecurityErrorEvent.h"
#include "platform/net/StatusEvent.h"
#include "platform/net/URLLoader.h"
#include "platform/net/URLMonitor.h"
#include "platform/time/Timer.h"

namespace more_games {

using platform::Event;
using platform::List;
using platform::Value;

namespace {

std::shared_ptr<Z_NetworkController>& shared() {
    static std::shared_ptr<Z_NetworkController> instance;
    return instance;
}

// An error event as a log line shows it.
std::string describe(std::string_view kind, std::string_view type, int errorID) {
    std::string text = "[" + std::string(kind) + " type=\"" + std::string(type) + "\"";
    // With no id the part is left out, as in [ErrorEvent type="XML is corrupt"].
    if (errorID != 0) text += " errorID=" + std::to_string(errorID);
    return text + "]";
}

}  // namespace

namespace {
const bool staticsRegistered = platform::StaticReset::add("more_games::Z_NetworkController", &Z_NetworkController::shutdown);
}  // namespace

// One load in progress: its loader and the deadline that ends it.
struct Z_NetworkController::Load {
    std::shared_ptr<platform::URLLoader> text;
    std::shared_ptr<platform::ImageLoader> picture;
    std::uint64_t deadline = 0;
    void close() {
        if (text) text->close();
        if (picture) picture->close();
        // Zero means no call is pending, so closing twice cancels once.
        if (deadline) platform::DelayedCall::cancel(deadline);
        deadline = 0;
    }
};

Z_NetworkController::Z_NetworkController() {
    // linkToNet() passes this check because it stores the pointer only after construction has
    // finished.
    if (shared()) throw std::logic_error(std::string(SECOND_INSTANCE));
}

Z_NetworkController::~Z_NetworkController() { stop(); }

std::shared_ptr<Z_NetworkController> Z_NetworkController::instance() { return shared(); }

std::string Z_NetworkController::BASE_URL() { return platform::Settings::current().get(platform::Settings::PROMOTION_PROBE); }

void Z_NetworkController::linkToNet() {
    if (shared()) return;
    shared() = platform::make<Z_NetworkController>();
    // Started after being stored, so that code reacting to the monitor already reaches this
    // instance through netStatus().
    shared()->start();
}

bool Z_NetworkController::netStatus() {
    auto& i = shared();
    return i && i->netMonitor_ && i->netMonitor_->available();
}

void Z_NetworkController::atConnection(Callback fun, List args) {
    if (netStatus()) {
        if (fun) fun(args);
        return;
    }
    auto i = shared();
    // Without an instance fun is dropped: neither called now nor kept for later.
    if (!i) return;
    // The listener unregisters itself before the work runs, so it runs once.
    auto slot = std::make_shared<platform::Listener>();
    std::weak_ptr<platform::Listener> weakSlot = slot;
    // The instance stores this listener, so a strong pointer back to it would keep both alive for
    // good.
    std::weak_ptr<Z_NetworkController> weakSelf = i;
    *slot = platform::Listener([weakSelf, weakSlot, fun, args](Event&) {
        // Both locks last until fun returns, so fun may call shutdown() without freeing the
        // controller or the slot under the running listener.
        auto self = weakSelf.lock();
        auto me = weakSlot.lock();
        if (self && me) {
            self->removeConnectionListener(*me);
            std::erase(self->onceSlots_, me);
        }
        if (fun) fun(args);
    });
    i->addConnectionListener(*slot);
    i->onceSlots_.push_back(slot);
}

void Z_NetworkController::shutdown() {
    // Stopped explicitly, because a caller still holding instance() would delay the destructor and
    // leave loads running.
    if (auto i = shared()) i->stop();
    shared().reset();
}

void Z_NetworkController::start() {
    netMonitor_ = platform::make<platform::URLMonitor>(BASE_URL());
    netMonitor_->addEventListener(platform::StatusEvent::STATUS, listener(this, &Z_NetworkController::onMonitorStatus));
    netMonitor_->start();
}

void Z_NetworkController::stop() {
    if (netMonitor_) {
        netMonitor_->removeEventListener(platform::StatusEvent::STATUS,
                                         listener(this, &Z_NetworkController::onMonitorStatus));
        netMonitor_->stop();
    }
    // Emptied before the loads are closed: an event raised by close() then fails the membership
    // check in its handler and reaches no callback.
    auto loads = std::move(loads_);
    loads_.clear();
    for (const auto& load : loads) load->close();
    removeAllEventListeners();
    // Work still waiting in atConnection() is discarded here without being run.
    onceSlots_.clear();
}

void Z_NetworkController::onMonitorStatus(Event& event) {
    auto* status = dynamic_cast<platform::StatusEvent*>(&event);
    if (!status) return;
    // A status code other than these two raises no event.
    if (status->code() == platform::URLMonitor::AVAILABLE) dispatchEvent(Event{std::string(EVENT_CONNECT)});
    else if (status->code() == platform::URLMonitor::UNAVAILABLE) dispatchEvent(Event{std::string(EVENT_DISCONNECT)});
}

std::shared_ptr<Z_NetworkController::Load> Z_NetworkController::begin(const std::string&) {
    auto load = std::make_shared<Load>();
    // This set is what keeps the load and its loader alive once loadXML() or loadImage() has
    // returned.
    loads_.insert(load);
    return load;
}

void Z_NetworkController::end(const std::shared_ptr<Load>& load) {
    load->close();
    loads_.erase(load);
}

bool Z_NetworkController::loadXML(const std::string& url, XmlComplete onComplete, Callback fail, List complete_params,
                                  std::optional<List> fail_params) {
    if (!netStatus()) return false;
    auto load = begin(url);
    // The load owns the loader and the loader's listeners hold this pointer, so a strong one would
    // close a cycle.
    std::weak_ptr<Load> weakLoad = load;
    std::weak_ptr<const void> life = lifeToken();
    // The one way out of a failed attempt: the log line, then fail.
    auto failure = [this, life, weakLoad, url, fail, fail_params](const std::string& eventText, const std::string& text) {
        if (life.expired()) return;
        auto held = weakLoad.lock();
        // Membership decides who ends the load: an error that arrives after the deadline has fired
        // stops here, so fail runs once.
        if (!held || !loads_.count(held)) return;
        // Ended before fail is called, so fail sees loading() without this load and may start
        // another. No member is touched afterwards, which lets fail shut the controller down.
        end(held);
        const std::string what = std::string(IO_ERROR_AT) + url + std::string(EVENT_SEPARATOR) + eventText + " " + text;
        platform::Log::write(std::string(XML_LOAD_ERROR) + what);
        // An empty fail_params still counts as given: fail then receives an empty list, not the
        // error text.
        if (fail) fail(fail_params ? *fail_params : List{Value(what)});
    };
    load->text = platform::make<platform::URLLoader>();
    // A plain pointer, since a shared one in the loader's own listener would keep the loader alive
    // forever. The handlers turn it into a shared one while they run, because end() may drop the
    // last other owner.
    platform::URLLoader* raw = load->text.get();
    load->text->addEventListener(Event::COMPLETE, [this, life, weakLoad, raw, failure, onComplete, complete_params](Event&) {
        if (life.expired()) return;
        auto hold = raw->shared_from_this();  // the loader outlives its own event
        auto held = weakLoad.lock();
        if (!held || !loads_.count(held)) return;
        // Parsed before end() so that the data is read while the loader is still open. The load
        // stays in loads_ until the outcome is known, as failure() needs to find it there.
        const platform::XmlDocument document = platform::XmlDocument::parse(raw->data());
        if (!document.ok()) {
            // Not the document (a captive portal's page, a cut-off reply): tried again like a lost one.
            failure(describe("ErrorEvent", XML_CORRUPT, 0), document.error());
            return;
        }
        end(held);
        if (onComplete) onComplete(document, complete_params);
    });
    auto onError = [failure, raw](Event& e) {
        auto hold = raw->shared_from_this();
        auto* error = dynamic_cast<platform::ErrorEvent*>(&e);
        const bool security = dynamic_cast<platform::SecurityErrorEvent*>(&e) != nullptr;
        failure(describe(security ? "SecurityErrorEvent" : "IOErrorEvent", e.type(), error ? error->errorID() : 0),
                error ? error->text() : std::string());
    };
    load->text->addEventListener(platform::IOErrorEvent::IO_ERROR, onError);
    load->text->addEventListener(platform::SecurityErrorEvent::SECURITY_ERROR, onError);
    load->deadline = platform::DelayedCall::schedule(LOAD_LIMIT_MS, [failure, weakLoad] {
        // This call has already fired, so its id is cleared to keep close() from cancelling it.
        if (auto held = weakLoad.lock()) held->deadline = 0;
        failure(describe("IOErrorEvent", platform::IOErrorEvent::IO_ERROR, platform::HttpClient::STREAM_ERROR),
                "no answer within " + std::to_string(LOAD_LIMIT_MS) + " ms");
    });
    // Begun last: a reply or an error raised from within load() finds the listeners and the
    // deadline in place. True therefore means started, not succeeded.
    load->text->load(url);
    return true;
}

bool Z_NetworkController::loadImage(const std::string& url, ImageComplete onComplete, Callback fail,
                                    List complete_params, std::optional<List> fail_params) {
    if (!netStatus()) return false;
    auto load = begin(url);
    std::weak_ptr<Load> weakLoad = load;
    std::weak_ptr<const void> life = lifeToken();
    // Works as in loadXML(), but writes no log line, and the default text names only the address.
    auto failure = [this, life, weakLoad, url, fail, fail_params] {
        if (life.expired()) return;
        auto held = weakLoad.lock();
        if (!held || !loads_.count(held)) return;
        end(held);
        if (fail) fail(fail_params ? *fail_params : List{Value(std::string(IO_ERROR_AT) + url)});
    };
    load->picture = platform::make<platform::ImageLoader>();
    platform::ImageLoader* raw = load->picture.get();
    load->picture->addEventListener(Event::COMPLETE, [this, life, weakLoad, raw, onComplete, complete_params](Event&) {
        if (life.expired()) return;
        auto hold = raw->shared_from_this();  // the loader outlives its own event
        auto held = weakLoad.lock();
        if (!held || !loads_.count(held)) return;
        // Taken out of the loader before end() closes it; the local pointer keeps the picture for
        // onComplete.
        auto picture = raw->content();
        end(held);
        if (onComplete) onComplete(picture, complete_params);
    });
    load->picture->addEventListener(platform::IOErrorEvent::IO_ERROR, [failure, raw](Event&) {
        auto hold = raw->shared_from_this();
        failure();
    });
    load->deadline = platform::DelayedCall::schedule(LOAD_LIMIT_MS, [failure, weakLoad] {
        if (auto held = weakLoad.lock()) held->deadline = 0;
        failure();
    });
    load->picture->load(url);
    return true;
}

}  // namespace more_games
