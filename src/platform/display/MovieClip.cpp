/*
 * Moves a clip from frame to frame, placing each frame's content and then running its code. Calls
 * from scripts (gotoFrame) and the regular tick (advanceTimelines, then step) meet in enterFrame,
 * which applies the timeline first and runs actions and scripts after it. Each entry takes a new
 * number from entries_, and code still running for an older number stops once a script has jumped
 * elsewhere. pendingFirst_ marks a starting frame whose code has not run yet; the first step runs
 * it without advancing.
 */
#include "platform/display/MovieClip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/display/Stage.h"

namespace platform {

namespace {
// Frames that jump to each other from their own scripts would recurse without end.
constexpr int MAX_NESTED_ENTRIES = 64;
// Counted per thread and not per clip, so two clips sending each other back and forth reach the
// limit too.
thread_local int nestedEntries = 0;

std::string clipText(const MovieClip& clip) {
    std::string who = clip.symbolName().empty() ? clip.className() : clip.symbolName();
    if (!clip.name().empty()) who += " \"" + clip.name() + "\"";
    return who;
}
}  // namespace

MovieClip::MovieClip() = default;

MovieClip::~MovieClip() = default;

std::string MovieClip::currentLabel() const {
    std::string found;
    for (const auto& l : labels_) {
        // Relies on labels_ being in frame order. With labels at frames 1 and 10, frame 7 gives
        // the first one. When a frame has several labels the last added wins here, while
        // currentFrameLabel returns the first.
        if (l.frame > currentFrame_) break;
        found = l.name;
    }
    return found;
}

std::string MovieClip::currentFrameLabel() const {
    for (const auto& l : labels_) {
        if (l.frame == currentFrame_) return l.name;
    }
    return "";
}

// Frames count from 1, so 0 can mean not found. For a repeated name the earliest frame wins.
int MovieClip::frameOfLabel(std::string_view label) const {
    for (const auto& l : labels_) {
        if (l.name == label) return l.frame;
    }
    return 0;
}

void MovieClip::play() { playing_ = true; }

void MovieClip::stop() { playing_ = false; }

void MovieClip::gotoAndPlay(const Value& frame) { gotoFrame(frame, true); }

void MovieClip::gotoAndStop(const Value& frame) { gotoFrame(frame, false); }

// On the last frame the target is the current frame, so the clip stops and runs no code again.
// prevFrame does the same on frame 1.
void MovieClip::nextFrame() { gotoFrame(Value(std::min(currentFrame_ + 1, totalFrames_)), false); }

void MovieClip::prevFrame() { gotoFrame(Value(std::max(currentFrame_ - 1, 1)), false); }

// The index counts from 0 while scripts_ is keyed by frame number, so index 0 is frame 1. An empty
// function removes the script.
void MovieClip::addFrameScript(int frameIndex0, std::function<void()> script) {
    if (frameIndex0 < 0) return;
    if (script) {
        scripts_[frameIndex0 + 1] = std::move(script);
    } else {
        scripts_.erase(frameIndex0 + 1);
    }
}

void MovieClip::setTotalFrames(int frames) {
    // Set this before adding labels, which are clamped to the total: in a one-frame clip a label
    // for frame 5 lands on frame 1. Pulling the current frame back here runs no frame code.
    totalFrames_ = std::max(1, frames);
    currentFrame_ = std::min(currentFrame_, totalFrames_);
}

void MovieClip::addFrameLabel(std::string name, int frame) {
    frame = std::clamp(frame, 1, totalFrames_);
    FrameLabel label{std::move(name), frame};
    // upper_bound places the label after others on the same frame, keeping the order in which they
    // were added.
    auto at = std::upper_bound(labels_.begin(), labels_.end(), frame,
                               [](int f, const FrameLabel& l) { return f < l.frame; });
    labels_.insert(at, std::move(label));
}

void MovieClip::setTimeline(std::unique_ptr<Timeline> timeline) {
    timeline_ = std::move(timeline);
    // Previous frame 0 is no real frame, so it stands for nothing shown yet. Content is placed but
    // no frame code runs.
    if (timeline_) timeline_->applyFrame(*this, 0, currentFrame_);
}

int MovieClip::resolveFrame(const Value& frame) const {
    // Clamping happens before the cast, because a double such as 1e12 does not fit an int. In a
    // 10-frame clip 12 becomes 10 and 2.9 becomes 2.
    auto clampFrame = [this](double n) { return static_cast<int>(std::clamp(n, 1.0, static_cast<double>(totalFrames_))); };
    if (frame.isString()) {
        // Labels come before numbers, so a label named "5" wins over frame 5.
        if (int f = frameOfLabel(frame.str()); f > 0) return f;
        double n = parseNumber(frame.str());
        if (!frame.str().empty() && std::isfinite(n)) return clampFrame(n);
        Log::write(clipText(*this) + ": no frame label \"" + frame.str() + "\"");
        return 0;
    }
    if (frame.isNumber()) {
        double n = frame.toNumber();
        if (!std::isfinite(n)) return 0;
        return clampFrame(n);
    }
    Log::write(clipText(*this) + ": cannot go to frame " + frame.toString());
    return 0;
}

void MovieClip::gotoFrame(const Value& frame, bool andPlay) {
    int target = resolveFrame(frame);
    if (target == 0) return;
    // Set before entering, so a play() or stop() in the frame's own code has the last word. An
    // unresolved frame has already returned and leaves the clip playing or stopped as it was.
    playing_ = andPlay;
    // Going to the frame already shown runs nothing again, unless it never ran.
    if (target == currentFrame_ && !pendingFirst_) return;
    enterFrame(target);
}

void MovieClip::enterFrame(int frame) {
    // With 64 entries already on the stack the next is refused: the clip stays on its current
    // frame and stops.
    if (nestedEntries >= MAX_NESTED_ENTRIES) {
        Log::write(clipText(*this) + ": frame scripts keep jumping between frames; stopped at frame " +
                   std::to_string(frame));
        playing_ = false;
        return;
    }
    auto keep = weak_from_this().lock();  // a script may drop the last other reference
    ++nestedEntries;
    int previous = currentFrame_;
    currentFrame_ = frame;
    pendingFirst_ = false;
    std::uint64_t entry = ++entries_;
    if (auto timeline = timeline_) timeline->applyFrame(*this, previous, frame);
    // Applying the timeline may already have led to another entry, whose code then replaces this
    // one's.
    if (entries_ == entry) runFrameCode(frame, entry);
    --nestedEntries;
}

void MovieClip::runFrameCode(int frame, std::uint64_t entry) {
    // The local copy keeps the timeline alive if an action replaces it, and the loop then ends. If
    // action 0 jumps to another frame, action 1 and this frame's script are skipped.
    if (auto timeline = timeline_) {
        int count = timeline->actionCount(frame);
        for (int i = 0; i < count && entries_ == entry && timeline_ == timeline; ++i) timeline->runAction(*this, frame, i);
    }
    if (entries_ != entry) return;
    auto it = scripts_.find(frame);
    if (it == scripts_.end()) return;
    auto script = it->second;  // the script may replace itself
    script();
}

void MovieClip::step() {
    if (pendingFirst_) {
        pendingFirst_ = false;
        auto keep = weak_from_this().lock();
        ++nestedEntries;
        runFrameCode(currentFrame_, entries_);
        --nestedEntries;
        return;
    }
    if (!playing_ || totalFrames_ <= 1) return;
    // The last frame wraps to 1. Single-frame clips have returned above, so their code does not
    // repeat on each tick.
    enterFrame(currentFrame_ >= totalFrames_ ? 1 : currentFrame_ + 1);
}

void MovieClip::advanceTimelines(Stage& stage) {
    // The snapshot keeps every object of the pass alive, so removals inside scripts are safe.
    std::vector<DisplayObjectPtr> order;
    std::vector<DisplayObjectPtr> pending;
    // Pushed in reverse onto a stack, so clips step parent before child and siblings in list
    // order.
    for (auto it = stage.children().rbegin(); it != stage.children().rend(); ++it) pending.push_back(*it);
    while (!pending.empty()) {
        DisplayObjectPtr o = std::move(pending.back());
        pending.pop_back();
        if (auto* c = dynamic_cast<DisplayObjectContainer*>(o.get())) {
            const auto& ch = c->children();
            for (auto it = ch.rbegin(); it != ch.rend(); ++it) pending.push_back(*it);
            order.push_back(std::move(o));
        }
    }
    for (const auto& o : order) {
        auto* clip = dynamic_cast<MovieClip*>(o.get());
        // A clip that an earlier script took off the stage is not stepped; one added during the
        // pass waits for the next.
        if (clip && clip->stage() == &stage) clip->step();
    }
}

std::optional<Value> MovieClip::getProperty(std::string_view n) const {
    if (n == "currentFrame") return Value(currentFrame_);
    if (n == "totalFrames") return Value(totalFrames_);
    if (n == "currentLabel") return Value(currentLabel());
    if (n == "currentFrameLabel") return Value(currentFrameLabel());
    if (n == "isPlaying") return Value(playing_);
    return Sprite::getProperty(n);
}

bool MovieClip::setProperty(std::string_view n, const Value& v) {
    if (n == "currentFrame" || n == "totalFrames" || n == "currentLabel" || n == "currentFrameLabel" ||
        n == "isPlaying") {
        return false;
    }
    return Sprite::setProperty(n, v);
}

}  // namespace platform
