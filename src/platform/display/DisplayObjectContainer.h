#pragma once
// A display object with an ordered list of children (last is on top). All operations are
// safe while a dispatch or a frame pass is running: iterations work on snapshots.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace platform {

class DisplayObjectContainer : public DisplayObject {
public:
    DisplayObjectContainer();
    ~DisplayObjectContainer() override;

    [[nodiscard]] std::string className() const override { return "DisplayObjectContainer"; }
    [[nodiscard]] bool isContainer() const override { return true; }

    // Adding a child of this container again moves it to the top; a child of another
    // container leaves its old parent first. Answers the child (null for a null argument).
    DisplayObjectPtr addChild(const DisplayObjectPtr& child);
    DisplayObjectPtr addChildAt(const DisplayObjectPtr& child, int index);
    // Removing an object that is not a child does nothing and answers null.
    DisplayObjectPtr removeChild(const DisplayObjectPtr& child);
    DisplayObjectPtr removeChild(DisplayObject* child);
    DisplayObjectPtr removeChildAt(int index);
    void removeChildren(int beginIndex = 0, int endIndex = 0x7fffffff);

    [[nodiscard]] int numChildren() const { return static_cast<int>(children_.size()); }
    [[nodiscard]] DisplayObjectPtr getChildAt(int index) const;
    [[nodiscard]] DisplayObjectPtr getChildByName(std::string_view name) const;
    [[nodiscard]] int getChildIndex(const DisplayObject* child) const;  // -1 when not a child
    [[nodiscard]] int getChildIndex(const DisplayObjectPtr& child) const { return getChildIndex(child.get()); }
    void setChildIndex(const DisplayObjectPtr& child, int index);
    void swapChildren(const DisplayObjectPtr& a, const DisplayObjectPtr& b);
    void swapChildrenAt(int a, int b);
    // True for this object itself and any descendant.
    [[nodiscard]] bool contains(const DisplayObject* other) const;
    [[nodiscard]] bool contains(const DisplayObjectPtr& other) const { return contains(other.get()); }

    [[nodiscard]] bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }

    [[nodiscard]] const std::vector<DisplayObjectPtr>& children() const { return children_; }
    // A copy of the child list, for walks that may change it.
    [[nodiscard]] std::vector<DisplayObjectPtr> childrenSnapshot() const { return children_; }

    // Depth-first search of the subtree for the first object with this name (a dotted path
    // "a.b" narrows the search to b inside a); null when there is none.
    [[nodiscard]] DisplayObjectPtr findByName(std::string_view path) const;

protected:
    [[nodiscard]] Rectangle localBounds() const override;

private:
    void attach(const DisplayObjectPtr& child, int index);
    DisplayObjectPtr detachAt(int index);
    // Remembers the area of a child that left, or moved in the order, to be redrawn.
    void lose(DisplayObject& child, int index);
    void moved(DisplayObject& child, int from);
    std::vector<DisplayObjectPtr> children_;
    bool mouseChildren_ = true;
};

using ContainerPtr = std::shared_ptr<DisplayObjectContainer>;

// Dispatches an event to every object of a subtree, parent first.
void dispatchToSubtree(DisplayObject& root, std::string_view type);

}  // namespace platform

#include <set>
#include "platform/core/Log.h"

namespace platform {

namespace detail {
bool firstMissingChildReport(const std::string& owner, std::string_view name);
}

template <class T>
std::shared_ptr<T> child(const DisplayObject& parent, std::string_view name) {
    const auto* container = dynamic_cast<const DisplayObjectContainer*>(&parent);
    DisplayObjectPtr found = container ? container->getChildByName(name) : nullptr;
    auto typed = std::dynamic_pointer_cast<T>(found);
    if (!typed) {
        std::string owner = parent.symbolName().empty() ? parent.className() : parent.symbolName();
        if (detail::firstMissingChildReport(owner, name)) {
            Log::write(owner + ": no child \"" + std::string(name) + "\"" + (found ? " of the expected type" : ""));
        }
    }
    return typed;
}

}  // namespace platform
