#pragma once
// The root of every runtime object that has dynamic properties: named numeric properties
// read and written by name (so tweens and animators can move "any numeric property"),
// a table of extra keys for objects that accept further named keys, and named members
// that can be tested for and called.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/Value.h"

namespace platform {

class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // The class name as the game knows it (used in texts and by the library).
    [[nodiscard]] virtual std::string className() const { return "Object"; }

    // Dynamic properties. Subclasses answer their own known names first, then defer here:
    // registered numeric properties, then the extra table.
    [[nodiscard]] virtual std::optional<Value> getProperty(std::string_view name) const;
    virtual bool setProperty(std::string_view name, const Value& value);
    [[nodiscard]] bool hasProperty(std::string_view name) const { return getProperty(name).has_value(); }

    // Numeric view of the same properties; a missing or non-numeric property answers nullopt.
    [[nodiscard]] std::optional<double> getNumber(std::string_view name) const;
    bool setNumber(std::string_view name, double value);

    // Extra keys (copied from options records, or set by name on a dynamic object).
    [[nodiscard]] Record& extras() { return extras_; }
    [[nodiscard]] const Record& extras() const { return extras_; }

    // Named members: registered by a class, tested for and called by name.
    void defineMethod(std::string name, Function fn);
    [[nodiscard]] bool hasMethod(std::string_view name) const;
    Value callMethod(std::string_view name, const List& args = {});

    // A token that lives exactly as long as this object: listeners bound in a constructor
    // (before any shared_ptr exists) watch it to know their owner is gone.
    [[nodiscard]] std::weak_ptr<const void> lifeToken() const { return life_; }

protected:
    // Registers a numeric property with accessors, for properties a class adds by name.
    void defineNumber(std::string name, std::function<double()> get, std::function<void(double)> set);

private:
    struct NumericProperty {
        std::function<double()> get;
        std::function<void(double)> set;
    };
    std::shared_ptr<const void> life_;
    Record extras_;
    std::unordered_map<std::string, Function> methods_;
    std::unordered_map<std::string, NumericProperty> numbers_;
};

// Creates a runtime object owned by a shared pointer, as every display object must be.
template <class T, class... Args>
std::shared_ptr<T> make(Args&&... args) {
    return std::make_shared<T>(std::forward<Args>(args)...);
}

}  // namespace platform
