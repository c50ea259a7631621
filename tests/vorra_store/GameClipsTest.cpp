// The game's library clips of the pick-a-prize flow: the two prize clips' frames and the prize
// popup clip's slot, as the library builds them.

#include "VorraFixture.h"

#include "ContainerPopupMc.h"
#include "hitZoneButton.h"
#include "myBoxRulette.h"
#include "platform/core/Log.h"
#include "platform/library/Library.h"

namespace vorratests {

TEST_F(VorraTest, TheModuleArtLoadsWithoutProblems) {
    // The library collects problems from all its art, so only errors that name this module's file
    // count here.
    for (const auto& e : platform::Library::current().errors()) EXPECT_EQ(e.find("vorra.json"), std::string::npos) << e;
    for (auto symbol : {"hitZoneButton", "myBoxRulette", "ContainerPopupMc", "vorraXMark", "vorraPickBackground",
                        "vorraRewardBackground"}) {
        EXPECT_TRUE(platform::Library::current().has(symbol)) << symbol;
    }
}

TEST_F(VorraTest, PrizeClipsStopOnTheirFirstFrameAndTheirFlipPlaysTheSoundAndShowsThePrize) {
    auto& library = platform::Library::current();
    // Held by their common base class, so both clips go through the same checks and differ only in
    // their alpha: the hit zone is fully transparent, the box opaque.
    std::vector<std::shared_ptr<vorra_store::RouletteClip>> clips = {
        library.createAs<hitZoneButton>(hitZoneButton::SYMBOL), library.createAs<myBoxRulette>(myBoxRulette::SYMBOL)};
    for (const auto& clip : clips) {
        ASSERT_TRUE(clip);
        SCOPED_TRACE(clip->className());
        EXPECT_EQ(clip->frameOfLabel("flip"), 2);
        game->stage().addChild(clip);
        game->frames(2);
        EXPECT_EQ(clip->currentFrame(), 1);
        EXPECT_EQ(clip->alpha(), clip->className() == "hitZoneButton" ? 0.0 : 1.0);
        int shown = 0;
        clip->onShowPrize = [&](vorra_store::RouletteClip& c) {
            EXPECT_EQ(&c, clip.get());
            ++shown;
        };
        game->clearSounds();
        clip->flip();
        // The callback has already run when flip() returns, before another frame plays. The twenty
        // frames that follow must not call it, or play the sound, a second time.
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(game->playCount("liliacMp3"), 1);
        game->frames(20);
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(game->playCount("liliacMp3"), 1);
        game->stage().removeChild(clip.get());
    }
}

// The lid's resting height is read before the flip, since the check is relative: it must end more
// than 100 units higher. The star must be absent until then.
TEST_F(VorraTest, ABoxFlipThrowsItsLidOffAndShowsAStar) {
    auto box = platform::Library::current().createAs<myBoxRulette>(myBoxRulette::SYMBOL);
    ASSERT_TRUE(box);
    game->stage().addChild(box);
    game->frames(1);
    auto lid = box->getChildByName("lid");
    ASSERT_TRUE(lid);
    const double closedY = lid->y();
    EXPECT_FALSE(box->getChildByName("star"));
    box->flip();
    game->frames(12);
    // Twelve frames are enough to reach the last frame, and the clip stays there instead of
    // looping back to the closed box.
    EXPECT_EQ(box->currentFrame(), box->totalFrames());
    EXPECT_LT(lid->y(), closedY - 100);
    EXPECT_TRUE(box->getChildByName("star"));
}

TEST_F(VorraTest, TheDefaultPressFunctionOfAPrizeClipOnlyLogs) {
    // Built directly, without library art and with onShowPrize left unset, so showPrize() falls
    // back to the default, which logs a single message.
    vorra_store::RouletteClip clip;
    platform::LogCapture log;
    clip.showPrize();
    EXPECT_EQ(log.count(vorra_store::RouletteClip::OVERRIDE_ON_SHOW_PRIZE), 1);
}

}  // namespace vorratests
