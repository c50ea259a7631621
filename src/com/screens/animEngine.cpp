/*
 * Runs a screen where the player picks a tool out of a sliding carousel, drags it over the picture
 * and lets go. A press names the tool in myObject and copies its table row into members such as
 * type_, rotation_ and special_; a frame loop waits for an upward pull, then a second loop moves
 * the tool and applies the effects its type asks for, until the release puts it back. Enough work
 * with a tool shows its tick, and the ticks lead to the award. setUp must have run before a press
 * can work, and deconstructAnim undoes its listeners, tweens and timers. Tools and pictures are
 * looked up by name each time they are needed, so a missing clip yields null and its step is
 * skipped.
 */
#include "com/screens/animEngine.h"

// Sections: set-up; press and row lookup; lift watch; follow; release; ticks and award;
// step change; the tool effects; the paint holder and the pictures; teardown.

#include <algorithm>
#include <cmath>

#include "com/data/Repository.h"
#include "com/sounds/FxSound.h"
#include "com/utils/specialSlider.h"
#include "platform/core/Log.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "platform/library/Library.h"
#include "platform/time/Timer.h"
#include "platform/tween/Tween.h"
#include "screenServices.h"

namespace com::screens {

using com::data::Repository;
using com::sounds::FxSound;
using com::utils::specialSlider;
using platform::DelayedCall;
using platform::DisplayObject;
using platform::DisplayObjectContainer;
using platform::Event;
using platform::MouseEvent;
using platform::MovieClip;
using platform::Tween;
using platform::TweenOptions;
using platform::Value;

namespace {

// Keys under which savePose leaves a tool's resting pose in the tool's own extras; restorePose and
// lift read them back through restValue.
constexpr std::string_view REST_X = "restX";
constexpr std::string_view REST_Y = "restY";
constexpr std::string_view REST_SCALE_X = "restScaleX";
constexpr std::string_view REST_SCALE_Y = "restScaleY";
constexpr std::string_view REST_ROTATION = "restRotation";

// The length test comes first because size() is unsigned: for a text shorter than the suffix the
// subtraction would wrap round to a huge position.
bool endsWith(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Gives otherwise both when the key is absent and when its value is not a number, so a caller
// passing the tool's present value leaves that property unchanged.
double restValue(const DisplayObject& tool, std::string_view key, double otherwise) {
    auto it = tool.extras().find(key);
    return it != tool.extras().end() && it->second.isNumber() ? it->second.toNumber() : otherwise;
}

void playLooping(std::string_view sound) { FxSound::PlaySound(std::string(sound)); }
void playOnce(std::string_view sound) { FxSound::PlaySound(std::string(sound), 1); }
void stopSound(std::string_view sound) { FxSound::StopSound(std::string(sound)); }

// Null for a null object and also for one that exists but is no MovieClip, so a single test by the
// caller covers both cases.
std::shared_ptr<MovieClip> asClip(const std::shared_ptr<DisplayObject>& object) {
    return std::dynamic_pointer_cast<MovieClip>(object);
}

}  // namespace

animEngine::animEngine(std::string state) : state_(std::move(state)) {
    addEventListener(Event::ADDED_TO_STAGE, platform::listener(this, &animEngine::onAddedToStage));
}

animEngine::~animEngine() {
    // The destructor stops just the two timers; listeners and tweens are taken down in
    // deconstructAnim, which is not called from here.
    DelayedCall::cancel(trailTimer_);
    DelayedCall::cancel(slotFallTimer_);
}

// ---- finding things -------------------------------------------------------------------------

std::shared_ptr<DisplayObject> animEngine::part(std::string_view name) const { return getChildByName(name); }

std::shared_ptr<MovieClip> animEngine::clipPart(std::string_view name) const { return asClip(getChildByName(name)); }

// The group of the step the carousel is on now. After a step change the same call gives another
// group, so results are not kept from one event to the next.
std::shared_ptr<DisplayObjectContainer> animEngine::currentGroup() const {
    return mySlider ? mySlider->grup(mySlider->stepNumber) : nullptr;
}

// Finds the tool afresh from myObject on each call. Clearing myObject is therefore how the other
// methods drop a tool: from then on this returns null and the steps that need a tool do nothing.
std::shared_ptr<MovieClip> animEngine::currentTool() const {
    if (myObject.empty()) return nullptr;
    auto group = currentGroup();
    return group ? asClip(group->getChildByName(myObject + std::string(BTN))) : nullptr;
}

std::shared_ptr<DisplayObject> animEngine::toolPart(std::string_view name) const {
    auto tool = currentTool();
    return tool ? tool->getChildByName(name) : nullptr;
}

// A null on either side counts as no overlap, which lets callers pass the results of name lookups
// straight in.
bool animEngine::overlaps(const std::shared_ptr<DisplayObject>& a, const std::shared_ptr<DisplayObject>& b) {
    return a && b && a->hitTestObject(*b);
}

// The pointer leads into myElementsArray, so it holds only while that array is left unchanged. It
// is null for a name without a row.
const com::data::stepElement* animEngine::rowOf(const std::string& name) const {
    const com::data::stepElement* found = nullptr;
    for (const auto& row : myElementsArray) {
        if (row.nume == name) found = &row;  // a later row wins
    }
    // Letting the last match win agrees with lookUpRow, where a later row of the same name
    // overwrites the values of an earlier one.
    return found;
}

bool animEngine::isShower(const std::string& name) { return name == DUS1 || name == DUS2 || name == DUS3; }

bool animEngine::onLeftHalf(const DisplayObject& tool, const DisplayObject& group) const {
    // A tool's x is relative to its group, so the group's x is added before comparing: a tool at
    // -40 in a group at 300 counts as 260. A tool exactly on the middle line belongs to the left
    // half.
    return tool.x() + group.x() <= HALF_STAGE;
}

void animEngine::addOnTop(const std::shared_ptr<DisplayObject>& object) {
    if (!object) return;
    // Taking the cover's own index pushes the cover up by one: with the cover at 9, the object
    // lands at 9 and the cover moves to 10, still in front.
    if (topCover_ && topCover_->parent() == this) addChildAt(object, getChildIndex(topCover_));
    else addChild(object);
}

// ---- set-up ---------------------------------------------------------------------------------

void animEngine::onAddedToStage(Event&) {
    // Going on the stage a second time, or after teardown, must not set up again: the listeners
    // would be added and the ticks counted twice.
    if (started_ || tornDown_) return;
    started_ = true;
    removeEventListener(Event::ADDED_TO_STAGE, platform::listener(this, &animEngine::onAddedToStage));
    setUp();
}

void animEngine::setUp() {
    // 1.
    voiceAllowed_ = true;
    headSoundAllowed_ = true;
    washUsed_ = false;
    slots_.clear();
    auto stea1 = part(STEA1);
    auto stea2 = part(STEA2);
    // The slots work as a pair; with one clip missing slots_ stays empty and the slot methods
    // return early.
    hasSlots_ = stea1 && stea2;
    if (hasSlots_) {
        // Index 0 is stea1 and index 1 is stea2, an order slotHover relies on. The y noted here is
        // where slotsFall returns the clip after dropping it.
        slots_.push_back({std::string(STEA1), false, false, stea1->y()});
        slots_.push_back({std::string(STEA2), false, false, stea2->y()});
    } else {
        platform::Log::write(std::string(ERROR_PREFIX) + "no slots stea1 and stea2");
    }
    // 2. The carousel under the menu bar (and always under the cover).
    if (mySlider) {
        mySlider->moveTo(0, 0);
        addChild(mySlider);
        // The carousel is added on top first and then moved down, so the menu keeps receiving its
        // own presses. The max keeps the index from going to -1 when the menu is the lowest child.
        if (auto menu = part(MENU)) setChildIndex(mySlider, std::max(0, getChildIndex(menu) - 1));
        else if (topCover_ && topCover_->parent() == this) setChildIndex(mySlider, std::max(0, getChildIndex(topCover_) - 1));
        // 3.
        mySlider->addEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &animEngine::onPress));
        mySlider->addEventListener(specialSlider::CHANGED_STEP, platform::listener(this, &animEngine::onStepChangedEvent));
        mySlider->addEventListener(specialSlider::EVENT_NEW_STEP, platform::listener(this, &animEngine::onNewStepEvent));
    }
    if (auto* s = stage()) {
        // The release is listened for on the stage, since the finger may come up far from the
        // tool. The pointer is kept so that deconstructAnim can remove the listener even if this
        // screen has left the stage by then.
        releaseStage_ = s->self();
        releaseStage_->addEventListener(MouseEvent::MOUSE_UP, platform::listener(this, &animEngine::onRelease));
    }
    // 4.
    const Value frame(std::clamp(Repository::persSelected, 1, 3));
    // Pictures of paint tools start hidden, on the frame of the selected character. The clamp
    // keeps that frame within 1 to 3: a selection of 0 gives frame 1, and 5 gives frame 3.
    for (const auto& row : myElementsArray) {
        if (row.animationType == 1 || row.animationType == 2) {
            if (auto picture = clipPart(row.nume + std::string(MASK))) {
                picture->setVisible(false);
                picture->gotoAndStop(frame);
            }
        } else if (row.animationType == 6) {
            if (auto placed = part(row.nume)) placed->setAlpha(0.0);
        }
    }
    // 5.
    if (mySlider) {
        // Groups are numbered from 1 up to and including maxSteps. Each tick found is hidden, made
        // deaf to the finger so it can't take a press meant for a tool, and added to totalChecks_,
        // which showTick counts down.
        for (int g = 1; g <= mySlider->maxSteps; ++g) {
            auto group = mySlider->grup(g);
            if (!group) continue;
            for (const auto& row : myElementsArray) {
                if (auto tick = group->getChildByName(row.nume + std::string(BIFA))) {
                    tick->setVisible(false);
                    tick->setMouseEnabled(false);
                    ++totalChecks_;
                }
            }
        }
        // 6.
        if (auto group2 = mySlider->grup(2)) {
            // Hidden like the other ticks, but this step adds nothing to totalChecks_.
            if (auto steaBifa = group2->getChildByName(STEA_BIFA)) steaBifa->setVisible(false);
        }
    }
    if (auto towel = part(PROSOP_REMOVE1)) towel->setAlpha(0.0);
    else platform::Log::write(NO_PROSOP);
}

