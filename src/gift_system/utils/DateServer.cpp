#include "gift_system/utils/DateServer.h"

#include <utility>

#include "platform/core/Settings.h"
#include "platform/core/Value.h"
#include "platform/events/Event.h"
#include "platform/net/IOErrorEvent.h"
#include "platform/net/SecurityErrorEvent.h"
#include "platform/net/URLLoader.h"
#include "platform/net/URLRequest.h"

namespace gift_system::utils {

std::string DateServer::address() {
    return platform::Settings::current().get(platform::Settings::REWARD_SERVER) + std::string(DATE_PATH);
}

void DateServer::getData(Callback callback) {
    drop();
    callback_ = std::move(callback);
    loader_ = platform::make<platform::URLLoader>(client_);
    loader_->setDataFormat(platform::URLLoader::DataFormat::Text);
    loader_->addEventListener(platform::Event::COMPLETE, [this](platform::Event&) { onComplete(); });
    // No error handling of its own: a failed request only lets go of its loader.
    loader_->addEventListener(platform::IOErrorEvent::IO_ERROR, [this](platform::Event&) { drop(); });
    loader_->addEventListener(platform::SecurityErrorEvent::SECURITY_ERROR, [this](platform::Event&) { drop(); });
    loader_->load(platform::URLRequest(address()));
}

void DateServer::onComplete() {
    // Let go first, so a callback that asks again on this object starts clean; the loader's own
    // dispatch keeps it alive until this handler returns.
    auto loader = std::move(loader_);
    auto callback = std::move(callback_);
    const double seconds = platform::parseNumber(loader ? loader->data() : std::string());
    if (callback) callback(seconds);
}

void DateServer::drop() {
    // A loader dropped from its own handler lives on until its dispatch ends.
    loader_.reset();
    callback_ = nullptr;
}

}  // namespace gift_system::utils
