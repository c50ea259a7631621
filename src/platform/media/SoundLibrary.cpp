#include "platform/media/SoundLibrary.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/JsonReader.h"
#include "platform/core/Log.h"
#include "platform/media/Synthesizer.h"

namespace platform {

namespace {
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

void SoundLibrary::clear() {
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

bool SoundLibrary::loadText(const std::string& json, const std::string& origin) {
    std::string why;
    nlohmann::json doc = JsonReader::parse(json, why).value_or(nlohmann::json());
    if (!doc.is_object() || !doc.contains("sounds") || !doc["sounds"].is_object()) {
        errors_.push_back(origin + ": not a sounds file (expected {\"sounds\": {...}})");
        Log::write("Sound library: " + errors_.back());
        return false;
    }
    bool ok = true;
    for (auto it = doc["sounds"].begin(); it != doc["sounds"].end(); ++it) {
        if (!it.value().is_object()) {
            errors_.push_back(origin + ": sound \"" + it.key() + "\": a recipe must be a record");
            Log::write("Sound library: " + errors_.back());
            ok = false;
            continue;
        }
        recipes_[it.key()] = fromJson(it.value());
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
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    auto r = recipes_.find(name);
    if (r == recipes_.end()) {
        if (error) *error = "no sound named \"" + name + "\"";
        return nullptr;
    }
    auto buffer = std::make_shared<PcmBuffer>();
    std::string why;
    if (!Synthesizer::render(r->second, *buffer, why)) {
        if (error) *error = "sound \"" + name + "\": " + why;
        Log::write("Sound library: sound \"" + name + "\": " + why);
        return nullptr;
    }
    cache_[name] = buffer;
    return buffer;
}

}  // namespace platform