// ---- press and row lookup -------------------------------------------------------------------

void animEngine::onPress(MouseEvent& event) {
    // armed_ drops at an accepted press and rises again in onRelease, so a second press before the
    // release is ignored. A press refused because the carousel is sliding leaves armed_ as it was.
    if (tornDown_ || !armed_) return;
    // A tool lifted while the groups slide would stop the slide half-way.
    if (mySlider && mySlider->sliding()) return;
    // 1.
    if (following_) {
        following_ = false;
        removeEventListener(Event::ENTER_FRAME, platform::listener(this, &animEngine::onFollowFrame));
    }
    armed_ = false;
    // 2. and 3.
    const auto* target = event.targetAs<DisplayObject>();
    const std::string name = target ? target->name() : std::string();
    auto group = currentGroup();
    // The pressed object must carry the BTN ending and share its name with a child of the group
    // now on screen. Anything else clears myObject, so the release that follows finds no tool to
    // handle.
    if (endsWith(name, BTN) && group && group->getChildByName(name)) {
        myObject = name.substr(0, name.size() - BTN.size());
        lookUpRow(myObject);
    } else {
        myObject.clear();
    }
}

// Expects myObject to be set to the same tool already, as onPress does: toolPart, currentTool and
// showPicture below go by myObject and not by the argument.
void animEngine::lookUpRow(const std::string& tool) {
    // 1.
    type_ = 0;
    washUsed_ = false;
    animDown_ = false;
    pieceCount_ = 0;
    auto group = currentGroup();
    // 2.
    for (const auto& row : myElementsArray) {
        if (row.nume != tool) continue;
        // There is no break after a match, so with two rows of one name the later values stay.
        // type_ is still 0 if no row matched, and then the tool can't be lifted.
        type_ = row.animationType;
        rotation_ = row.dragRotation;
        animDraged_ = row.animDraged;
        animDown_ = row.animDown;
        flip_ = row.flip;
        special_ = row.specialAnimation;
        if (row.animBtn && group) {
            if (auto beside = asClip(group->getChildByName(tool + std::string(ANIM)))) beside->gotoAndPlay(Value(2));
        }
    }
    // 3.
    if (special_ == REMOVE_OBJECT) pieceCount_ = countPieces(tool);
    // 4.
    if (animDown_) {
        // Shows the last frame while the tool is held; onRelease plays the clip again from frame
        // 1.
        if (auto down = asClip(toolPart(ANIM_DOWN))) down->gotoAndStop(Value(down->totalFrames()));
    }
    // 5.
    switch (type_) {
        case 1:
            // Replaces any count made for REMOVE_OBJECT just above: for types 1, 2, 3 and 8
            // pieceCount_ is the number of wipe pieces, the ones with REMOVE in their name.
            pieceCount_ = countPieces(tool + std::string(REMOVE));
            // Kept beyond the release because stepChanged needs it to find the picture to fade,
            // even if another tool has been used since.
            lastObject_ = tool;
            // The dots already painted stay, so a second press on a type 1 tool adds to the
            // earlier work.
            showPicture(false);
            break;
        case 2:
            pieceCount_ = countPieces(tool + std::string(REMOVE));
            // An earlier type 2 picture may still be fading, and the end of that fade empties the
            // paint holder. It has to be stopped first, or it would wipe out the dots of this new
            // stroke.
            stopFadingPicture();
            emptyPaintHolder();
            showPicture(true);
            break;
        case 3:
        case 8:
            pieceCount_ = countPieces(tool + std::string(REMOVE));
            lastObject_ = tool;
            break;
        case 4:
            // Tells stepChanged to fade the last painted picture although type_ is now 4 and no
            // longer 1. The next lookUpRow clears it.
            washUsed_ = true;
            break;
        case 7:
            // Where the group stood at the press; tapTest compares it with the place at release to
            // tell a tap from a slide.
            if (group) tapReference_ = group->x();
            break;
        default:
            break;
    }
    // 6.
    if (type_ < 1 || type_ > 8) return;
    // The pose must be saved now, before lift and onFollowFrame turn and move the tool, because
    // onRelease puts back what is stored here.
    if (auto t = currentTool()) savePose(*t);
    pressY_ = mouseY();
    // Nothing moves yet. The press could still turn into a sideways slide of the carousel, so
    // onLiftFrame first waits for a clear upward pull.
    lifting_ = true;
    addEventListener(Event::ENTER_FRAME, platform::listener(this, &animEngine::onLiftFrame));
}

