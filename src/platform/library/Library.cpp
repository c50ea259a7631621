/*
 * Loads symbol files and makes each symbol into a definition when it is first needed. Loading
 * checks a text's structure with Scan and files its symbols and family members in pending_. From
 * there resolve makes them on demand, or the workers of prepareAll make them ahead and leave them
 * in made_; resolve then moves them to symbols_ and links their instances. While workers run,
 * mutex_ guards pending_, making_, made_ and images_. symbols_, linking_ and errors_ are used
 * without it, so they belong to the one thread that calls the library.
 */
#include "platform/library/Library.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/core/JsonReader.h"
#include "platform/core/Log.h"
#include "platform/library/RecipeExpander.h"
#include "platform/library/SymbolBuilder.h"
#include "platform/library/SymbolParser.h"

namespace platform {

namespace {

using Json = nlohmann::ordered_json;

// The structure of a JSON text, checked and stepped over without building it (strings,
// brackets, nesting depth), so that a library file is read in the time it takes to look at
// its bytes and each symbol is parsed only when it is used.
class Scan {
public:
    Scan(std::string_view text, int maxDepth) : t_(text), maxDepth_(maxDepth) {}

    void space() {
        while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\n' || t_[i_] == '\r' || t_[i_] == '\t')) ++i_;
    }
    bool peek(char c) {
        space();
        return i_ < t_.size() && t_[i_] == c;
    }
    bool take(char c) {
        if (!peek(c)) return false;
        ++i_;
        return true;
    }
    [[nodiscard]] bool done() {
        space();
        return i_ >= t_.size();
    }
    [[nodiscard]] std::size_t at() const { return i_; }

    // A string, decoded into out when given.
    bool string(std::string* out) {
        if (!take('"')) return fail("a string expected");
        const std::size_t from = i_;
        bool escaped = false;
        while (i_ < t_.size()) {
            const char c = t_[i_++];
            if (c == '"') {
                if (!out) return true;
                // The slice takes in both quotes, since the decoder needs a whole JSON string: for
                // "ab" at byte 0, from is 1 and i_ ends at 4, giving bytes 0 to 3.
                const std::string_view raw = t_.substr(from - 1, i_ - from + 1);
                if (!escaped) {
                    out->assign(raw.substr(1, raw.size() - 2));
                    return true;
                }
                std::string why;
                auto decoded = JsonReader::parse<Json>(raw, why);
                if (!decoded || !decoded->is_string()) return fail("a bad string");
                *out = decoded->get<std::string>();
                return true;
            }
            if (static_cast<unsigned char>(c) < 0x20) return fail("a control character in a string");
            if (c == '\\') {
                // The character after the backslash is stepped over too, so an escaped quote does
                // not end the string.
                escaped = true;
                if (i_ >= t_.size()) break;
                ++i_;
            }
        }
        return fail("a string without its end");
    }

    // Steps over one value.
    bool value(int depth = 0) {
        space();
        if (i_ >= t_.size()) return fail("a value expected");
        const char c = t_[i_];
        if (c == '{' || c == '[') {
            // depth counts the containers around this value. A scan that starts further in passes
            // its depth along, so the limit is the same as for a scan from the root.
            if (depth + 1 > maxDepth_) return fail("nested deeper than " + std::to_string(maxDepth_) + " levels");
            ++i_;
            const char close = c == '{' ? '}' : ']';
            // The empty container is settled here because the loop demands an entry after a comma,
            // which is how "[1,]" is refused.
            if (take(close)) return true;
            for (;;) {
                if (c == '{') {
                    if (!string(nullptr)) return false;
                    if (!take(':')) return fail("':' expected");
                }
                if (!value(depth + 1)) return false;
                if (take(',')) continue;
                if (take(close)) return true;
                return fail(std::string("',' or '") + close + "' expected");
            }
        }
        if (c == '"') return string(nullptr);
        // A number, true, false or null is taken as a run of such characters without checking its
        // spelling; for a symbol, that is left to the parse that makes it.
        const std::size_t from = i_;
        while (i_ < t_.size() && (std::isalnum(static_cast<unsigned char>(t_[i_])) || t_[i_] == '-' || t_[i_] == '+' || t_[i_] == '.')) ++i_;
        return i_ > from || fail(std::string("unexpected '") + c + "'");
    }

