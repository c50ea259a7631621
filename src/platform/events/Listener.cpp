#include "platform/events/Listener.h"

#include <atomic>

namespace platform {

std::uint64_t Listener::nextId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

void Listener::operator()(Event& e) const {
    if (!call_) return;
    if (watchesOwner_) {
        auto token = life_.lock();
        if (!token) return;
        // Hold the owner for the duration of the call: a handler may drop the last outside reference.
        std::shared_ptr<Object> keep = object_ ? object_->weak_from_this().lock() : nullptr;
        call_(e);
        return;
    }
    call_(e);
}

bool Listener::operator==(const Listener& o) const {
    if (id_ != 0 || o.id_ != 0) return id_ == o.id_;
    return owner_ == o.owner_ && memberType_ == o.memberType_ && member_ == o.member_ && call_ && o.call_;
}

}  // namespace platform
