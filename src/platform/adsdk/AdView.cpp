/*
 * Draws a simulated ad, either a strip along one screen edge or a card over the whole screen with
 * a close button. The constructor creates the children once, and layout redraws everything for a
 * given screen size, so it can be repeated on each resize. The view never removes itself: closing
 * only calls onClose, and the owner takes it down.
 */
#include "platform/adsdk/AdView.h"

#include <algorithm>
#include <cmath>

#include "platform/display/TextField.h"
#include "platform/events/Keyboard.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"

namespace platform::adsdk {

namespace {

TextFormat format(double size, bool bold) {
    TextFormat f;
    f.size = size;
    f.bold = bold;
    f.color = 0xffffff;
    f.align = TextAlign::Center;
    return f;
}

// Labels ignore the mouse, so they don't get in the way of clicks.
std::shared_ptr<TextField> label() {
    auto t = make<TextField>();
    t->setMouseEnabled(false);
    t->setSelectable(false);
    return t;
}

}  // namespace

AdView::AdView(Kind kind, std::string title, std::string kindText, std::uint32_t colour, bool testMode)
    : kind_(kind), title_(std::move(title)), kindText_(std::move(kindText)), colour_(colour), testMode_(testMode) {
    setName(std::string(kind_ == Kind::Banner ? BANNER_NAME : FULL_SCREEN_NAME));
    titleText_ = label();
    kindTextField_ = label();
    addChild(titleText_);
    addChild(kindTextField_);
    if (kind_ == Kind::FullScreen) {
        closeButton_ = make<Sprite>();
        closeButton_->setName(std::string(CLOSE_BUTTON));
        closeButton_->setButtonMode(true);
        closeButton_->addEventListener(MouseEvent::CLICK, [this] { close(); });
        addChild(closeButton_);
        // The Back and Escape keys end the ad just as the close button does.
        addEventListener(KeyboardEvent::KEY_DOWN, [this](KeyboardEvent& e) {
            if (e.keyCode() == Keyboard::BACK || e.keyCode() == Keyboard::ESCAPE) close();
        });
    }
}

// Picks 32, 50 or 90 units by the screen's height in density-independent units, then converts back
// to pixels. A 720 by 1280 screen has density 2 and height 640, so the banner is 50 units, or 100
// pixels.
int AdView::bannerHeight(int screenWidth, int screenHeight) {
    const double density = std::max(0.5, std::min(screenWidth, screenHeight) / 360.0);
    const double heightDp = screenHeight / density;
    const double dp = heightDp <= 400 ? 32 : heightDp <= 720 ? 50 : 90;
    return std::max(1, static_cast<int>(std::lround(dp * density)));
}

// Only stores the edge; the banner moves at the next layout.
void AdView::setEdge(Edge edge) { edge_ = edge; }

void AdView::layout(int w, int h) {
    const std::string testLine = testMode_ ? "  \u00b7  Test ad" : "";
    auto& g = graphics();
    g.clear();
    if (kind_ == Kind::Banner) {
        const int bh = bannerHeight(w, h);
        setY(edge_ == Edge::Top ? 0 : h - bh);
        g.beginFill(colour_);
        g.drawRect(0, 0, w, bh);
        g.endFill();
        g.beginFill(0xffffff, 0.35);
        // A thin light line on the side facing the screen's content: the bottom of a top banner,
        // the top of a bottom one.
        g.drawRect(0, edge_ == Edge::Top ? bh - 2 : 0, w, 2);
        g.endFill();
        // Text scales with the strip: a height of 100 gives a title size of 34 and a second line
        // of 20.4.
        const double size = std::max(10.0, bh * 0.34);
        titleText_->setDefaultTextFormat(format(size, true));
        titleText_->setText(title_);
        titleText_->setFieldSize(w, size * 1.4);
        titleText_->setY(bh * 0.12);
        kindTextField_->setDefaultTextFormat(format(size * 0.6, false));
        kindTextField_->setText(kindText_ + testLine);
        kindTextField_->setFieldSize(w, size);
        kindTextField_->setY(bh * 0.12 + size * 1.35);
        return;
    }
    setY(0);
    // Sizes are set for a short side of 720, where unit is 1.
    const double unit = std::min(w, h) / 720.0;
    g.beginFill(0x101018);
    g.drawRect(0, 0, w, h);
    g.endFill();
    // The height cap keeps the card on wide screens: at 1280 by 720 it is 432 high, not 1290.
    const double cardW = w * 0.84, cardH = std::min(h * 0.6, cardW * 1.2);
    g.beginFill(colour_);
    g.drawRoundRect((w - cardW) / 2, (h - cardH) / 2, cardW, cardH, 40 * unit);
    g.endFill();
    const double size = 64 * unit;
    titleText_->setDefaultTextFormat(format(size, true));
    titleText_->setText(title_);
    titleText_->setFieldSize(w, size * 1.4);
    titleText_->setY(h / 2.0 - size * 1.3);
    kindTextField_->setDefaultTextFormat(format(size * 0.5, false));
    kindTextField_->setText(kindText_ + testLine);
    kindTextField_->setFieldSize(w, size);
    kindTextField_->setY(h / 2.0 + size * 0.2);
    // The close button: a white disc with a cross, inside the top-right corner.
    const double r = std::max(18.0, 34 * unit);
    auto& c = closeButton_->graphics();
    c.clear();
    c.beginFill(0xffffff);
    c.drawCircle(0, 0, r);
    c.endFill();
    c.lineStyle(std::max(2.0, r * 0.16), 0x202020);
    c.moveTo(-r * 0.4, -r * 0.4);
    c.lineTo(r * 0.4, r * 0.4);
    c.moveTo(r * 0.4, -r * 0.4);
    c.lineTo(-r * 0.4, r * 0.4);
    // Leaves a gap of 16 units to both edges: at 720 wide the radius is 34 and the centre lies at
    // 670, 50.
    closeButton_->moveTo(w - r - 16 * unit, r + 16 * unit);
}

void AdView::close() {
    if (onClose) {
        // The handler may drop the owner's reference and clear onClose, so both the view and the
        // function are held until it returns.
        auto keep = self();
        auto fn = onClose;
        fn();
    }
}

}  // namespace platform::adsdk
