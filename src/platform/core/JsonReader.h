#pragma once
// Reading JSON that comes from outside (stores, the reminder schedule, settings, the library,
// sounds): a size cap, a nesting cap checked while parsing (so a hostile file cannot exhaust
// the stack anywhere later), and field accessors that answer a fallback instead of throwing
// when a field is missing or of another type.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

class JsonReader {
public:
    static constexpr int MAX_DEPTH = 64;
    static constexpr std::size_t MAX_BYTES = 16u * 1024u * 1024u;

    // The document, or nullopt with the reason in `error` (not JSON, cut short, too large, or
    // nested deeper than maxDepth arrays and objects).
    template <class Json = nlohmann::json>
    [[nodiscard]] static std::optional<Json> parse(std::string_view text, std::string& error, int maxDepth = MAX_DEPTH,
                                                   std::size_t maxBytes = MAX_BYTES) {
        if (text.size() > maxBytes) {
            error = std::to_string(text.size()) + " bytes is more than the limit of " + std::to_string(maxBytes);
            return std::nullopt;
        }
        bool tooDeep = false;
        // Called with the depth of the container being opened; refusing it stops building it,
        // and the parser itself keeps its own stack on the heap.
        auto limit = [&](int depth, nlohmann::detail::parse_event_t event, Json&) {
            using Event = nlohmann::detail::parse_event_t;
            if ((event == Event::object_start || event == Event::array_start) && depth >= maxDepth) {
                tooDeep = true;
                return false;
            }
            return !tooDeep;
        };
        Json doc;
        try {
            doc = Json::parse(text.begin(), text.end(), limit, true);
        } catch (const nlohmann::json::exception& e) {
            std::string why = e.what();
            if (auto at = why.find("] "); at != std::string::npos) why = why.substr(at + 2);
            error = why;
            return std::nullopt;
        }
        if (tooDeep) {
            error = "nested deeper than " + std::to_string(maxDepth) + " levels";
            return std::nullopt;
        }
        if (doc.is_discarded()) {
            error = "not JSON";
            return std::nullopt;
        }
        return doc;
    }

    // A short description of a value for an error line, never the whole of a large value.
    template <class Json>
    [[nodiscard]] static std::string describe(const Json& value) {
        if (value.is_primitive()) {
            std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            return text.size() > 40 ? text.substr(0, 40) + "..." : text;
        }
        return std::string(value.type_name());
    }

    // Fields of an object, or the fallback when the value is no object, lacks the field, or
    // the field has another type (a number for text, text for a number, ...).
    template <class Json>
    [[nodiscard]] static std::string text(const Json& object, std::string_view key, std::string fallback = {}) {
        const Json* v = field(object, key);
        return v && v->is_string() ? v->template get<std::string>() : fallback;
    }
    template <class Json>
    [[nodiscard]] static double number(const Json& object, std::string_view key, double fallback = 0.0) {
        const Json* v = field(object, key);
        return v && v->is_number() ? v->template get<double>() : fallback;
    }
    template <class Json>
    [[nodiscard]] static bool boolean(const Json& object, std::string_view key, bool fallback = false) {
        const Json* v = field(object, key);
        return v && v->is_boolean() ? v->template get<bool>() : fallback;
    }
    // A whole number within [lo, hi]; anything else (a fraction, out of range) is the fallback.
    template <class Json>
    [[nodiscard]] static std::int64_t whole(const Json& object, std::string_view key, std::int64_t fallback,
                                            std::int64_t lo = std::numeric_limits<std::int64_t>::min(),
                                            std::int64_t hi = std::numeric_limits<std::int64_t>::max()) {
        const Json* v = field(object, key);
        if (!v) return fallback;
        if (v->is_number_unsigned()) {
            const auto u = v->template get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return fallback;
            const auto n = static_cast<std::int64_t>(u);
            return n >= lo && n <= hi ? n : fallback;
        }
        if (v->is_number_integer()) {
            const auto n = v->template get<std::int64_t>();
            return n >= lo && n <= hi ? n : fallback;
        }
        return fallback;
    }
    // Whether the object has the field with a value of the wanted kind.
    template <class Json>
    [[nodiscard]] static const Json* field(const Json& object, std::string_view key) {
        if (!object.is_object()) return nullptr;
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }
};

}  // namespace platform
