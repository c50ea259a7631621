#pragma once
// The checks every reader of a library file shares: keys known, numbers, true/false and texts
// of the right type. A problem is kept as a text naming the file and the symbol, and the
// reader goes on without the faulty part.

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

class JsonChecks {
public:
    using Json = nlohmann::ordered_json;

    JsonChecks(std::string file, std::vector<std::string>& errors) : file_(std::move(file)), errors_(errors) {}

    // The symbol the next problems belong to.
    void setSymbol(std::string name) { symbol_ = std::move(name); }
    [[nodiscard]] const std::string& file() const { return file_; }

    void error(const std::string& where, const std::string& what);
    void checkKeys(const Json& obj, const std::string& where, std::initializer_list<const char*> known);
    std::optional<double> number(const Json& obj, const char* key, const std::string& where);
    std::optional<bool> boolean(const Json& obj, const char* key, const std::string& where);
    std::optional<std::string> text(const Json& obj, const char* key, const std::string& where);

    // "a number", "a list" ...: the kind of a value, for the texts of problems.
    [[nodiscard]] static std::string describe(const Json& value);

private:
    std::string file_;
    std::vector<std::string>& errors_;
    std::string symbol_;
};

}  // namespace platform
