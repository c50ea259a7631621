#pragma once
// The symbol library: every symbol of assets/library/*.json, parsed once at load and built
// into display objects by name. A missing name is a normal answer (null). C++ classes can be
// bound to symbols, both ways: create(name) builds the bound class, and a class that extends
// an editor clip builds its own content with buildInto(*this, name) in its constructor.
//
// Problems in the files (malformed JSON, unknown keys, wrong types, missing symbols, a symbol
// that contains itself) are logged with the file and the symbol and kept in errors(); what
// can still be loaded is.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/library/SymbolDefinition.h"

namespace platform {

class Library {
public:
    using Factory = std::function<DisplayObjectPtr()>;
    // Deepest nesting of arrays and objects a library file may have (the art uses about a dozen).
    static constexpr int MAX_DEPTH = 48;

    Library();
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // The runtime's library (an empty one until the host installs one); null restores an empty one.
    [[nodiscard]] static Library& current();
    static void setCurrent(std::shared_ptr<Library> library);

    // Loads every *.json of folder/library (or of folder itself when it has no library
    // folder), sorted by file name. Image paths are relative to folder. False when no file
    // could be read.
    bool loadFolder(const std::string& folder);
    // Loads one file's text; fileName names it in error texts.
    bool loadText(std::string_view json, const std::string& fileName = "(text)", const std::string& assetsFolder = "");
    void clear();

    // A new instance of the symbol (or its bound class), or null when there is neither.
    [[nodiscard]] DisplayObjectPtr create(std::string_view name) const;
    template <class T>
    [[nodiscard]] std::shared_ptr<T> createAs(std::string_view name) const {
        return std::dynamic_pointer_cast<T>(create(name));
    }
    [[nodiscard]] bool has(std::string_view name) const;
    [[nodiscard]] std::vector<std::string> symbolNames() const;
    [[nodiscard]] std::shared_ptr<const SymbolDefinition> definition(std::string_view name) const;

    // Builds a symbol's content (drawing, children, frames, labels, actions, button states)
    // into an existing object. False (and logged) when the symbol is missing.
    bool buildInto(DisplayObject& target, std::string_view name) const;

    // Binds a C++ class to a symbol name for every library; an empty factory removes it.
    static void registerClass(std::string symbolName, Factory factory);
    template <class T>
    static void registerClass(std::string symbolName) {
        registerClass(std::move(symbolName), [] { return std::static_pointer_cast<DisplayObject>(make<T>()); });
    }
    [[nodiscard]] static Factory classFactory(std::string_view symbolName);
    // Binds T to every symbol of this library whose name ends in suffix (and is longer) and
    // that no class claims yet; answers how many it bound.
    template <class T>
    std::size_t registerClassForSuffix(std::string_view suffix) const {
        std::size_t bound = 0;
        for (const auto& name : symbolNames()) {
            const bool match = name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
            if (!match || classFactory(name)) continue;
            registerClass<T>(name);
            ++bound;
        }
        return bound;
    }

    // Every problem met while loading, oldest first.
    [[nodiscard]] const std::vector<std::string>& errors() const { return errors_; }

private:
    void loadFile(const std::string& path, const std::string& displayName, const std::string& assetsFolder);
    bool loadJson(std::string_view text, const std::string& fileName, const std::string& assetsFolder);
    void add(SymbolDefinitionPtr def);
    void link();
    void report(std::vector<std::string>& texts);

    std::map<std::string, SymbolDefinitionPtr, std::less<>> symbols_;
    std::map<std::string, BitmapDataPtr, std::less<>> images_;
    std::vector<std::string> errors_;
};

}  // namespace platform