    std::string error;

private:
    bool fail(const std::string& why) {
        if (error.empty()) error = why + " at byte " + std::to_string(i_);
        return false;
    }
    std::string_view t_;
    std::size_t i_ = 0;
    int maxDepth_;
};

// Never holds null: it starts with an empty library, and setCurrent puts an empty one in the place
// of null, so current() can dereference it.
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

// The workers use this library through a captured pointer, so they are joined before its members
// go away.
Library::~Library() { stopWorkers(); }

Library& Library::current() { return *currentHolder(); }

void Library::setCurrent(std::shared_ptr<Library> library) {
    // The old library is destroyed here unless someone else still shares it, and references
    // obtained from current() end with it.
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

// Empties the given list. errors_ is changed without mutex_, so this is for the thread that uses
// the library; workers collect their texts in a Made instead.
void Library::report(std::vector<std::string>& texts) const {
    for (auto& t : texts) {
        Log::write("library: " + t);
        errors_.push_back(std::move(t));
    }
    texts.clear();
}

// Reads the "library" subfolder if there is one and the folder itself otherwise; the assets folder
// is the given one in both cases. A file that fails is reported and the others still load, and one
// loaded file is enough for true.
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
    // The order of a directory listing is unspecified, and a later file's symbol replaces an
    // earlier one of the same name: once sorted, b.json wins over a.json on every machine.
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
    return loaded > 0;
}

bool Library::loadText(std::string_view json, const std::string& fileName, const std::string& assetsFolder) {
    return loadJson(json, fileName, assetsFolder);
}

std::shared_ptr<Library> Library::shared(const std::string& folder) {
    static std::map<std::string, std::shared_ptr<Library>> loaded;
    std::error_code ec;
    const std::string key = std::filesystem::weakly_canonical(folder, ec).string();
    auto& library = loaded[ec ? folder : key];
    // A library stays in the table for the rest of the run, even when its folder failed to load,
    // so a folder is read once.
    if (!library) {
        library = std::make_shared<Library>();
        library->loadFolder(folder);
        library->prepareAll();
    }
    return library;
}

// A family, kept as read: its members are made one by one as they are used.
struct Library::Family {
    Json json;
    std::set<std::string> faults;  // template faults told once for all its members
};

// Works in two passes. The first checks the structure of the whole text before anything is stored,
// so a file refused there leaves the symbols as they were; the second notes where each symbol
// lies.
bool Library::loadJson(std::string_view text, const std::string& file, const std::string& assetsFolder) {
    stopWorkers();  // what they made stays; nothing is being made while the file comes in
    std::vector<std::string> texts;
    if (text.size() > JsonReader::MAX_BYTES) {
        texts.push_back(file + ": malformed JSON: " + std::to_string(text.size()) + " bytes is more than the limit of " +
                        std::to_string(JsonReader::MAX_BYTES));
        report(texts);
        return false;
    }
    {
        Scan whole(text, MAX_DEPTH);
        if (!whole.value() || !whole.done()) {
            texts.push_back(file + ": malformed JSON: " + (whole.error.empty() ? std::string("more after the end") : whole.error));
            report(texts);
            return false;
        }
    }
    // Pending entries hold offsets into this copy and share its ownership, as the caller's text
    // may be gone by the time they are made.
    auto keep = std::make_shared<const std::string>(text);
    Scan scan(*keep, MAX_DEPTH);
    if (!scan.take('{')) {
        texts.push_back(file + ": a library file is an object with \"symbols\" and \"families\"");
        report(texts);
        return false;
    }
    std::set<std::string> seen;
    // Only the names now; each symbol is made into a definition when first asked for.
    auto addLater = [&](const std::string& name, Pending pending) {
        if (name.empty()) {
            texts.push_back(file + ": a symbol needs a name");
            return;
        }
        // Repeats within this file are tested first, since fileOf would also find the earlier
        // entry from this same file.
        if (!seen.insert(name).second) {
            texts.push_back(file + ": symbol \"" + name + "\" is defined twice; the later one is used");
        } else if (const std::string* old = fileOf(name)) {
            texts.push_back(file + ": symbol \"" + name + "\" was already defined in " + *old + "; this one is used");
        }
        // resolve looks in symbols_ and made_ before pending_, so the older version must leave
        // both for the new one to be found. This comes after the message because old points into
        // the entries dropped here.
        symbols_.erase(name);
        made_.erase(name);
        pending_[name] = std::move(pending);
    };
    // The structure was checked above: stepping over it again cannot fail.
    while (!scan.take('}')) {
        std::string key;
        (void)scan.string(&key);
        (void)scan.take(':');
        if (key == "symbols" && scan.take('{')) {
            while (!scan.take('}')) {
                std::string name;
                (void)scan.string(&name);
                (void)scan.take(':');
                scan.space();
                // The symbol is kept as a span of bytes. It lies inside two containers, the root
                // and "symbols", hence the depth of 2 for the scan.
                const std::size_t at = scan.at();
                (void)scan.value(2);
                addLater(name, Pending{file, assetsFolder, keep, at, scan.at() - at, nullptr, 0});
                (void)scan.take(',');
            }
        } else if (key == "families" && scan.take('[')) {
            while (!scan.take(']')) {
                scan.space();
                const std::size_t at = scan.at();
                (void)scan.value(2);
                std::string why;
                auto json = JsonReader::parse<Json>(std::string_view(*keep).substr(at, scan.at() - at), why, MAX_DEPTH);
                auto family = std::make_shared<Family>();
                family->json = json ? std::move(*json) : Json();
                for (auto& member : RecipeExpander::expand(family->json, file, texts, false)) {
                    addLater(member.name, Pending{file, assetsFolder, nullptr, 0, 0, family, member.number});
                }
                (void)scan.take(',');
            }
        } else {
            if (key == "symbols") texts.push_back(file + ": \"symbols\" must be an object of name: symbol");
            else if (key == "families") texts.push_back(file + ": \"families\" must be a list");
            else if (key != "comment")
                texts.push_back(file + ": unknown key \"" + key + "\" (a library file has \"symbols\" and \"families\")");
            (void)scan.value(1);
        }
        (void)scan.take(',');
    }
    report(texts);
    // Symbols made before this file came may use what it defines (or defines anew).
    for (const auto& [name, def] : std::map<std::string, SymbolDefinitionPtr, std::less<>>(symbols_)) {
        // The loop runs over a copy because linking can resolve pending symbols, which adds to
        // symbols_ on the way.
        linking_.assign(1, name);
        linkInstances(*def);
        linking_.clear();
    }
    return true;
}

// Takes no lock, so it may be called only while no worker runs. The pointer leads into the entry
// found and ends with it.
const std::string* Library::fileOf(std::string_view name) const {
    if (auto it = pending_.find(name); it != pending_.end()) return &it->second.file;
    if (auto it = made_.find(name); it != made_.end() && it->second.def) return &it->second.def->file;
    if (auto it = symbols_.find(name); it != symbols_.end()) return &it->second->file;
    return nullptr;
}

// Touches none of the library's tables, so resolve and the workers call it without holding mutex_.
// They pass in their own images and faults and merge them afterwards under the lock. A family
// member is expanded from its number, a plain symbol is parsed from its bytes.
SymbolDefinitionPtr Library::makeOne(const std::string& name, const Pending& p, SymbolParser::ImageCache& images,
                                  std::vector<std::string>& texts, std::set<std::string>* faults) const {
    Json json;
    if (p.family) {
        json = RecipeExpander::expandMember(p.family->json, p.member, p.file, texts, faults ? *faults : p.family->faults);
    } else {
        std::string why;
        auto parsed = JsonReader::parse<Json>(std::string_view(*p.text).substr(p.at, p.size), why, MAX_DEPTH);
        if (!parsed) {
            texts.push_back(p.file + ": symbol \"" + name + "\": malformed JSON: " + why);
            return nullptr;
        }
        json = std::move(*parsed);
    }
    SymbolParser parser(p.file, p.assetsFolder, images, texts);
    return parser.parse(name, json);
}

// Gives null for an unknown name and for a symbol that could not be made. Linking a new definition
// resolves the symbols it uses, so one call can recurse through linkInstances and make a whole
// tree of them.
SymbolDefinitionPtr Library::resolve(std::string_view asked) const {
    if (auto it = symbols_.find(asked); it != symbols_.end()) return it->second;
    std::string name;
    SymbolDefinitionPtr def;
    std::vector<std::string> texts;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // A worker making it now is waited for rather than doubled.
        madeOne_.wait(lock, [&] { return making_.find(asked) == making_.end(); });
        if (auto ready = made_.find(asked); ready != made_.end()) {
            name = ready->first;
            def = std::move(ready->second.def);
            texts = std::move(ready->second.texts);
            made_.erase(ready);
        } else {
            auto it = pending_.find(asked);
            if (it == pending_.end()) return nullptr;
            name = it->first;
            // Copied and taken out under the lock, so that no worker picks up the same symbol
            // while it is made here unlocked.
            const Pending p = it->second;
            pending_.erase(it);
            lock.unlock();
            SymbolParser::ImageCache images;
            std::set<std::string> faults;
            def = makeOne(name, p, images, texts, &faults);
            lock.lock();
            images_.merge(images);
            if (p.family) RecipeExpander::dropRepeated(texts, p.family->faults);
        }
    }
    report(texts);
    // The entry has already left pending_ and made_, so a failed symbol gives null from now on
    // without repeating its messages, until a later load defines it again.
    if (!def) return nullptr;
    symbols_[name] = def;
    // linking_ is the chain of symbols now being linked, outermost first. mutex_ must be free at
    // this point, because the nested resolve calls lock it again.
    linking_.push_back(name);
    linkInstances(*def);
    linking_.pop_back();
    return def;
}

void Library::prepareAll() {
    stopWorkers();
    // In the files' order, which is roughly the order of use: the first screens' files come early.
    std::vector<std::string> order;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::pair<std::pair<std::string, std::size_t>, std::string>> keyed;
        for (const auto& [name, p] : pending_) keyed.push_back({{p.file, p.family ? std::size_t(p.member) : p.at}, name});
        std::sort(keyed.begin(), keyed.end());
        for (auto& k : keyed) order.push_back(std::move(k.second));
    }
    // Owned jointly by the workers, as this function returns while they still run. The position in
    // next is read and moved only under mutex_.
    auto queue = std::make_shared<std::vector<std::string>>(std::move(order));
    auto next = std::make_shared<std::size_t>(0);
    // Grows by one worker per 16 symbols, up to 6 and to the number of hardware threads, which may
    // be reported as 0: 40 symbols on 8 threads give 40 / 16 + 1 = 3.
    const std::size_t count = std::min<std::size_t>({queue->size() / 16 + 1, 6, std::max(1u, std::thread::hardware_concurrency())});
    for (std::size_t w = 0; w < count; ++w) {
        workers_.emplace_back([this, queue, next] {
            for (;;) {
                std::string name;
                Pending p;
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    if (stop_) return;
                    while (*next < queue->size() && !pending_.count((*queue)[*next])) ++*next;
                    if (*next >= queue->size()) return;
                    name = (*queue)[(*next)++];
                    auto it = pending_.find(name);
                    p = it->second;
                    pending_.erase(it);
                    // Covers the gap between pending_ and made_: resolve waits on it, and has
                    // still finds the name.
                    making_.insert(name);
                }
                Made made;
                SymbolParser::ImageCache images;
                std::set<std::string> faults;
                made.def = makeOne(name, p, images, made.texts, &faults);
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    images_.merge(images);
                    // A family's template fault is told once for all its members.
                    if (p.family) RecipeExpander::dropRepeated(made.texts, p.family->faults);
                    // Stored even when def is null, so that resolve can report the texts. made_
                    // and making_ change under one lock, so a waiter that sees the name gone from
                    // making_ finds the result.
                    made_[name] = std::move(made);
                    making_.erase(name);
                }
                // Wakes all waiters, since resolve waits for one name and errors for making_ to be
                // empty.
                madeOne_.notify_all();
            }
        });
    }
}