// Counts names numbered from 1 without a gap and stops at the first one missing: with pieces 1, 2
// and 4 the result is 2, and piece 4 is never reached by the loops that use the count.
int animEngine::countPieces(const std::string& prefix) const {
    int n = 0;
    while (part(prefix + std::to_string(n + 1))) ++n;
    return n;
}

// Each press writes over the pose of the press before. The tool should be at rest when this is
// called, since whatever it shows now becomes the pose it returns to.
void animEngine::savePose(DisplayObject& tool) {
    auto& e = tool.extras();
    e[std::string(REST_X)] = Value(tool.x());
    e[std::string(REST_Y)] = Value(tool.y());
    e[std::string(REST_SCALE_Y)] = Value(tool.scaleY());
    e[std::string(REST_SCALE_X)] = Value(tool.scaleX());
    e[std::string(REST_ROTATION)] = Value(tool.rotation());
}

void animEngine::restorePose(DisplayObject& tool) {
    // A tool without a saved x was never prepared for a lift and is left as it stands.
    if (!tool.extras().count(REST_X)) return;
    tool.moveTo(restValue(tool, REST_X, tool.x()), restValue(tool, REST_Y, tool.y()));
    tool.setScaleY(restValue(tool, REST_SCALE_Y, tool.scaleY()));
    tool.setScaleX(restValue(tool, REST_SCALE_X, tool.scaleX()));
    tool.setRotation(restValue(tool, REST_ROTATION, tool.rotation()));
}

// ---- lift watch -----------------------------------------------------------------------------

void animEngine::onLiftFrame(Event&) {
    if (!lifting_ || tornDown_) return;
    // y grows downwards, so an upward pull makes mouseY smaller. With a press at 500 and a
    // distance of 30, the tool would stay put at 470 and lift at 469.
    if (mouseY() < pressY_ - LIFT_DISTANCE) lift();
}

void animEngine::lift() {
    auto tool = currentTool();
    // 1.
    if (type_ != 6) slotsFall();
    // 2.
    if (auto eyes = std::dynamic_pointer_cast<DisplayObjectContainer>(part(EYES))) {
        if (auto ochi = asClip(eyes->getChildByName(OCHI))) ochi->gotoAndPlay(Value(EYES_LIFT_FRAME));
    }
    // 3.
    if (type_ == 6 && tool) {
        // For type 6 the scale and rotation are noted just before the tool is brought to its
        // natural size. The position is not written again, as savePose has stored it at the press.
        auto& e = tool->extras();
        e[std::string(REST_SCALE_Y)] = Value(tool->scaleY());
        e[std::string(REST_SCALE_X)] = Value(tool->scaleX());
        e[std::string(REST_ROTATION)] = Value(tool->rotation());
        tool->setScale(1.0);
        tool->setRotation(0.0);
    }
    // 4.
    orientation_ = tool && restValue(*tool, REST_X, tool->x()) < 0 ? -1.0 : 1.0;
    // 5.
    lifting_ = false;
    // The lift loop ends and the follow loop starts in one go, so the two don't run side by side.
    // orientation_, fixed just above, is -1 for a tool resting at a negative x in its group and 1
    // otherwise; flip and wash use it for the whole drag.
    removeEventListener(Event::ENTER_FRAME, platform::listener(this, &animEngine::onLiftFrame));
    following_ = true;
    addEventListener(Event::ENTER_FRAME, platform::listener(this, &animEngine::onFollowFrame));
    if (tool) {
        // 6.
        tool->setRotation(rotation_);
        // 7.
        if (animDraged_) {
            // Frame 1 is the resting picture of this clip, so playing begins at 2; onRelease
            // returns it to 1.
            if (auto anim = asClip(tool->getChildByName(TOOL_ANIM))) anim->gotoAndPlay(Value(2));
        }
    }
    // 8.
    if (mySlider) mySlider->stopSlider();
    // 9.
    if (isShower(myObject)) playLooping(DUS_MP3);
}

