/*
 * Fetches or accepts picture bytes and turns them into a Bitmap, announcing progress and the
 * outcome as events. load() hangs its listeners on a new URLLoader, and the finished body goes to
 * decode(), which loadBytes() calls directly. Both ways end in "complete" or, through fail(), in
 * "ioError".
 */
#include "platform/net/ImageLoader.h"

#include "platform/net/IOErrorEvent.h"
#include "platform/net/ProgressEvent.h"
#include "platform/net/SecurityErrorEvent.h"

namespace platform {

ImageLoader::ImageLoader(HttpClient* client) : client_(client) {}

ImageLoader::~ImageLoader() { close(); }

void ImageLoader::load(const std::string& url) {
    close();
    content_.reset();
    url_ = url;
    // A fresh loader per load: answers of a replaced one have nowhere to go.
    loader_ = std::make_shared<URLLoader>(client_);
    loader_->setDataFormat(URLLoader::DataFormat::Binary);
    std::weak_ptr<URLLoader> mine = loader_;
    std::weak_ptr<const void> life = lifeToken();
    loader_->addEventListener(ProgressEvent::PROGRESS, Listener([this, mine, life](ProgressEvent& e) {
        // A listener acts only while its own loader is still loader_; after another load() or
        // close() the comparison fails and the late event is dropped. The life token is tested
        // before loader_ is read, because the ImageLoader itself may be gone.
        auto l = mine.lock();
        if (life.expired() || !l || l != loader_) return;
        auto keep = weak_from_this().lock();
        ProgressEvent progress(std::string(ProgressEvent::PROGRESS), e.bytesLoaded(), e.bytesTotal());
        dispatchEvent(progress);
    }));
    loader_->addEventListener(Event::COMPLETE, Listener([this, mine, life] {
        auto l = mine.lock();
        if (life.expired() || !l || l != loader_) return;
        auto keep = weak_from_this().lock();
        std::vector<std::uint8_t> bytes = l->bytes();
        // loader_ is cleared before listeners run, so a close() from one of them finds nothing to
        // cancel. The local l still owns the URLLoader, which is in the middle of its own
        // dispatch.
        loader_.reset();
        ProgressEvent progress(std::string(ProgressEvent::PROGRESS), bytes.size(), bytes.size());
        dispatchEvent(progress);
        decode(bytes);
    }));
    loader_->addEventListener(IOErrorEvent::IO_ERROR, Listener([this, mine, life](IOErrorEvent& e) {
        auto l = mine.lock();
        if (life.expired() || !l || l != loader_) return;
        auto keep = weak_from_this().lock();
        loader_.reset();
        fail(e.text(), e.errorID());
    }));
    loader_->addEventListener(SecurityErrorEvent::SECURITY_ERROR, Listener([this, mine, life] {
        auto l = mine.lock();
        if (life.expired() || !l || l != loader_) return;
        auto keep = weak_from_this().lock();
        loader_.reset();
        // A security failure also leaves as "ioError", told apart by its id 2048.
        fail("Security error loading " + url_, 2048);
    }));
    loader_->load(url);
}

void ImageLoader::loadBytes(const std::vector<std::uint8_t>& bytes) {
    close();
    content_.reset();
    url_.clear();
    decode(bytes);
}

void ImageLoader::close() {
    if (!loader_) return;
    loader_->close();
    loader_.reset();
}

void ImageLoader::decode(const std::vector<std::uint8_t>& bytes) {
    ImageError error;
    auto data = BitmapData::decode(bytes, &error);
    if (!data) {
        fail("Error #2124: Loaded file is an unknown type. " + error.message, 2124);
        return;
    }
    // content_ is set before the event goes out, so a "complete" listener can read it. On failure
    // it stays null, because both callers reset it first.
    content_ = std::make_shared<Bitmap>(data, true);
    Event done{std::string(Event::COMPLETE)};
    dispatchEvent(done);
}

void ImageLoader::fail(const std::string& text, int id) {
    IOErrorEvent ev(std::string(IOErrorEvent::IO_ERROR), text, id);
    dispatchEvent(ev);
}

}  // namespace platform
