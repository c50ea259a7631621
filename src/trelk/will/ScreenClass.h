#pragma once
// A screen class as the screen manager is given it: a name for its log lines and a way to
// make a new screen with the manager. It is an object, so it travels in a job's argument list.

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/core/Object.h"

namespace trelk::will {

class BaseScreenManager;
class CoreScreen;

class ScreenClass : public platform::Object {
public:
    using Factory = std::function<std::shared_ptr<CoreScreen>(BaseScreenManager&)>;

    ScreenClass(std::string name, Factory factory) : name_(std::move(name)), factory_(std::move(factory)) {}

    [[nodiscard]] std::string className() const override { return "ScreenClass"; }

    // The class of screens of type T, made as T(manager) and named by T's qualified name.
    template <class T>
    [[nodiscard]] static std::shared_ptr<ScreenClass> of() {
        return std::make_shared<ScreenClass>(qualifiedName(typeid(T)), [](BaseScreenManager& manager) {
            return std::static_pointer_cast<CoreScreen>(std::make_shared<T>(&manager));
        });
    }

    [[nodiscard]] const std::string& name() const { return name_; }
    // A new screen, or null when the class makes none.
    [[nodiscard]] std::shared_ptr<CoreScreen> make(BaseScreenManager& manager) const {
        return factory_ ? factory_(manager) : nullptr;
    }

    // "trelk::will::GameScreen" for the type of a GameScreen.
    [[nodiscard]] static std::string qualifiedName(const std::type_info& type);

private:
    std::string name_;
    Factory factory_;
};

}  // namespace trelk::will
