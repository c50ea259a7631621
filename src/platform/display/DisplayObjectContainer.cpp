/*
 * Keeps an ordered child list in step with the children's parent links, the stage events and the
 * render records. Adding a new child ends in attach() and removal in detachAt(); both dispatch
 * events midway, so handlers can change the tree and positions are checked again afterwards.
 * Reordering goes through moved() and sends no events. Areas that drawn children leave are queued
 * in this container's lost list for redrawing.
 */
#include "platform/display/DisplayObjectContainer.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "platform/display/Stage.h"
#include "platform/render/LayerCache.h"

namespace platform {

namespace detail {
bool firstMissingChildReport(const std::string& owner, std::string_view name) {
    static std::set<std::string> reported;
    // The line break keeps owner and name apart, so "ab" with "c" and "a" with "bc" are different
    // entries.
    return reported.insert(owner + "\n" + std::string(name)).second;
}
}  // namespace detail

void dispatchToSubtree(DisplayObject& root, std::string_view type) {
    // Collect first, parent first, holding every object: a handler may reshape the tree or
    // drop the last other reference to an object later in the walk.
    std::vector<DisplayObject*> stack{&root};
    std::vector<std::pair<DisplayObject*, std::shared_ptr<Object>>> flat;
    while (!stack.empty()) {
        DisplayObject* o = stack.back();
        stack.pop_back();
        flat.emplace_back(o, o->weak_from_this().lock());
        if (auto* c = dynamic_cast<DisplayObjectContainer*>(o)) {
            const auto& ch = c->children();
            // Pushed in reverse so the stack hands them back in order: for A, B it pushes B, then
            // A, and pops A first.
            for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(it->get());
        }
    }
    const bool stageEvent = type == Event::ADDED_TO_STAGE || type == Event::REMOVED_FROM_STAGE;
    for (auto& [o, keep] : flat) {
        // The caller answers for the root, which may live outside a shared_ptr.
        if (!keep && o != &root) continue;  // not shared-owned: cannot be sure it still exists
        // An object an earlier handler took off the stage heard its own event then.
        if (stageEvent && !o->stage()) continue;
        Event ev{std::string(type)};
        o->dispatchEvent(ev);
    }
}

DisplayObjectContainer::DisplayObjectContainer() = default;

// Children can outlive the container through other references, and their raw parent_ would dangle.
// No events are sent.
DisplayObjectContainer::~DisplayObjectContainer() {
    for (auto& c : children_) c->parent_ = nullptr;
}

DisplayObjectPtr DisplayObjectContainer::addChild(const DisplayObjectPtr& child) {
    // A child already here is erased before it is put back, so the top index is one lower: A of A,
    // B, C goes to index 2, behind B, C.
    return addChildAt(child, numChildren() - (child && child->parent_ == this ? 1 : 0));
}

DisplayObjectPtr DisplayObjectContainer::addChildAt(const DisplayObjectPtr& child, int index) {
    if (!child || child.get() == this) return child;
    // A loop in the parent links would make walks up to the root endless.
    if (auto* asContainer = dynamic_cast<DisplayObjectContainer*>(child.get()); asContainer && asContainer->contains(this)) {
        Log::write("addChild: an object cannot be added inside itself");
        return child;
    }
    DisplayObjectPtr keep = child;
    if (child->parent_ == this) {
        // Only the order changes.
        int from = getChildIndex(child.get());
        children_.erase(children_.begin() + from);
        index = std::clamp(index, 0, numChildren());
        children_.insert(children_.begin() + index, child);
        moved(*child, from);
        return child;
    }
    if (child->parent_) child->parent_->removeChild(child.get());
    // Handlers run during the removal above and can change this list, so the index is clamped only
    // now.
    index = std::clamp(index, 0, numChildren());
    attach(child, index);
    return child;
}

// Expects an index in 0..numChildren(). parent_ is set before changed(), which marks the ancestors
// through it. A handler of the added event can move the child, so the stage event goes out only if
// it is still here.
void DisplayObjectContainer::attach(const DisplayObjectPtr& child, int index) {
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;
    child->changed(RenderChange::Look);
    Event added{std::string(Event::ADDED), true};
    child->dispatchEvent(added);
    if (child->parent_ == this && stage()) dispatchToSubtree(*child, Event::ADDED_TO_STAGE);
}

DisplayObjectPtr DisplayObjectContainer::removeChild(const DisplayObjectPtr& child) { return removeChild(child.get()); }

DisplayObjectPtr DisplayObjectContainer::removeChild(DisplayObject* child) {
    int i = getChildIndex(child);
    if (i < 0) return nullptr;
    return detachAt(i);
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) return nullptr;
    return detachAt(index);
}

