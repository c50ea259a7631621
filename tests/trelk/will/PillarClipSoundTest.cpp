/*
 * Checks how the sounds of a PillarClip reach the SoundManager of the Structure it sits in. The
 * fixture installs a silent device and a library of two tones, then puts a clip under the
 * structure's pillar, and the tests judge by the plays the device recorded. stackSound queues
 * sounds and needs a reachable manager to start them, while playSound also needs the stage and
 * takes over from the queue.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Stage.h"
#include "platform/media/SilentAudioDevice.h"
#include "platform/media/SoundLibrary.h"
#include "platform/media/SoundMixer.h"
#include "trelk/force/SoundManager.h"
#include "trelk/force/SoundObject.h"
#include "trelk/will/Core.h"
#include "trelk/will/PillarClip.h"
#include "trelk/will/Structure.h"

using platform::make;
using platform::SoundRecord;

namespace {
// A framework instance with a scaled clip in its root, on a silent device.
class PillarClipSound : public ::testing::Test {
protected:
    void SetUp() override {
        device_ = std::make_shared<platform::SilentAudioDevice>();
        // The device and the library are shared by the whole program, so each test sets them here
        // and TearDown puts them back to empty.
        platform::SoundMixer::setDevice(device_);
        platform::SoundLibrary::current().clear();
        // A fatal failure here makes the test body be skipped, so no test runs with unknown sound
        // names.
        ASSERT_TRUE(platform::SoundLibrary::current().loadText(R"({"sounds": {
            "ding": {"type": "tone", "freq": 440, "ms": 200},
            "dong": {"type": "tone", "freq": 330, "ms": 300}
        }})"));
        structure_ = make<trelk::will::Structure>(720, 1280);
        clip_ = structure_->createGameClip();
        structure_->pillar->addChild(clip_);
    }
    void TearDown() override {
        platform::SoundMixer::setDevice(nullptr);
        platform::SoundLibrary::current().clear();
    }
    // Keeps just the records of kind Play, in the order the device received them, so the tests
    // compare both order and number.
    [[nodiscard]] std::vector<std::string> played() const {
        std::vector<std::string> names;
        for (const auto& r : device_->records()) {
            if (r.kind == SoundRecord::Kind::Play) names.push_back(r.name);
        }
        return names;
    }
    std::shared_ptr<platform::SilentAudioDevice> device_;
    std::shared_ptr<trelk::will::Structure> structure_;
    std::shared_ptr<trelk::will::PillarClip> clip_;
};
}  // namespace

TEST_F(PillarClipSound, StackSoundPlaysThroughTheInstancesMixerInTurn) {
    ASSERT_EQ(clip_->findSoundManager(), structure_->soundManager);
    clip_->stackSound("ding");
    clip_->stackSound("dong");  // the queue is playing: it waits its turn
    EXPECT_EQ(played(), (std::vector<std::string>{"ding"}));
    // The manager finds the channel by the clip's sounds object, so the queue is the key and not
    // the sound's name.
    EXPECT_NE(structure_->soundManager->channelOf(clip_->sounds.get()), nullptr);
    // The list holds what still waits: "ding" has left it and "dong" remains.
    EXPECT_EQ(clip_->sounds->soundList().size(), 1u);
}

TEST_F(PillarClipSound, PlaySoundWorksOnlyOnTheStageAndReplacesWhatTheQueuePlays) {
    // The structure is not on a stage yet, so this plays nothing, although stackSound does play in
    // the same position.
    clip_->playSound("ding");
    EXPECT_TRUE(played().empty());

    auto stage = make<platform::Stage>(720, 1280);
    stage->addChild(structure_);
    clip_->stackSound("ding");
    clip_->stackSound("dong");
    // "ding" is playing and "dong" waits. The call starts "dong" at once and empties the queue, so
    // "dong" is recorded once and will not follow a second time.
    clip_->playSound("dong");
    EXPECT_EQ(played(), (std::vector<std::string>{"ding", "dong"}));
    EXPECT_TRUE(clip_->sounds->soundList().empty());
}

TEST_F(PillarClipSound, AClipOutsideAnyInstanceStacksButPlaysNothing) {
    // Being built with the pillar as its root is not enough: this clip was never added below the
    // structure, so it finds no manager.
    auto loose = make<trelk::will::PillarClip>(structure_->pillar);
    EXPECT_EQ(loose->findSoundManager(), nullptr);
    loose->stackSound("ding");
    loose->playSound("ding");
    EXPECT_TRUE(played().empty());
    // The stacked sound stays queued because nothing could start it, and playSound adds nothing to
    // the list.
    EXPECT_EQ(loose->sounds->soundList().size(), 1u);
}
