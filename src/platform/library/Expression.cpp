/*
 * Parses and evaluates an expression in a single pass, with no tree in between. The methods stand
 * for levels of precedence, each calling the next tighter one, from ternary down to primaryInner,
 * which returns to ternary for parentheses and function arguments. They share the read position
 * and the first failure; after a failure parsing goes on with a filler value, and run turns the
 * outcome into nullopt. hash01 stands apart as the bit mixing behind rnd.
 */
#include "platform/library/Expression.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace platform {

namespace {

constexpr double DEG = M_PI / 180.0;

class Parser {
public:
    Parser(std::string_view text, const Expression::Variables& vars) : s_(text), vars_(vars) {}

    // The grammar stops at the first character it has no use for, so leftover text is an error
    // here: "2 3" reads the 2 and then reports the "3".
    std::optional<double> run(std::string* error) {
        double v = ternary();
        skip();
        if (!failed_ && pos_ < s_.size()) fail("unexpected \"" + std::string(s_.substr(pos_, 1)) + "\"");
        if (failed_) {
            if (error) *error = error_ + " in \"" + std::string(s_) + "\"";
            return std::nullopt;
        }
        return v;
    }

private:
    void fail(std::string why) {
        if (!failed_) {
            failed_ = true;
            error_ = std::move(why);
        }
    }
    void skip() {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    }
    bool eat(std::string_view op) {
        skip();
        if (s_.substr(pos_, op.size()) == op) {
            pos_ += op.size();
            return true;
        }
        return false;
    }
    // One-character operators that must not be the start of a longer one.
    bool eatSingle(char c, std::string_view notFollowedBy = "") {
        skip();
        if (pos_ < s_.size() && s_[pos_] == c) {
            if (pos_ + 1 < s_.size() && notFollowedBy.find(s_[pos_ + 1]) != std::string_view::npos) return false;
            ++pos_;
            return true;
        }
        return false;
    }

