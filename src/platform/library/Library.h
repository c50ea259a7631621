#pragma once
// The symbol library: every symbol of assets/library/*.json, read at load, turned into a
// definition the first time it is asked for, and built into display objects by name. A
// missing name is a normal answer (null). C++ classes can be bound to symbols, both ways:
// create(name) builds the bound class, and a class that extends an editor clip builds its own
// content with buildInto(*this, name) in its constructor.
//
// Problems in the files (malformed JSON, unknown keys, wrong types, missing symbols, a symbol
// that contains itself) are logged with the file and the symbol and kept in errors(); what
// can still be loaded is. Problems of a file as a whole show at load, those of one symbol when
// it is first used, and errors() looks at every symbol not yet used.

#include <cstddef>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/display/DisplayObject.h"
#include "platform/library/SymbolDefinition.h"
#include "platform/library/SymbolParser.h"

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

    // Every problem in the files, oldest first (the symbols not built yet are looked at first).
    [[nodiscard]] const std::vector<std::string>& errors() const;

    // The library of a folder, loaded once for the whole process (every run of it reads the
    // same files): later calls answer the same library. Its symbols are made ahead (prepareAll).
    [[nodiscard]] static std::shared_ptr<Library> shared(const std::string& folder);
    // Makes every symbol not made yet on background workers, in the files' order, while the
    // game starts; a symbol asked for is taken from them, waited for while one makes it, or
    // made at once.
    void prepareAll();

private:
    // A symbol read from its file but not yet turned into a definition: that happens when it
    // is first asked for, so that starting the game reads only what the first screens use.
    struct Family;
    struct Pending {
        std::string file;
        std::string assetsFolder;
        std::shared_ptr<const std::string> text;  // a symbol of a file: its bytes there
        std::size_t at = 0, size = 0;
        std::shared_ptr<Family> family;  // or a member of a family, by its number
        long long member = 0;
    };

    bool loadJson(std::string_view text, const std::string& fileName, const std::string& assetsFolder);
    // The definition of a name, made and linked on first use; null when there is none.
    [[nodiscard]] SymbolDefinitionPtr resolve(std::string_view name) const;
    // One pending symbol's definition; a family member's template faults go to `faults` when
    // given (a worker's own), else to its family's.
    [[nodiscard]] SymbolDefinitionPtr makeOne(const std::string& name, const Pending& p, SymbolParser::ImageCache& images,
                                           std::vector<std::string>& texts, std::set<std::string>* faults = nullptr) const;
    void linkInstances(SymbolDefinition& def) const;
    void report(std::vector<std::string>& texts) const;
    [[nodiscard]] const std::string* fileOf(std::string_view name) const;

    mutable std::map<std::string, SymbolDefinitionPtr, std::less<>> symbols_;
    mutable std::map<std::string, Pending, std::less<>> pending_;
    struct Made {
        SymbolDefinitionPtr def;  // null when the symbol could not be made
        std::vector<std::string> texts;  // its problems, told when it is taken
    };
    mutable std::map<std::string, Made, std::less<>> made_;  // made by a worker, not linked yet
    // Background workers (prepareAll): pending_, made_, making_ and images_ are shared with them.
    mutable std::mutex mutex_;
    mutable std::condition_variable madeOne_;
    mutable std::set<std::string, std::less<>> making_;
    std::vector<std::thread> workers_;
    bool stop_ = false;
    void stopWorkers();
    mutable std::map<std::string, BitmapDataPtr, std::less<>> images_;
    mutable std::vector<std::string> errors_;
    mutable std::vector<std::string> linking_;  // the symbols being linked, outermost first
};

}  // namespace platform
