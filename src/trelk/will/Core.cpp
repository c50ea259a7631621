/*
 * Turns two sizes, the one the content was designed for and the one measured from the stage, into
 * the ratios that scaled clips read. Construction only stores the design size; the measuring waits
 * for the first stage entry, which runs init. From then on computeRatios derives the maxima,
 * ratios and inverse from the four public size fields and calls onRescale, and
 * correctStageScaleMode may first adjust the game size. Redrawing is a separate step, raised by
 * invalidate.
 */
#include "trelk/will/Core.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Value.h"
#include "platform/display/Stage.h"
#include "trelk/wit/Animator.h"

namespace trelk::will {

namespace {
std::string num(double d) { return platform::formatNumber(d); }
}  // namespace

std::string pointText(platform::Point p) { return "(x=" + num(p.x) + ", y=" + num(p.y) + ")"; }

Core::Core(double width, double height, std::function<void()> callback)
    : givenWidth_(width), givenHeight_(height) {
    wit::Animator::summon();
    // An empty callback is not stored, so the default that does nothing stays in place.
    if (callback) onRescale = std::move(callback);
    addEventListener(platform::Event::ADDED_TO_STAGE, platform::listener(this, &Core::onFirstStage));
}

Core::~Core() = default;

void Core::onFirstStage(platform::Event&) {
    // Unhooked before init, so leaving and re-entering the stage does not measure again or undo a
    // later scale correction.
    removeEventListener(platform::Event::ADDED_TO_STAGE, platform::listener(this, &Core::onFirstStage));
    init(givenWidth_, givenHeight_);
}

void Core::init(double baseWidth, double baseHeight) {
    // Fractions are cut, not rounded: a base width of 800.9 becomes 800.
    baseGameWidth = static_cast<int>(platform::truncateToInt(baseWidth));
    baseGameHeight = static_cast<int>(platform::truncateToInt(baseHeight));
    // Off the stage there is no screen to measure: the base size stands in for it.
    const platform::Stage* s = stage();
    gameWidth = s ? s->fullScreenWidth() : baseGameWidth;
    gameHeight = s ? s->fullScreenHeight() : baseGameHeight;
    zeroPoint = {0.0, 0.0};
    // onRescale runs inside this call, while isInitiated is still false; a callback that tests the
    // flag sees the first pass as not yet initialised.
    computeRatios();
    isInitiated = true;
    platform::Log::write(std::string(INITIALISED_START) + version + std::string(INITIALISED_END));
    platform::Log::write(std::string(RATIO_X) + num(ratioX) + std::string(RATIO_Y) + num(ratioY));
    platform::Log::write(std::string(BASE_WIDTH) + std::to_string(baseGameWidth) + std::string(BASE_HEIGHT) +
                         std::to_string(baseGameHeight));
    platform::Log::write(std::string(GAME_WIDTH) + std::to_string(gameWidth) + std::string(GAME_HEIGHT) +
                         std::to_string(gameHeight));
}

void Core::computeRatios() {
    // Each axis is taken by itself. A 1600x480 screen with an 800x600 base gives maxima 1600 and
    // 600, ratios 2 and 0.8, minRatio 0.8 and its inverse 1.25.
    maxGameWidth = std::max(gameWidth, baseGameWidth);
    maxGameHeight = std::max(gameHeight, baseGameHeight);
    // A zero base size gives infinite ratios, never a crash; the rounding of scaled clips cuts them.
    ratioX = static_cast<double>(gameWidth) / baseGameWidth;
    ratioY = static_cast<double>(gameHeight) / baseGameHeight;
    minRatio = std::min(ratioX, ratioY);
    inverse_minRatio = 1.0 / minRatio;
    if (onRescale) onRescale();
}

void Core::correctStageScaleMode() {
    const platform::Stage* s = stage();
    if (!s) return;
    switch (s->scaleMode()) {
        case platform::StageScaleMode::NoScale:
            // The screen is not measured again here; the ratios come from the stored sizes, and
            // onRescale is called once more.
            computeRatios();
            return;
        case platform::StageScaleMode::ShowAll: {
            platform::Log::write(SHOW_ALL);
            const double sw = s->stageWidth();
            const double sh = s->stageHeight();
            // The larger quotient keeps the screen's proportions while covering the stage on both
            // axes. A 1024x768 stage on a 2048x1024 screen gives 0.5 and 0.75, so r is 0.75 and
            // the game size becomes 1536x768.
            const double r = std::max(sw / gameWidth, sh / gameHeight);
            gameWidth = static_cast<int>(platform::truncateToInt(std::ceil(r * gameWidth)));
            gameHeight = static_cast<int>(platform::truncateToInt(std::ceil(r * gameHeight)));
            if (s->align() == platform::StageAlign::None) {
                // The stage is centred on the screen: the root's origin goes to the visible corner.
                const double dx = gameWidth - sw;
                const double dy = gameHeight - sh;
                // With those numbers dx is 512 and dy is 0: the root moves to x -256 and zeroPoint
                // becomes (256, 0), the visible corner in root coordinates.
                moveTo(-dx / 2, -dy / 2);
                zeroPoint = {dx / 2, dy / 2};
                platform::Log::write(std::string(ALIGN_UNDEFINED) + pointText(zeroPoint));
            }
            platform::Log::write(std::to_string(gameWidth) + std::string(SIZE_WH) + std::to_string(gameHeight) +
                                 std::string(SIZE_SEP) + std::to_string(baseGameWidth) + std::string(SIZE_SEP) +
                                 std::to_string(baseGameHeight));
            // Must follow the new game size, since the ratios are read from it.
            computeRatios();
            platform::Log::write(std::string(NEW_RATIO_X) + num(ratioX) + std::string(RATIO_Y) + num(ratioY));
            return;
        }
        default:
            return;
    }
}

void Core::invalidate() {
    platform::Event event{std::string(EVENT_RENDER)};
    dispatchEvent(event);
}

std::string Core::printStackTrace() {
    std::string stack = platform::Log::callStack();
    platform::Log::write(std::string(STACK_TRACE) + "\n" + stack);
    return stack;
}

}  // namespace trelk::will
