#pragma once
// The promo interstitial: one of the maker's other games as a picture card in the middle of a
// dimmed screen. preload() sizes it for the game area, builds the card and asks for the
// promotion document; the pictures of the list for the area's orientation then load one after
// another, and the first makes it ready. Opening picks an entry whose picture is loaded and
// whose game is not installed; a press on the picture opens the entry's link and closes the
// card, a press on the close mark closes it, and a press on the dimmed area does nothing.
//
// Events: "event_available" (the first picture), "event_loaded" (every picture of a non-empty
// list tried) and "event_close" at the end of every close(), each call its own.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "more_games/Z_AnimationObject.h"
#include "more_games/Z_CoreClip.h"
#include "more_games/Z_Image_Ad.h"
#include "platform/xml/XmlDocument.h"

namespace platform {
class Bitmap;
class DisplayObjectContainer;
}  // namespace platform

namespace more_games {

class CrossPromotion;

class Interstitial : public Z_CoreClip {
public:
    static constexpr double BASE_WIDTH = 900;
    static constexpr double BASE_HEIGHT = 500;
    static constexpr double OPEN_MS = 500;
    static constexpr double CLOSE_FADE_MS = 200;
    static constexpr double CLOSE_MS = 250;
    static constexpr double SWITCH_MS = 8000;
    static constexpr double OVERLAY_ALPHA = 0.8;
    static constexpr double CORNER = 35;
    static constexpr double OUTLINE = 3;
    static constexpr std::uint32_t OUTLINE_COLOUR = 0xFFD801;
    static constexpr double CLOSE_SCALE = 0.9;

    static constexpr std::string_view GAME_SIZES = "#CrossPromotion# Game sizes-> width:";
    static constexpr std::string_view SIZES_HEIGHT = " x height:";
    static constexpr std::string_view SIZES_RATIO = " >> ratio to scale MG:";
    static constexpr std::string_view SIZES_PORTRAIT = " ...... Is portrait:";
    static constexpr std::string_view NOT_VALID = "#CrossPromotion#!!!!! XML IS NOT VALID. PLEASE CHECK IT ASAP! Error is at MORE Games tags";
    static constexpr std::string_view NONE_AVAILABLE = "#CrossPromotion# There is no interstitial avaiable";
    static constexpr std::string_view AD_EXISTS = "~Ad exists";
    static constexpr std::string_view NOT_READY = "#CrossPromotion# Interstitials not ready";
    static constexpr std::string_view NO_VALID = "#CrossPromotion# No valid interstitial";
    static constexpr std::string_view OPENING = "#CrossPromotion# Openning interstitial:>";
    static constexpr std::string_view CLOSING = "#CrossPromotion# Closing interstitial <:";
    static constexpr std::string_view CATEGORY = "interstitial";
    static constexpr std::string_view VIEW = "/view/interstitial";
    static constexpr std::string_view CLICK = "/click/interstitial";
    // The document's lists for a landscape or square area and for a portrait one.
    static constexpr std::string_view LANDSCAPE_LIST = "interstitial";
    static constexpr std::string_view PORTRAIT_LIST = "interstitial_portrait";
    // The module draws its start index from a random stream of its own.
    static constexpr std::string_view RANDOM_STREAM = "more_games";

    Interstitial();
    ~Interstitial() override;
    [[nodiscard]] std::string className() const override { return "Interstitial"; }

    void preload(double width, double height);
    [[nodiscard]] bool isReady() const { return ready_; }
    [[nodiscard]] bool isActive() const { return active_; }
    // Opens from a random start index.
    void showR(platform::DisplayObjectContainer* parent);
    bool show(platform::DisplayObjectContainer* parent, int start_image_number);
    void close();
    void destroy();
    [[nodiscard]] int length() const { return static_cast<int>(adList.size()); }
    // After SWITCH_MS shows the next valid entry after `after`; nothing in the game starts it.
    void startTimedSwitch(int after);
    // Cancels the module's waits and timers of this interstitial (the module is going).
    void stopWork();

    // The entries of the document's list for an orientation, in document order.
    [[nodiscard]] static std::vector<Z_Image_Ad> readEntries(const platform::XmlDocument& document, bool portrait);

    void setReference(CrossPromotion* module);
    [[nodiscard]] std::string gameName() const;

    double offsetX = 50;
    double offsetY = 50;
    double baseWidth = BASE_WIDTH;
    double baseHeight = BASE_HEIGHT;
    bool portrait = false;
    double gameWidth = 0;
    double gameHeight = 0;
    double baseScale = 1;
    double baseX = 0;
    double baseY = 0;
    std::string xml_link;
    CrossPromotion* reference = nullptr;
    std::shared_ptr<platform::Sprite> overlay;
    std::shared_ptr<platform::Sprite> container;
    std::shared_ptr<Z_CoreClip> image_holder;
    std::shared_ptr<platform::Sprite> closeHolder;
    std::vector<Z_Image_Ad> adList;

    // The entry on show: its index, link, package id and picture address.
    [[nodiscard]] int shownIndex() const { return shownIndex_; }
    [[nodiscard]] const std::string& shownLink() const { return shownLink_; }
    [[nodiscard]] const std::string& shownApk() const { return shownApk_; }

private:
    void buildCard();
    void onDocument(const platform::XmlDocument& document);
    void loadPicture(int k);
    void becomeReady();
    [[nodiscard]] bool valid(const Z_Image_Ad& entry) const;
    [[nodiscard]] int findValid(int start) const;
    void showEntry(const Z_Image_Ad& entry);
    void onClosePress();
    void onPicturePress();
    void stopOpening();

    bool built_ = false;
    bool ready_ = false;
    bool active_ = false;
    bool stopped_ = false;
    std::weak_ptr<const void> referenceLife_;
    std::shared_ptr<platform::Bitmap> shown_;
    int shownIndex_ = -1;
    std::string shownLink_;
    std::string shownApk_;
    std::string shownImage_;
    std::vector<std::shared_ptr<Z_AnimationObject>> opening_;
    std::uint64_t switchCall_ = 0;
};

}  // namespace more_games
