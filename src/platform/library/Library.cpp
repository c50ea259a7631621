#include "platform/library/Library.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/JsonReader.h"
#include "platform/core/Log.h"
#include "platform/library/RecipeExpander.h"
#include "platform/library/SymbolBuilder.h"
#include "platform/library/SymbolParser.h"

namespace platform {

namespace {

using Json = nlohmann::ordered_json;

std::shared_ptr<Library>& currentHolder() {
    static std::shared_ptr<Library> library = std::make_shared<Library>();
    return library;
}

std::map<std::string, Library::Factory, std::less<>>& classes() {
    static std::map<std::string, Library::Factory, std::less<>> table;
    return table;
}

template <class F>
void forEachInstance(ElementDef& e, F&& fn) {
    if (e.kind == ElementDef::Kind::Instance) fn(e);
    for (auto& c : e.children) forEachInstance(c, fn);
}

template <class F>
void forEachInstance(SymbolDefinition& def, F&& fn) {
    for (auto& e : def.children) forEachInstance(e, fn);
    for (auto* state : {&def.up, &def.over, &def.down, &def.hit}) {
        if (*state) forEachInstance(**state, fn);
    }
}

}  // namespace

Library::Library() = default;

Library::~Library() = default;

Library& Library::current() { return *currentHolder(); }

void Library::setCurrent(std::shared_ptr<Library> library) {
    currentHolder() = library ? std::move(library) : std::make_shared<Library>();
}

void Library::registerClass(std::string symbolName, Factory factory) {
    if (factory) classes()[std::move(symbolName)] = std::move(factory);
    else classes().erase(symbolName);
}

Library::Factory Library::classFactory(std::string_view symbolName) {
    auto& table = classes();
    auto it = table.find(symbolName);
    return it == table.end() ? Factory() : it->second;
}

void Library::report(std::vector<std::string>& texts) {
    for (auto& t : texts) {
        Log::write("library: " + t);
        errors_.push_back(std::move(t));
    }
    texts.clear();
}

bool Library::loadFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path root(folder);
    fs::path dir = root / "library";
    if (!fs::is_directory(dir, ec)) dir = root;
    if (!fs::is_directory(dir, ec)) {
        std::vector<std::string> texts{folder + ": no such library folder"};
        report(texts);
        return false;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
    int loaded = 0;
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::vector<std::string> texts;
        if (!in) {
            texts.push_back(f.filename().string() + ": cannot be read");
            report(texts);
            continue;
        }
        std::ostringstream text;
        text << in.rdbuf();
        if (loadJson(text.str(), f.filename().string(), root.string())) ++loaded;
    }
    link();
    return loaded > 0;
}

bool Library::loadText(std::string_view json, const std::string& fileName, const std::string& assetsFolder) {
    bool ok = loadJson(json, fileName, assetsFolder);
    link();
    return ok;
}

bool Library::loadJson(std::string_view text, const std::string& file, const std::string& assetsFolder) {
    std::vector<std::string> texts;
    std::string why;
    auto parsed = JsonReader::parse<Json>(text, why, MAX_DEPTH);
    if (!parsed) {
        texts.push_back(file + ": malformed JSON: " + why);
        report(texts);
        return false;
    }
    const Json& doc = *parsed;
    if (!doc.is_object()) {
        texts.push_back(file + ": a library file is an object with \"symbols\" and \"families\"");
        report(texts);
        return false;
    }
    for (const auto& [key, value] : doc.items()) {
        if (key != "symbols" && key != "families" && key != "comment") {
            texts.push_back(file + ": unknown key \"" + key + "\" (a library file has \"symbols\" and \"families\")");
        }
    }
    SymbolParser parser(file, assetsFolder, images_, texts);
    std::set<std::string> seen;
    auto addParsed = [&](const std::string& name, const Json& json) {
        if (name.empty()) {
            texts.push_back(file + ": a symbol needs a name");
            return;
        }
        if (!seen.insert(name).second) {
            texts.push_back(file + ": symbol \"" + name + "\" is defined twice; the later one is used");
        } else if (auto old = symbols_.find(name); old != symbols_.end()) {
            texts.push_back(file + ": symbol \"" + name + "\" was already defined in " + old->second->file +
                            "; this one is used");
        }
        if (auto def = parser.parse(name, json)) add(std::move(def));
    };
    if (doc.contains("symbols")) {
        const Json& symbols = doc["symbols"];
        if (!symbols.is_object()) {
            texts.push_back(file + ": \"symbols\" must be an object of name: symbol");
        } else {
            for (const auto& [name, json] : symbols.items()) addParsed(name, json);
        }
    }
    if (doc.contains("families")) {
        const Json& families = doc["families"];
        if (!families.is_array()) {
            texts.push_back(file + ": \"families\" must be a list");
        } else {
            for (const Json& family : families) {
                for (auto& member : RecipeExpander::expand(family, file, texts)) addParsed(member.name, member.symbol);
            }
        }
    }
    report(texts);
    return true;
}

