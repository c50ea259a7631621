/*
 * Encoding walks a Record depth first into a JSON tree and dumps it as compact text; decoding
 * parses the text, checks the outer object and walks the tree back into a Record. What plain JSON
 * cannot carry is written in forms that start with '$', by encodeKey for keys and tagged for
 * values, and decodeRecord and decodeTag undo them, so both halves have to change together. A
 * value that cannot be stored is logged and dropped on the way out. On the way in, the first bad
 * shape throws, and decode turns that into error text and nullopt.
 */
#include "platform/storage/StoreCodec.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "platform/core/JsonReader.h"
#include "platform/core/Log.h"

namespace platform {

namespace {

using nlohmann::json;

// The tag spellings are part of the file format: decodeTag compares against them exactly, so
// changing one makes files already written unreadable.
constexpr std::string_view kReal = "$real";
constexpr std::string_view kUndefined = "$undefined";
constexpr std::string_view kBytes = "$bytes";

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF), as the JSON writer wants.
bool isValidUtf8(std::string_view s) {
    // At the top of the loop i is on a lead byte. For E2 82 AC the lead gives n = 2 and cp = 2,
    // and each following byte adds six bits: 0x82, then 0x20AC.
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t n = 0;
        std::uint32_t cp = 0;
        // C0 and C1 are left out because they could only start overlong forms, and leads above F4
        // because they would pass U+10FFFF.
        if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The last continuation byte sits at i + n, so this has to come before s[i + k] is read; a
        // string cut in mid-character ends here.
        if (i + n >= s.size()) return false;
        for (std::size_t k = 1; k <= n; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Catches what the lead byte alone lets through: E0 80 80 gives cp 0, an overlong form,
        // and ED A0 80 gives 0xD800, a surrogate.
        if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

std::string toHex(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char ch : bytes) {
        // Goes through unsigned char because plain char may be signed, and a byte such as 0xFF
        // would then shift to a negative index.
        auto c = static_cast<unsigned char>(ch);
        out += digits[c >> 4];
        out += digits[c & 0x0F];
    }
    return out;
}

// Takes both letter cases although toHex writes lower case. Empty input gives an empty string;
// nullopt means an odd length or a character that is not a hex digit.
std::optional<std::string> fromHex(std::string_view hex) {
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>((hi << 4) | lo);
    }
    return out;
}

json tagged(std::string_view tag, json value) {
    json j = json::object();
    j[std::string(tag)] = std::move(value);
    return j;
}

// The UTF-8 test comes first, so a key holding '$' and the byte FF becomes "$#24ff". A valid key
// "$#ab" becomes "$$#ab", which decodeRecord tells from a hex key by its second character.
std::string encodeKey(const std::string& key) {
    if (!isValidUtf8(key)) return "$#" + toHex(key);
    if (!key.empty() && key.front() == '$') return "$" + key;
    return key;
}

class Encoder {
public:
    explicit Encoder(std::string_view context) : context_(context) {}

