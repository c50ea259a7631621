#pragma once
// The More Games panel's banner strip: it rotates through the document's banner entries, each
// shown at least 10 s, for the whole run whether the panel is open or not. A banner's picture
// is loaded the first time its turn comes (the default banner when it cannot be), and kept.
// While the panel is open (active) every switch is reported as a view. A press opens the
// shown banner's link. "banner_ready" is raised once, when the first banner shows.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "more_games/Z_CoreClip.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/xml/XmlElement.h"

namespace more_games {

class MoreGames;

class Z_Banner : public platform::Sprite {
public:
    static constexpr std::string_view EVENT_READY = "banner_ready";
    static constexpr double SHOW_MS = 10000;
    static constexpr double RETRY_MS = 3000;
    static constexpr std::string_view CATEGORY = "panel-more-games-banner";
    static constexpr std::string_view VIEW = "/view/banner";
    static constexpr std::string_view CLICK = "/click/banner";
    static constexpr std::string_view TRACK_CHANGE = "TRACK BANNER CHANGE";
    static constexpr std::string_view NOT_VALID = "#CrossPromotion#!!!!! XML IS NOT VALID. PLEASE CHECK IT ASAP! Error is at banner tag";

    Z_Banner(double width, double height, MoreGames* panel);
    ~Z_Banner() override;
    [[nodiscard]] std::string className() const override { return "Z_Banner"; }

    // Keeps the entries and shows the next banner.
    void addXML(const std::vector<platform::XmlElement>& entries);
    [[nodiscard]] bool isReady() const { return ready_; }
    // Reports the click and opens the shown banner's link.
    void gotoURL();
    void loadImage(int index);
    // Cancels its timers and waits (the module is going).
    void stopWork();

    double $width = 0;
    double $height = 0;
    std::shared_ptr<Z_CoreClip> image_holder;
    std::vector<platform::BitmapDataPtr> pictures;
    std::vector<std::string> links;
    std::vector<std::string> apks;
    std::vector<std::string> images;
    int bannerIndex = 0;
    bool active = false;
    MoreGames* moregames = nullptr;
    std::string currentURL;
    std::string currentApk;
    std::string currentImage;

    [[nodiscard]] bool switchAllowed() const { return switchAllowed_; }
    [[nodiscard]] int shownIndex() const { return shownIndex_; }

private:
    void showNext();
    void showBanner(int k);
    void after(double ms, std::function<void()> fn);

    bool switchAllowed_ = true;
    bool ready_ = false;
    bool loading_ = false;
    bool stopped_ = false;
    int shownIndex_ = -1;
    std::shared_ptr<platform::Bitmap> shown_;
    std::vector<std::uint64_t> calls_;
};

}  // namespace more_games
