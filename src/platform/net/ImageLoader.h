#pragma once
// Loads a picture from a URL (or from bytes in hand) into a smoothed Bitmap. Reports
// "progress" as the bytes arrive (the last with every byte), then "complete" with content(),
// or "ioError". Only PNG and JPEG are decoded,
// judged by their content; anything else is an error. A load that was closed or replaced
// touches nothing when its answer arrives.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/events/EventDispatcher.h"
#include "platform/net/URLLoader.h"

namespace platform {

class ImageLoader : public EventDispatcher {
public:
    explicit ImageLoader(HttpClient* client = nullptr);
    ~ImageLoader() override;
    [[nodiscard]] std::string className() const override { return "ImageLoader"; }

    void load(const std::string& url);
    // Decodes at once; the events are raised before this returns.
    void loadBytes(const std::vector<std::uint8_t>& bytes);
    void close();

    // The loaded picture (null until complete).
    [[nodiscard]] const std::shared_ptr<Bitmap>& content() const { return content_; }
    [[nodiscard]] BitmapDataPtr bitmapData() const { return content_ ? content_->bitmapData() : nullptr; }
    [[nodiscard]] const std::string& url() const { return url_; }

private:
    void decode(const std::vector<std::uint8_t>& bytes);
    void fail(const std::string& text, int id);
    std::shared_ptr<URLLoader> loader_;
    HttpClient* client_;
    std::shared_ptr<Bitmap> content_;
    std::string url_;
};

}  // namespace platform
