/*
 * Implements the dynamic value: one kind tag decides which field holds the content, int_ for
 * booleans and integers, real_ for reals, and the shared ref_ for the rest. Conversions and
 * accessors switch on that tag, and each cast of ref_ is valid because the tag was checked first.
 * A mismatched kind gets a neutral answer instead of an exception. Since ref_ is shared, a change
 * made through one copy shows in the others until deepCopy separates them.
 */
#include "platform/core/Value.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/Object.h"

namespace platform {

namespace {
const std::string kEmptyString;
// Stands in when a non-list is read as a list. Clearing on each call keeps a write made through
// one mistaken access from showing up in the next, and thread_local keeps threads apart.
List& dummyList() {
    static thread_local List l;
    l.clear();
    return l;
}
Record& dummyRecord() {
    static thread_local Record r;
    r.clear();
    return r;
}
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
}  // namespace

// A null pointer becomes the Null kind, so a value of kind Object holds a real object and
// toString, get, has and set can dereference it unchecked.
Value::Value(std::shared_ptr<Object> o) {
    if (o) {
        kind_ = Kind::Object;
        ref_ = std::move(o);
    } else {
        kind_ = Kind::Null;
    }
}

// Empty lists and records count as true, as do functions and objects; among text, only the empty
// string is false, so "0" and "false" are true.
bool Value::toBool() const {
    switch (kind_) {
        case Kind::Undefined:
        case Kind::Null: return false;
        case Kind::Bool:
        case Kind::Int: return int_ != 0;
        case Kind::Real: return real_ != 0.0 && !std::isnan(real_);
        case Kind::String: return !str().empty();
        default: return true;
    }
}

double Value::toNumber() const {
    switch (kind_) {
        case Kind::Undefined: return std::numeric_limits<double>::quiet_NaN();
        case Kind::Null: return 0.0;
        case Kind::Bool:
        case Kind::Int: return static_cast<double>(int_);
        case Kind::Real: return real_;
        case Kind::String: return parseNumber(str());
        default: return std::numeric_limits<double>::quiet_NaN();
    }
}

std::int64_t Value::toInt() const {
    // Integers skip the trip through double, which would round values beyond 2^53. Other kinds go
    // through toNumber, so "12.9" gives 12 and undefined, being NaN, gives 0.
    if (kind_ == Kind::Int || kind_ == Kind::Bool) return int_;
    return truncateToInt(toNumber());
}

std::string Value::toString() const {
    switch (kind_) {
        case Kind::Undefined: return "undefined";
        case Kind::Null: return "null";
        case Kind::Bool: return int_ ? "true" : "false";
        case Kind::Int: return std::to_string(int_);
        case Kind::Real: return formatNumber(real_);
        case Kind::String: return str();
        case Kind::List: {
            std::string out;
            const auto& l = asList();
            for (std::size_t i = 0; i < l.size(); ++i) {
                if (i) out += ',';
                // An undefined or null item leaves its slot empty but keeps its comma: 1, null,
                // "a" reads "1,,a". Nested lists run together, so a list of (1, 2) and 3 reads
                // "1,2,3".
                if (!l[i].isNullish()) out += l[i].toString();
            }
            return out;
        }
        case Kind::Record: return "[object Object]";
        case Kind::Function: return "function Function() {}";
        case Kind::Object: return "[object " + asObject()->className() + "]";
    }
    return {};
}

const std::string& Value::str() const {
    if (kind_ != Kind::String) return kEmptyString;
    // The temporary pointer dies here, but ref_ still owns the string, so the reference holds only
    // while some Value shares it.
    return *std::static_pointer_cast<std::string>(ref_);
}

List& Value::asList() const {
    if (kind_ != Kind::List) return dummyList();
    return *std::static_pointer_cast<List>(ref_);
}

Record& Value::asRecord() const {
    if (kind_ != Kind::Record) return dummyRecord();
    return *std::static_pointer_cast<Record>(ref_);
}

std::shared_ptr<Object> Value::asObject() const {
    if (kind_ != Kind::Object) return nullptr;
    return std::static_pointer_cast<Object>(ref_);
}

Value Value::call(const List& args) const {
    if (kind_ != Kind::Function) return {};
    auto fn = std::static_pointer_cast<Function>(ref_);  // keep alive through the call
    return (*fn) ? (*fn)(args) : Value();
}

Value Value::get(std::string_view key) const {
    if (kind_ == Kind::Record) {
        const auto& r = asRecord();
        auto it = r.find(key);
        return it == r.end() ? Value() : it->second;
    }
    if (kind_ == Kind::Object) {
        auto v = asObject()->getProperty(key);
        return v ? *v : Value();
    }
    return {};
}

bool Value::has(std::string_view key) const {
    if (kind_ == Kind::Record) return asRecord().find(key) != asRecord().end();
    if (kind_ == Kind::Object) return asObject()->hasProperty(key);
    return false;
}

// Const because only the shared record or object changes, not this Value; copies that share it see
// the new field.
void Value::set(std::string_view key, Value v) const {
    if (kind_ == Kind::Record) {
        asRecord().insert_or_assign(std::string(key), std::move(v));
    } else if (kind_ == Kind::Object) {
        asObject()->setProperty(key, v);
    }
}

Value Value::at(std::size_t index) const {
    if (kind_ != Kind::List) return {};
    const auto& l = asList();
    return index < l.size() ? l[index] : Value();
}

std::size_t Value::size() const {
    if (kind_ == Kind::List) return asList().size();
    if (kind_ == Kind::Record) return asRecord().size();
    return 0;
}

bool Value::operator==(const Value& o) const {
    if (isNumber() && o.isNumber()) {
        // Two integers compare exactly; a mixed pair compares as doubles, so 1 equals 1.0. NaN
        // equals nothing, itself included.
        if (kind_ == Kind::Int && o.kind_ == Kind::Int) return int_ == o.int_;
        return toNumber() == o.toNumber();
    }
    // No conversion happens across kinds: true differs from 1, and null from undefined.
    if (kind_ != o.kind_) return false;
    switch (kind_) {
        case Kind::Undefined:
        case Kind::Null: return true;
        case Kind::Bool: return int_ == o.int_;
        case Kind::String: return str() == o.str();
        default: return ref_ == o.ref_;
    }
}

Value Value::deepCopy() const {
    if (kind_ == Kind::List) {
        List copy;
        for (const auto& v : asList()) copy.push_back(v.deepCopy());
        return Value(std::move(copy));
    }
    if (kind_ == Kind::Record) {
        Record copy;
        for (const auto& [k, v] : asRecord()) copy.emplace(k, v.deepCopy());
        return Value(std::move(copy));
    }
    if (kind_ == Kind::String) return Value(str());
    return *this;
}

std::string formatNumber(double d) {
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    // Catches negative zero too, which would otherwise print with its sign.
    if (d == 0.0) return "0";
    // Whole numbers below 1e21 print all their digits without an exponent, at most 21 plus a sign,
    // which fits the buffer. From 1e21 on, and for fractions, the shortest form that reads back is
    // used.
    if (std::trunc(d) == d && std::fabs(d) < 1e21) {
        char buf[32];
        auto [p, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, 0);
        return ec == std::errc() ? std::string(buf, p) : std::to_string(static_cast<long long>(d));
    }
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, ec == std::errc() ? p : buf);
}

