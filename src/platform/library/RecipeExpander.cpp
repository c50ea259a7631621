#include "platform/library/RecipeExpander.h"

#include <cmath>
#include <cstdio>
#include <set>

#include "platform/core/Value.h"

namespace platform {

namespace {

std::string numberText(double v, int pad) {
    if (pad > 0 && std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 9e15) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%0*lld", pad, static_cast<long long>(v));
        return buf;
    }
    return formatNumber(v);
}

RecipeExpander::Json numberJson(double v) {
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 9e15) return static_cast<long long>(v);
    return v;
}

double evaluateOr0(const std::string& text, const Expression::Variables& vars, const std::string& context,
                   std::vector<std::string>& errors) {
    std::string why;
    auto v = Expression::evaluate(text, vars, &why);
    if (!v) {
        errors.push_back(context + ": " + why);
        return 0.0;
    }
    return *v;
}

}  // namespace

std::string RecipeExpander::substitute(const std::string& text, const Expression::Variables& vars,
                                       const std::string& context, std::vector<std::string>& errors) {
    if (text.find('{') == std::string::npos) return text;
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t open = text.find('{', i);
        if (open == std::string::npos) {
            out.append(text, i, std::string::npos);
            break;
        }
        std::size_t close = text.find('}', open);
        if (close == std::string::npos) {
            errors.push_back(context + ": unclosed \"{\" in \"" + text + "\"");
            out.append(text, i, std::string::npos);
            break;
        }
        out.append(text, i, open - i);
        std::string inner = text.substr(open + 1, close - open - 1);
        int pad = 0;
        if (auto colon = inner.rfind(':'); colon != std::string::npos && inner.find('?') == std::string::npos) {
            pad = std::atoi(inner.c_str() + colon + 1);
            inner.resize(colon);
        }
        out += numberText(evaluateOr0(inner, vars, context, errors), pad);
        i = close + 1;
    }
    return out;
}

RecipeExpander::Json RecipeExpander::expandValue(const Json& value, const Expression::Variables& vars,
                                                 const std::string& context, std::vector<std::string>& errors) {
    if (value.is_string()) {
        std::string s = substitute(value.get<std::string>(), vars, context, errors);
        if (!s.empty() && s[0] == '=') return numberJson(evaluateOr0(s.substr(1), vars, context, errors));
        return s;
    }
    if (value.is_array()) {
        Json out = Json::array();
        for (const auto& item : value) out.push_back(expandValue(item, vars, context, errors));
        return out;
    }
    if (value.is_object()) {
        if (value.contains("choose")) {
            const Json& of = value.contains("of") ? value["of"] : Json();
            if (!of.is_array() || of.empty()) {
                errors.push_back(context + ": \"choose\" needs a non-empty list \"of\"");
                return Json();
            }
            const Json& pick = value["choose"];
            double k = 0.0;
            if (pick.is_number()) {
                k = pick.get<double>();
            } else if (pick.is_string()) {
                std::string e = substitute(pick.get<std::string>(), vars, context, errors);
                k = evaluateOr0(!e.empty() && e[0] == '=' ? e.substr(1) : e, vars, context, errors);
            } else {
                errors.push_back(context + ": \"choose\" takes an expression");
            }
            if (!std::isfinite(k) || std::fabs(k) > 1e15) k = 0.0;
            auto size = static_cast<long long>(of.size());
            long long index = static_cast<long long>(std::floor(k)) % size;
            if (index < 0) index += size;
            return expandValue(of[static_cast<std::size_t>(index)], vars, context, errors);
        }
        Json out = Json::object();
        for (const auto& [key, item] : value.items()) {
            out[substitute(key, vars, context, errors)] = expandValue(item, vars, context, errors);
        }
        return out;
    }
    return value;
}

