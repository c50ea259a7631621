/*
 * Builds the two text fields and their formats once, then sizes and places them inside the popup's
 * container. The working order is construct, then init, which adds the buttons and sets
 * contentRectangle, then initialiseText, which reads that rectangle and adds the fields. Changing
 * the text alone does not move anything; resizeBackground refits the height and recentres both
 * fields from their measured text.
 */
#include "trelk/will/MessagePopup.h"

#include <algorithm>

#include "trelk/wit/Animator.h"

namespace trelk::will {

namespace {

// An empty name becomes nullopt, so the format carries no font at all instead of one with an empty
// name.
std::optional<std::string> fontName(const std::string& font) {
    if (font.empty()) return std::nullopt;
    return font;
}

}  // namespace

MessagePopup::MessagePopup(BaseScreenManager* owner, bool withOverlay) : Popup(owner, withOverlay) {}

MessagePopup::~MessagePopup() = default;

void MessagePopup::construct() {
    // The base has its own guard, but this one keeps later calls from initialiseText and
    // changeText from replacing fields already on display.
    if (titleText) return;
    Popup::construct();
    titleText = platform::make<platform::TextField>();
    messageText = platform::make<platform::TextField>();
    wit::Animator::summon();
    // The font is settled first because both format setters copy it; a later change to font
    // reaches neither format by itself.
    setFont();
    setTitleTextFormat();
    setMessageTextFormat();
}

void MessagePopup::setFont() { font.clear(); }

void MessagePopup::setTitleTextFormat() {
    titleTextFormat = {};
    titleTextFormat.font = fontName(font);
    titleTextFormat.size = 22;
    titleTextFormat.color = 0xFFFFFF;
    titleTextFormat.align = platform::TextAlign::Center;
}

void MessagePopup::setMessageTextFormat() {
    messageTextFormat = {};
    messageTextFormat.font = fontName(font);
    messageTextFormat.size = 18;
    messageTextFormat.color = 0xCCCCCC;
    messageTextFormat.align = platform::TextAlign::Center;
}

void MessagePopup::generateContent() {
    // Runs inside init, before the texts are added, so the buttons start out beneath them.
    if (cancelButton) container->addChild(cancelButton);
    if (okButton) container->addChild(okButton);
}

void MessagePopup::initialiseText(const std::string& title, const std::string& message) {
    construct();
    // A 300 wide rectangle with offsetX 10 leaves 280. Without a rectangle the result is -20,
    // which the max below turns into 0.
    double width = (contentRectangle ? contentRectangle->width : 0.0) - 2.0 * offsetX;
    for (auto* field : {titleText.get(), messageText.get()}) {
        field->setDefaultTextFormat(field == titleText.get() ? titleTextFormat : messageTextFormat);
        field->setEmbedFonts(true);
        field->setMultiline(true);
        field->setWordWrap(true);
        field->setSelectable(false);
    }
    titleText->setFieldSize(std::max(0.0, width), TITLE_HEIGHT);
    messageText->setFieldSize(std::max(0.0, width), MESSAGE_HEIGHT);
    messageText->setMouseEnabled(false);

    container->addChild(titleText);
    changeText(title, message);
    container->addChild(messageText);
    setVisible(false);

    // With both buttons, the order cancel, ok, title, message becomes message, title, ok, cancel,
    // so neither text field covers a button. A button that was never added to the container is
    // skipped, since it has no place there to swap.
    for (const auto& button : {okButton, cancelButton}) {
        if (!button || button->parent() != container.get()) continue;
        container->swapChildren(button, messageText);
        container->swapChildren(button, titleText);
    }
    resizeBackground();
}

void MessagePopup::changeText(const std::string& title, const std::string& message) {
    construct();
    titleText->setText(title);
    messageText->setText(message);
}

void MessagePopup::resizeBackgroundWidth(double offset) {
    if (!background) return;
    // The wider of the two texts decides, with the offset added on both sides.
    background->setWidth(2 * offset + std::max(titleText->textWidth(), messageText->textWidth()));
}

void MessagePopup::centerTheText() {
    double backgroundHeight = background ? background->height() : 0.0;
    // The container's origin is the popup's centre, hence the negative halves. With a background
    // 100 high and offsetY 10 the title starts at -40; a title text 20 high then puts the message
    // at -8.
    titleText->setX(-titleText->width() / 2);
    titleText->setY(-backgroundHeight / 2 + offsetY);
    messageText->setX(titleText->x());
    messageText->setY(titleText->y() + titleText->textHeight() + 12);
}

void MessagePopup::resizeBackground() {
    if (!titleText || !messageText) return;
    // A title text 20 high and a message text 30 high, with offsetY 10, give 20 + 20 + 50 = 90. An
    // empty message contributes just offsetY. The height must be set before centring, which reads
    // it back.
    double messagePart = messageText->textHeight() > 0 ? messageText->textHeight() + 20 : offsetY;
    if (background) background->setHeight(2 * offsetY + titleText->textHeight() + messagePart);
    centerTheText();
}

}  // namespace trelk::will
