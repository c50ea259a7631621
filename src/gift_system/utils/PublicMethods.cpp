/*
 * Works out how the stage fits the screen and places display parts from the result.
 * createRations() fills the shared static values, which centre() and arrangeByWith() then read, so
 * it has to run before any layout.
 */
#include "gift_system/utils/PublicMethods.h"

#include <algorithm>
#include <cmath>

#include "platform/core/StaticReset.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"

namespace {
const bool staticsRegistered = platform::StaticReset::add("gift_system::utils::PublicMethods", &gift_system::utils::PublicMethods::reset);
}  // namespace

namespace gift_system::utils {

void PublicMethods::reset() {
    StageWidth = 720.0;
    StageHeight = 1280.0;
    ratio = 1.0;
    wr = 720.0;
    hr = 1280.0;
    arrangeByWidth = false;
}

void PublicMethods::createRations(const platform::Stage& stage) {
    createRations(stage.stageWidth(), stage.stageHeight(), stage.fullScreenWidth(), stage.fullScreenHeight());
}

void PublicMethods::createRations(double stageWidth, double stageHeight, double screenWidth, double screenHeight) {
    // A degenerate size would divide by zero; keep the design canvas instead.
    if (!(stageWidth > 0) || !(stageHeight > 0) || !(screenWidth > 0) || !(screenHeight > 0)) {
        // One bad size, NaN included, replaces all four, which gives a ratio of 1.
        stageWidth = screenWidth = 720.0;
        stageHeight = screenHeight = 1280.0;
    }
    StageWidth = stageWidth;
    StageHeight = stageHeight;
    const double byWidth = screenWidth / StageWidth;
    const double byHeight = screenHeight / StageHeight;
    // The smaller scale lets the whole stage fit. A 720x1280 stage on a 1080x2400 screen has
    // scales 1.5 and 1.875, so ratio is 1.5, wr 720 and hr 1600.
    ratio = std::min(byWidth, byHeight);
    wr = screenWidth / ratio;
    hr = screenHeight / ratio;
    arrangeByWidth = byWidth > byHeight;
}

void PublicMethods::centre(platform::DisplayObject& part) {
    part.setX(centredX(part.width()));
    part.setY(centredY(part.height()));
}

void PublicMethods::arrangeByWith(platform::DisplayObject& part, const platform::Stage& stage) {
    arrangeByWith(part, stage.scaleMode() == platform::StageScaleMode::ShowAll);
}

void PublicMethods::arrangeByWith(platform::DisplayObject& part, bool showAll) {
    if (!showAll) return;
    const double dy = std::abs((StageHeight - hr) / 2.0);
    const double dx = std::abs((StageWidth - wr) / 2.0);
    // Only the axis with spare room really moves, as the other difference is zero. With hr at
    // 1600, dy is 160 and the part moves up by 160.
    if (arrangeByWidth) {
        part.setY(part.y() + dy);
        part.setX(part.x() - dx);
    } else {
        part.setY(part.y() - dy);
        part.setX(part.x() + dx);
    }
}

}  // namespace gift_system::utils