    // Answers nullopt for a value that is left out.
    std::optional<json> value(const Value& v, const std::string& path, int depth) {
        switch (v.kind()) {
            case Value::Kind::Undefined: return tagged(kUndefined, true);
            case Value::Kind::Null: return json(nullptr);
            case Value::Kind::Bool: return json(v.toBool());
            case Value::Kind::Int: return json(v.toInt());
            case Value::Kind::Real: {
                double d = v.toNumber();
                // The JSON library writes non-finite numbers as null, which would read back as a
                // null value, so they are tagged before they reach it.
                if (std::isnan(d)) return tagged(kReal, "NaN");
                if (std::isinf(d)) return tagged(kReal, d > 0 ? "Infinity" : "-Infinity");
                return json(d);
            }
            case Value::Kind::String: {
                const std::string& s = v.str();
                if (isValidUtf8(s)) return json(s);
                return tagged(kBytes, toHex(s));
            }
            case Value::Kind::List: {
                if (!enter(&v.asList(), path, depth)) return std::nullopt;
                json out = json::array();
                const List& items = v.asList();
                for (std::size_t i = 0; i < items.size(); ++i) {
                    auto item = value(items[i], path + "[" + std::to_string(i) + "]", depth + 1);
                    out.push_back(item ? std::move(*item) : tagged(kUndefined, true));
                }
                // Closed again once its items are done, so a list that appears twice side by side
                // is written twice; only one met inside itself is cut.
                open_.erase(&v.asList());
                return out;
            }
            case Value::Kind::Record: {
                if (!enter(&v.asRecord(), path, depth)) return std::nullopt;
                json out = record(v.asRecord(), path, depth + 1);
                open_.erase(&v.asRecord());
                return out;
            }
            case Value::Kind::Function: skip(path, "a function"); return std::nullopt;
            case Value::Kind::Object: skip(path, "an object reference"); return std::nullopt;
        }
        return std::nullopt;
    }

    // The depth passed in is that of the members, already one more than the record's own. The
    // path, such as a[2].b, serves only the log lines and uses the key as it is in memory, not its
    // encoded form.
    json record(const Record& r, const std::string& path, int depth) {
        json out = json::object();
        for (const auto& [key, v] : r) {
            auto item = value(v, path.empty() ? key : path + "." + key, depth);
            if (item) out[encodeKey(key)] = std::move(*item);
        }
        return out;
    }

private:
    // The depth test comes before the insert, so a refusal adds nothing to open_. Callers must
    // erase the container after a true answer and must not after a false one, since an outer call
    // may still have it open.
    bool enter(const void* container, const std::string& path, int depth) {
        if (depth >= StoreCodec::kMaxDepth) {
            skip(path, "nesting deeper than " + std::to_string(StoreCodec::kMaxDepth) + " levels");
            return false;
        }
        if (!open_.insert(container).second) {
            skip(path, "a list or record that contains itself");
            return false;
        }
        return true;
    }

    void skip(const std::string& path, const std::string& what) {
        Log::write("[storage] store '" + std::string(context_) + "': key '" + path + "' holds " + what +
                   "; not stored");
    }

    std::string_view context_;
    // The containers now being written, from the outermost to the current one, known by address.
    std::unordered_set<const void*> open_;
};

// Thrown from any level of the decode recursion and caught in StoreCodec::decode; it must not
// leave this source file.
struct ShapeError {
    std::string what;
};

Value decodeValue(const json& j, int depth);

Record decodeRecord(const json& j, int depth) {
    if (depth > StoreCodec::kMaxDepth) throw ShapeError{"nesting too deep"};
    Record out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& written = it.key();
        std::string key = written;
        if (!written.empty() && written.front() == '$') {
            // "$$x" loses one '$' and gives "$x", and "$#ff" gives the single byte FF. A lone "$"
            // is refused, because encodeKey writes that key as "$$".
            if (written.size() >= 2 && written[1] == '$') {
                key = written.substr(1);
            } else if (written.size() >= 2 && written[1] == '#') {
                auto bytes = fromHex(std::string_view(written).substr(2));
                if (!bytes) throw ShapeError{"bad key '" + written + "'"};
                key = std::move(*bytes);
            } else {
                throw ShapeError{"unknown tag '" + written + "' in a record"};
            }
        }
        // Two written keys can decode to the same one, as "$#61" and "a" do; the later one in the
        // object's order replaces the earlier.
        out.insert_or_assign(std::move(key), decodeValue(it.value(), depth + 1));
    }
    return out;
}