// Must be called without holding mutex_, as the workers need it to finish the symbol in hand. What
// they have not started stays in pending_ and can still be made on demand.
void Library::stopWorkers() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    for (auto& w : workers_) w.join();
    workers_.clear();
    stop_ = false;
}

void Library::linkInstances(SymbolDefinition& def) const {
    std::vector<std::string> texts;
    forEachInstance(def, [&](ElementDef& e) {
        e.broken = false;
        // A symbol that contains itself would build forever: the link that closes the loop is cut.
        if (auto open = std::find(linking_.begin(), linking_.end(), e.symbol); open != linking_.end()) {
            // If "A" uses "B" and "B" uses "A", resolving "A" reaches the instance inside "B" with
            // linking_ holding A and B, and the text reads "A > B > A".
            std::string loop;
            for (auto at = open; at != linking_.end(); ++at) loop += *at + " > ";
            loop += e.symbol;
            texts.push_back(def.file + ": symbol \"" + def.name + "\": its instance of \"" + e.symbol + "\" contains itself (" +
                            loop + "); that instance is left out");
            e.broken = true;
            e.resolved.reset();
            return;
        }
        e.resolved = resolve(e.symbol);
        // A name without a definition is no problem when a C++ class is registered for it.
        if (!e.resolved && !classFactory(e.symbol)) {
            texts.push_back(def.file + ": symbol \"" + def.name + "\" uses a missing symbol \"" + e.symbol + "\"");
        }
    });
    report(texts);
}

