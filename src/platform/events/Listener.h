#pragma once
// A listener with identity. Two listeners compare equal when they bind the same object and
// member function, or are copies of one wrapped lambda. A member listener holds its owner
// weakly (through the owner's life token, so it can be bound in a constructor): once the
// owner is gone it is never called, and the dispatcher drops it.

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/core/Object.h"

namespace platform {

class Event;

namespace detail {
// The parameter type of a one-argument lambda, to offer handlers of a derived event type.
template <class M>
struct MemberArg {};
template <class C, class R, class A>
struct MemberArg<R (C::*)(A) const> {
    using type = A;
};
template <class C, class R, class A>
struct MemberArg<R (C::*)(A)> {
    using type = A;
};
template <class T, class = void>
struct HasOneArg : std::false_type {};
template <class T>
struct HasOneArg<T, std::void_t<typename MemberArg<decltype(&T::operator())>::type>> : std::true_type {};
template <class T>
using LambdaArg = MemberArg<decltype(&T::operator())>;
}  // namespace detail

class Listener {
public:
    Listener() = default;

    // Wraps a callable; each wrap gets a fresh id, so keep the Listener to remove it later.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Listener>>>
    Listener(F&& f) : id_(nextId()) {  // NOLINT: implicit on purpose, lambdas convert
        using Fn = std::decay_t<F>;
        if constexpr (std::is_invocable_v<Fn&, Event&>) {
            call_ = [f = Fn(std::forward<F>(f))](Event& e) mutable { f(e); };
        } else if constexpr (detail::HasOneArg<Fn>::value) {
            // A handler of a derived event type hears only events of that type.
            using E = std::remove_reference_t<typename detail::LambdaArg<Fn>::type>;
            static_assert(std::is_base_of_v<Event, E>, "a handler takes an Event or a subclass");
            call_ = [f = Fn(std::forward<F>(f))](Event& e) mutable {
                if (auto* typed = dynamic_cast<E*>(&e)) f(*typed);
            };
        } else {
            call_ = [f = Fn(std::forward<F>(f))](Event&) mutable { f(); };
        }
    }

    template <class T, class E>
    static Listener member(T* owner, void (T::*method)(E&)) {
        static_assert(std::is_base_of_v<Event, E>, "a handler takes an Event or a subclass");
        Listener l;
        l.bindOwner(owner);
        l.setMember(&method, sizeof method, typeHash<T, E>());
        l.call_ = [owner, method](Event& e) {
            if constexpr (std::is_same_v<E, Event>) {
                (owner->*method)(e);
            } else if (auto* typed = dynamic_cast<E*>(&e)) {
                (owner->*method)(*typed);
            }
        };
        return l;
    }

    template <class T>
    static Listener member(T* owner, void (T::*method)()) {
        Listener l;
        l.bindOwner(owner);
        l.setMember(&method, sizeof method, typeHash<T, void>());
        l.call_ = [owner, method](Event&) { (owner->*method)(); };
        return l;
    }

    // True while the listener may still be called (its owner, if any, is alive).
    [[nodiscard]] bool alive() const { return call_ && (!watchesOwner_ || !life_.expired()); }
    [[nodiscard]] bool empty() const { return !call_; }
    [[nodiscard]] const void* owner() const { return owner_; }

    // Calls the listener, keeping its owner alive for the call when the owner is shared.
    void operator()(Event& e) const;

    bool operator==(const Listener& o) const;
    bool operator!=(const Listener& o) const { return !(*this == o); }

private:
    template <class T>
    void bindOwner(T* owner) {
        owner_ = owner;
        if constexpr (std::is_base_of_v<Object, T>) {
            object_ = static_cast<Object*>(owner);
            life_ = owner->lifeToken();
            watchesOwner_ = true;
        }
    }
    void setMember(const void* ptr, std::size_t size, std::size_t typeId) {
        std::memcpy(member_.data(), ptr, size < member_.size() ? size : member_.size());
        memberType_ = typeId;
    }
    template <class T, class E>
    static std::size_t typeHash() {
        static const char tag = 0;
        return reinterpret_cast<std::size_t>(&tag);
    }
    static std::uint64_t nextId();

    std::function<void(Event&)> call_;
    const void* owner_ = nullptr;
    Object* object_ = nullptr;
    std::weak_ptr<const void> life_;
    bool watchesOwner_ = false;
    std::array<unsigned char, 2 * sizeof(void*)> member_{};
    std::size_t memberType_ = 0;
    std::uint64_t id_ = 0;
};

// Binds a member function of an object as a listener: listener(this, &Class::onTap).
template <class T, class M>
Listener listener(T* owner, M method) {
    return Listener::member(owner, method);
}

}  // namespace platform
