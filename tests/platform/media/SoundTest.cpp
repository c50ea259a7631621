/*
 * Plays recipe sounds on a device that makes no noise and checks lengths, positions, completion
 * events and the commands the device was given. Time moves only when a test calls at(), so the
 * results do not depend on the speed of the machine. The mixer and the sound library are shared by
 * the whole process, and the fixture sets up and clears both around each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/media/SilentAudioDevice.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundLibrary.h"
#include "platform/media/SoundMixer.h"
#include "platform/media/Synthesizer.h"

using namespace platform;

namespace {
// A silent device on a hand-driven clock, and a small library of sounds.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        device_ = std::make_shared<SilentAudioDevice>();
        SoundMixer::setDevice(device_);
        SoundLibrary::current().clear();
        ASSERT_TRUE(SoundLibrary::current().loadText(R"({"sounds": {
            "beep": {"type": "tone", "freq": 440, "ms": 200},
            "sweep": {"type": "chirp", "from": 300, "to": 900, "ms": 1000, "wave": "triangle"},
            "tune": {"type": "melody", "notes": "C5:100 E5:100 - G5:200"},
            "hiss": {"type": "noise", "ms": 50, "lowpass": 0.3},
            "both": {"type": "mix", "parts": [{"type": "tone", "freq": 220, "ms": 100}, {"type": "noise", "ms": 60}]}
        }})"));
    }
    void TearDown() override {
        SoundMixer::setDevice(nullptr);
        SoundLibrary::current().clear();
    }
    // The device clock is set before the update, so both see the same moment. Completion events
    // are expected during this call.
    void at(double ms) {
        device_->setNow(ms);
        SoundMixer::update(ms);
    }
    // Shared with the mixer, so a test can read what the mixer asked of the device.
    std::shared_ptr<SilentAudioDevice> device_;
};
}  // namespace

TEST_F(SoundTest, MissingNameIsAClearAnswer) {
    std::string why;
    EXPECT_EQ(Sound::byName("nothing", &why), nullptr);
    EXPECT_NE(why.find("nothing"), std::string::npos);
}

TEST_F(SoundTest, RecipesMakeSoundsOfTheirLength) {
    struct Case {
        const char* name;
        double ms;
    };
    // The tune has 100 + 100 + 200 ms of notes, so its rest "-" counts as 150 ms. A mix is as long
    // as its longest part, 100 and not 160.
    for (const Case& c : {Case{"beep", 200}, Case{"sweep", 1000}, Case{"tune", 550}, Case{"hiss", 50}, Case{"both", 100}}) {
        auto s = Sound::byName(c.name);
        ASSERT_NE(s, nullptr) << c.name;
        EXPECT_NEAR(s->length(), c.ms, 1.0) << c.name;
    }
    EXPECT_NEAR(Synthesizer::noteFrequency("A4"), 440.0, 1e-9);
    // Four semitones above A4: 440 * 2^(4/12) = 554.365. An unknown note gives 0.
    EXPECT_NEAR(Synthesizer::noteFrequency("C#5"), 554.365, 1e-3);
    EXPECT_EQ(Synthesizer::noteFrequency("H2"), 0.0);
}

TEST_F(SoundTest, BadRecipesAreReportedNotPlayed) {
    // Well-formed JSON with unusable recipes: the reason must come when the sound is asked for by
    // name.
    SoundLibrary::current().loadText(R"({"sounds": {"bad": {"type": "tone", "freq": -1, "ms": 10},
                                                     "odd": {"type": "kazoo"}, "notes": {"type": "melody", "notes": "X9:10"}}})");
    for (const char* name : {"bad", "odd", "notes"}) {
        std::string why;
        EXPECT_EQ(Sound::byName(name, &why), nullptr) << name;
        EXPECT_FALSE(why.empty()) << name;
    }
    EXPECT_FALSE(SoundLibrary::current().loadText("not json"));
}

TEST_F(SoundTest, ChannelCompletesAtItsLengthTimesPlays) {
    // Starting at 1000 and not 0 shows that positions count from the start of play. Three plays of
    // 200 ms end at 1600.
    at(1000);
    auto ch = Sound::byName("beep")->play(0, 3, 0.5);
    ASSERT_NE(ch, nullptr);
    int completes = 0;
    ch->addEventListener(SoundChannel::SOUND_COMPLETE, Listener([&] { ++completes; }));
    at(1250);
    EXPECT_NEAR(ch->position(), 50, 1e-6);  // the second play, 50 ms in
    at(1599);
    EXPECT_EQ(completes, 0);
    at(1600);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(ch->playing());
    ASSERT_FALSE(device_->records().empty());
    EXPECT_EQ(device_->records().front().plays, 3);
    EXPECT_EQ(device_->records().front().volume, 0.5);
}

TEST_F(SoundTest, EndlessLoopNeverOverflowsAndStoppedChannelNeverCompletes) {
    at(0);
    auto loop = Sound::byName("sweep")->play(250, Sound::ENDLESS, 1.0);
    int completes = 0;
    loop->addEventListener(SoundChannel::SOUND_COMPLETE, Listener([&] { ++completes; }));
    // 1e9 ms is over a million rounds. The position stays from 250 up to 1000, since a repeat
    // begins at the start offset and not at 0.
    at(1e9);  // eleven days later: still playing
    EXPECT_TRUE(loop->playing());
    double pos = loop->position();
    EXPECT_GE(pos, 250);
    EXPECT_LT(pos, 1000);
    loop->setVolume(0.3);
    loop->stop();
    at(2e9);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(loop->position(), pos);  // a stopped channel keeps where it stopped
    using K = SoundRecord::Kind;
    std::vector<K> kinds;
    for (const auto& r : device_->records()) kinds.push_back(r.kind);
    // A single Play in spite of all the rounds: the loop is left to the device and not restarted
    // by the mixer.
    EXPECT_EQ(kinds, (std::vector<K>{K::Play, K::Volume, K::Stop}));
}

TEST_F(SoundTest, DroppedChannelStillPlaysToItsEndAndStopAllSilencesEverything) {
    at(0);
    Sound::byName("beep")->play();  // nobody keeps the channel
    // The returned channel was thrown away, so the mixer itself has to keep it alive until its
    // end.
    EXPECT_EQ(SoundMixer::playingCount(), 1u);
    at(100);
    EXPECT_EQ(device_->playing(), 1u);
    at(200);
    EXPECT_EQ(SoundMixer::playingCount(), 0u);
    Sound::byName("beep")->play();
    // One ordinary and one endless sound, as the endless one would not end without stopAll.
    Sound::byName("tune")->play(0, Sound::ENDLESS);
    SoundMixer::stopAll();
    EXPECT_EQ(SoundMixer::playingCount(), 0u);
    EXPECT_EQ(device_->playing(), 0u);
}
