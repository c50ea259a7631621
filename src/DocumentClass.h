#pragma once
// The game's root display object. Its constructor, run once with the stage present, starts
// everything in a fixed order: local notifications, the game store, the ad manager,
// analytics, the gift system, the layout ratio, the store module, the cross-promotion
// module, the screen hub and the tap trail. The long-lived modules stay in static fields for
// the whole run; the class answers the gift system's loaded and reset events (the reset
// schedules the five return reminders), the promo panels' close events and the app being
// opened from a reminder.
//
// Ending a run: the runtime calls one shutdown hook, registered here, before its services go.
// It takes the hub, its screens and the tap trail off the stage while every module still
// stands, then releases the modules in `releaseModules`, the reverse of the start-up order.
// A module held in a static field here must be released there.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ads/adManager.h"
#include "com/utils/PlayerData.h"
#include "com/utils/TrackManager.h"
#include "com/utils/elementsCookie.h"
#include "gift_system/Gifts_Manager.h"
#include "more_games/CrossPromotion.h"
#include "platform/display/Sprite.h"
#include "vorra_store/VORRAStore.h"

namespace com::utils {
class MouseTrailer;
}
namespace platform {
class Event;
class NotificationEvent;
}  // namespace platform

class codeIgniter;

class DocumentClass : public platform::Sprite {
public:
    struct Reminder {
        std::uint32_t id;
        int days;
        std::string_view text;
        std::string_view extra;
    };

    static constexpr std::string_view APP_ID = "zar.udirarevedud";
    static constexpr std::string_view GIFT_STORE_ID = "air.com.veraziduda.zuvella";
    static constexpr std::string_view GIFT_ASSETS = "AssetsQuelm";
    static constexpr std::array<std::string_view, 5> TASKS{"styling", "hair", "fabdresses", "photo", "musicfloor"};
    static constexpr std::string_view GENERAL = "general";
    static constexpr std::string_view SIMPLE = "simple";
    static constexpr std::string_view PLAYER_LEVEL = "Player Level: ";
    static constexpr std::string_view CLOCK_AWARD = "Clock";
    static constexpr std::string_view CLOCK = "clock";
    static constexpr std::string_view NOTIFICATIONS = "Notifications";
    static constexpr std::string_view PUSHED = "Pushed";
    static constexpr std::string_view CLICKED = "Clicked";
    static constexpr std::string_view DAY = "Day ";
    static constexpr std::string_view REMINDER_TITLE = "Zuvella Zevez";
    static constexpr std::string_view REMINDER_ACTION = "Cool!";
    static constexpr std::string_view NO_NOTIFICATIONS = "Local notifications are not supported on this device";
    static constexpr std::array<Reminder, 5> REMINDERS{{
        {2000, 1, "Let\u2019s dance! Time to have fun on the floor!", "1"},
        {3000, 2, "Your Zuvella needs to get ready! Let\u2019s fab up!", "2"},
        {4000, 3, "Hey there! Don\u2019t forget to style up your brisomel!", "3"},
        {5000, 7, "Get your dancing shoes on and come discover your new prizez and fun tasks!", "7"},
        {6000, 14, "It\u2019s been a while since you\u2019ve visited your dancers. Let\u2019s play!", "14"},
    }};
    static constexpr double DAY_MS = 86400000.0;

    DocumentClass();
    ~DocumentClass() override;
    [[nodiscard]] std::string className() const override { return "DocumentClass"; }

    // The module-wide statics, shared by the whole run.
    static inline std::shared_ptr<com::utils::PlayerData> myCookie;
    static inline std::shared_ptr<com::utils::elementsCookie> myCookieElements;
    static inline std::shared_ptr<ads::adManager> myAds;
    static inline int myFreeElements = 0;
    static inline std::shared_ptr<com::utils::TrackManager> myTrackManagerGeneral;
    static inline std::shared_ptr<com::utils::TrackManager> myTrackManager;
    static inline std::shared_ptr<gift_system::Gifts_Manager> myGifts;
    static inline double wr = 720.0;
    static inline double hr = 1280.0;
    static inline std::shared_ptr<vorra_store::VORRAStore> vorraStore;
    static inline std::shared_ptr<more_games::CrossPromotion> myVorra;
    // Every static back to its launch value (a new run in the same process).
    static void resetForTests();
    // Ends every module held in the static fields, newest first (the cross-promotion module,
    // the store module, the gift system, the trackers, the ad manager, the game store).
    static void releaseModules();

    // The five reminders, cancelled and scheduled again from now.
    void pushRepeatingNotification();

    [[nodiscard]] const std::shared_ptr<codeIgniter>& hub() const { return igniter_; }
    [[nodiscard]] const std::shared_ptr<com::utils::MouseTrailer>& trailer() const { return trailer_; }

private:
    void start();
    // The run ends: the hub and the tap trail leave, then the modules go.
    void end();
    void onGiftSystemLoaded();
    void onDataReseted();
    void interstitialClosed();
    void moreGamesClosed();
    void onLocalReceived(platform::NotificationEvent& event);

    std::shared_ptr<codeIgniter> igniter_;
    std::shared_ptr<com::utils::MouseTrailer> trailer_;
    bool notificationsSupported_ = false;
    int shutdownHook_ = 0;
};
