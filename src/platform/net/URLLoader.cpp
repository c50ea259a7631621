/*
 * Translates the callbacks of one HttpClient request into events on the loader. load() cancels the
 * previous request, clears the old results and installs handlers that fill the fields before
 * dispatching. request_ holds the running request's id, and 0 means idle; close() and loading()
 * both depend on that.
 */
#include "platform/net/URLLoader.h"

#include <memory>

#include "platform/net/HTTPStatusEvent.h"
#include "platform/net/IOErrorEvent.h"
#include "platform/net/ProgressEvent.h"
#include "platform/net/SecurityErrorEvent.h"

namespace platform {

URLLoader::URLLoader(HttpClient* client) : client_(client ? *client : HttpClient::shared()) {}

URLLoader::~URLLoader() { close(); }

void URLLoader::load(const URLRequest& request) {
    close();
    bytes_.clear();
    status_ = 0;
    finalUrl_.clear();
    std::weak_ptr<const void> life = lifeToken();
    // Keeps the loader alive while it dispatches, when it is shared.
    auto guard = [this] { return weak_from_this().lock(); };

    HttpClient::Handlers handlers;
    handlers.onStatus = [this, life, guard](int status) {
        if (life.expired()) return;
        auto keep = guard();
        status_ = status;
        HTTPStatusEvent event(std::string(HTTPStatusEvent::HTTP_STATUS), status);
        dispatchEvent(event);
    };
    handlers.onProgress = [this, life, guard](std::size_t loaded, std::size_t total) {
        if (life.expired()) return;
        // With a known total of 500, a report of 200 goes out, but 500 is held back because
        // onComplete sends 500 of 500 itself. An unknown total is 0, so those reports all pass.
        if (total > 0 && loaded >= total) return;  // the whole body is reported with complete
        auto keep = guard();
        ProgressEvent progress(std::string(ProgressEvent::PROGRESS), loaded, total);
        dispatchEvent(progress);
    };
    handlers.onComplete = [this, life, guard](HttpClient::Response& response) {
        if (life.expired()) return;
        auto keep = guard();
        // Cleared before any dispatch: listeners see loading() as false, and if one starts a new
        // load(), its id is not wiped afterwards.
        request_ = 0;
        bytes_ = std::move(response.body);
        finalUrl_ = std::move(response.finalUrl);
        ProgressEvent progress(std::string(ProgressEvent::PROGRESS), bytes_.size(), bytes_.size());
        dispatchEvent(progress);
        dispatchEvent(Event(std::string(Event::COMPLETE)));
    };
    handlers.onError = [this, life, guard](const HttpClient::Error& error) {
        if (life.expired()) return;
        auto keep = guard();
        request_ = 0;
        if (error.kind == HttpClient::ErrorKind::Security) {
            SecurityErrorEvent event(std::string(SecurityErrorEvent::SECURITY_ERROR), error.text, error.errorId);
            dispatchEvent(event);
        } else {
            IOErrorEvent event(std::string(IOErrorEvent::IO_ERROR), error.text, error.errorId);
            dispatchEvent(event);
        }
    };
    HttpClient::Options options;
    options.idleTimeoutMs = request.idleTimeout();
    // Relies on get() never calling back synchronously; a handler run inside it would clear
    // request_ before this assignment stored the finished id. Options not set here keep their
    // defaults, among them the 30000 ms total limit.
    request_ = client_.get(request.url(), std::move(handlers), options);
}

void URLLoader::close() {
    if (request_ == 0) return;
    client_.cancel(request_);
    request_ = 0;
}

}  // namespace platform