// Makes every symbol still waiting, since many problems show up only then. Each round takes a name
// out of pending_ or made_. That relies on addLater removing a name from symbols_ when it files it
// anew; otherwise resolve would return early and the loop would not end.
const std::vector<std::string>& Library::errors() const {
    for (;;) {
        std::string name;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            madeOne_.wait(lock, [&] { return making_.empty(); });
            if (!pending_.empty()) name = pending_.begin()->first;
            else if (!made_.empty()) name = made_.begin()->first;
            else break;
        }
        (void)resolve(name);
    }
    return errors_;
}

void Library::clear() {
    stopWorkers();
    symbols_.clear();
    pending_.clear();
    made_.clear();
    images_.clear();
    errors_.clear();
}

DisplayObjectPtr Library::create(std::string_view name) const { return SymbolBuilder::instantiate(name, resolve(name)); }

// Answers without making the symbol, so a name whose content turns out faulty counts as present
// until it is first resolved.
bool Library::has(std::string_view name) const {
    if (symbols_.count(name)) return true;
    std::lock_guard<std::mutex> lock(mutex_);
    return made_.count(name) || pending_.count(name) || making_.count(name);
}

std::vector<std::string> Library::symbolNames() const {
    std::vector<std::string> out;
    std::lock_guard<std::mutex> lock(mutex_);
    // A name sits in one of these four tables at a time, so the list needs no search for
    // duplicates.
    out.reserve(symbols_.size() + pending_.size() + made_.size() + making_.size());
    for (const auto& [name, def] : symbols_) out.push_back(name);
    for (const auto& [name, p] : pending_) out.push_back(name);
    for (const auto& [name, m] : made_) out.push_back(name);
    for (const auto& name : making_) out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

std::shared_ptr<const SymbolDefinition> Library::definition(std::string_view name) const { return resolve(name); }

bool Library::buildInto(DisplayObject& target, std::string_view name) const {
    auto def = resolve(name);
    if (!def) {
        // This goes to the log but not into errors(). The target takes the name even though
        // nothing was built.
        Log::write("library: no symbol \"" + std::string(name) + "\" to build a " + target.className() + " from");
        target.setSymbolName(std::string(name));
        return false;
    }
    SymbolBuilder::buildInto(target, def);
    return true;
}

}  // namespace platform
