#pragma once
// The screen ratios every gift panel and screen lays itself out with, and the shared geometry
// built on them: centring on the visible area and the show-all correction. Set once at init.

namespace platform {
class DisplayObject;
class Stage;
}  // namespace platform

namespace gift_system::utils {

class PublicMethods {
public:
    static inline double StageWidth = 720.0;
    static inline double StageHeight = 1280.0;
    static inline double ratio = 1.0;
    static inline double wr = 720.0;
    static inline double hr = 1280.0;
    static inline bool arrangeByWidth = false;

    static void createRations(const platform::Stage& stage);
    // Launch values (a fresh run).
    static void reset();
    // The same from plain sizes (the screen is the device's full-screen size).
    static void createRations(double stageWidth, double stageHeight, double screenWidth, double screenHeight);

    // Top-left corner that centres a part of that size on the visible area.
    [[nodiscard]] static double centredX(double width) { return wr / 2.0 - width / 2.0; }
    [[nodiscard]] static double centredY(double height) { return hr / 2.0 - height / 2.0; }
    static void centre(platform::DisplayObject& part);

    // Turns a position on the visible area into one on the centred canvas; only in show-all mode.
    static void arrangeByWith(platform::DisplayObject& part, const platform::Stage& stage);
    static void arrangeByWith(platform::DisplayObject& part, bool showAll);
};

}  // namespace gift_system::utils
