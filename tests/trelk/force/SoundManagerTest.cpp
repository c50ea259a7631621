/*
 * Plays effects, music and queues through a mixer on a silent audio device and judges the result
 * by the device's records. The device keeps a history of plays, stops, volume changes and
 * completions as well as the set of sounds playing now, and the tests use the two for different
 * questions. Playback advances with the host's virtual clock, so a sound ends only when a test
 * advances past its length.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/host/HeadlessHost.h"
#include "platform/host/RuntimeServices.h"
#include "platform/media/SilentAudioDevice.h"
#include "platform/media/Sound.h"
#include "trelk/force/SoundManager.h"
#include "trelk/force/SoundObject.h"

using namespace trelk::force;
using platform::Sound;
using platform::SoundRecord;

namespace {

platform::Options headless() {
    platform::Options o;
    o.headless = true;
    o.quiet = true;
    o.dataDir = "/tmp/zz-force-sound";
    return o;
}

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The device belongs to the runtime that host_ sets up, so the pointer is only borrowed.
        // The host is declared first among the members and therefore outlives both the pointer and
        // the mixer.
        device_ = platform::RuntimeServices::silentDevice();
        ASSERT_NE(device_, nullptr);
        host_.stepFrame();
    }

    // An unknown name is reported by a non-fatal check and null is still returned, so a caller
    // that uses the result at once needs a name that exists.
    static std::shared_ptr<Sound> sound(const std::string& name) {
        auto s = Sound::byName(name);
        EXPECT_NE(s, nullptr) << name;
        return s;
    }
    // "kind name" for every record of these kinds, in order.
    std::vector<std::string> records(std::initializer_list<SoundRecord::Kind> kinds) const {
        // Indexed by the numeric value of the kind, so the order here must match the order of
        // SoundRecord::Kind.
        static const char* names[] = {"play", "stop", "volume", "complete"};
        std::vector<std::string> out;
        for (const auto& r : device_->records())
            for (auto k : kinds)
                if (r.kind == k) out.push_back(std::string(names[static_cast<int>(k)]) + " " + r.name);
        return out;
    }
    // This is the history of starts, including sounds that have since stopped; device_->playing()
    // counts only those sounding now.
    std::vector<SoundRecord> plays() const {
        std::vector<SoundRecord> out;
        for (const auto& r : device_->records())
            if (r.kind == SoundRecord::Kind::Play) out.push_back(r);
        return out;
    }
    // Rounding up and the extra 100 ms let the frame that notices the end of the sound run as
    // well.
    void runFor(double ms) { host_.advance(static_cast<std::int64_t>(std::ceil(ms)) + 100); }

    platform::HeadlessHost host_{headless()};
    platform::SilentAudioDevice* device_ = nullptr;
    std::shared_ptr<SoundManager> mixer_ = platform::make<SoundManager>();
};

TEST_F(SoundManagerTest, Mute_StopsTheMusicAndUnmuteResumesItWhereItStopped_ThenItLoopsFromTheStart) {
    mixer_->setMusicVolume(0.3);
    mixer_->addMusic("gameSoundMp3");
    const double length = sound("gameSoundMp3")->length();
    ASSERT_GT(length, 3000);
    host_.advance(2000);
    // Kept from before the mute, because the resumed music must start at exactly this place.
    const double position = mixer_->musicChannel->position();
    EXPECT_GT(position, 1900);
    mixer_->setMute(true);
    EXPECT_EQ(device_->playing(), 0u);
    // Time spent muted does not move the music on: the second start below is at the saved
    // position, not five seconds later.
    host_.advance(5000);
    mixer_->setMute(false);
    ASSERT_EQ(plays().size(), 2u);
    EXPECT_DOUBLE_EQ(plays()[1].startMs, position);
    EXPECT_DOUBLE_EQ(plays()[1].volume, 0.3);
    // Only the rest of the track is left after resuming. Once it has run out, a third start at 0
    // shows the loop beginning from the top and not from the resume point.
    runFor(length - position);
    ASSERT_EQ(plays().size(), 3u);
    EXPECT_DOUBLE_EQ(plays()[2].startMs, 0);
    EXPECT_EQ(device_->playing(), 1u);
}

TEST_F(SoundManagerTest, WhileMuted_PlayDoesNothing_PlayingEffectsAreSilent_UnmuteRestoresTheirVolume) {
    mixer_->setVolume(0.8);
    auto award = sound("showAwardSound");
    mixer_->play(award);
    mixer_->setMute(true);
    // A playing effect is silenced but keeps its channel, so it can get its volume back. Music is
    // treated differently and is stopped.
    EXPECT_DOUBLE_EQ(mixer_->channelOf(award.get())->volume(), 0);
    // A play request made while muted is dropped, not put off: no start is recorded for it, even
    // after the unmute.
    mixer_->play(sound("buttonSound"));
    EXPECT_EQ(plays().size(), 1u);
    mixer_->setMute(false);
    EXPECT_DOUBLE_EQ(mixer_->volume(), 0.8);
    EXPECT_DOUBLE_EQ(mixer_->channelOf(award.get())->volume(), 0.8);
}

TEST_F(SoundManagerTest, RepeatedMuteWrites_ChangeNothing) {
    mixer_->setVolume(0.7);
    mixer_->addMusic("gameSoundMp3");
    mixer_->setMute(true);
    // A second mute must not save the silenced volume as the one to restore, or the unmute would
    // give 0 and not 0.7.
    mixer_->setMute(true);
    mixer_->setMute(false);
    EXPECT_DOUBLE_EQ(mixer_->volume(), 0.7);
    mixer_->setMute(false);
    EXPECT_EQ(device_->playing(), 1u);  // one music channel, not two
}

TEST_F(SoundManagerTest, PlayOfAPlayingSound_DoesNothing_UnlessOverwrite_WhichStopsTheOldChannel) {
    auto award = sound("showAwardSound");
    mixer_->play(award);
    // Held so that the old channel can still be asked after the overwrite has replaced it in the
    // mixer.
    auto first = mixer_->channelOf(award.get());
    mixer_->play(award);
    EXPECT_EQ(plays().size(), 1u);
    host_.advance(100);
    mixer_->play(award, true);
    EXPECT_EQ(plays().size(), 2u);
    EXPECT_FALSE(first->playing());
    EXPECT_EQ(device_->playing(), 1u);
    ASSERT_EQ(mixer_->playingSounds().size(), 1u);
    // An effect that reaches its end removes its own entry; nobody calls stop() here.
    runFor(award->length());
    EXPECT_TRUE(mixer_->playingSounds().empty());
}

TEST_F(SoundManagerTest, Stop_AnswersThePositionOrNaNWhenNotPlaying) {
    auto award = sound("showAwardSound");
    // NaN tells "was not playing" apart from a sound stopped at position 0, and the device is not
    // asked to stop anything.
    EXPECT_TRUE(std::isnan(mixer_->stop(award)));
    EXPECT_TRUE(records({SoundRecord::Kind::Stop}).empty());
    mixer_->play(award);
    host_.advance(200);
    EXPECT_GT(mixer_->stop(award), 150);
    EXPECT_TRUE(mixer_->playingSounds().empty());
    EXPECT_EQ(device_->playing(), 0u);
}

TEST_F(SoundManagerTest, AddMusicWhileMusicPlays_StopsTheOldTrack) {
    mixer_->addMusic("gameSoundMp3");
    // addMusic replaces this member, so the old channel has to be kept to see that it was stopped.
    auto old = mixer_->musicChannel;
    mixer_->addMusic("congratzMp3");
    EXPECT_FALSE(old->playing());
    EXPECT_EQ(device_->playingNames(), (std::vector<std::string>{"congratzMp3"}));
}

TEST_F(SoundManagerTest, AQueue_PlaysItsSoundsOneAfterAnother_AndLeavesNoEntry) {
    auto queue = platform::make<SoundObject>();
    queue->addSound("buttonSound");
    queue->addSound("showAwardSound");
    queue->addSound("no such sound");  // logged, skipped
    mixer_->play(queue);
    // Playing a queue ties it to the mixer, which it needs to start its later sounds.
    EXPECT_EQ(queue->soundManager(), mixer_);
    queue->addSound("saveSound");  // appended while playing: plays in its turn
    mixer_->play(queue);           // already playing: nothing
    EXPECT_EQ(plays().size(), 1u);
    // Each sound starts only after the one before has completed, so the lengths add up; the extra
    // 300 ms cover the frames between them.
    runFor(sound("buttonSound")->length() + sound("showAwardSound")->length() + sound("saveSound")->length() + 300);
    EXPECT_EQ(records({SoundRecord::Kind::Play, SoundRecord::Kind::Complete}),
              (std::vector<std::string>{"play buttonSound", "complete buttonSound", "play showAwardSound",
                                        "complete showAwardSound", "play saveSound", "complete saveSound"}));
    EXPECT_TRUE(mixer_->playingSounds().empty());
}

TEST_F(SoundManagerTest, StoppingAQueue_HaltsItWithTheRestUnplayed) {
    auto queue = platform::make<SoundObject>();
    queue->addSound("showAwardSound");
    queue->addSound("buttonSound");
    mixer_->play(queue);
    host_.advance(100);
    // The queue counts as an effect here. Stopping its current sound must not be taken for the
    // sound's end, which would start the next one.
    mixer_->stopAllSFX();
    runFor(2000);
    EXPECT_EQ(plays().size(), 1u);
    // A sound leaves the list when it starts, so of the two added only buttonSound is left.
    EXPECT_EQ(queue->soundList().size(), 1u);
}

TEST_F(SoundManagerTest, Rebirth_DropsWhatTheQueuePlayed_AndPlaysPastMute) {
    auto queue = platform::make<SoundObject>();
    queue->addSound("showAwardSound");
    queue->addSound("saveSound");
    mixer_->play(queue);
    mixer_->setMute(true);
    // The award sound is stopped, the waiting saveSound is dropped, and the new sound starts
    // although the mixer is muted, at volume 0.
    queue->rebirth(mixer_, "buttonSound");
    ASSERT_EQ(plays().size(), 2u);
    EXPECT_EQ(plays()[1].name, "buttonSound");
    EXPECT_DOUBLE_EQ(plays()[1].volume, 0);
    EXPECT_EQ(device_->playingNames(), (std::vector<std::string>{"buttonSound"}));
    // Long enough to show that no further sound follows once the old list is gone.
    runFor(1000);
    EXPECT_EQ(plays().size(), 2u);
}

}  // namespace
