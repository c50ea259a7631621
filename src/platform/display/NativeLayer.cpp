/*
 * Keeps modality apart from the child list: setModal edits a list of weak references, and
 * modalView matches it against the children's stacking order.
 */
#include "platform/display/NativeLayer.h"

#include <algorithm>

namespace platform {

void NativeLayer::setModal(const DisplayObjectPtr& view, bool modal) {
    // Also sweeps out views that have died; removing the view first keeps it from being listed
    // twice.
    std::erase_if(modal_, [&](const std::weak_ptr<DisplayObject>& w) {
        auto v = w.lock();
        return !v || v == view;
    });
    if (modal && view) modal_.push_back(view);
}

DisplayObjectPtr NativeLayer::modalView() const {
    // Later children lie on top, so the search runs from the back.
    const auto& kids = children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        if (!(*it)->visible()) continue;
        const bool isModal = std::any_of(modal_.begin(), modal_.end(), [&](const std::weak_ptr<DisplayObject>& w) {
            return w.lock() == *it;
        });
        if (isModal) return *it;
    }
    return nullptr;
}

}  // namespace platform
