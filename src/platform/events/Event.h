/*
 * Holds what an event is (type and flags, set by the constructor) and how far its dispatch has
 * come. EventDispatcher, as a friend, writes the phase, the targets and the dispatched mark;
 * listeners read those and answer through the stop and prevent methods, whose flags the dispatcher
 * checks between calls.
 */
#pragma once
// A string-typed event. Dispatch fills in target, current target and phase; an event that
// was already dispatched is cloned when dispatched again.

#include <memory>
#include <string>
#include <string_view>

namespace platform {

class EventDispatcher;

enum class EventPhase { None = 0, Capturing = 1, AtTarget = 2, Bubbling = 3 };

class Event {
public:
    static constexpr std::string_view ENTER_FRAME = "enterFrame";
    static constexpr std::string_view EXIT_FRAME = "exitFrame";
    static constexpr std::string_view ADDED = "added";
    static constexpr std::string_view REMOVED = "removed";
    static constexpr std::string_view ADDED_TO_STAGE = "addedToStage";
    static constexpr std::string_view REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr std::string_view ACTIVATE = "activate";
    static constexpr std::string_view DEACTIVATE = "deactivate";
    static constexpr std::string_view COMPLETE = "complete";
    static constexpr std::string_view CHANGE = "change";
    static constexpr std::string_view OPEN = "open";
    static constexpr std::string_view CLOSE = "close";
    static constexpr std::string_view CANCEL = "cancel";
    static constexpr std::string_view RESIZE = "resize";
    static constexpr std::string_view EXITING = "exiting";

    explicit Event(std::string type, bool bubbles = false, bool cancelable = false)
        : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable) {}
    // Virtual because clones are owned and deleted through a pointer to Event.
    virtual ~Event() = default;
    // A plain copy takes the dispatch state along, including dispatched_, unlike clone().
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;

    // A fresh copy for re-dispatch: same type, flags and payload, no dispatch state.
    [[nodiscard]] virtual std::unique_ptr<Event> clone() const { return std::make_unique<Event>(type_, bubbles_, cancelable_); }

    [[nodiscard]] const std::string& type() const { return type_; }
    [[nodiscard]] bool bubbles() const { return bubbles_; }
    [[nodiscard]] bool cancelable() const { return cancelable_; }
    [[nodiscard]] EventPhase eventPhase() const { return phase_; }
    // Stays set after dispatch, while currentTarget() goes back to null.
    [[nodiscard]] EventDispatcher* target() const { return target_; }
    [[nodiscard]] EventDispatcher* currentTarget() const { return currentTarget_; }
    // Null before dispatch, or when the target is not a T.
    template <class T>
    [[nodiscard]] T* targetAs() const { return dynamic_cast<T*>(target_); }
    template <class T>
    [[nodiscard]] T* currentTargetAs() const { return dynamic_cast<T*>(currentTarget_); }

    // The current object's remaining listeners still run; only later objects are skipped.
    void stopPropagation() { stopped_ = true; }
    // Sets both flags, so the current object's remaining listeners are skipped as well.
    void stopImmediatePropagation() { stopped_ = stoppedNow_ = true; }
    // Has no effect on an event that is not cancelable.
    void preventDefault() { if (cancelable_) prevented_ = true; }
    // When a dispatch worked on a clone, this flag is set there and not on the caller's event; the
    // result of dispatchEvent() covers both cases.
    [[nodiscard]] bool isDefaultPrevented() const { return prevented_; }
    [[nodiscard]] bool propagationStopped() const { return stopped_; }
    [[nodiscard]] bool immediatePropagationStopped() const { return stoppedNow_; }

private:
    friend class EventDispatcher;
    std::string type_;
    bool bubbles_;
    bool cancelable_;
    EventPhase phase_ = EventPhase::None;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
    bool stopped_ = false;
    bool stoppedNow_ = false;
    bool prevented_ = false;
    // Set at the first dispatch and not cleared afterwards, which is what makes a later dispatch
    // use a clone.
    bool dispatched_ = false;
};

}  // namespace platform
