/*
 * Turns a family, one template plus a range of numbers, into JSON symbols by evaluating the
 * expressions in its strings. expand and expandMember share the same path: scopeOf checks the
 * family and fixes its range, namesOf computes the names a member sees, and symbolOf fills the
 * template and lays the override over it. expand reports the family's own problems and the faults
 * in its vars, while expandMember keeps those quiet and so relies on an earlier expand of the same
 * family. A faulty expression does not stop the work: it adds a text to errors and counts as 0.
 */
#include "platform/library/RecipeExpander.h"

#include <cmath>
#include <cstdio>
#include <set>

#include "platform/core/Value.h"

namespace platform {

namespace {

// Padding applies to whole numbers; fractions and huge values ignore it. The width includes the
// minus sign, so with pad 3 the value 7 gives "007" and -7 gives "-07".
std::string numberText(double v, int pad) {
    if (pad > 0 && std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 9e15) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%0*lld", pad, static_cast<long long>(v));
        return buf;
    }
    return formatNumber(v);
}

// Whole values become JSON integers, so 14.0 is stored as 14 and passes a check such as
// is_number_integer. The 9e15 bound lies just under 2^53, up to which a double holds whole numbers
// exactly; larger values stay doubles.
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

// Works left to right and copies the text between placeholders as it is. A placeholder ends at the
// first "}" after its "{", so placeholders cannot nest, and the inserted numbers are not scanned
// again.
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
            // i still stands just after the last finished placeholder, so this keeps the text
            // before the stray brace as well as the brace itself.
            out.append(text, i, std::string::npos);
            break;
        }
        out.append(text, i, open - i);
        std::string inner = text.substr(open + 1, close - open - 1);
        int pad = 0;
        // The last colon splits off the padding: "n:03" gives pad 3 and the expression "n", so
        // member 7 becomes "007". Text with a "?" is left whole because its colon belongs to the
        // conditional, as in "n>2?1:0"; such a placeholder gets no padding.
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
        // Placeholders are replaced before the "=" test, so for n = 7 the string "={n}*2" first
        // becomes "=7*2" and then the number 14.
        if (!s.empty() && s[0] == '=') return numberJson(evaluateOr0(s.substr(1), vars, context, errors));
        return s;
    }
    if (value.is_array()) {
        Json out = Json::array();
        for (const auto& item : value) out.push_back(expandValue(item, vars, context, errors));
        return out;
    }
    if (value.is_object()) {
        // An object with "choose" is replaced as a whole by the picked variant; keys other than
        // "choose" and "of" are ignored.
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
            // Converting NaN, infinity or a value beyond long long is undefined in C++, so such
            // results pick the first variant instead.
            if (!std::isfinite(k) || std::fabs(k) > 1e15) k = 0.0;
            auto size = static_cast<long long>(of.size());
            long long index = static_cast<long long>(std::floor(k)) % size;
            // The remainder takes the sign of the dividend: with three variants, k = 4 gives 1,
            // but k = -1 gives -1, which this moves to 2. The index therefore stays within the
            // list.
            if (index < 0) index += size;
            // Variants that were not picked are not expanded, so a fault inside one shows up with
            // a member that picks it.
            return expandValue(of[static_cast<std::size_t>(index)], vars, context, errors);
        }
        Json out = Json::object();
        for (const auto& [key, item] : value.items()) {
            // Keys can hold placeholders too. When two keys expand to the same text, the later
            // value replaces the earlier one.
            out[substitute(key, vars, context, errors)] = expandValue(item, vars, context, errors);
        }
        return out;
    }
    return value;
}