// ---- follow ---------------------------------------------------------------------------------

void animEngine::onFollowFrame(Event&) {
    if (!following_ || tornDown_) return;
    // Holds a reference to this screen for the length of the call, so that it outlives the hooks
    // and award steps run below even if one of them lets go of it.
    auto keep = self();
    auto group = currentGroup();
    auto tool = currentTool();
    // The pointer is in this screen's coordinates and the tool in its group's, hence the
    // subtraction below: a pointer at 500 over a group at 320 gives the tool x 180. This works out
    // because setUp placed the carousel at 0, 0.
    if (group && tool) {
        // 1.
        tool->moveTo(mouseX() - group->x(), mouseY() - group->y());
        // 2.
        if (myObject == SPARKLE) count();
        // 3.
        if (pieceCount_ != 0 && type_ != 5) wipePieces(*tool);
        // 4.
        if (flip_) flip(*tool, *group);
        // 5.
        if (type_ == 4) {
            wash(*tool, *group);
            count();
        }
        // 6.
        if (type_ == 1 || type_ == 2) {
            // A tool named SPARKLE has already counted once in this frame, so here it counts a
            // second time: a limit of 10 would be reached in 5 frames and not 10.
            count();
            paint();
            headZoneSound();
        }
        // 7.
        if (type_ == 5) {
            count();
            scrub();
        }
        // 8.
        if (type_ == 4) washVoice();
        // 9.
        if (special_ == SPECIAL_TRAIL) trail();
        // 10.
        if (special_ == REMOVE_OBJECT) removeObjectStep(*tool);
        // 11.
        if (type_ == 3 || type_ == 8) {
            if (type_ == 8) onCustomDrag();
            count();
            // One voice per press: the flag goes down here and comes back up in onRelease.
            if (voiceAllowed_) {
                playVoice();
                voiceAllowed_ = false;
            }
        }
        // 12.
        if (type_ == 6) slotHover();
    }
    // Written last, so that paint, earlier in the frame, still compares with the pointer position
    // of the frame before.
    previous_ = {mouseX(), mouseY()};
}

void animEngine::count() {
    if (tornDown_) return;
    ++counter_;
    // onRelease sets the counter to 0, so the limit has to be reached within a single drag. A
    // longer drag reaches it again and calls actionDone again, which showTick ignores once the
    // tick is visible.
    if (counter_ == counterLimit) {
        counter_ = 0;
        actionDone(myObject);
    }
}

// The value returned by playSeries is passed back in at the next call, which is how the series
// moves on from one voice to the next.
void animEngine::playVoice() { nextVoiceMask_ = FxSound::playSeries(std::string(VOICE_MASK), nextVoiceMask_); }

// ---- release --------------------------------------------------------------------------------

void animEngine::onRelease(Event&) {
    // Runs for a release anywhere on the stage, also when no tool was pressed; the null tests on
    // tool and group below cover that case.
    if (tornDown_) return;
    auto keep = self();
    // 1. to 3.
    stopLoops();
    armed_ = true;
    counter_ = 0;
    voiceAllowed_ = true;
    auto group = currentGroup();
    auto tool = currentTool();
    // 4. Before the tool goes back, so the screen sees where it was dropped.
    if (type_ == 3 && tool) onReleaseObject();
    // onReleaseObject is a hook and may have torn the screen down, in which case the clips below
    // must not be touched.
    if (tornDown_) return;
    // 5.
    stopSound(LILIAC_MP3);
    if (isShower(myObject)) stopSound(DUS_MP3);
    // 6.
    if (type_ != 6) {
        // For type 6 the eyes are left as lift set them; they go back when the placed pieces drop,
        // in slotsFall.
        if (auto eyes = std::dynamic_pointer_cast<DisplayObjectContainer>(part(EYES))) {
            auto ochi = asClip(eyes->getChildByName(OCHI));
            if (ochi && ochi->currentFrame() != 1) ochi->gotoAndPlay(Value(EYES_RELEASE_FRAME));
        }
    }
    if (tool) {
        // 7.
        if (auto drawing = tool->getChildByName(OBJECT_DRAGED)) {
            // Undoes the mirroring that flip may have applied while the tool was on the right
            // half.
            drawing->setScaleX(1.0);
            drawing->setRotation(0.0);
        } else {
            platform::Log::write(NO_OBJECT_DRAGED);
        }
        // 8.
        if (animDown_) {
            if (auto down = asClip(tool->getChildByName(ANIM_DOWN))) {
                down->gotoAndPlay(Value(1));
                down->setRotation(0.0);
                down->setScaleX(1.0);
            }
        }
        // 9.
        if (animDraged_) {
            if (auto anim = asClip(tool->getChildByName(TOOL_ANIM))) anim->gotoAndStop(Value(1));
        }
        // 10.
        tool->setRotation(0.0);
        // Plain values first, then restorePose further down writes the saved ones over them. A
        // tool with no saved pose simply ends up straight and unmirrored.
        tool->setScaleX(1.0);
    }
    // 11.
    if (const auto* row = rowOf(myObject); row && row->animBtn && group) {
        if (auto beside = asClip(group->getChildByName(myObject + std::string(ANIM)))) beside->gotoAndStop(Value(1));
    }
    // 12.
    if (tool) restorePose(*tool);
    // 13.
    switch (type_) {
        // type_ still belongs to the last tool looked up, even if the latest press hit something
        // else. The cases that work on the tool therefore test it first.
        case 1:
            if (tool) releaseType1();
            break;
        case 2:
            if (tool) releaseType2();
            break;
        case 3:
        case 4:
        case 5:
        case 8:
            myObject.clear();
            break;
        case 6:
            // By now the tool is back at its resting place, so placeOnSlot can't test where it was
            // dropped; it goes by the hovered flags from the last slotHover.
            if (tool) placeOnSlot();
            break;
        case 7:
            tapTest();
            break;
        default:
            break;
    }
}

void animEngine::stopLoops() {
    // The flags drop together with the listeners because both frame handlers test their flag
    // before doing anything.
    lifting_ = false;
    following_ = false;
    removeEventListener(Event::ENTER_FRAME, platform::listener(this, &animEngine::onLiftFrame));
    removeEventListener(Event::ENTER_FRAME, platform::listener(this, &animEngine::onFollowFrame));
}

