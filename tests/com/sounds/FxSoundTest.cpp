/*
 * Exercises the sound-effect player through its static calls and checks it from two sides: the
 * harness's record of plays, stops and completions, and the player's own state (looping flag,
 * repeat count, channel, volume). The looping flag kept for each name ties the cases together,
 * since a call for a name already flagged as looping is ignored, while a one-shot cuts off its
 * earlier channel and starts again. Time passes through the harness, so a sound reaches its end
 * when a test advances far enough.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "com/data/Repository.h"
#include "com/sounds/FxSound.h"
#include "com/sounds/MusicSound.h"
#include "platform/core/Log.h"
#include "platform/media/SoundChannel.h"
#include "support/GameHarness.h"

using com::data::Repository;
using com::sounds::FxSound;
using com::sounds::MusicSound;
using Kind = platform::SoundRecord::Kind;

namespace {

class FxSoundTest : public ::testing::Test {
protected:
    // Static because its result initialises the harness member while the fixture is still being
    // constructed.
    static support::GameHarness::Options bareRuntime() {
        support::GameHarness::Options o;
        o.document = false;
        o.contentServer = false;
        return o;
    }
    // Counts the whole history, so a sound that has since stopped still counts as a play.
    int count(Kind kind, const std::string& name) const {
        const auto records = game.sounds();
        return static_cast<int>(std::count_if(records.begin(), records.end(), [&](const platform::SoundRecord& r) {
            return r.kind == kind && r.name == name;
        }));
    }
    // Counts entries instead of testing for presence: two overlapping channels of one name would
    // give 2.
    int sounding(const std::string& name) const {
        const auto names = game.soundingNow();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    // GoogleTest builds a new fixture for each test, so the exact counts below start from an empty
    // record.
    support::GameHarness game{bareRuntime()};
};

}  // namespace

TEST_F(FxSoundTest, ASoundPlayedOnce_RestartsFromTheBeginningOnEveryCall) {
    EXPECT_TRUE(FxSound::PlaySound("buttonSound", 1));
    game.advance(30);
    EXPECT_TRUE(FxSound::PlaySound("buttonSound", 1));

    // Two plays and one stop: the second call stopped the first channel, which leaves a single one
    // sounding.
    EXPECT_EQ(count(Kind::Play, "buttonSound"), 2);
    EXPECT_EQ(count(Kind::Stop, "buttonSound"), 1);
    EXPECT_EQ(sounding("buttonSound"), 1);
    EXPECT_EQ(game.sounds().back().startMs, 0.0);
}

TEST_F(FxSoundTest, ALoopingSound_StartsOnceUntilStoppedByName) {
    FxSound::PlaySound("gameSoundMp3");
    game.advance(500);
    FxSound::PlaySound("gameSoundMp3");
    EXPECT_EQ(count(Kind::Play, "gameSoundMp3"), 1);
    EXPECT_EQ(count(Kind::Stop, "gameSoundMp3"), 0);
    EXPECT_TRUE(FxSound::player().isLooping("gameSoundMp3"));
    // With no count given the sound repeats 2147483647 times, the largest signed 32-bit value, so
    // in practice it ends only when stopped.
    EXPECT_EQ(FxSound::player().repeatsOf("gameSoundMp3"), 2147483647);

    // Stopping by name also clears the flag and the repeat count, and that is what lets the next
    // call start the loop again.
    FxSound::StopSound("gameSoundMp3");
    EXPECT_FALSE(FxSound::player().isLooping("gameSoundMp3"));
    EXPECT_EQ(FxSound::player().repeatsOf("gameSoundMp3"), 0);
    EXPECT_EQ(sounding("gameSoundMp3"), 0);

    FxSound::PlaySound("gameSoundMp3");
    EXPECT_EQ(count(Kind::Play, "gameSoundMp3"), 2);
    EXPECT_EQ(game.sounds().back().startMs, 0.0);
}

TEST_F(FxSoundTest, StoppingEverything_KeepsTheLoopingFlagsSoTheLoopStaysSilent) {
    FxSound::PlaySound("gameSoundMp3");
    FxSound::PlaySound("buttonSound", 1);
    FxSound::StopSound();
    EXPECT_EQ(game.soundingNow().size(), 0u);
    EXPECT_TRUE(FxSound::player().isLooping("gameSoundMp3"));

    // The flag outlived the general stop, so this call counts as a repeat and is ignored: plays
    // stay at 1 and nothing sounds. The one-shot below has no such flag and plays.
    FxSound::PlaySound("gameSoundMp3");
    EXPECT_EQ(count(Kind::Play, "gameSoundMp3"), 1);
    EXPECT_EQ(sounding("gameSoundMp3"), 0);
    FxSound::PlaySound("buttonSound", 1);
    EXPECT_EQ(sounding("buttonSound"), 1);
}

TEST_F(FxSoundTest, AFiniteLoopThatEndsByItself_CanBeStartedAgain) {
    FxSound::PlaySound("buttonSound", 3);
    EXPECT_TRUE(FxSound::player().isLooping("buttonSound"));
    FxSound::PlaySound("buttonSound", 3);
    EXPECT_EQ(count(Kind::Play, "buttonSound"), 1);

    game.advance(2000);
    // Three repeats give one completion, recorded for the run as a whole, and it clears the flag
    // as a stop by name does.
    EXPECT_EQ(count(Kind::Complete, "buttonSound"), 1);
    EXPECT_FALSE(FxSound::player().isLooping("buttonSound"));
    EXPECT_EQ(FxSound::player().repeatsOf("buttonSound"), 0);

    FxSound::PlaySound("buttonSound", 3);
    EXPECT_EQ(count(Kind::Play, "buttonSound"), 2);
    EXPECT_EQ(sounding("buttonSound"), 1);
}

TEST_F(FxSoundTest, AMissingSound_IsAnErrorToTheCallerAndKeepsAPlaceholderChannel) {
    platform::LogCapture log;
    EXPECT_FALSE(FxSound::PlaySound("exitvillagesound99", 1));
    EXPECT_TRUE(log.contains("exitvillagesound99"));
    auto placeholder = FxSound::player().channelOf("exitvillagesound99");
    ASSERT_NE(placeholder, nullptr);
    EXPECT_FALSE(placeholder->playing());
    EXPECT_TRUE(game.playedSounds().empty());
    // Stopping or turning down the placeholder is harmless.
    FxSound::StopSound("exitvillagesound99");
    EXPECT_TRUE(FxSound::SetVolume(0.0));
}

TEST_F(FxSoundTest, ANumberedSeries_WrapsAroundToOneAfterItsLastSound) {
    unsigned n = 1;
    // Each call returns the number to pass next. From 1, five calls play 1, 2, 3, 1, 2, and the
    // last returns 3.
    for (int i = 0; i < 5; ++i) n = FxSound::playSeries("exitvillagesound", n);
    const std::vector<std::string> expected{"exitvillagesound1", "exitvillagesound2", "exitvillagesound3",
                                            "exitvillagesound1", "exitvillagesound2"};
    EXPECT_EQ(game.playedSounds(), expected);
    EXPECT_EQ(n, 3u);
}

TEST_F(FxSoundTest, SetVolume_AppliesToPlayingAndLaterChannels) {
    FxSound::PlaySound("gameSoundMp3");
    ASSERT_TRUE(FxSound::SetVolume(0.0));
    EXPECT_EQ(FxSound::player().channelOf("gameSoundMp3")->volume(), 0.0);
    FxSound::PlaySound("buttonSound", 1);
    // The new channel starts at the stored volume, so muting also covers sounds played later.
    EXPECT_EQ(game.sounds().back().volume, 0.0);

    ASSERT_TRUE(FxSound::SetVolume(1.0));
    EXPECT_EQ(FxSound::player().channelOf("gameSoundMp3")->volume(), 1.0);
    EXPECT_EQ(FxSound::player().channelOf("buttonSound")->volume(), 1.0);
}

TEST_F(FxSoundTest, AVolumeOutsideZeroToOne_BecomesHalfWithAnError) {
    FxSound::PlaySound("gameSoundMp3");
    // NaN needs its own case because every ordered comparison with it is false, so a test for
    // "below 0 or above 1" alone would let it through.
    for (double bad : {-0.1, 1.5, std::nan("")}) {
        platform::LogCapture log;
        EXPECT_FALSE(FxSound::SetVolume(bad));
        EXPECT_TRUE(log.contains("Volume Value Should be Between 0 and 1 : Volume set to 0.5"));
        EXPECT_EQ(FxSound::player().volume(), 0.5);
        EXPECT_EQ(FxSound::player().channelOf("gameSoundMp3")->volume(), 0.5);
    }
}

TEST_F(FxSoundTest, SetSoundVolume_TurnsOneChannelUntilTheNextPlay) {
    FxSound::PlaySound("gameSoundMp3");
    FxSound::PlaySound("dusMp3");
    FxSound::SetSoundVolume("dusMp3", 0.25);
    EXPECT_EQ(FxSound::player().channelOf("dusMp3")->volume(), 0.25);
    EXPECT_EQ(FxSound::player().channelOf("gameSoundMp3")->volume(), 1.0);
    FxSound::PlaySound("buttonSound", 1);
    EXPECT_EQ(FxSound::player().volumeTransform(), 1.0);
}

TEST_F(FxSoundTest, ThePlayersStartFromTheSharedVolumesWhenFirstUsed) {
    // Must be set before the first FxSound call, because the player takes its starting volume from
    // here when it is first used.
    Repository::FX_VOLUME = 0.0;
    FxSound::PlaySound("buttonSound", 1);
    EXPECT_EQ(game.sounds().back().volume, 0.0);
    EXPECT_EQ(MusicSound::player().volume(), 0.5);
    // The music player plays nothing in the game, but is built the same way.
    MusicSound::SetVolume(0.3);
    EXPECT_EQ(MusicSound::player().volume(), 0.3);
    // The two players keep separate volumes: 0.3 on the music leaves the effects at 0.0.
    EXPECT_EQ(FxSound::player().volume(), 0.0);
}
