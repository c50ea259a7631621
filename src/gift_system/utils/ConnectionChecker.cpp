/*
 * Probes connectivity once and reports the outcome as an event. check() starts the loader, its
 * three handlers lead to finish(), and finish() raises a single success or error event. loader_
 * marks a probe in flight and answered_ a finished one, so a second check() does nothing.
 */
#include "gift_system/utils/ConnectionChecker.h"

#include <utility>

#include "platform/core/Settings.h"
#include "platform/events/Event.h"
#include "platform/net/IOErrorEvent.h"
#include "platform/net/SecurityErrorEvent.h"
#include "platform/net/URLLoader.h"
#include "platform/net/URLRequest.h"

namespace gift_system::utils {

ConnectionChecker::ConnectionChecker(platform::HttpClient* client, std::string address)
    : client_(client), address_(std::move(address)) {
    if (address_.empty()) address_ = platform::Settings::current().get(platform::Settings::GIFT_PROBE_PAGE);
}

ConnectionChecker::~ConnectionChecker() {
    // The handlers hold a raw this, so a load still running must not outlive the checker.
    if (loader_) loader_->close();
}

void ConnectionChecker::check() {
    if (loader_ || answered_) return;  // one probe per checker
    if (address_.empty()) {
        // This error is raised inside check() itself, so listeners must be attached before the
        // call.
        finish(EVENT_ERROR);
        return;
    }
    loader_ = platform::make<platform::URLLoader>(client_);
    loader_->setDataFormat(platform::URLLoader::DataFormat::Text);
    loader_->addEventListener(platform::Event::COMPLETE, [this](platform::Event&) { onComplete(); });
    loader_->addEventListener(platform::IOErrorEvent::IO_ERROR, [this](platform::Event&) { finish(EVENT_ERROR); });
    loader_->addEventListener(platform::SecurityErrorEvent::SECURITY_ERROR,
                              [this](platform::Event&) { finish(EVENT_ERROR); });
    platform::URLRequest request(address_);
    request.setIdleTimeout(IDLE_TIMEOUT_MS);
    loader_->load(request);
}

void ConnectionChecker::onComplete() {
    const auto body = loader_ ? loader_->data() : std::string();
    finish(!body.empty() && body.find(checkText_) != std::string::npos ? EVENT_SUCCESS : EVENT_ERROR);
}

void ConnectionChecker::finish(std::string_view type) {
    if (answered_) return;
    // Set before dispatching, so a listener that calls check() again gets no second probe or
    // event.
    answered_ = true;
    loader_.reset();
    dispatchEvent(platform::Event(std::string(type)));
}

}  // namespace gift_system::utils
