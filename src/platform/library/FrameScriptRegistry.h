#pragma once
// Named C++ frame scripts for authored actions: a symbol's frame action {"script": "name"}
// calls the function bound to that name with the clip whose frame it is.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace platform {

class MovieClip;

class FrameScriptRegistry {
public:
    using Script = std::function<void(MovieClip&)>;

    // The runtime's registry.
    [[nodiscard]] static FrameScriptRegistry& instance();

    // An empty function removes the binding.
    void bind(std::string name, Script script);
    void unbind(std::string_view name);
    [[nodiscard]] bool has(std::string_view name) const;
    // Runs the script bound to name; an unknown name is logged once and answers false.
    bool run(std::string_view name, MovieClip& clip);
    void clear();

private:
    std::map<std::string, Script, std::less<>> scripts_;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace platform
