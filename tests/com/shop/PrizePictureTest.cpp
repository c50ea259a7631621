// The prize the store shows: for every category's next item, as the store hands it to the gift
// module (the registration "zero"), the reward panel's picture holds the whole item, and what
// it draws lies inside the panel's frame, centred on it.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "DocumentClass.h"
#include "com/GiftSteps.h"
#include "com/hub/HubFixture.h"
#include "com/screens/shopScreen.h"
#include "com/utils/elementsCookie.h"
#include "gift_system/GiftPosition.h"
#include "gift_system/Gifts_Manager.h"
#include "gift_system/ui/RewardPanel.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/library/Library.h"

namespace shoptests {
namespace {

using com::screens::shopScreen;

// The box of the pixels that are not fully transparent, in the bitmap's own pixels.
struct Opaque {
    int left = 0, top = 0, right = -1, bottom = -1;
    [[nodiscard]] bool empty() const { return right < left; }
};

Opaque opaqueBox(const platform::BitmapData& data) {
    Opaque box{data.width(), data.height(), -1, -1};
    for (int y = 0; y < data.height(); ++y) {
        for (int x = 0; x < data.width(); ++x) {
            if ((data.getPixel32(x, y) >> 24) == 0) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

int opaquePixels(const platform::BitmapData& data) {
    int n = 0;
    for (int y = 0; y < data.height(); ++y) {
        for (int x = 0; x < data.width(); ++x) n += (data.getPixel32(x, y) >> 24) != 0 ? 1 : 0;
    }
    return n;
}

class PrizePictureTest : public hubtests::HubTest {
protected:
    void SetUp() override {
        bootOnline();
        ASSERT_TRUE(road->online());
    }
};

TEST_F(PrizePictureTest, EveryCategorysNextItemIsShownWholeInsideTheFrame) {
    const auto& keys = DocumentClass::myCookieElements->myElements;
    ASSERT_EQ(keys.size(), 27u);
    for (const auto& key : keys) {
        const std::string symbol = shopScreen::nextItemSymbol(key);
        auto item = platform::Library::current().create(symbol);
        ASSERT_TRUE(item) << symbol;
        gifts().showChooseRewardPanel(item, std::string(gift_system::GiftPosition::ZERO_POSITION));
        game->advance(comtests::GiftSteps::OPENING_MS);
        ASSERT_TRUE(game->tapColouredPixel("ChoseRewardGifts")) << symbol;
        game->advance(comtests::GiftSteps::OPENING_MS);
        auto panel = gifts().rewardPanel();
        ASSERT_TRUE(panel && panel->picture()) << symbol;

        // Whole: the picture holds every drawn pixel of the item, as a drawing of it with a wide
        // margin all round has them.
        const auto& data = *panel->picture()->bitmapData();
        const auto bounds = item->getBounds(item.get());
        constexpr int MARGIN = 200;
        platform::BitmapData reference(static_cast<int>(bounds.width) + 2 * MARGIN,
                                       static_cast<int>(bounds.height) + 2 * MARGIN, true, 0);
        reference.draw(*item, platform::Matrix::translation(MARGIN - bounds.x, MARGIN - bounds.y));
        const int drawn = opaquePixels(reference);
        ASSERT_GT(drawn, 0) << symbol << ": nothing to draw";
        EXPECT_GE(opaquePixels(data), drawn * 98 / 100) << symbol << ": part of the item is cut off";
        const Opaque box = opaqueBox(data);
        ASSERT_FALSE(box.empty()) << symbol << ": nothing drawn";

        // Inside the frame and centred on it, on the stage.
        const auto frame = panel->panel()->getBounds(&game->stage());
        const auto shown = panel->picture()->getBounds(&game->stage());
        const double sx = shown.width / data.width(), sy = shown.height / data.height();
        const double left = shown.x + box.left * sx, right = shown.x + (box.right + 1) * sx;
        const double top = shown.y + box.top * sy, bottom = shown.y + (box.bottom + 1) * sy;
        EXPECT_GE(left, frame.x) << symbol;
        EXPECT_LE(right, frame.right()) << symbol;
        EXPECT_GE(top, frame.y) << symbol;
        EXPECT_LE(bottom, frame.bottom()) << symbol;
        // The item's box is centred on the frame (a paint pattern sits where it paints, inside it).
        EXPECT_NEAR(shown.x + shown.width / 2, frame.x + frame.width / 2, 1) << symbol;
        EXPECT_NEAR(shown.y + shown.height / 2, frame.y + frame.height / 2, 1) << symbol;
        // Not a sliver: the item takes a good part of the frame.
        EXPECT_GT(std::max((right - left) / frame.width, (bottom - top) / frame.height), 0.5) << symbol;

        game->tap(360, 640);
        game->frames(2);
        ASSERT_FALSE(gifts().rewardPanel()) << symbol;
    }
}

}  // namespace
}  // namespace shoptests