double parseNumber(std::string_view text) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    if (text.empty()) return 0.0;
    bool negative = false;
    std::string_view body = text;
    if (body.front() == '+' || body.front() == '-') {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    if (body == "Infinity") return negative ? -std::numeric_limits<double>::infinity()
                                            : std::numeric_limits<double>::infinity();
    // Hex needs at least one digit after the prefix: "0x1F" gives 31 and "-0x10" gives -16, while
    // a bare "0x" falls through and is refused for its x.
    if (body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
        std::uint64_t v = 0;
        auto [p, ec] = std::from_chars(body.data() + 2, body.data() + body.size(), v, 16);
        if (ec != std::errc() || p != body.data() + body.size()) return nan;
        return negative ? -static_cast<double>(v) : static_cast<double>(v);
    }
    // from_chars would accept words such as "inf" and "nan", so letters other than the exponent
    // mark are refused first.
    for (char c : body) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-')) return nan;
    }
    // One sign was already taken off. Without this check "--5" would pass, as from_chars reads a
    // minus itself; a lone sign ends here too.
    if (body.empty() || body.front() == '+' || body.front() == '-') return nan;
    double v = 0.0;
    auto [p, ec] = std::from_chars(body.data(), body.data() + body.size(), v);
    if (ec == std::errc::result_out_of_range) {
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    // The whole text must be used up: "12-3" passes the character check, but parsing stops after
    // 12, so the answer is NaN.
    if (ec != std::errc() || p != body.data() + body.size()) return nan;
    return negative ? -v : v;
}

std::int64_t truncateToInt(double d) {
    if (std::isnan(d) || std::isinf(d)) return 0;
    // Casting a double outside the 64-bit range is undefined, so values are clamped from 9.2e18,
    // just below the limit of about 9.223e18.
    if (d >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    if (d <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(std::trunc(d));
}

}  // namespace platform
