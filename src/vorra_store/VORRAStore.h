#pragma once
// The daily-reward store module's facade. Built once by the host with its base size, a parent
// and its app id: it opens the module's named store (seeding the date of the last pick on a
// first run), puts a framework instance into the parent, fits its scaling root to the stage's
// scale mode and makes the pick-a-prize flow. Handed the prizes and artwork, it starts and
// closes the flow and dispatches the flow's two events, whose parameter is the picked prize's
// id (or none).
//
// Idle, the framework instance holds only empty containers: it draws nothing and takes no
// press. The instance's `extra` names the facade without owning it (the facade owns the
// instance), and is cleared when the facade goes.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/events/EventDispatcher.h"
#include "trelk/will/CoreClip.h"
#include "vorra_store/RouletteManager.h"
#include "vorra_store/RouletteObject.h"
#include "vorra_store/RoulettePrizePopupContainer.h"

namespace trelk::force {
class DataManager;
}

namespace trelk::will {
class BaseScreenManager;
class ScreenClass;
class Structure;
}  // namespace trelk::will

namespace vorra_store {

class InfoPopup;
class WaitPopup;

class VORRAStore : public platform::EventDispatcher {
public:
    static constexpr std::string_view EVENT_ROULETT_PRIZE_PICK = "event_roulette_prize_pick";
    static constexpr std::string_view EVENT_ROULETT_CLOSED = "event_roulette_close";
    static constexpr unsigned TIME_UNTIL_RESET = 86400;
    static constexpr std::string_view NOT_READY = "##! Call initialiseRoulette first !";
    static constexpr std::string_view STORE_PREFIX = "VORRA_STORE_";
    static constexpr std::string_view LAST_REWARD_DATE = RouletteManager::LAST_REWARD_DATE;
    static constexpr std::string_view ON_PRESS = "onPress";
    static constexpr std::string_view OVERRIDE_ON_PRESS = "Override this function (onPress)";
    // The library symbol the X picture is drawn from.
    static constexpr std::string_view X_MARK_SYMBOL = "vorraXMark";
    static constexpr std::string_view DEFAULT_POPUP_FONT = "DejaVu Sans";
    static constexpr double X_MARK_SCALE = 0.6;
    static constexpr double X_MARK_INSET = 20;
    static constexpr double CHECK_MARK_SCALE = 0.5;
    static constexpr std::uint32_t CHECK_MARK_LINE = 0xE1F6B8;
    static constexpr std::uint32_t CHECK_MARK_FILL = 0xEEEEEE;

    // The class of the countdown popup; a host may replace it.
    using WaitPopupClass =
        std::function<std::shared_ptr<WaitPopup>(trelk::will::BaseScreenManager* manager, bool hasOverlay)>;
    // The embedded X picture: a new one at each call.
    using PictureClass = std::function<platform::DisplayObjectPtr()>;

    static WaitPopupClass WAIT_POPUP_CLASS;
    // The class of the pick screen; a host may replace it.
    static std::shared_ptr<trelk::will::ScreenClass> PICKSCREEN_CLASS;
    static std::string popup_font;
    static PictureClass x_mark_class;
    // The four class-level members back to their defaults.
    static void resetForTests();

    VORRAStore(double game_width, double game_height, platform::DisplayObjectContainer* parent, std::string game_id);
    ~VORRAStore() override;
    [[nodiscard]] std::string className() const override { return "VORRAStore"; }

    void initialiseRoulette(std::vector<RouletteObjectPtr> prizes, platform::DisplayObjectPtr background,
                            platform::DisplayObjectPtr reward_background,
                            RoulettePrizePopupContainerPtr popup_container);
    void startRoulette();
    void closeRoulette();
    [[nodiscard]] bool isRouletteActive() const;
    // Picking is always allowed from now on.
    void testingRoulette();
    void addAsChild(platform::DisplayObjectContainer* parent);
    void removeAsChild();
    // The root's base and game size to width x height, its place to (x, y), its ratios to 1.
    void hardcodeSizes(double width, double height, double x, double y);

    // Popup factories; the popups stay hidden until show().
    static std::shared_ptr<InfoPopup> createInfopopup(trelk::will::BaseScreenManager* manager,
                                                      const std::shared_ptr<platform::DisplayObjectContainer>& parent,
                                                      std::string_view text, bool overlay = false);
    // Sized for three lines of countdown; the time given is not used.
    static std::shared_ptr<WaitPopup> createWaitPopup(trelk::will::BaseScreenManager* manager,
                                                      const std::shared_ptr<platform::DisplayObjectContainer>& parent,
                                                      std::string_view time, bool overlay = false);
    // With a check mark as its ok button, whose press closes the popup.
    static std::shared_ptr<InfoPopup> createOkInfopopup(trelk::will::BaseScreenManager* manager,
                                                        const std::shared_ptr<platform::DisplayObjectContainer>& parent,
                                                        std::string_view text, bool overlay = false);
    // A check mark whose method "onPress" runs at the first release of a press on it.
    static std::shared_ptr<trelk::will::CoreClip> createCheckMark();
    // The X picture, 20 units inside the top-right corner of the manager's game area, for a popup
    // centred on that area.
    static platform::DisplayObjectPtr createX(trelk::will::BaseScreenManager* manager);

    std::string gameID;
    double width = 0.0;
    double height = 0.0;
    bool landscape = false;
    std::shared_ptr<trelk::force::DataManager> dataManager;
    std::shared_ptr<trelk::will::Structure> structure;
    std::shared_ptr<RouletteManager> rouletteManager;
    bool isRouletteReady = false;
    std::vector<RouletteObjectPtr> roulette_array;
};

}  // namespace vorra_store
