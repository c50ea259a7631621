#pragma once
// The store module's message popup: a dark rounded box of 300 x 100 fitted to the screen,
// a light title in the module's font, an optional ok button beside the title, and the X mark
// once createX() has been called. The facade's factories set it up.

#include <memory>
#include <string>
#include <string_view>

#include "platform/display/DisplayObject.h"
#include "trelk/will/MessagePopup.h"

namespace vorra_store {

class InfoPopup : public trelk::will::MessagePopup {
public:
    static constexpr double BOX_WIDTH = 300;
    static constexpr double BOX_HEIGHT = 100;
    static constexpr double CORNER = 15;
    static constexpr double OUTLINE = 4;
    static constexpr std::uint32_t OUTLINE_COLOUR = 0x333333;
    static constexpr double FILL_ALPHA = 0.8;
    static constexpr double TITLE_LEADING = 4;
    static constexpr std::uint32_t TITLE_COLOUR = 0xEEEEEE;
    static constexpr double OK_GAP = 25;

    explicit InfoPopup(trelk::will::BaseScreenManager* manager, bool hasOverlay = true);
    ~InfoPopup() override;

    [[nodiscard]] std::string className() const override { return "InfoPopup"; }

    // Adds the X mark above the content.
    void createX();
    void generateBackground() override;
    void generateContent() override;
    // The title is a label: with the ok button alone in the content it would lie over the button.
    void initialiseText(const std::string& title, const std::string& message) override;
    void resizeBackground() override;
    // Debug lines: the name, the overlay's size, the scales of the popup and its parents.
    void traceData(std::string_view name) const;

    platform::DisplayObjectPtr x_mark;

protected:
    void setTitleTextFormat() override;
    void setFont() override;
};

}  // namespace vorra_store
