/*
 * Fetches an XML document through a URLLoader and hands the parsed result to a callback. loadXml
 * gives the loader's three endings one shared closure, which drops the loader and passes the text
 * to finish. close abandons a running load; the destructor and each new loadXml go through it too.
 */
#include "ads/Load_xml_asset.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/net/IOErrorEvent.h"
#include "platform/net/SecurityErrorEvent.h"
#include "platform/net/URLLoader.h"

namespace ads {

Load_xml_asset::Load_xml_asset() = default;

Load_xml_asset::~Load_xml_asset() { close(); }

void Load_xml_asset::loadXml(const std::string& path, Handler onComplete) {
    close();
    path_ = path;
    onComplete_ = std::move(onComplete);
    loader_ = platform::make<platform::URLLoader>();
    std::weak_ptr<platform::URLLoader> mine = loader_;
    // The loader's listeners hold this closure, so a strong pointer in it would keep the loader
    // alive in a cycle. An ending from a loader already closed or replaced fails the comparison
    // and is ignored.
    auto ended = [this, mine](bool ok) {
        auto l = mine.lock();
        if (!l || l != loader_) return;
        const std::string text = ok ? l->data() : std::string();
        // Its listeners go with it, whatever the outcome.
        l->removeAllListeners();
        loader_.reset();
        finish(ok, text);
    };
    loader_->addEventListener(platform::Event::COMPLETE, platform::Listener([ended] { ended(true); }));
    loader_->addEventListener(platform::IOErrorEvent::IO_ERROR, platform::Listener([ended] { ended(false); }));
    loader_->addEventListener(platform::SecurityErrorEvent::SECURITY_ERROR, platform::Listener([ended] { ended(false); }));
    loader_->load(path);
}

void Load_xml_asset::finish(bool ok, const std::string& text) {
    // Moved out before the call, because the handler may start another load here, which sets a new
    // onComplete_ and path_.
    Handler handler = std::move(onComplete_);
    onComplete_ = nullptr;
    const std::string notFound = std::string(XML_NOT_FOUND) + path_;
    try {
        if (!ok) {
            platform::Log::write(notFound);
            if (handler) handler(false, nullptr);
            return;
        }
        const platform::XmlDocument document = platform::XmlDocument::parse(text);
        if (!document.ok()) {
            platform::Log::write(notFound);
            return;
        }
        if (handler) handler(true, &document);
    } catch (const std::exception& e) {
        platform::Log::write(notFound);
        platform::Log::write(std::string("  ") + e.what());
    }
}

void Load_xml_asset::close() {
    onComplete_ = nullptr;
    if (!loader_) return;
    loader_->removeAllListeners();
    loader_->close();
    loader_.reset();
}

bool Load_xml_asset::loading() const { return loader_ != nullptr; }

}  // namespace ads
