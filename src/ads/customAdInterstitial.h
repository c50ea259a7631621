#pragma once
// The own image interstitial: keeps the picture of the front entry of a shuffled list
// preloaded; when its slot comes, shows it over the whole visible area in a holder (the
// library clip `interstitialHolder`, or the caller's) with a close button in the top-right
// corner, closes by itself after expireTime seconds, then preloads the next entry. A tap on the
// picture opens its link. A slot whose picture has not loaded ends at once and moves on.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/CustomAdDocument.h"
#include "platform/display/Sprite.h"

namespace platform {
class Bitmap;
class DisplayObject;
class DisplayObjectContainer;
class ImageLoader;
class Stage;
}  // namespace platform

namespace ads {

class customAdInterstitial : public platform::Sprite {
public:
    static constexpr std::string_view LOG_PREFIX = "[CUSTOM INTERSTITIAL]: ";
    static constexpr std::string_view HOLDER_SYMBOL = "interstitialHolder";
    static constexpr std::string_view CLOSE_BTN = "closeBtn";
    static constexpr std::string_view BACKGROUND = "background";
    static constexpr std::string_view PICTURE_NAME = "customAdPicture";
    static constexpr double DEFAULT_EXPIRE_TIME = 10.0;
    static constexpr std::string_view IMAGE_ERROR =
        "There has been an error loading the image. The server may be busy. Refresh the page and try again.";

    explicit customAdInterstitial(platform::Stage* stage);
    ~customAdInterstitial() override;
    [[nodiscard]] std::string className() const override { return "customAdInterstitial"; }

    void init(const CustomAdDocument& document, std::function<void()> onComplete, std::function<void()> loadingComplete);
    // holder: a clip with a `closeBtn` child to show the picture in, or null for the library's.
    void showInterstitial(const std::shared_ptr<platform::DisplayObject>& holder);
    void hideInterstitial();
    // Cancels the close, the load and the holder (the module is ending); calls nobody.
    void destroy();

    bool allowTrace = true;

    [[nodiscard]] const std::vector<CustomAdDocument::Entry>& interstitialsArray() const { return interstitialsArray_; }
    [[nodiscard]] bool showing() const { return adsContainer_ != nullptr; }
    [[nodiscard]] bool pictureLoaded() const;
    [[nodiscard]] bool loaderExists() const { return myLoader_ != nullptr; }
    [[nodiscard]] double expireTime() const { return expireTime_; }
    [[nodiscard]] const std::shared_ptr<platform::DisplayObjectContainer>& adsContainer() const { return adsContainer_; }

private:
    void customTrace(std::string_view text) const;
    void collect();
    void preload();
    void next();
    void onLoadEnded(bool ok);
    void onCloseTap();
    void onPictureTap();
    void stopLoader();

    std::weak_ptr<platform::Stage> stage_;
    CustomAdDocument category_xml_;
    std::vector<CustomAdDocument::Entry> interstitialsArray_;
    double expireTime_ = DEFAULT_EXPIRE_TIME;
    std::shared_ptr<platform::ImageLoader> myLoader_;
    bool loadEnded_ = false;
    std::uint64_t myTimer_ = 0;  // the pending automatic close
    std::shared_ptr<platform::DisplayObjectContainer> adsContainer_;
    std::shared_ptr<platform::DisplayObject> closeBtn_;
    std::shared_ptr<platform::Bitmap> picture_;
    std::function<void()> onComplete_;
    std::function<void()> loadingComplete_;
    double ratio_ = 1.0, wr_ = 720.0, hr_ = 1280.0;
    bool arrangeByWidth_ = false;
};

}  // namespace ads
