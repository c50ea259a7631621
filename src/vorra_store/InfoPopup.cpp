/*
 * Fills in the steps of the base message popup with this module's look: a drawn box, a title
 * format and font, and a layout that puts the ok button beside the title. The box, the ok button
 * and the X mark are each optional at the point of use, so the steps check for them before
 * touching them.
 */
#include "vorra_store/InfoPopup.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/display/Sprite.h"
#include "trelk/will/Overlay.h"
#include "vorra_store/VORRAStore.h"

namespace vorra_store {

using platform::formatNumber;

InfoPopup::InfoPopup(trelk::will::BaseScreenManager* owner, bool withOverlay) : MessagePopup(owner, withOverlay) {
    offsetX = 5;
}

InfoPopup::~InfoPopup() = default;

void InfoPopup::createX() {
    // A repeated call keeps the mark already in place; one that was taken off the popup is
    // replaced by a new one.
    if (x_mark && x_mark->parent() == this) return;
    x_mark = VORRAStore::createX(manager);
    if (x_mark) addChild(x_mark);
}

void InfoPopup::generateBackground() {
    auto box = platform::make<platform::Sprite>();
    auto& g = box->graphics();
    g.lineStyle(OUTLINE, OUTLINE_COLOUR, 1.0);
    g.beginFill(0x000000, FILL_ALPHA);
    // Centred on the origin, so the box spans -150 to 150 across and -50 to 50 down.
    g.drawRoundRect(-BOX_WIDTH / 2, -BOX_HEIGHT / 2, BOX_WIDTH, BOX_HEIGHT, CORNER, CORNER);
    g.endFill();
    background = box;
}

void InfoPopup::setTitleTextFormat() {
    // The base format comes first, so the two fields below override it.
    MessagePopup::setTitleTextFormat();
    titleTextFormat.leading = TITLE_LEADING;
    titleTextFormat.color = TITLE_COLOUR;
}

void InfoPopup::setFont() { font = VORRAStore::popup_font; }

void InfoPopup::generateContent() {
    // Measured in the container's coordinates before the ok button joins it, so the button does
    // not widen the rectangle.
    if (background) contentRectangle = background->getBounds(container.get());
    scaleToScreen();
    if (okButton) container->addChild(okButton);
}

void InfoPopup::initialiseText(const std::string& title, const std::string& message) {
    MessagePopup::initialiseText(title, message);
    if (titleText) titleText->setMouseEnabled(false);
}

void InfoPopup::resizeBackground() {
    MessagePopup::resizeBackground();
    if (!okButton || !titleText) return;
    const double okWidth = okButton->width();
    const double okHeight = okButton->height();
    // Title and button share the row. With a button 40 wide and text 100 wide, the title moves
    // left by 20 and the button goes to 55; a title centred on 0 then ends at 30, which leaves
    // OK_GAP between them.
    titleText->setX(titleText->x() - okWidth / 2);
    okButton->setX(titleText->textWidth() / 2 - okWidth / 2 + OK_GAP);
    okButton->setY(-okHeight / 2);
}

void InfoPopup::traceData(std::string_view name) const {
    platform::Log::write("## " + std::string(name));
    if (overlay) {
        platform::Log::write("## overlay: " + formatNumber(overlay->width()) + " x " + formatNumber(overlay->height()));
    }
    platform::Log::write("## popup scale: " + formatNumber(scaleX()) + " " + formatNumber(scaleY()));
    for (const platform::DisplayObject* p = parent(); p; p = p->parent()) {
        platform::Log::write("## parent " + p->className() + " \"" + p->name() + "\" scale: " + formatNumber(p->scaleX()) +
                             " " + formatNumber(p->scaleY()));
    }
}

}  // namespace vorra_store
