// Picture saving: what reaches the gallery, and failures answered as failures.

#include <gtest/gtest.h>

#include "com/utils/saveJpg.h"
#include "platform/core/Log.h"
#include "platform/display/Sprite.h"
#include "support/GameHarness.h"

namespace {

using com::utils::saveJpg;
using support::GameHarness;

// No document is started, so the pictures counted below come from the tests' own calls alone.
GameHarness::Options bare() {
    GameHarness::Options o;
    o.document = false;
    o.contentServer = false;
    return o;
}

// The square covers 0 to 20 in the clip's own space. With the scale of 3 applied it would reach 60
// and colour (30, 30), and with the position applied it would colour (310, 410); both must stay
// white.
TEST(SaveJpg, DrawsTheClipInItsOwnSpaceOnOpaqueWhite) {
    GameHarness h(bare());
    auto clip = platform::make<platform::Sprite>();
    clip->graphics().beginFill(0xff0000);
    clip->graphics().drawRect(0, 0, 20, 20);
    clip->moveTo(300, 400);
    clip->setScale(3);
    h.stage().addChild(clip);
    ASSERT_TRUE(saveJpg::createJPG(100, 720, 1280, clip.get(), "zar.udirarevedud"));
    ASSERT_EQ(h.pictures().size(), 1u);
    const auto& picture = *h.pictures()[0];
    EXPECT_EQ(picture.width(), 720);
    EXPECT_EQ(picture.height(), 1280);
    EXPECT_EQ(picture.getPixel32(10, 10), 0xFFFF0000u);
    EXPECT_EQ(picture.getPixel32(30, 30), 0xFFFFFFFFu);   // scale not applied
    EXPECT_EQ(picture.getPixel32(310, 410), 0xFFFFFFFFu);  // position not applied
    // Drawing must leave the clip where it stands on the stage.
    EXPECT_EQ(clip->x(), 300);
}

// Each case has a single cause of failure, and all of them end in the same log line and a false
// result.
TEST(SaveJpg, FailuresAreLoggedAndAnsweredFalse) {
    GameHarness h(bare());
    auto clip = platform::make<platform::Sprite>();
    struct Case {
        const char* what;
        const platform::DisplayObject* holder;
        int w, h;
        bool failingGallery;
    };
    const Case cases[] = {
        {"no clip", nullptr, 720, 1280, false},
        {"empty size", clip.get(), 0, 1280, false},
        {"negative size", clip.get(), 720, -5, false},
        {"oversize", clip.get(), 100000, 1280, false},
        {"gallery refuses", clip.get(), 720, 1280, true},
    };
    for (const auto& c : cases) {
        // Set anew in every round, so one case cannot pass its gallery state on to the next.
        h.gallery().setFailing(c.failingGallery);
        // A new capture for each case, so a message logged by an earlier one cannot satisfy the
        // check.
        platform::LogCapture log;
        EXPECT_FALSE(saveJpg::createJPG(100, c.w, c.h, c.holder, "x")) << c.what;
        EXPECT_TRUE(log.contains("Camera Roll Error: Pe Desktop/Nu merge")) << c.what;
    }
    EXPECT_TRUE(h.pictures().empty());
}

}  // namespace
