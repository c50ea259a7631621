/*
 * Typed access to the members of a JSON object, with problems gathered in the caller's list. An
 * absent key gives nullopt silently, while a value of the wrong type gives nullopt and adds a
 * text. A caller that must tell the two apart has to ask the object itself.
 */
#include "platform/library/JsonChecks.h"

#include <algorithm>
#include <cmath>

namespace platform {

std::string JsonChecks::describe(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a true/false";
        case Json::value_t::string: return "a text";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        default: return "a number";
    }
}

void JsonChecks::error(const std::string& where, const std::string& what) {
    // Gives, for instance: menu.json: symbol "Logo", step 2: unknown key "x". With an empty where,
    // the middle part and its comma are left out.
    errors_.push_back(file_ + ": symbol \"" + symbol_ + "\"" + (where.empty() ? "" : ", " + where) + ": " + what);
}

void JsonChecks::checkKeys(const Json& obj, const std::string& where, std::initializer_list<const char*> known) {
    for (const auto& item : obj.items()) {
        const std::string& key = item.key();
        // The key "comment" is accepted in any checked object without being listed in known.
        if (key == "comment") continue;
        bool ok = std::any_of(known.begin(), known.end(), [&](const char* k) { return key == k; });
        if (!ok) error(where, "unknown key \"" + key + "\"");
    }
}

std::optional<double> JsonChecks::number(const Json& obj, const char* key, const std::string& where) {
    if (!obj.contains(key)) return std::nullopt;
    const Json& v = obj[key];
    if (v.is_number()) {
        double d = v.get<double>();
        // NaN and infinity go on to the error below, so callers receive finite numbers only.
        if (std::isfinite(d)) return d;
    }
    error(where, "\"" + std::string(key) + "\" must be a number, not " + describe(v));
    return std::nullopt;
}

std::optional<bool> JsonChecks::boolean(const Json& obj, const char* key, const std::string& where) {
    if (!obj.contains(key)) return std::nullopt;
    const Json& v = obj[key];
    if (v.is_boolean()) return v.get<bool>();
    error(where, "\"" + std::string(key) + "\" must be true or false, not " + describe(v));
    return std::nullopt;
}

std::optional<std::string> JsonChecks::text(const Json& obj, const char* key, const std::string& where) {
    if (!obj.contains(key)) return std::nullopt;
    const Json& v = obj[key];
    if (v.is_string()) return v.get<std::string>();
    // A number is taken in its JSON spelling: 12 becomes "12".
    if (v.is_number()) return v.dump();
    error(where, "\"" + std::string(key) + "\" must be a text, not " + describe(v));
    return std::nullopt;
}

}  // namespace platform
