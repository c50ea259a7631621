#pragma once
// A scaling root: the top clip of a framework instance. At its first stage entry it compares
// the size its content was designed for (the base size) with the device's screen (the game
// size) and keeps the ratios; scaled clips bound to it place themselves by those ratios when
// it raises its redraw event. The ratios change afterwards only through
// correctStageScaleMode().

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Geometry.h"
#include "platform/display/MovieClip.h"
#include "platform/events/Event.h"

namespace trelk::will {

class CoreClip;
class PillarClip;

class Core : public platform::MovieClip {
public:
    static constexpr std::string_view EVENT_RENDER = "event_invalidate";
    static constexpr std::string_view INITIALISED_START = "######## Trelk Core Initialised ";
    static constexpr std::string_view INITIALISED_END = " #######";
    static constexpr std::string_view RATIO_X = "## RatioX:";
    static constexpr std::string_view RATIO_Y = "   RationY:";
    static constexpr std::string_view BASE_WIDTH = "## Base width:";
    static constexpr std::string_view BASE_HEIGHT = "   Base height:";
    static constexpr std::string_view GAME_WIDTH = "## Game width:";
    static constexpr std::string_view GAME_HEIGHT = "   Game height:";
    static constexpr std::string_view SHOW_ALL = "### Scale mode SHOW ALL. Correcting ratios";
    static constexpr std::string_view SIZE_WH = " <wh> ";
    static constexpr std::string_view SIZE_SEP = " >> ";
    static constexpr std::string_view NEW_RATIO_X = "##New: RatioX:";
    static constexpr std::string_view ALIGN_UNDEFINED =
        "### Align is undefined. Correcting pillar coordonates (outside pillar items will not be affected). "
        "Zero Point:";
    static constexpr std::string_view STACK_TRACE = "----- STRACK TRACE >";

    using CoreClipFactory = std::function<std::shared_ptr<CoreClip>()>;
    using BaseClipFactory = std::function<std::shared_ptr<PillarClip>(const std::shared_ptr<Core>&)>;

    // Summons the shared animator and waits for the first stage entry to run init.
    Core(double width, double height, std::function<void()> callback = {});
    ~Core() override;

    [[nodiscard]] std::string className() const override { return "Core"; }

    virtual void init(double baseWidth, double baseHeight);
    virtual void correctStageScaleMode();
    // Raises the redraw event on this root.
    void invalidate();
    // Logs and answers the current call stack.
    static std::string printStackTrace();

    std::function<void()> onRescale = [] {};
    int baseGameWidth = 0;
    int baseGameHeight = 0;
    int maxGameWidth = 0;
    int maxGameHeight = 0;
    int gameWidth = 0;
    int gameHeight = 0;
    bool isInitiated = false;
    double ratioX = 1.0;
    double ratioY = 1.0;
    double minRatio = 1.0;
    double inverse_minRatio = 1.0;
    // The classes of plain recording clips and of scaled clips for this root; a subclass sets them.
    CoreClipFactory coreclip;
    BaseClipFactory baseclip;
    std::string version = "2.1";
    platform::Point zeroPoint;

protected:
    // Ratios from the current sizes, then onRescale.
    void computeRatios();

private:
    void onFirstStage(platform::Event& event);

    double givenWidth_ = 0.0;
    double givenHeight_ = 0.0;
};

using CorePtr = std::shared_ptr<Core>;

// "(x=90, y=0)", as the framework's log lines show a point.
std::string pointText(platform::Point p);

}  // namespace trelk::will
