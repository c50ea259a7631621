/*
 * Keeps one process-wide table of named functions and runs the one a clip's frame asks for,
 * remembering which unknown names it has already logged.
 */
#include "platform/library/FrameScriptRegistry.h"

#include "platform/core/Log.h"
#include "platform/display/MovieClip.h"

namespace platform {

FrameScriptRegistry& FrameScriptRegistry::instance() {
    static FrameScriptRegistry registry;
    return registry;
}

void FrameScriptRegistry::bind(std::string name, Script script) {
    if (!script) {
        unbind(name);
        return;
    }
    // Forgets an earlier report, so the name is logged again if it is run after a later unbind.
    reported_.erase(name);
    scripts_[std::move(name)] = std::move(script);
}

void FrameScriptRegistry::unbind(std::string_view name) {
    if (auto it = scripts_.find(name); it != scripts_.end()) scripts_.erase(it);
}

bool FrameScriptRegistry::has(std::string_view name) const { return scripts_.find(name) != scripts_.end(); }

bool FrameScriptRegistry::run(std::string_view name, MovieClip& clip) {
    auto it = scripts_.find(name);
    if (it == scripts_.end()) {
        // emplace answers true only for a name not yet in the set, which limits the log to one
        // line until bind or clear forgets it.
        if (reported_.emplace(name).second) {
            std::string who = clip.symbolName().empty() ? clip.className() : clip.symbolName();
            Log::write(who + ": no frame script named \"" + std::string(name) + "\"");
        }
        return false;
    }
    Script script = it->second;  // the script may rebind its own name
    script(clip);
    return true;
}

void FrameScriptRegistry::clear() {
    scripts_.clear();
    reported_.clear();
}

}  // namespace platform