// ---- ticks and award ------------------------------------------------------------------------

void animEngine::actionDone(const std::string& name) { showTick(currentGroup(), name); }

void animEngine::showTick(const std::shared_ptr<DisplayObjectContainer>& group, const std::string& name) {
    // Work finished while the game is in another state than the one this screen was made for earns
    // no tick.
    if (Repository::GAME_STATE != state_ || tornDown_) return;
    auto tick = group ? group->getChildByName(name + std::string(BIFA)) : nullptr;
    if (!tick) {
        platform::Log::write(NO_TICK);
        return;
    }
    // A visible tick was counted before. Without this return, the repeated actionDone calls of a
    // long drag would lower totalChecks_ again and again.
    if (tick->visible()) return;
    playOnce(CLING_MP3);
    tick->setVisible(true);
    --totalChecks_;
    // The award comes when the count passes below zero, not when it reaches it: starting from 3,
    // the third new tick leaves 0 and the fourth gives -1 and the award.
    if (totalChecks_ < 0) giveAward();
}

void animEngine::giveAward() {
    // Ends the drag in progress. The tool stays where it is until the finger comes up, when
    // onRelease puts it back. The rest of the current follow frame still runs after this returns.
    stopLoops();
    if (auto& ads = screenServices::myAds()) ads->hideBanner();
    playOnce(CONGRATZ_MP3);
    if (auto menu = std::dynamic_pointer_cast<DisplayObjectContainer>(part(MENU))) {
        if (auto back = asClip(menu->getChildByName(BACK_BTN))) back->gotoAndStop(Value(2));
    }
}

// ---- step change ----------------------------------------------------------------------------

void animEngine::onNewStepEvent(Event& event) {
    // Once the screen is torn down its step handlers must not run, as its children and listeners
    // are gone.
    if (!tornDown_) onNewStep(event);
}

void animEngine::onStepChangedEvent(Event& event) {
    if (!tornDown_) stepChanged(event);
}

// These three do nothing here. onNewStep runs at the carousel's new-step event, onReleaseObject
// when a type 3 tool is let go, and onCustomDrag on each follow frame of a type 8 tool.
void animEngine::onNewStep(Event&) {}
void animEngine::onReleaseObject() {}
void animEngine::onCustomDrag() {}

void animEngine::stepChanged(Event&) {
    // 1.
    stopLoops();
    // 2.
    slotsFall();
    // 3.
    if (myObject == MAINI_IN_APA || myObject == BIGUDIU) myObject.clear();
    // The fades below end later, when this screen may be gone, so their callbacks hold a weak
    // pointer and test it, together with tornDown_, before touching anything.
    std::weak_ptr<DisplayObject> weak = self();
    // 4.
    if (auto fading = fadingPicture_) {
        // Stops the slower or faster fade begun by releaseType2, along with its end callback, so
        // that a single fade remains and clears both the holder and fadingPicture_ when it ends.
        Tween::killTweensOf(fading.get());
        Tween::to(fading.get(), PICTURE_FADE_SECONDS, TweenOptions().set("alpha", 0.0).onComplete([weak] {
            auto me = std::static_pointer_cast<animEngine>(weak.lock());
            if (!me || me->tornDown_) return;
            me->emptyPaintHolder();
            me->fadingPicture_.reset();
        }));
    }
    // 5.
    if (type_ == 1 || washUsed_) {
        // Goes by lastObject_ because myObject may be empty or name the washing tool by now, while
        // the picture belongs to the last tool that painted.
        auto picture = part(lastObject_ + std::string(MASK));
        if (!picture) {
            platform::Log::write(std::string(NO_PICTURE_PREFIX) + "no picture " + lastObject_ + std::string(MASK));
            return;
        }
        std::weak_ptr<DisplayObject> weakPicture = picture;
        Tween::to(picture.get(), PICTURE_FADE_SECONDS, TweenOptions().set("alpha", 0.0).onComplete([weak, weakPicture] {
            auto me = std::static_pointer_cast<animEngine>(weak.lock());
            auto pic = weakPicture.lock();
            if (!me || me->tornDown_ || !pic) return;
            me->washUsed_ = false;
            pic->setMask(nullptr);
            // Hidden first and only then set back to full alpha, so the picture doesn't flash up;
            // the next showPicture finds it ready for use. The holder can be emptied once the
            // picture no longer uses it as its mask.
            pic->setVisible(false);
            pic->setAlpha(1.0);
            me->emptyPaintHolder();
        }));
    }
}

// ---- the tool effects -----------------------------------------------------------------------

void animEngine::flip(MovieClip& tool, const DisplayObject& group) {
    // Mirrors the tool's parts as it crosses the middle. Take orientation_ -1 and a hit zone at
    // 30: on the right half it becomes -30, and back on the left 30 again. The sign tests make the
    // change happen once per crossing and not on each frame. With orientation_ 1 the products
    // change nothing and just the rotation switches sign.
    const double o = orientation_;
    auto drawing = tool.getChildByName(OBJECT_DRAGED);
    auto anim = tool.getChildByName(TOOL_ANIM);
    auto zone = tool.getChildByName(HIT_ZONE);
    if (onLeftHalf(tool, group)) {
        if (drawing) drawing->setScaleX(1.0);
        if (animDraged_ && anim) {
            if (anim->scaleX() < 0) anim->setScaleX(anim->scaleX() * o);
            if (anim->x() < 0) anim->setX(anim->x() * o);
        }
        if (zone && zone->x() < 0) zone->setX(zone->x() * o);
        tool.setRotation(rotation_);
    } else {
        if (drawing) drawing->setScaleX(o);
        if (animDraged_ && anim) {
            if (anim->x() > 0) anim->setX(anim->x() * o);
            if (anim->scaleX() > 0) anim->setScaleX(anim->scaleX() * o);
        }
        if (zone && zone->x() > 0) zone->setX(zone->x() * o);
        tool.setRotation(-rotation_);
    }
}

