/*
 * Applies a library symbol's authored frames to one running clip. For each frame, applyFrame()
 * compares every element's span with its slot, builds or removes the child, and then sets the
 * properties its keyframes give; runAction() carries out one of the frame's actions by its index
 * below actionCount(). The slots run parallel to the definition's children, and that shared order
 * decides where a new child goes in the clip. The definition is shared and read-only, while the
 * slots belong to this instance. Problems in the authored data are logged and the action is
 * skipped.
 */
#include "platform/library/AuthoredTimeline.h"

#include <set>

#include "platform/core/Log.h"
#include "platform/events/Event.h"
#include "platform/library/FrameScriptRegistry.h"
#include "platform/library/SymbolBuilder.h"

namespace platform {

namespace {
// The keyframe that governs a frame: the last one at or before it, -1 before the first.
int governing(const std::vector<Keyframe>& keys, int frame) {
    // The keyframes must be in ascending order, since the search stops at the first later one.
    // With keys at frames 1, 10 and 20, frame 12 gives index 1.
    int found = -1;
    for (std::size_t i = 0; i < keys.size() && keys[i].frame <= frame; ++i) found = static_cast<int>(i);
    return found;
}

// A spanFrom of 0 means the element is there on every frame; otherwise both ends of the span are
// included.
bool inSpan(const ElementDef& e, int frame) { return e.spanFrom == 0 || (frame >= e.spanFrom && frame <= e.spanTo); }
}  // namespace

// slots_ takes its size from def_, not from the parameter, which has already been moved from. This
// relies on def_ being declared before slots_. A null definition gives no slots.
AuthoredTimeline::AuthoredTimeline(std::shared_ptr<const SymbolDefinition> definition)
    : def_(std::move(definition)), slots_(def_ ? def_->children.size() : 0) {}

// Uses neighbours instead of a fixed index, because code may have added or removed other children.
// If A and C are present and B belongs between them, B takes C's index and pushes C up. Slots
// whose child now has another parent are passed over.
void AuthoredTimeline::place(MovieClip& clip, std::size_t index, const DisplayObjectPtr& child) {
    // Below the next authored child that is there, else above the previous one, else at the bottom.
    for (std::size_t j = index + 1; j < slots_.size(); ++j) {
        if (slots_[j] && slots_[j]->parent() == &clip) {
            clip.addChildAt(child, clip.getChildIndex(slots_[j]));
            return;
        }
    }
    for (std::size_t j = index; j-- > 0;) {
        if (slots_[j] && slots_[j]->parent() == &clip) {
            clip.addChildAt(child, clip.getChildIndex(slots_[j]) + 1);
            return;
        }
    }
    clip.addChildAt(child, 0);
}

void AuthoredTimeline::applyFrame(MovieClip& clip, int previous, int frame) {
    if (!def_) return;
    for (std::size_t i = 0; i < def_->children.size() && i < slots_.size(); ++i) {
        const ElementDef& e = def_->children[i];
        bool present = inSpan(e, frame);
        if (!present) {
            // The slot is emptied before the child is taken off the clip, and the local reference
            // keeps the child alive meanwhile. A child that code has moved to another parent is
            // forgotten but left there. Coming back into the span builds a new instance.
            if (auto gone = std::move(slots_[i])) {
                slots_[i].reset();
                if (gone->parent() == &clip) clip.removeChild(gone);
            }
            continue;
        }
        bool created = false;
        // A filled slot is not rebuilt, so a child that code removed during its span stays away
        // until the playhead leaves the span and returns.
        if (!slots_[i]) {
            slots_[i] = SymbolBuilder::buildElement(e);
            if (!slots_[i]) continue;
            place(clip, i, slots_[i]);
            created = true;
        }
        DisplayObjectPtr child = slots_[i];
        // Without keyframes, or before the first one, the child keeps the state it was built with.
        if (!child || e.keyframes.empty()) continue;
        int g = governing(e.keyframes, frame);
        if (g < 0) continue;
        const Keyframe& key = e.keyframes[static_cast<std::size_t>(g)];
        const Keyframe* next = static_cast<std::size_t>(g + 1) < e.keyframes.size()
                                   ? &e.keyframes[static_cast<std::size_t>(g + 1)]
                                   : nullptr;
        bool tweening = key.tween && next && frame > key.frame;
        // Skipping here is what preserves values set by code: with keys at 1 and 10 and no tween,
        // going from frame 3 to 4 changes nothing, while 9 to 10 applies the second key. A new
        // child needs its properties in any case, and a previous frame of 0 also forces them.
        if (!created && !tweening && governing(e.keyframes, previous) == g && previous != 0) continue;
        if (tweening) {
            // The next key lies beyond this frame and the current one before it, so the divisor is
            // positive and t stays between 0 and 1. Between keys at 10 and 20, frame 15 gives 0.5.
            double t = static_cast<double>(frame - key.frame) / (next->frame - key.frame);
            SymbolBuilder::applyProps(*child, key.props, &next->props, t);
        } else {
            SymbolBuilder::applyProps(*child, key.props);
        }
    }
}

// The valid indexes for runAction() run from 0 up to this count, not including it.
int AuthoredTimeline::actionCount(int frame) const {
    if (!def_) return 0;
    auto it = def_->actions.find(frame);
    return it == def_->actions.end() ? 0 : static_cast<int>(it->second.size());
}

void AuthoredTimeline::report(const MovieClip& clip, const std::string& what) {
    // Shared by all timelines and kept until the program ends, so a looping clip, or many clips of
    // one symbol, log the same problem once.
    static std::set<std::string> reported;
    std::string line = (clip.symbolName().empty() ? clip.className() : clip.symbolName()) + ": " + what;
    if (reported.insert(line).second) Log::write(line);
}

void AuthoredTimeline::runAction(MovieClip& clip, int frame, int index) {
    // Without a definition there is no map to search, so a blank iterator stands in; the next line
    // tests def_ first and never compares it.
    auto it = def_ ? def_->actions.find(frame) : decltype(def_->actions.end()){};
    if (!def_ || it == def_->actions.end() || index < 0 || index >= static_cast<int>(it->second.size())) return;
    const FrameAction& a = it->second[static_cast<std::size_t>(index)];
    // Raw, with a weak lock for the call: the clip may still be in its constructor.
    DisplayObjectPtr named = a.target.empty() ? nullptr : clip.getChildByName(a.target);
    // An action without a target name acts on the clip itself.
    DisplayObject* target = a.target.empty() ? &clip : named.get();
    // Held to the end of the call, so the clip survives an action that takes it off the stage.
    // Locking the weak pointer gives null when no shared pointer owns the clip yet, where
    // shared_from_this() would throw.
    auto keep = clip.weak_from_this().lock();
    if (!target) {
        report(clip, "frame " + std::to_string(frame) + " action names a missing child \"" + a.target + "\"");
        return;
    }
    auto* targetClip = dynamic_cast<MovieClip*>(target);
    // The playhead and script actions need a clip, while the others work on any display object, so
    // the check is made per case and not once up front.
    auto needClip = [&] {
        if (!targetClip) report(clip, "frame " + std::to_string(frame) + " action: \"" + a.target + "\" is not a clip");
        return targetClip != nullptr;
    };
    switch (a.kind) {
        case FrameAction::Kind::Stop: if (needClip()) targetClip->stop(); break;
        case FrameAction::Kind::Play: if (needClip()) targetClip->play(); break;
        case FrameAction::Kind::GotoAndPlay: if (needClip()) targetClip->gotoAndPlay(a.frame); break;
        case FrameAction::Kind::GotoAndStop: if (needClip()) targetClip->gotoAndStop(a.frame); break;
        case FrameAction::Kind::Dispatch: {
            Event event{a.name, a.bubbles};
            target->dispatchEvent(event);
            break;
        }
        case FrameAction::Kind::Set:
            if (!target->setProperty(a.name, a.value)) {
                report(clip, "frame " + std::to_string(frame) + " action cannot set \"" + a.name + "\"");
            }
            break;
        case FrameAction::Kind::RemoveSelf:
            // A target that has no parent is already off the display list, and nothing happens.
            if (auto* parent = target->parent()) parent->removeChild(target);
            break;
        case FrameAction::Kind::Script:
            if (needClip()) FrameScriptRegistry::instance().run(a.name, *targetClip);
            break;
    }
}

}  // namespace platform