    double ternary() {
        double c = logicalOr();
        if (eatSingle('?')) {
            // Both branches are evaluated whichever is chosen, since evaluating is also what moves
            // the position past them. A failure in the other one therefore fails the whole text:
            // "n==0 ? 0 : 10/n" gives no value for n = 0.
            double a = ternary();
            if (!eatSingle(':')) fail("missing \":\"");
            double b = ternary();
            return c != 0.0 ? a : b;
        }
        return c;
    }
    double logicalOr() {
        double v = logicalAnd();
        while (eat("||")) {
            // The right side is read even when the left one settles the result, because skipping
            // it would leave pos_ in the middle of the text.
            double r = logicalAnd();
            v = (v != 0.0 || r != 0.0) ? 1.0 : 0.0;
        }
        return v;
    }
    double logicalAnd() {
        double v = comparison();
        while (eat("&&")) {
            double r = comparison();
            v = (v != 0.0 && r != 0.0) ? 1.0 : 0.0;
        }
        return v;
    }
    // Takes one comparison at most: "1<2<3" stops after "1<2" and run reports the second "<". The
    // two-character forms come first, since a lone "<" would match the start of "<=" and leave the
    // "=" behind.
    double comparison() {
        double v = additive();
        if (eat("==")) return v == additive() ? 1.0 : 0.0;
        if (eat("!=")) return v != additive() ? 1.0 : 0.0;
        if (eat("<=")) return v <= additive() ? 1.0 : 0.0;
        if (eat(">=")) return v >= additive() ? 1.0 : 0.0;
        if (eatSingle('<')) return v < additive() ? 1.0 : 0.0;
        if (eatSingle('>')) return v > additive() ? 1.0 : 0.0;
        return v;
    }
    double additive() {
        double v = multiplicative();
        for (;;) {
            if (eatSingle('+')) v += multiplicative();
            else if (eatSingle('-')) v -= multiplicative();
            else return v;
        }
    }
    double multiplicative() {
        double v = unary();
        for (;;) {
            if (eatSingle('*')) {
                v *= unary();
            } else if (eatSingle('/')) {
                double d = unary();
                if (d == 0.0) fail("division by zero");
                else v /= d;
            } else if (eatSingle('%')) {
                double d = unary();
                if (d == 0.0) fail("modulo by zero");
                else v = floorMod(v, d);
            } else {
                return v;
            }
        }
    }
    double unary() {
        // Signs bind looser than "^": "-2^2" is -(2^2) = -4.
        if (eatSingle('-')) return -unary();
        if (eatSingle('+')) return unary();
        if (eatSingle('!', "=")) return unary() == 0.0 ? 1.0 : 0.0;
        return power();
    }
    double power() {
        double v = primary();
        // The exponent goes through unary, which permits "2^-1" and groups from the right: "2^3^2"
        // is 2^9 = 512.
        if (eatSingle('^')) return std::pow(v, unary());
        return v;
    }
    double primary() {
        // Counts the primaries open inside one another through parentheses and arguments: 63 pairs
        // of parentheses around a number are read, a 64th pair fails.
        if (++depth_ > 64) {
            fail("too deeply nested");
            return 0.0;
        }
        double v = primaryInner();
        --depth_;
        return v;
    }
    double primaryInner() {
        skip();
        if (pos_ >= s_.size()) {
            fail("missing a value");
            return 0.0;
        }
        char c = s_[pos_];
        if (c == '(') {
            ++pos_;
            double v = ternary();
            if (!eatSingle(')')) fail("missing \")\"");
            return v;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
            std::string num;
            while (pos_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '.')) {
                num += s_[pos_++];
            }
            char* end = nullptr;
            double v = std::strtod(num.c_str(), &end);
            // strtod must use up all the gathered characters: "1.2.3" stops at the second dot and
            // is refused.
            if (end == num.c_str() || *end != '\0') fail("bad number \"" + num + "\"");
            return v;
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::string id;
            while (pos_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_')) {
                id += s_[pos_++];
            }
            // The parenthesis decides between function and variable, so the two may share a name.
            // "pi" is tested ahead of the variables and hides one of that name.
            if (eatSingle('(')) return call(id);
            if (id == "pi") return M_PI;
            auto it = vars_.find(id);
            if (it == vars_.end()) {
                fail("unknown name \"" + id + "\"");
                return 0.0;
            }
            return it->second;
        }
        fail("unexpected \"" + std::string(1, c) + "\"");
        return 0.0;
    }
    double call(const std::string& fn) {
        std::vector<double> args;
        if (!eatSingle(')')) {
            do {
                args.push_back(ternary());
            } while (eatSingle(','));
            if (!eatSingle(')')) fail("missing \")\" after the arguments of " + fn);
        }
        // Brings args to length n even after a wrong count, so that the indexing below stays in
        // bounds.
        auto need = [&](std::size_t n) {
            if (args.size() != n) {
                fail(fn + " takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s"));
                args.resize(n, 0.0);
            }
        };
        if (fn == "floor") { need(1); return std::floor(args[0]); }
        if (fn == "ceil") { need(1); return std::ceil(args[0]); }
        if (fn == "round") { need(1); return std::round(args[0]); }
        if (fn == "abs") { need(1); return std::fabs(args[0]); }
        if (fn == "sqrt") { need(1); return std::sqrt(std::max(0.0, args[0])); }
        if (fn == "sin") { need(1); return std::sin(args[0] * DEG); }
        if (fn == "cos") { need(1); return std::cos(args[0] * DEG); }
        if (fn == "rnd") { need(1); return Expression::hash01(args[0]); }
        if (fn == "pow") { need(2); return std::pow(args[0], args[1]); }
        if (fn == "mod") {
            need(2);
            if (args[1] == 0.0) { fail("modulo by zero"); return 0.0; }
            return floorMod(args[0], args[1]);
        }
        // The upper bound is applied last and wins when the bounds are crossed: clamp(5, 8, 3) is
        // 3.
        if (fn == "clamp") { need(3); return std::fmin(std::fmax(args[0], args[1]), args[2]); }
        if (fn == "lerp") { need(3); return args[0] + (args[1] - args[0]) * args[2]; }
        if (fn == "min" || fn == "max") {
            if (args.empty()) { fail(fn + " needs arguments"); return 0.0; }
            double v = args[0];
            for (double a : args) v = fn == "min" ? std::fmin(v, a) : std::fmax(v, a);
            return v;
        }
        fail("unknown function \"" + fn + "\"");
        return 0.0;
    }
    // The result takes the sign of b, unlike std::fmod: -1 mod 3 is -1 - 3 * floor(-1/3) = 2. b
    // must not be 0; both callers test for that first.
    static double floorMod(double a, double b) { return a - b * std::floor(a / b); }

    std::string_view s_;
    const Expression::Variables& vars_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    bool failed_ = false;
    std::string error_;
};

}  // namespace

std::optional<double> Expression::evaluate(std::string_view text, const Variables& vars, std::string* error) {
    return Parser(text, vars).run(error);
}

// Inputs are told apart in steps of 1/1024: 1 becomes 1024 and 1.5 becomes 1536, while a
// difference smaller than a step can give the same value. NaN and infinity count as 0.
double Expression::hash01(double n) {
    // splitmix64 over the number's whole and fractional parts.
    double scaled = std::isfinite(n) ? std::fmod(std::floor(n * 1024.0), 9.0e15) : 0.0;
    // Goes through the signed type first, because converting a negative double straight to an
    // unsigned one is undefined.
    auto x = static_cast<std::uint64_t>(static_cast<std::int64_t>(scaled));
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    // The top 53 bits fit a double exactly; divided by 2^53 they stay below 1.
    return static_cast<double>(x >> 11) / 9007199254740992.0;
}

}  // namespace platform
