#pragma once
// A sprite with a timeline: numbered frames (from 1), labels, a playhead that plays or stops,
// and scripts that run when the playhead enters a frame. Authored content (children placed
// per frame, keyframed properties, authored actions) comes from the library through a
// Timeline; game classes add frame scripts in code.
//
// Entering a frame runs, in order: the authored content of the frame, its authored actions,
// then its code frame script. An action or script that moves the playhead elsewhere ends
// the rest of that frame's actions and its script.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/Sprite.h"

namespace platform {

class Stage;

class MovieClip : public Sprite {
public:
    struct FrameLabel {
        std::string name;
        int frame = 1;
    };

    // Authored frame content of one clip instance, supplied by the library.
    class Timeline {
    public:
        virtual ~Timeline() = default;
        // Places authored children and keyframed properties for the frame the playhead entered
        // (previous is 0 when the clip is being built).
        virtual void applyFrame(MovieClip& clip, int previous, int frame) = 0;
        [[nodiscard]] virtual int actionCount(int frame) const = 0;
        virtual void runAction(MovieClip& clip, int frame, int index) = 0;
    };

    MovieClip();
    ~MovieClip() override;
    [[nodiscard]] std::string className() const override { return "MovieClip"; }

    [[nodiscard]] int currentFrame() const { return currentFrame_; }
    [[nodiscard]] int totalFrames() const { return totalFrames_; }
    [[nodiscard]] bool isPlaying() const { return playing_; }
    // The label of the nearest labelled frame at or before the playhead, or "".
    [[nodiscard]] std::string currentLabel() const;
    // The label exactly on the current frame, or "".
    [[nodiscard]] std::string currentFrameLabel() const;
    [[nodiscard]] const std::vector<FrameLabel>& currentLabels() const { return labels_; }
    // The frame of a label, or 0 when there is none.
    [[nodiscard]] int frameOfLabel(std::string_view label) const;

    void play();
    void stop();
    // A frame number or a label; an unknown label is logged and ignored.
    void gotoAndPlay(const Value& frame);
    void gotoAndStop(const Value& frame);
    void nextFrame();
    void prevFrame();

    // frameIndex0 counts from 0; an empty function removes the script of that frame.
    void addFrameScript(int frameIndex0, std::function<void()> script);

    // Timeline shape, for clips made in code or by the library.
    void setTotalFrames(int frames);
    void addFrameLabel(std::string name, int frame);
    // Installs authored content and applies it for the current frame.
    void setTimeline(std::unique_ptr<Timeline> timeline);
    [[nodiscard]] Timeline* timeline() const { return timeline_.get(); }

    // True until the first frame's actions and script have run (by a frame pass or a goto).
    [[nodiscard]] bool firstFramePending() const { return pendingFirst_; }

    // The once-per-frame pass: every clip on this stage, parent first in child order, over a
    // snapshot of the tree, runs its pending first frame or, when playing, advances one frame.
    static void advanceTimelines(Stage& stage);

    // currentFrame, totalFrames and currentLabel (read-only), then the sprite's properties.
    [[nodiscard]] std::optional<Value> getProperty(std::string_view name) const override;
    bool setProperty(std::string_view name, const Value& value) override;

private:
    void step();
    void gotoFrame(const Value& frame, bool andPlay);
    [[nodiscard]] int resolveFrame(const Value& frame) const;
    void enterFrame(int frame);
    void runFrameCode(int frame, std::uint64_t entry);

    int currentFrame_ = 1;
    int totalFrames_ = 1;
    bool playing_ = true;
    bool pendingFirst_ = true;
    std::uint64_t entries_ = 0;  // counts frame entries, so a frame's code knows when it was left
    std::vector<FrameLabel> labels_;  // sorted by frame
    std::map<int, std::function<void()>> scripts_;  // by 1-based frame
    std::shared_ptr<Timeline> timeline_;  // shared so a frame's code may replace it while it runs
};

using MovieClipPtr = std::shared_ptr<MovieClip>;

}  // namespace platform