namespace {

// What one expansion works with: the family's checked fields.
struct FamilyScope {
    // label is the name with its placeholders still in it; where is the prefix of the error texts,
    // such as: a.json: family "gem{n}".
    std::string label, where;
    long long from = 1, to = 0;
    // Either may hold something other than an object, since scopeOf reports that but still accepts
    // the family. Code that reads them has to test is_object first.
    RecipeExpander::Json vars, overrides;
};

// Checks the family; false (with the problems in errors) when it has no members to make.
bool scopeOf(const RecipeExpander::Json& family, const std::string& file, std::vector<std::string>& errors, FamilyScope& f) {
    f.label = family.is_object() && family.contains("name") && family["name"].is_string() ? family["name"].get<std::string>()
                                                                                        : std::string("(unnamed)");
    f.where = file + ": family \"" + f.label + "\"";
    if (!family.is_object()) {
        errors.push_back(file + ": a family must be an object");
        return false;
    }
    for (const auto& [key, item] : family.items()) {
        static const char* known[] = {"name", "from", "to", "count", "vars", "template", "overrides", "comment"};
        bool ok = false;
        for (const char* k : known) ok = ok || key == k;
        if (!ok) errors.push_back(f.where + ": unknown key \"" + key + "\"");
    }
    // Without a placeholder the members would all get the same name. Just the brace is looked for
    // here; the expression inside is evaluated later, by substitute.
    if (!family.contains("name") || !family["name"].is_string() || f.label.find('{') == std::string::npos) {
        errors.push_back(f.where + ": \"name\" must be a text with a placeholder such as \"{n}\"");
        return false;
    }
    if (!family.contains("template") || !family["template"].is_object()) {
        errors.push_back(f.where + ": \"template\" must be an object");
        return false;
    }
    auto intField = [&](const char* key, long long fallback) -> long long {
        if (!family.contains(key)) return fallback;
        if (!family[key].is_number_integer()) {
            errors.push_back(f.where + ": \"" + key + "\" must be a whole number");
            return fallback;
        }
        return family[key].get<long long>();
    };
    f.from = intField("from", 1);
    // "count" wins over "to": from 5 with count 3 gives to = 7. With neither, to becomes from - 1,
    // an empty range that the next test rejects.
    f.to = family.contains("count") ? f.from + intField("count", 0) - 1 : intField("to", f.from - 1);
    if (f.to < f.from) {
        errors.push_back(f.where + ": no members (\"to\" or \"count\" missing or too small)");
        return false;
    }
    if (f.to - f.from + 1 > RecipeExpander::MAX_MEMBERS) {
        errors.push_back(f.where + ": more than " + std::to_string(RecipeExpander::MAX_MEMBERS) + " members");
        return false;
    }
    f.vars = family.contains("vars") ? family["vars"] : RecipeExpander::Json::object();
    if (!f.vars.is_object()) errors.push_back(f.where + ": \"vars\" must be an object");
    f.overrides = family.contains("overrides") ? family["overrides"] : RecipeExpander::Json::object();
    if (!f.overrides.is_object()) errors.push_back(f.where + ": \"overrides\" must be an object");
    if (f.overrides.is_object()) {
        for (const auto& [key, patch] : f.overrides.items()) {
            // A key outside the range or not whole is reported but does not reject the family.
            double k = parseNumber(key);
            if (!std::isfinite(k) || k < static_cast<double>(f.from) || k > static_cast<double>(f.to) || k != std::floor(k)) {
                errors.push_back(f.where + ": override \"" + key + "\" is not a member number");
            }
        }
    }
    return true;
}

// The names member n sees: its number, place and count, then the family's vars in order.
Expression::Variables namesOf(const FamilyScope& f, long long n, const std::string& context, std::vector<std::string>& errors) {
    // For a family from 5 to 7, member 6 sees n = 6, i = 1 and count = 3. A var with one of these
    // names replaces the value for the expressions that follow.
    Expression::Variables names{{"n", static_cast<double>(n)},
                                {"i", static_cast<double>(n - f.from)},
                                {"count", static_cast<double>(f.to - f.from + 1)}};
    if (f.vars.is_object()) {
        // In the order written, so a later name may use an earlier one.
        for (const auto& [key, expr] : f.vars.items()) {
            if (expr.is_number()) {
                names[key] = expr.get<double>();
            } else if (expr.is_string()) {
                std::string e = expr.get<std::string>();
                // The expression is evaluated before its own name is stored, so a var may build on
                // an earlier value of the same name. Placeholders are not replaced here, unlike in
                // the template.
                names[key] = evaluateOr0(!e.empty() && e[0] == '=' ? e.substr(1) : e, names, context, errors);
            } else {
                errors.push_back(context + ": var \"" + key + "\" must be a number or an expression");
            }
        }
    }
    return names;
}

RecipeExpander::Json symbolOf(const RecipeExpander::Json& family, const FamilyScope& f, long long n,
                              const Expression::Variables& names, const std::string& context, std::vector<std::string>& errors) {
    RecipeExpander::Json symbol = RecipeExpander::expandValue(family["template"], names, context, errors);
    if (f.overrides.is_object()) {
        std::string key = std::to_string(n);
        // The patch goes on after the template is expanded and follows JSON merge patch: objects
        // merge key by key, null removes a key, and arrays are replaced whole. A template
        // {"x":1,"y":2} with the override {"y":null} leaves {"x":1}.
        if (f.overrides.contains(key)) symbol.merge_patch(RecipeExpander::expandValue(f.overrides[key], names, context, errors));
    }
    return symbol;
}

// One template fault would repeat for every member: only its first report is kept.
void keepFirstOnly(std::vector<std::string>& errors, std::size_t from, std::set<std::string>& faults) {
    // Texts before from belong to earlier work and are kept untouched, repeated or not.
    std::vector<std::string> kept(errors.begin(), errors.begin() + static_cast<std::ptrdiff_t>(from));
    for (std::size_t k = from; k < errors.size(); ++k) {
        const std::string& e = errors[k];
        auto at = e.find(" member ");
        auto colon = at == std::string::npos ? std::string::npos : e.find(':', at);
        // The fault is the text from the first colon after " member ", so "member 3: why" and
        // "member 4: why" both reduce to ": why" and the second is dropped. File and family are
        // not part of it, so a faults set should serve one family. A change to the context wording
        // must keep this pattern.
        std::string fault = colon == std::string::npos ? e : e.substr(colon);
        if (faults.insert(fault).second) kept.push_back(e);
    }
    errors = std::move(kept);
}

}  // namespace

