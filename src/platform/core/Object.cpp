/*
 * Resolves names at run time through three tables: registered numbers, extra keys and methods.
 * Reads try them in that order, and a write goes to a registered number or else to the extras.
 * Calls look at the methods first, then at extras that hold a function.
 */
#include "platform/core/Object.h"

namespace platform {

// The allocated char carries no meaning; owning it is what keeps lifeToken() from expiring until
// this object is destroyed.
Object::Object() : life_(std::make_shared<char>(0)) {}

Object::~Object() = default;

std::optional<Value> Object::getProperty(std::string_view name) const {
    if (auto it = numbers_.find(std::string(name)); it != numbers_.end()) return Value(it->second.get());
    if (auto it = extras_.find(name); it != extras_.end()) return it->second;
    if (auto it = methods_.find(std::string(name)); it != methods_.end()) return Value(it->second);
    return std::nullopt;
}

bool Object::setProperty(std::string_view name, const Value& value) {
    if (auto it = numbers_.find(std::string(name)); it != numbers_.end()) {
        // A number without a setter ignores the write but still counts as handled, so no extra is
        // stored behind a name that reads would take from the number.
        if (it->second.set) it->second.set(value.toNumber());
        return true;
    }
    extras_.insert_or_assign(std::string(name), value);
    return true;
}

std::optional<double> Object::getNumber(std::string_view name) const {
    auto v = getProperty(name);
    // Booleans pass as numeric; text does not, even when it spells a number.
    if (!v || !(v->isNumber() || v->isBool())) return std::nullopt;
    return v->toNumber();
}

bool Object::setNumber(std::string_view name, double value) { return setProperty(name, Value(value)); }

void Object::defineMethod(std::string name, Function fn) { methods_[std::move(name)] = std::move(fn); }

bool Object::hasMethod(std::string_view name) const {
    if (methods_.count(std::string(name))) return true;
    auto it = extras_.find(name);
    return it != extras_.end() && it->second.isFunction();
}

Value Object::callMethod(std::string_view name, const List& args) {
    if (auto it = methods_.find(std::string(name)); it != methods_.end()) {
        Function fn = it->second;  // the call may redefine the member
        return fn(args);
    }
    if (auto it = extras_.find(name); it != extras_.end() && it->second.isFunction()) {
        Value fn = it->second;
        return fn.call(args);
    }
    return {};
}

void Object::defineNumber(std::string name, std::function<double()> get, std::function<void(double)> set) {
    numbers_[std::move(name)] = NumericProperty{std::move(get), std::move(set)};
}

}  // namespace platform
