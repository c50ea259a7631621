#pragma once
// The library's frame content of one clip instance: children that exist on a span of frames
// (added when the playhead enters it, removed when it leaves, keeping their place among the
// others), keyframed properties with linear tweens, and the authored actions of each frame.
//
// A child's keyframes are applied only when the keyframe that governs the frame changes
// or the frame lies inside a tween, so code that moves a child keeps its value until the
// next keyframe of that child.

#include <memory>
#include <vector>

#include "platform/display/MovieClip.h"
#include "platform/library/SymbolDefinition.h"

namespace platform {

class AuthoredTimeline : public MovieClip::Timeline {
public:
    explicit AuthoredTimeline(std::shared_ptr<const SymbolDefinition> definition);

    void applyFrame(MovieClip& clip, int previous, int frame) override;
    [[nodiscard]] int actionCount(int frame) const override;
    void runAction(MovieClip& clip, int frame, int index) override;

private:
    void place(MovieClip& clip, std::size_t index, const DisplayObjectPtr& child);
    void report(const MovieClip& clip, const std::string& what);

    std::shared_ptr<const SymbolDefinition> def_;
    std::vector<DisplayObjectPtr> slots_;  // the instance of each element, null while absent
};

}  // namespace platform