void animEngine::wipePieces(MovieClip& tool) {
    auto zone = tool.getChildByName(HIT_ZONE);
    const double seconds = myObject == PROSOP ? PROSOP_FADE_SECONDS : PIECE_FADE_SECONDS;
    for (int i = 1; i <= pieceCount_; ++i) {
        auto piece = part(myObject + std::string(REMOVE) + std::to_string(i));
        // Pieces that have finished fading are invisible and skipped. A tool without a hit zone
        // wipes nothing, since overlaps is false for null.
        if (!piece || !piece->visible() || !overlaps(piece, zone)) continue;
        std::weak_ptr<DisplayObject> weakPiece = piece;
        Tween::to(piece.get(), seconds, TweenOptions().set("alpha", 0.0).onComplete([weakPiece] {
            if (auto p = weakPiece.lock()) p->setVisible(false);
        }));
        // Starts the tool's own animation only from its resting frame, so passing over further
        // pieces doesn't restart it.
        if (tool.currentFrame() == 1 && tool.totalFrames() > 1) tool.gotoAndPlay(Value(2));
    }
}

void animEngine::wash(MovieClip& tool, const DisplayObject& group) {
    // 1.
    if (flip_) tool.setScaleX(onLeftHalf(tool, group) && orientation_ > 0 ? -1.0 : 1.0);
    // 2.
    auto holder = std::dynamic_pointer_cast<DisplayObjectContainer>(part(MASK_HOLDER));
    auto zone = tool.getChildByName(HIT_ZONE);
    if (!holder || !zone) return;
    // The dots are what lets the masked picture show through, so shrinking them away washes the
    // paint off. The loop works on a copy of the child list, which keeps it independent of changes
    // to the holder.
    for (const auto& dot : holder->childrenSnapshot()) {
        if (!overlaps(dot, zone)) continue;
        std::weak_ptr<DisplayObject> weakDot = dot;
        std::weak_ptr<DisplayObjectContainer> weakHolder = holder;
        Tween::to(dot.get(), DOT_SHRINK_SECONDS, TweenOptions().set("scaleX", 0.0).set("scaleY", 0.0).onComplete([weakDot, weakHolder] {
            auto d = weakDot.lock();
            auto h = weakHolder.lock();
            // The dot may have left the holder before its shrinking ended, so its parent is
            // checked before it is removed.
            if (d && h && d->parent() == h.get()) h->removeChild(d);
        }));
    }
}

void animEngine::paint() {
    auto zone = toolPart(HIT_ZONE);
    auto holder = std::dynamic_pointer_cast<DisplayObjectContainer>(part(MASK_HOLDER));
    // 1. A dot only where the finger moved on both axes, one per fade-in.
    const double px = mouseX();
    const double py = mouseY();
    // A move from (100, 200) to (120, 200) leaves no dot, as y is the same; a move to (120, 201)
    // does. previous_ is the pointer position at the end of the last follow frame.
    if (!dotAllowed_ || !holder || px == previous_.x || py == previous_.y) return;
    auto dot = platform::Library::current().create(MASK_BUBBLE_DOT);
    if (!dot) return;
    // The dot goes where the tool touches, not under the finger: with the pointer at x 300 and the
    // hit zone 40 to the right, it is placed at 340.
    dot->moveTo(px + (zone ? zone->x() : 0.0), py + (zone ? zone->y() : 0.0));
    dot->setAlpha(0.0);
    dot->setMouseEnabled(false);
    holder->addChild(dot);
    // Lowered only after a dot was really made; if the library gave none, the next frame may try
    // again.
    dotAllowed_ = false;
    std::weak_ptr<DisplayObject> weak = self();
    Tween::to(dot.get(), DOT_FADE_SECONDS, TweenOptions().set("alpha", 1.0).onComplete([weak] {
        if (auto me = std::static_pointer_cast<animEngine>(weak.lock())) me->dotAllowed_ = true;
    }));
}

void animEngine::headZoneSound() {
    // 2. and 3.
    if (overlaps(toolPart(HIT_ZONE), part(SOUND_HOLDER))) {
        // The loop is started on entering the head zone and not again while the tool stays there.
        // Leaving the zone stops it and raises the flag for the next entry, while the voice waits
        // for the next press.
        if (headSoundAllowed_) {
            playLooping(myObject == SPARKLE ? SPARKLE_MP3 : CREMA_MP3);
            headSoundAllowed_ = false;
        }
        if (voiceAllowed_) {
            playVoice();
            voiceAllowed_ = false;
        }
    } else {
        headSoundAllowed_ = true;
        stopSound(CREMA_MP3);
        stopSound(SPARKLE_MP3);
    }
}

void animEngine::scrub() {
    // Moves the clip on by one frame per follow frame and stops at the last. Nothing here sets it
    // back, so a later drag goes on from where this one ended.
    if (auto clip = clipPart(myObject + std::string(ANIM)); clip && clip->currentFrame() < clip->totalFrames()) {
        clip->gotoAndStop(Value(clip->currentFrame() + 1));
    }
    if (voiceAllowed_ && overlaps(toolPart(HIT_ZONE), part(SOUND_HOLDER))) {
        playVoice();
        voiceAllowed_ = false;
    }
}

void animEngine::washVoice() {
    auto zone = toolPart(HIT_ZONE);
    auto head = part(SOUND_HOLDER);
    // Both zones are needed for the test; without them the washing itself goes on and only the
    // voice is left out.
    if (!zone || !head) {
        platform::Log::write(std::string(WASH_VOICE_ERROR) + "no hit zone or head zone");
        return;
    }
    if (voiceAllowed_ && overlaps(zone, head)) {
        playVoice();
        voiceAllowed_ = false;
    }
}

