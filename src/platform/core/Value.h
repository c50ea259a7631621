#pragma once
// A dynamic value: what the game passes as records, option maps, lists and "any value".
// Lists, records, functions and objects are held by reference, so a copy of a Value
// shares what it points at, as the game's records do.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Object;
class Value;

using List = std::vector<Value>;
using Record = std::map<std::string, Value, std::less<>>;
using Function = std::function<Value(const List&)>;

class Value {
public:
    enum class Kind { Undefined, Null, Bool, Int, Real, String, List, Record, Function, Object };

    Value() = default;  // undefined: "absent"
    Value(std::nullptr_t) : kind_(Kind::Null) {}
    Value(bool b) : kind_(Kind::Bool), int_(b ? 1 : 0) {}
    Value(int i) : kind_(Kind::Int), int_(i) {}
    Value(unsigned i) : kind_(Kind::Int), int_(i) {}
    Value(long i) : kind_(Kind::Int), int_(i) {}
    Value(long long i) : kind_(Kind::Int), int_(i) {}
    Value(unsigned long i) : kind_(Kind::Int), int_(static_cast<std::int64_t>(i)) {}
    Value(double d) : kind_(Kind::Real), real_(d) {}
    Value(const char* s) : kind_(Kind::String), ref_(std::make_shared<std::string>(s)) {}
    Value(std::string s) : kind_(Kind::String), ref_(std::make_shared<std::string>(std::move(s))) {}
    Value(std::string_view s) : kind_(Kind::String), ref_(std::make_shared<std::string>(s)) {}
    Value(List l) : kind_(Kind::List), ref_(std::make_shared<List>(std::move(l))) {}
    Value(Record r) : kind_(Kind::Record), ref_(std::make_shared<Record>(std::move(r))) {}
    Value(Function f) : kind_(Kind::Function), ref_(std::make_shared<Function>(std::move(f))) {}
    Value(std::shared_ptr<Object> o);
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    Value(std::shared_ptr<T> o) : Value(std::static_pointer_cast<Object>(std::move(o))) {}

    static Value undefined() { return {}; }
    static Value list(std::initializer_list<Value> items = {}) { return Value(List(items)); }
    static Value record(std::initializer_list<std::pair<const std::string, Value>> entries = {}) {
        return Value(Record(entries));
    }

    [[nodiscard]] Kind kind() const { return kind_; }
    [[nodiscard]] bool isUndefined() const { return kind_ == Kind::Undefined; }
    [[nodiscard]] bool isNull() const { return kind_ == Kind::Null; }
    [[nodiscard]] bool isNullish() const { return kind_ == Kind::Undefined || kind_ == Kind::Null; }
    [[nodiscard]] bool isBool() const { return kind_ == Kind::Bool; }
    [[nodiscard]] bool isNumber() const { return kind_ == Kind::Int || kind_ == Kind::Real; }
    [[nodiscard]] bool isInt() const { return kind_ == Kind::Int; }
    [[nodiscard]] bool isString() const { return kind_ == Kind::String; }
    [[nodiscard]] bool isList() const { return kind_ == Kind::List; }
    [[nodiscard]] bool isRecord() const { return kind_ == Kind::Record; }
    [[nodiscard]] bool isFunction() const { return kind_ == Kind::Function; }
    [[nodiscard]] bool isObject() const { return kind_ == Kind::Object; }

    // Conversions in the game's own rules: numbers read from text with white space ignored,
    // empty text reads 0, anything else non-numeric is NaN; whole parts cut toward zero.
    [[nodiscard]] bool toBool() const;
    [[nodiscard]] double toNumber() const;
    [[nodiscard]] std::int64_t toInt() const;
    [[nodiscard]] std::string toString() const;

    // Typed access; a wrong kind answers an empty or shared dummy value, never throws.
    [[nodiscard]] const std::string& str() const;
    [[nodiscard]] List& asList() const;
    [[nodiscard]] Record& asRecord() const;
    [[nodiscard]] std::shared_ptr<Object> asObject() const;
    template <class T>
    [[nodiscard]] std::shared_ptr<T> as() const { return std::dynamic_pointer_cast<T>(asObject()); }

    // Calls a function value with exactly these arguments; other kinds answer undefined.
    Value call(const List& args = {}) const;

    // Record field access: missing fields read undefined. operator[] on a non-record answers undefined.
    [[nodiscard]] Value get(std::string_view key) const;
    [[nodiscard]] bool has(std::string_view key) const;
    void set(std::string_view key, Value v) const;  // no-op unless this is a record
    [[nodiscard]] Value at(std::size_t index) const;
    [[nodiscard]] std::size_t size() const;  // list length, record entry count, else 0

    // Strict equality in the game's sense: numbers compare by value across int and real,
    // strings by content, references by identity.
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    // A deep copy of lists and records (objects and functions stay shared).
    [[nodiscard]] Value deepCopy() const;

private:
    Kind kind_ = Kind::Undefined;
    std::int64_t int_ = 0;
    double real_ = 0.0;
    std::shared_ptr<void> ref_;
};

// Number to text in the shortest form that reads back: "0.5625", "135", "NaN", "-Infinity".
std::string formatNumber(double d);
// Text to number: surrounding white space ignored, "" reads 0, non-numeric text reads NaN.
double parseNumber(std::string_view text);
// The whole part of a number, cut toward zero; NaN and infinities give 0.
std::int64_t truncateToInt(double d);

}  // namespace platform
