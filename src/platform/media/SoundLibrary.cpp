/*
 * Turns JSON recipes into sample buffers cached by name. loadText() stores the recipes, and pcm()
 * answers from cache_, waits for a worker that is making the sound, or synthesises it on the
 * calling thread. prepareAll() fills the same cache ahead of use. Workers share the cache and
 * queue under mutex_ but read recipes_ without it, so code that changes recipes_ must call
 * stopWorkers() first.
 */
#include "platform/media/SoundLibrary.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/JsonReader.h"
#include "platform/core/Log.h"
#include "platform/media/Synthesizer.h"

namespace platform {

namespace {
// Recurses through objects and arrays. Integers are tested before is_number(), which is true for
// them as well and would turn them into doubles.
Value fromJson(const nlohmann::json& j) {
    if (j.is_object()) {
        Record r;
        for (auto it = j.begin(); it != j.end(); ++it) r.emplace(it.key(), fromJson(it.value()));
        return Value(std::move(r));
    }
    if (j.is_array()) {
        List l;
        for (const auto& v : j) l.push_back(fromJson(v));
        return Value(std::move(l));
    }
    if (j.is_string()) return Value(j.get<std::string>());
    if (j.is_boolean()) return Value(j.get<bool>());
    if (j.is_number_integer()) return Value(j.get<long long>());
    if (j.is_number()) return Value(j.get<double>());
    return Value(nullptr);
}
}  // namespace

SoundLibrary& SoundLibrary::current() {
    static SoundLibrary lib;
    return lib;
}

SoundLibrary::~SoundLibrary() { stopWorkers(); }

// Workers look at stop_ only between sounds, so join() waits for a sound being rendered, and its
// result still reaches cache_. With every worker joined, the queue is reset without the lock and
// stop_ is lowered for the next prepareAll().
void SoundLibrary::stopWorkers() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    for (auto& w : workers_) w.join();
    workers_.clear();
    toMake_.clear();
    next_ = 0;
    making_.clear();
    stop_ = false;
}

void SoundLibrary::prepareAll() {
    stopWorkers();
    for (const auto& [name, recipe] : recipes_) {
        if (!cache_.count(name)) toMake_.push_back(name);
    }
    // hardware_concurrency() may answer 0, hence the floor of 1. On eight cores, three sounds get
    // three workers, ten get four, and an empty queue gets none.
    const std::size_t count = std::min<std::size_t>({toMake_.size(), 4, std::max(1u, std::thread::hardware_concurrency())});
    for (std::size_t i = 0; i < count; ++i) {
        workers_.emplace_back([this] {
            for (;;) {
                std::string name;
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    while (next_ < toMake_.size() && (cache_.count(toMake_[next_]) || making_.count(toMake_[next_]))) ++next_;
                    if (stop_ || next_ >= toMake_.size()) return;
                    name = toMake_[next_++];
                    // Marked before the lock is released, so pcm() and the other workers see that
                    // this sound is taken.
                    making_.insert(name);
                }
                // Recipes are not changed while workers run (loading or clearing stops them first).
                std::string why;
                auto buffer = std::make_shared<PcmBuffer>();
                // Rendered outside the lock so that workers run side by side. A failure is not
                // reported here: the name only leaves making_, and a later pcm() renders it again
                // and returns the message.
                const bool ok = Synthesizer::render(recipes_.at(name), *buffer, why);
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    making_.erase(name);
                    if (ok) cache_[name] = std::move(buffer);
                }
                made_.notify_all();
            }
        });
    }
}

void SoundLibrary::clear() {
    stopWorkers();
    loadedFrom_.clear();
    recipes_.clear();
    cache_.clear();
    errors_.clear();
}

bool SoundLibrary::loadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors_.push_back(path + ": cannot be read");
        Log::write("Sound library: " + errors_.back());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return loadText(text.str(), path);
}

bool SoundLibrary::keepOrLoadFile(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    const auto time = std::filesystem::last_write_time(path, ec);
    const std::string stamp = path + "\n" + std::to_string(size) + "\n" + std::to_string(time.time_since_epoch().count());
    // The same path, size and modification time count as the same file, so recipes and cached
    // samples stay.
    if (!ec && stamp == loadedFrom_) return true;
    clear();
    const bool ok = loadFile(path);
    // Set after loading, because loadText() empties loadedFrom_.
    if (!ec) loadedFrom_ = stamp;
    return ok;
}

bool SoundLibrary::loadText(const std::string& json, const std::string& origin) {
    stopWorkers();
    loadedFrom_.clear();
    std::string why;
    // Text that does not parse becomes a null document, which the shape test below rejects.
    nlohmann::json doc = JsonReader::parse(json, why).value_or(nlohmann::json());
    if (!doc.is_object() || !doc.contains("sounds") || !doc["sounds"].is_object()) {
        errors_.push_back(origin + ": not a sounds file (expected {\"sounds\": {...}})");
        Log::write("Sound library: " + errors_.back());
        return false;
    }
    bool ok = true;
    for (auto it = doc["sounds"].begin(); it != doc["sounds"].end(); ++it) {
        // A bad entry makes the answer false, yet the other sounds are still loaded.
        if (!it.value().is_object()) {
            errors_.push_back(origin + ": sound \"" + it.key() + "\": a recipe must be a record");
            Log::write("Sound library: " + errors_.back());
            ok = false;
            continue;
        }
        recipes_[it.key()] = fromJson(it.value());
        // Without this, pcm() would go on serving samples made from the earlier recipe of this
        // name.
        cache_.erase(it.key());
    }
    return ok;
}

std::vector<std::string> SoundLibrary::names() const {
    std::vector<std::string> out;
    for (const auto& [name, r] : recipes_) out.push_back(name);
    return out;
}

std::shared_ptr<const PcmBuffer> SoundLibrary::pcm(const std::string& name, std::string* error) {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // A worker making it now is waited for rather than doubled.
        made_.wait(lock, [&] { return !making_.count(name); });
        if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    }
    auto r = recipes_.find(name);
    if (r == recipes_.end()) {
        if (error) *error = "no sound named \"" + name + "\"";
        return nullptr;
    }
    // The lock is already released here; render() takes mutex_ itself, and it is not recursive.
    return render(name, r->second, error);
}

std::shared_ptr<const PcmBuffer> SoundLibrary::render(const std::string& name, const Value& recipe, std::string* error) {
    auto buffer = std::make_shared<PcmBuffer>();
    std::string why;
    if (!Synthesizer::render(recipe, *buffer, why)) {
        if (error) *error = "sound \"" + name + "\": " + why;
        Log::write("Sound library: sound \"" + name + "\": " + why);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Only successes are cached, so a bad recipe is tried and logged again at each request.
    cache_[name] = buffer;
    return buffer;
}

}  // namespace platform