void animEngine::trail() {
    // Limits the trail to one element per TRAIL_MS. The flag is lowered only when an element was
    // created, and the timer raises it again.
    if (trailAllowed_) {
        if (auto element = platform::Library::current().create(myObject + std::string(TRAIL))) {
            element->moveTo(mouseX(), mouseY());
            element->setAlpha(0.0);
            element->setScale(0.0);
            element->setMouseEnabled(false);
            addOnTop(element);
            std::weak_ptr<DisplayObject> weakElement = element;
            Tween::to(element.get(), TRAIL_SECONDS,
                      TweenOptions().set("alpha", 1.0).set("scaleX", TRAIL_SCALE).set("scaleY", TRAIL_SCALE).onComplete([weakElement] {
                          auto e = weakElement.lock();
                          if (!e) return;
                          // The element looks after itself: it grows, shrinks back and then leaves
                          // its parent. The callbacks hold it weakly, so a fade doesn't keep a
                          // removed element alive.
                          Tween::to(e.get(), TRAIL_SECONDS,
                                    TweenOptions().set("alpha", 0.0).set("scaleX", 0.0).set("scaleY", 0.0).onComplete([weakElement] {
                                        auto gone = weakElement.lock();
                                        if (gone && gone->parent()) gone->parent()->removeChild(gone);
                                    }));
                      }));
            trailAllowed_ = false;
            std::weak_ptr<DisplayObject> weak = self();
            // The timer's id is kept so that the teardown and the destructor can cancel it.
            trailTimer_ = DelayedCall::schedule(TRAIL_MS, [weak] {
                if (auto me = std::static_pointer_cast<animEngine>(weak.lock())) me->trailAllowed_ = true;
            });
        }
    }
    playLooping(LILIAC_MP3);
}

// Works on two sets of clips: myObject plus a number are stepped frame by frame here, while those
// with REMOVE in the name are faded by wipePieces. pieceCount_ is the upper bound for both.
void animEngine::removeObjectStep(MovieClip& tool) {
    auto zone = tool.getChildByName(HIT_ZONE);
    for (int i = 1; i <= pieceCount_; ++i) {
        auto piece = clipPart(myObject + std::to_string(i));
        if (!piece || !overlaps(piece, zone)) continue;
        // The animation and its sounds start from the tool's resting frame; while the animation
        // runs, further overlaps only move the pieces on.
        if (tool.currentFrame() == 1) {
            if (tool.totalFrames() > 1) tool.gotoAndPlay(Value(2));
            const std::string sound = myObject + std::string(MP3);
            if (!FxSound::PlaySound(sound, 1)) platform::Log::write(std::string(NO_SOUND_PREFIX) + sound);
            if (myObject == SHADOW_COS) playOnce(CREMA_MP3);
        }
        if (piece->currentFrame() < piece->totalFrames()) piece->gotoAndPlay(Value(piece->currentFrame() + 1));
    }
    // With no pieces the loop below would find nothing unfinished and the tool would earn its tick
    // at once.
    if (pieceCount_ == 0) return;
    for (int i = 1; i <= pieceCount_; ++i) {
        auto wipe = part(myObject + std::string(REMOVE) + std::to_string(i));
        // Exactly full alpha means this piece has not begun to fade. One still fading passes
        // already, so the tick need not wait for the fade to end.
        if (wipe && wipe->alpha() == 1.0) return;
        auto piece = clipPart(myObject + std::to_string(i));
        if (piece && piece->currentFrame() != piece->totalFrames()) return;
    }
    // Reached on each follow frame once all is done; showTick lets only the first one count.
    actionDone(myObject);
}

void animEngine::slotHover() {
    if (!hasSlots_ || slots_.size() < 2) return;
    auto zone = toolPart(HIT_ZONE);
    auto s1 = part(STEA1);
    auto s2 = part(STEA2);
    const bool over1 = overlaps(zone, s1);
    const bool over2 = overlaps(zone, s2);
    Slot& a = slots_[0];
    Slot& b = slots_[1];
    // Marks one slot as the target and releases the other, unless that one already holds a piece,
    // whose look must not change.
    auto hover = [&](Slot& slot, const std::shared_ptr<DisplayObject>& clip, Slot& other,
                     const std::shared_ptr<DisplayObject>& otherClip) {
        lastHoveredSlot_ = slot.name;
        if (clip) clip->setAlpha(SLOT_HOVER_ALPHA);
        slot.hovered = true;
        if (!other.occupied) {
            if (otherClip) otherClip->setAlpha(0.0);
            other.hovered = false;
        }
    };
    if (over1 || over2) {
        if (over1 && !a.occupied) hover(a, s1, b, s2);
        // When the tool covers both free slots, this second call wins: stea1 is marked first, then
        // stea2 is marked and stea1 let go, so a drop fills a single slot.
        if (over2 && !b.occupied) hover(b, s2, a, s1);
    } else {
        if (!a.occupied) {
            if (s1) s1->setAlpha(0.0);
            a.hovered = false;
        }
        if (!b.occupied) {
            if (s2) s2->setAlpha(0.0);
            b.hovered = false;
        }
    }
}

void animEngine::releaseType1() {
    // The picture and its dots stay on show, and myObject is kept. stepChanged fades the picture
    // when the carousel moves on.
    headSoundAllowed_ = true;
    stopSound(CREMA_MP3);
    stopSound(SPARKLE_MP3);
}

void animEngine::releaseType2() {
    headSoundAllowed_ = true;
    stopSound(CREMA_MP3);
    if (auto picture = part(myObject + std::string(MASK))) {
        // Remembered so that lookUpRow can stop this fade when a new tool of type 2 is pressed,
        // and stepChanged can replace it.
        fadingPicture_ = picture;
        std::weak_ptr<DisplayObject> weak = self();
        Tween::to(picture.get(), TYPE2_FADE_SECONDS, TweenOptions().set("alpha", 0.0).onComplete([weak] {
            auto me = std::static_pointer_cast<animEngine>(weak.lock());
            if (me && !me->tornDown_) me->emptyPaintHolder();
        }));
    }
    // Cleared last, because the picture's name above is built from it.
    myObject.clear();
}

void animEngine::placeOnSlot() {
    if (hasSlots_ && slots_.size() >= 2) {
        for (auto& slot : slots_) {
            // Only a free slot that was under the tool in the last follow frame takes the piece.
            // If the tool was let go elsewhere, the loop changes nothing and the piece is not used
            // up.
            if (!slot.hovered || slot.occupied) continue;
            if (auto clip = part(slot.name)) clip->setAlpha(1.0);
            slot.occupied = true;
            if (auto piece = part(lastHoveredSlot_ + std::string(REMOVE))) piece->setVisible(false);
            auto r1 = part(std::string(STEA1) + std::string(REMOVE));
            auto r2 = part(std::string(STEA2) + std::string(REMOVE));
            // The tick is earned when the REMOVE pieces of both slots are hidden, which may take
            // two separate drops.
            if (r1 && r2 && !r1->visible() && !r2->visible()) actionDone(std::string(STEA));
        }
        for (auto& slot : slots_) slot.hovered = false;
        // With both slots full no further piece could be placed, so they are emptied after a
        // while. Cancelling the old timer first keeps a single one pending.
        if (slots_[0].occupied && slots_[1].occupied) {
            DelayedCall::cancel(slotFallTimer_);
            std::weak_ptr<DisplayObject> weak = self();
            slotFallTimer_ = DelayedCall::schedule(SLOT_FALL_MS, [weak] {
                auto me = std::static_pointer_cast<animEngine>(weak.lock());
                if (me && !me->tornDown_) me->slotsFall();
            });
        }
    }
    myObject.clear();
}