// A known tag with the wrong payload, such as {"$undefined": false} or hex of odd length, falls
// through to the same throw as an unknown tag.
Value decodeTag(const std::string& tag, const json& v) {
    if (tag == kUndefined && v.is_boolean() && v.get<bool>()) return Value();
    if (tag == kReal && v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        if (s == "NaN") return Value(std::numeric_limits<double>::quiet_NaN());
        if (s == "Infinity") return Value(std::numeric_limits<double>::infinity());
        if (s == "-Infinity") return Value(-std::numeric_limits<double>::infinity());
    }
    if (tag == kBytes && v.is_string()) {
        if (auto bytes = fromHex(v.get_ref<const std::string&>())) return Value(std::move(*bytes));
    }
    throw ShapeError{"bad tag '" + tag + "'"};
}

Value decodeValue(const json& j, int depth) {
    if (depth > StoreCodec::kMaxDepth) throw ShapeError{"nesting too deep"};
    switch (j.type()) {
        case json::value_t::null: return Value(nullptr);
        case json::value_t::boolean: return Value(j.get<bool>());
        case json::value_t::number_integer: return Value(j.get<std::int64_t>());
        case json::value_t::number_unsigned: {
            auto u = j.get<std::uint64_t>();
            // Non-negative integers can arrive as unsigned, so 5 has to be turned back into a
            // signed int here. From 9223372036854775808 up the number no longer fits and becomes a
            // real, which may round it.
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return Value(static_cast<std::int64_t>(u));
            return Value(static_cast<double>(u));
        }
        case json::value_t::number_float: return Value(j.get<double>());
        case json::value_t::string: return Value(j.get<std::string>());
        case json::value_t::array: {
            List out;
            out.reserve(j.size());
            for (const auto& item : j) out.push_back(decodeValue(item, depth + 1));
            return Value(std::move(out));
        }
        case json::value_t::object: {
            // Only a single-member object can be a tag. {"$$x": 1} has an escaped key and goes on
            // to decodeRecord, which also refuses a tag name found among several members.
            if (j.size() == 1) {
                const std::string& key = j.begin().key();
                if (key.size() >= 2 && key[0] == '$' && key[1] != '$' && key[1] != '#')
                    return decodeTag(key, j.begin().value());
            }
            // Passes the same depth on, since the object was already counted when this call was
            // made.
            return Value(decodeRecord(j, depth));
        }
        default: throw ShapeError{"binary or unknown JSON value"};
    }
}

}  // namespace

std::string StoreCodec::encode(const Record& data, std::string_view context) {
    Encoder encoder(context);
    json file = json::object();
    file["format"] = kFormat;
    file["data"] = encoder.record(data, "", 1);
    // Every string and key was checked for UTF-8 above; replacing is only a guard against a throw.
    return file.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<Record> StoreCodec::decode(std::string_view text, std::string& error) {
    // The file's own object and "data" come on top of the values' nesting.
    std::string why;
    auto parsed = JsonReader::parse(text, why, kMaxDepth + 2, std::numeric_limits<std::size_t>::max());
    if (!parsed) {
        error = "not JSON or cut short: " + why;
        return std::nullopt;
    }
    const json& file = *parsed;
    // The members are tested first because operator[] on a const JSON object must not be given a
    // key that is absent.
    if (!file.is_object() || !file.contains("format") || !file.contains("data")) {
        error = "not a store file";
        return std::nullopt;
    }
    const json& format = file["format"];
    // A format written as 1.0 is a float to the library and is refused. This check comes before
    // the data is walked, so another format is reported as such and not as a shape error.
    if (!format.is_number_integer() || format.get<std::int64_t>() != kFormat) {
        error = "unknown format " + JsonReader::describe(format);
        return std::nullopt;
    }
    const json& data = file["data"];
    if (!data.is_object()) {
        error = "data is not a record";
        return std::nullopt;
    }
    // A throw discards the partly built record, so the caller gets the whole record or none of it.
    try {
        return decodeRecord(data, 1);
    } catch (const ShapeError& e) {
        error = e.what;
    } catch (const json::exception& e) {
        error = e.what();
    }
    return std::nullopt;
}

}  // namespace platform