void Library::add(SymbolDefinitionPtr def) {
    std::string name = def->name;
    symbols_[name] = std::move(def);
}

void Library::link() {
    std::vector<std::string> texts;
    for (auto& entry : symbols_) {
        const std::string& name = entry.first;
        auto& def = entry.second;
        forEachInstance(*def, [&](ElementDef& e) {
            e.broken = false;
            auto it = symbols_.find(e.symbol);
            e.resolved = it == symbols_.end() ? nullptr : it->second;
            if (!e.resolved && !classFactory(e.symbol)) {
                texts.push_back(def->file + ": symbol \"" + name + "\" uses a missing symbol \"" + e.symbol + "\"");
            }
        });
    }
    // A symbol that contains itself would build forever: cut the link that closes the loop.
    enum class Mark { New, Open, Done };
    std::map<const SymbolDefinition*, Mark> marks;
    std::vector<std::string> path;
    std::function<void(SymbolDefinition&)> visit = [&](SymbolDefinition& def) {
        marks[&def] = Mark::Open;
        path.push_back(def.name);
        forEachInstance(def, [&](ElementDef& e) {
            if (!e.resolved) return;
            Mark m = marks[e.resolved.get()];
            if (m == Mark::Open) {
                std::string loop;
                auto from = std::find(path.begin(), path.end(), e.resolved->name);
                for (auto it = from; it != path.end(); ++it) loop += *it + " > ";
                loop += e.resolved->name;
                texts.push_back(def.file + ": symbol \"" + def.name + "\": its instance of \"" + e.resolved->name +
                                "\" contains itself (" + loop + "); that instance is left out");
                e.broken = true;
                e.resolved.reset();
            } else if (m == Mark::New) {
                visit(const_cast<SymbolDefinition&>(*e.resolved));
            }
        });
        path.pop_back();
        marks[&def] = Mark::Done;
    };
    for (auto& [name, def] : symbols_) {
        if (marks[def.get()] == Mark::New) visit(*def);
    }
    report(texts);
}

void Library::clear() {
    symbols_.clear();
    images_.clear();
    errors_.clear();
}

DisplayObjectPtr Library::create(std::string_view name) const {
    auto it = symbols_.find(name);
    return SymbolBuilder::instantiate(name, it == symbols_.end() ? nullptr : it->second);
}

bool Library::has(std::string_view name) const { return symbols_.find(name) != symbols_.end(); }

std::vector<std::string> Library::symbolNames() const {
    std::vector<std::string> out;
    out.reserve(symbols_.size());
    for (const auto& [name, def] : symbols_) out.push_back(name);
    return out;
}

std::shared_ptr<const SymbolDefinition> Library::definition(std::string_view name) const {
    auto it = symbols_.find(name);
    return it == symbols_.end() ? nullptr : it->second;
}

bool Library::buildInto(DisplayObject& target, std::string_view name) const {
    auto it = symbols_.find(name);
    if (it == symbols_.end()) {
        Log::write("library: no symbol \"" + std::string(name) + "\" to build a " + target.className() + " from");
        target.setSymbolName(std::string(name));
        return false;
    }
    SymbolBuilder::buildInto(target, it->second);
    return true;
}

}  // namespace platform