void animEngine::slotsFall() {
    // A call from lift or stepChanged may come before the timer set in placeOnSlot has run;
    // cancelling it prevents a second fall.
    DelayedCall::cancel(slotFallTimer_);
    slotFallTimer_ = 0;
    if (!hasSlots_) {
        platform::Log::write(std::string(ERROR_PREFIX) + "no slots to fall");
        return;
    }
    std::weak_ptr<DisplayObject> weak = self();
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        // Empty slots stay as they are. A falling slot counts as occupied until its tween ends, so
        // slotHover can't offer it while its clip is still moving.
        if (!slots_[i].occupied) continue;
        auto clip = part(slots_[i].name);
        if (clip) {
            Tween::to(clip.get(), SLOT_FALL_SECONDS,
                      TweenOptions().set("alpha", 0.0).set("y", clip->y() + SLOT_FALL_DISTANCE).onComplete([weak, i] {
                          auto me = std::static_pointer_cast<animEngine>(weak.lock());
                          // The callback carries the index and not a reference, and checks it
                          // against the present size, since it runs well after this loop has
                          // ended.
                          if (!me || me->tornDown_ || i >= me->slots_.size()) return;
                          // Back to the height noted in setUp, ready for the next piece; alpha
                          // stays at 0, so the return is not seen.
                          if (auto c = me->part(me->slots_[i].name)) c->setY(me->slots_[i].restY);
                          me->slots_[i].occupied = false;
                      }));
        }
        if (auto eyes = std::dynamic_pointer_cast<DisplayObjectContainer>(part(EYES))) {
            auto ochi = asClip(eyes->getChildByName(OCHI));
            if (ochi && ochi->currentFrame() != 1) ochi->gotoAndPlay(Value(EYES_RELEASE_FRAME));
        }
    }
}

void animEngine::tapTest() {
    auto group = currentGroup();
    // Both limits are exclusive: with a reference of 0 and a distance of 10, a group at 9 is a tap
    // and one at 10 is a slide. A tap forgets the tool and its type; after a slide both stay until
    // the next press.
    if (group && group->x() > tapReference_ - TAP_DISTANCE && group->x() < tapReference_ + TAP_DISTANCE) {
        type_ = 0;
        myObject.clear();
    }
}

// ---- the paint holder and the pictures ------------------------------------------------------

void animEngine::showPicture(bool emptyFirst) {
    auto holder = part(MASK_HOLDER);
    // Done before the picture is looked up, so the old dots go even if the tool has no picture.
    if (emptyFirst) emptyPaintHolder();
    auto picture = part(myObject + std::string(MASK));
    if (!picture) return;
    picture->setVisible(true);
    picture->setAlpha(1.0);
    // With the holder as mask, the picture shows only where dots lie, so painting dots reveals it
    // bit by bit. Without a holder it is shown whole.
    if (holder) picture->setMask(holder);
}

// A dropped dot's fade-in ends with it, so the next dot may come at once.
void animEngine::emptyPaintHolder() {
    auto holder = std::dynamic_pointer_cast<DisplayObjectContainer>(part(MASK_HOLDER));
    if (!holder) return;
    // The tweens are killed before the dots are removed, so no fade goes on running on a dot that
    // has left the holder.
    for (const auto& dot : holder->childrenSnapshot()) Tween::killTweensOf(dot.get());
    holder->removeChildren();
    dotAllowed_ = true;
}

void animEngine::stopFadingPicture() {
    if (!fadingPicture_) return;
    // Killing the tween also drops its end callback, the one that would empty the paint holder.
    Tween::killTweensOf(fadingPicture_.get());
    fadingPicture_.reset();
}

void animEngine::stopToolSounds() {
    for (auto sound : {DUS_MP3, CREMA_MP3, SPARKLE_MP3, LILIAC_MP3}) stopSound(sound);
}

// ---- teardown -------------------------------------------------------------------------------

void animEngine::deconstructAnim() {
    if (tornDown_) return;
    // Set before anything else, because the handlers and delayed callbacks test it and must stay
    // idle while the rest is taken apart. It also makes a second call do nothing.
    tornDown_ = true;
    removeEventListener(Event::ADDED_TO_STAGE, platform::listener(this, &animEngine::onAddedToStage));
    // 1.
    DelayedCall::cancel(trailTimer_);
    // Timers and the subtree's tweens are stopped while the children are still attached;
    // removeChildren comes last, as the tweens are found through this screen's own tree.
    DelayedCall::cancel(slotFallTimer_);
    trailTimer_ = slotFallTimer_ = 0;
    // 2. Only this screen's tweens: a gift panel may be opening over it.
    Tween::killTweensOfSubtree(*this);
    // 3.
    stopLoops();
    // 4.
    if (mySlider) {
        // The listeners come off before deconstruct, so events sent while the carousel closes down
        // no longer reach this screen.
        mySlider->removeEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &animEngine::onPress));
        mySlider->removeEventListener(specialSlider::CHANGED_STEP, platform::listener(this, &animEngine::onStepChangedEvent));
        mySlider->removeEventListener(specialSlider::EVENT_NEW_STEP, platform::listener(this, &animEngine::onNewStepEvent));
        mySlider->deconstruct();
    }
    if (releaseStage_) releaseStage_->removeEventListener(MouseEvent::MOUSE_UP, platform::listener(this, &animEngine::onRelease));
    releaseStage_.reset();
    stopToolSounds();
    fadingPicture_.reset();
    // 5.
    removeChildren();
}

}  // namespace com::screens