std::vector<RecipeExpander::Member> RecipeExpander::expand(const Json& family, const std::string& file,
                                                           std::vector<std::string>& errors) {
    std::vector<Member> members;
    std::string label = family.is_object() && family.contains("name") && family["name"].is_string()
                            ? family["name"].get<std::string>()
                            : std::string("(unnamed)");
    std::string where = file + ": family \"" + label + "\"";
    if (!family.is_object()) {
        errors.push_back(file + ": a family must be an object");
        return members;
    }
    for (const auto& [key, item] : family.items()) {
        static const char* known[] = {"name", "from", "to", "count", "vars", "template", "overrides", "comment"};
        bool ok = false;
        for (const char* k : known) ok = ok || key == k;
        if (!ok) errors.push_back(where + ": unknown key \"" + key + "\"");
    }
    if (!family.contains("name") || !family["name"].is_string() || label.find('{') == std::string::npos) {
        errors.push_back(where + ": \"name\" must be a text with a placeholder such as \"{n}\"");
        return members;
    }
    if (!family.contains("template") || !family["template"].is_object()) {
        errors.push_back(where + ": \"template\" must be an object");
        return members;
    }
    auto intField = [&](const char* key, long long fallback) -> long long {
        if (!family.contains(key)) return fallback;
        if (!family[key].is_number_integer()) {
            errors.push_back(where + ": \"" + key + "\" must be a whole number");
            return fallback;
        }
        return family[key].get<long long>();
    };
    long long from = intField("from", 1);
    long long to = family.contains("count") ? from + intField("count", 0) - 1 : intField("to", from - 1);
    if (to < from) {
        errors.push_back(where + ": no members (\"to\" or \"count\" missing or too small)");
        return members;
    }
    if (to - from + 1 > MAX_MEMBERS) {
        errors.push_back(where + ": more than " + std::to_string(MAX_MEMBERS) + " members");
        return members;
    }
    const Json vars = family.contains("vars") ? family["vars"] : Json::object();
    if (!vars.is_object()) errors.push_back(where + ": \"vars\" must be an object");
    const Json overrides = family.contains("overrides") ? family["overrides"] : Json::object();
    if (!overrides.is_object()) errors.push_back(where + ": \"overrides\" must be an object");
    if (overrides.is_object()) {
        for (const auto& [key, patch] : overrides.items()) {
            double k = parseNumber(key);
            if (!std::isfinite(k) || k < static_cast<double>(from) || k > static_cast<double>(to) || k != std::floor(k)) {
                errors.push_back(where + ": override \"" + key + "\" is not a member number");
            }
        }
    }

    // One template fault would repeat for every member: keep its first report only.
    const std::size_t firstMemberError = errors.size();
    std::set<std::string> faults;
    auto keepFirstOnly = [&] {
        std::vector<std::string> kept(errors.begin(), errors.begin() + static_cast<std::ptrdiff_t>(firstMemberError));
        for (std::size_t k = firstMemberError; k < errors.size(); ++k) {
            const std::string& e = errors[k];
            auto at = e.find(" member ");
            auto colon = at == std::string::npos ? std::string::npos : e.find(':', at);
            std::string fault = colon == std::string::npos ? e : e.substr(colon);
            if (faults.insert(fault).second) kept.push_back(e);
        }
        errors = std::move(kept);
    };
    members.reserve(static_cast<std::size_t>(to - from + 1));
    for (long long n = from; n <= to; ++n) {
        Expression::Variables names{{"n", static_cast<double>(n)},
                                    {"i", static_cast<double>(n - from)},
                                    {"count", static_cast<double>(to - from + 1)}};
        std::string context = where + " member " + std::to_string(n);
        if (vars.is_object()) {
            // In the order written, so a later name may use an earlier one.
            for (const auto& [key, expr] : vars.items()) {
                if (expr.is_number()) {
                    names[key] = expr.get<double>();
                } else if (expr.is_string()) {
                    std::string e = expr.get<std::string>();
                    names[key] = evaluateOr0(!e.empty() && e[0] == '=' ? e.substr(1) : e, names, context, errors);
                } else {
                    errors.push_back(context + ": var \"" + key + "\" must be a number or an expression");
                }
            }
        }
        Member m;
        m.name = substitute(label, names, context, errors);
        m.symbol = expandValue(family["template"], names, context, errors);
        if (overrides.is_object()) {
            std::string key = std::to_string(n);
            if (overrides.contains(key)) m.symbol.merge_patch(expandValue(overrides[key], names, context, errors));
        }
        members.push_back(std::move(m));
    }
    keepFirstOnly();
    return members;
}

}  // namespace platform