std::vector<RecipeExpander::Member> RecipeExpander::expand(const Json& family, const std::string& file,
                                                           std::vector<std::string>& errors, bool symbols) {
    std::vector<Member> members;
    FamilyScope f;
    if (!scopeOf(family, file, errors, f)) return members;
    // Taken after scopeOf, so the family's own problems are not filtered as repeats.
    const std::size_t firstMemberError = errors.size();
    std::set<std::string> faults;
    members.reserve(static_cast<std::size_t>(f.to - f.from + 1));
    for (long long n = f.from; n <= f.to; ++n) {
        const std::string context = f.where + " member " + std::to_string(n);
        const Expression::Variables names = namesOf(f, n, context, errors);
        Member m;
        m.number = n;
        m.name = substitute(f.label, names, context, errors);
        // Without symbols the names are still evaluated, which is how faults in vars and in the
        // name get reported before expandMember runs.
        if (symbols) m.symbol = symbolOf(family, f, n, names, context, errors);
        members.push_back(std::move(m));
    }
    keepFirstOnly(errors, firstMemberError, faults);
    return members;
}

// Starts at 0, so every text in errors is filtered, including those that were there before the
// call.
void RecipeExpander::dropRepeated(std::vector<std::string>& errors, std::set<std::string>& faults) {
    keepFirstOnly(errors, 0, faults);
}

RecipeExpander::Json RecipeExpander::expandMember(const Json& family, long long n, const std::string& file,
                                                  std::vector<std::string>& errors, std::set<std::string>& faults) {
    FamilyScope f;
    std::vector<std::string> quiet;  // the family's own problems were told when it was read
    // A rejected family or a number outside its range gives an empty object and adds nothing to
    // errors.
    if (!scopeOf(family, file, quiet, f) || n < f.from || n > f.to) return Json::object();
    const std::size_t first = errors.size();
    const std::string context = f.where + " member " + std::to_string(n);
    // Faults in vars go to quiet because expand has reported them; those of the template and the
    // override go to errors below.
    const Expression::Variables names = namesOf(f, n, context, quiet);
    Json symbol = symbolOf(family, f, n, names, context, errors);
    keepFirstOnly(errors, first, faults);
    return symbol;
}

}  // namespace platform