// Events go out while the child is still attached, so handlers find its parent and stage, and
// dispatchToSubtree() does not skip it as off the stage. The local pointer keeps the child alive
// once the list lets go.
DisplayObjectPtr DisplayObjectContainer::detachAt(int index) {
    DisplayObjectPtr child = children_[static_cast<std::size_t>(index)];
    Event removed{std::string(Event::REMOVED), true};
    child->dispatchEvent(removed);
    if (stage()) dispatchToSubtree(*child, Event::REMOVED_FROM_STAGE);
    // Handlers may have moved the child already.
    int now = getChildIndex(child.get());
    if (now >= 0) {
        children_.erase(children_.begin() + now);
        child->parent_ = nullptr;
        lose(*child, now);
    }
    return child;
}

void DisplayObjectContainer::removeChildren(int beginIndex, int endIndex) {
    beginIndex = std::max(beginIndex, 0);
    endIndex = std::min(endIndex, numChildren() - 1);
    // Both ends count. Going back to front keeps the remaining indices valid: 1 to 3 of five
    // children takes 3, 2, 1 and leaves the first and last. A handler may shorten the list, hence
    // the check inside.
    for (int i = endIndex; i >= beginIndex; --i) {
        if (i < numChildren()) removeChildAt(i);
    }
}

DisplayObjectPtr DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

// Looks at direct children only; among equal names the lowest in the order wins.
DisplayObjectPtr DisplayObjectContainer::getChildByName(std::string_view n) const {
    for (const auto& c : children_)
        if (c->name() == n) return c;
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

void DisplayObjectContainer::setChildIndex(const DisplayObjectPtr& child, int index) {
    int from = getChildIndex(child.get());
    if (from < 0) return;
    // The index is the final place: moving A to 1 in A, B, C gives B, A, C.
    index = std::clamp(index, 0, numChildren() - 1);
    if (from == index) return;
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + index, child);
    moved(*child, from);
}

void DisplayObjectContainer::swapChildren(const DisplayObjectPtr& a, const DisplayObjectPtr& b) {
    swapChildrenAt(getChildIndex(a.get()), getChildIndex(b.get()));
}

void DisplayObjectContainer::swapChildrenAt(int a, int b) {
    if (a < 0 || b < 0 || a >= numChildren() || b >= numChildren() || a == b) return;
    std::swap(children_[static_cast<std::size_t>(a)], children_[static_cast<std::size_t>(b)]);
    // Slot a now holds the child that came from b, so each call passes the other index as the old
    // place.
    moved(*children_[static_cast<std::size_t>(a)], b);
    moved(*children_[static_cast<std::size_t>(b)], a);
}

void DisplayObjectContainer::moved(DisplayObject& child, int from) {
    // Drawn elsewhere in the order now: as good as gone from its old place and new at the next.
    RenderRecord& record = child.renderRecord();
    if (record.placed && !record.area.empty()) renderRecord().lost.push_back({from, record.area});
    child.changed(RenderChange::Look);  // marks this container and its ancestors too
}

void DisplayObjectContainer::lose(DisplayObject& child, int index) {
    RenderRecord& gone = child.renderRecord();
    RenderRecord& mine = renderRecord();
    if (gone.placed && !gone.area.empty()) mine.lost.push_back({index, gone.area});
    // Where it was is redrawn through this container; wherever it goes next is new.
    gone.placed = false;
    gone.area = {};
    gone.layer.reset();
    // The child's parent_ is already null, so it cannot mark this container; that is done by hand.
    // changed(0) adds no bits here but bumps the revision and marks the ancestors.
    mine.childChanged = true;
    changed(0);
}

bool DisplayObjectContainer::contains(const DisplayObject* other) const {
    for (const DisplayObject* o = other; o; o = o->parent()) {
        if (o == this) return true;
    }
    return false;
}

DisplayObjectPtr DisplayObjectContainer::findByName(std::string_view path) const {
    auto dot = path.find('.');
    std::string_view head = path.substr(0, dot);
    std::vector<const DisplayObjectContainer*> queue{this};
    // Breadth first: the shallowest match wins.
    for (std::size_t qi = 0; qi < queue.size(); ++qi) {
        for (const auto& c : queue[qi]->children_) {
            if (c->name() == head) {
                if (dot == std::string_view::npos) return c;
                if (auto* cc = dynamic_cast<DisplayObjectContainer*>(c.get())) {
                    // If the rest of the path is not found inside this match, the search goes on:
                    // "a.b" can pass over an a that holds no b.
                    if (auto found = cc->findByName(path.substr(dot + 1))) return found;
                }
            }
            if (auto* cc = dynamic_cast<DisplayObjectContainer*>(c.get())) queue.push_back(cc);
        }
    }
    return nullptr;
}

Rectangle DisplayObjectContainer::localBounds() const {
    Rectangle r = selfBounds();
    for (const auto& c : children_) {
        if (!c->visible() || c->maskedObject()) continue;
        // The child answers in its own space, with its mask and scroll rectangle applied; its
        // local matrix then brings the box into this one.
        Rectangle cb = c->getBounds(nullptr);
        if (cb.isEmpty()) continue;
        r = r.united(c->localMatrix().transformRect(cb));
    }
    // Clipped last, so the children's boxes are cut too.
    if (const auto& sr = scrollRect()) r = Rectangle{sr->x, sr->y, sr->width, sr->height}.intersection(r);
    return r;
}

}  // namespace platform
