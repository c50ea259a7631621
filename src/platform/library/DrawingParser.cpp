/*
 * Turns a JSON drawing description into a list of graphics commands. parse() feeds each step to
 * parseDrawingOp(), which draws onto one shared Graphics object, so a line style or fill set in
 * one step still holds in the next. Colours go through parseColor() and paths through parsePath().
 * Mistakes are reported through error() with the place they occurred, and parsing goes on with
 * what remains, so one run can report several of them.
 */
#include "platform/library/DrawingParser.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace platform {

namespace {

using Json = DrawingParser::Json;

// Both null and the text "none" switch a line or fill off.
bool isNone(const Json& v) { return v.is_null() || (v.is_string() && v.get<std::string>() == "none"); }

// The length is not limited here: more than eight digits overflow and wrap, and parseColor() turns
// such values away by their digit count. An empty text or any other character gives no value.
std::optional<std::uint32_t> hexDigits(std::string_view s) {
    if (s.empty()) return std::nullopt;
    std::uint32_t v = 0;
    for (char c : s) {
        int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                            : -1;
        if (d < 0) return std::nullopt;
        v = v * 16 + static_cast<std::uint32_t>(d);
    }
    return v;
}

// A gradient box as the editor makes it: the unit square of +-819.2 mapped onto x, y, w, h.
Matrix gradientBox(double x, double y, double w, double h, double rotationDeg) {
    double r = rotationDeg * M_PI / 180.0;
    // 1638.4 is the full side of the +-819.2 square. For a box 100 wide at x 0 the scale is about
    // 0.061, so the square's right edge at 819.2 lands 50 from the centre, at x 100. Scaling comes
    // before turning, and the shift to the box's middle comes last, so the rotation is about the
    // centre of the box.
    double sx = w / 1638.4, sy = h / 1638.4;
    return {std::cos(r) * sx, std::sin(r) * sx, -std::sin(r) * sy, std::cos(r) * sy, x + w / 2, y + h / 2};
}

}  // namespace

// Takes the hue in degrees and the other two in percent, and gives 0xRRGGBB.
std::uint32_t DrawingParser::hslToRgb(double h, double s, double l) {
    // Values that are not finite must go first: fmod of infinity is NaN, clamp lets NaN through,
    // and rounding NaN to an integer has no defined result.
    if (!std::isfinite(h)) h = 0.0;
    if (!std::isfinite(s)) s = 0.0;
    if (!std::isfinite(l)) l = 0.0;
    // The second fmod after adding 360 brings negative hues into range: -30 becomes 330. The
    // result is a fraction of the circle from 0 up to 1.
    h = std::fmod(std::fmod(h, 360.0) + 360.0, 360.0) / 360.0;
    s = std::clamp(s / 100.0, 0.0, 1.0);
    l = std::clamp(l / 100.0, 0.0, 1.0);
    // The three channels read the same curve a third of the circle apart. Since h lies between 0
    // and 1, one step of 1 is enough to bring t back into range. For hue 0, saturation 100 and
    // lightness 25, q is 0.5 and p is 0, so red is 127.5 rounded to 128 and the colour is
    // 0x800000.
    auto channel = [&](double t) {
        double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
        double p = 2 * l - q;
        t = t < 0 ? t + 1 : (t > 1 ? t - 1 : t);
        double v = t < 1.0 / 6 ? p + (q - p) * 6 * t : t < 0.5 ? q : t < 2.0 / 3 ? p + (q - p) * (2.0 / 3 - t) * 6 : p;
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
    };
    return (channel(h + 1.0 / 3) << 16) | (channel(h) << 8) | channel(h - 1.0 / 3);
}

// Tries the notations in turn: a whole number, an object with an "hsl" list, a name, an hsl text,
// and hex digits after # or 0x. It reports nothing itself; an empty result lets the caller word
// the message.
std::optional<DrawingParser::Color> DrawingParser::parseColor(const Json& v) {
    if (v.is_number_integer() || v.is_number_unsigned()) {
        auto n = v.get<long long>();
        // A plain number has no room for alpha, so it must fit in 24 bits: 16711680 is 0xFF0000,
        // fully opaque. Numbers with a fraction do not match here and are refused further down.
        if (n < 0 || n > 0xFFFFFF) return std::nullopt;
        return Color{static_cast<std::uint32_t>(n), 1.0};
    }
    if (v.is_object() && v.contains("hsl") && v["hsl"].is_array()) {
        const Json& a = v["hsl"];
        // Three numbers give an opaque colour; a fourth is the alpha from 0 to 1, clamped.
        if ((a.size() != 3 && a.size() != 4) ||
            !std::all_of(a.begin(), a.end(), [](const Json& x) { return x.is_number(); })) {
            return std::nullopt;
        }
        Color c{hslToRgb(a[0].get<double>(), a[1].get<double>(), a[2].get<double>()), 1.0};
        if (a.size() == 4) c.alpha = std::clamp(a[3].get<double>(), 0.0, 1.0);
        return c;
    }
    if (!v.is_string()) return std::nullopt;
    std::string s = v.get<std::string>();
    // Everything below compares the lower-case copy, so names, the hsl prefix and hex digits may
    // be written in either case.
    std::string lower = s;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // These are the drawing format's own shades, not the pure CSS ones: "red" is 0xE53935, not
    // 0xFF0000.
    static const std::pair<const char*, std::uint32_t> names[] = {
        {"white", 0xFFFFFF}, {"black", 0x000000}, {"red", 0xE53935}, {"green", 0x43A047}, {"blue", 0x1E88E5},
        {"yellow", 0xFDD835}, {"orange", 0xFB8C00}, {"pink", 0xF48FB1}, {"purple", 0x8E24AA}, {"gray", 0x9E9E9E},
        {"grey", 0x9E9E9E}};
    for (const auto& [name, rgb] : names) {
        if (lower == name) return Color{rgb, 1.0};
    }
    if (lower == "transparent") return Color{0, 0.0};
    // Testing just the prefix also admits "hsla(". The numbers are whatever stands between the
    // first opening and the last closing bracket.
    if (lower.rfind("hsl", 0) == 0) {
        auto open = lower.find('('), close = lower.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open) return std::nullopt;
        std::string inner = lower.substr(open + 1, close - open - 1);
        // Percent signs and commas turn into blanks, so "hsl(120, 50%, 40%)" is read as the three
        // numbers 120, 50 and 40.
        std::replace(inner.begin(), inner.end(), '%', ' ');
        std::replace(inner.begin(), inner.end(), ',', ' ');
        std::istringstream in(inner);
        std::vector<double> parts;
        double d;
        while (in >> d) parts.push_back(d);
        // The reading loop also ends at a word that is not a number; the end of the text is then
        // not reached, which tells a malformed colour from a complete one.
        if (!in.eof() || (parts.size() != 3 && parts.size() != 4)) return std::nullopt;
        Color c{hslToRgb(parts[0], parts[1], parts[2]), 1.0};
        if (parts.size() == 4) c.alpha = std::clamp(parts[3], 0.0, 1.0);
        return c;
    }
    // This is a view into lower, so lower must stay unchanged from here on. Bare digits without #
    // or 0x are refused.
    std::string_view digits = lower;
    if (digits.rfind('#', 0) == 0) digits.remove_prefix(1);
    else if (digits.rfind("0x", 0) == 0) digits.remove_prefix(2);
    else return std::nullopt;
    auto value = hexDigits(digits);
    if (!value) return std::nullopt;
    switch (digits.size()) {
        // Multiplying by 17 doubles a hex digit: F becomes FF and 8 becomes 88, so #f80 is
        // 0xFF8800.
        case 3: {
            std::uint32_t r = (*value >> 8) & 0xF, g = (*value >> 4) & 0xF, b = *value & 0xF;
            return Color{(r * 17) << 16 | (g * 17) << 8 | (b * 17), 1.0};
        }
        case 6: return Color{*value, 1.0};
        // The alpha is the last pair: #ff000080 is red with an alpha of 128/255, about 0.5.
        case 8: return Color{*value >> 8, (*value & 0xFF) / 255.0};
        default: return std::nullopt;
    }
}

// The two forms fail differently. A mistake in a path text ends the path there, keeping the steps
// already drawn, while a bad step in a list is reported and the next one is tried.
void DrawingParser::parsePath(const Json& path, Graphics& g, const std::string& where) {
    // Either a list of ["moveTo", x, y] steps or a text "M 0 0 L 10 0 Q 15 5 10 10 Z".
    Point start, pen;
    // Only a move sets start, because closing a path draws back to the point where its current
    // part began.
    auto moveTo = [&](double x, double y) { g.moveTo(x, y); start = pen = {x, y}; };
    auto lineTo = [&](double x, double y) { g.lineTo(x, y); pen = {x, y}; };
    auto curveTo = [&](double cx, double cy, double x, double y) { g.curveTo(cx, cy, x, y); pen = {x, y}; };
    if (path.is_string()) {
        std::string s = path.get<std::string>();
        std::replace(s.begin(), s.end(), ',', ' ');
        std::vector<std::string> tokens;
        std::string token;
        for (char c : s) {
            // Each letter is a token of its own, so "M0,0L10 5" splits into M, 0, 0, L, 10, 5
            // without needing blanks. A small e stays inside its token, so that numbers such as
            // 1e3 survive.
            if (std::isalpha(static_cast<unsigned char>(c)) && c != 'e') {
                if (!token.empty()) tokens.push_back(token);
                tokens.emplace_back(1, c);
                token.clear();
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                if (!token.empty()) tokens.push_back(token);
                token.clear();
            } else {
                token += c;
            }
        }
        if (!token.empty()) tokens.push_back(token);
        std::size_t i = 0;
        char cmd = 0;
        // Takes the next token only if all of it is a number; otherwise i stays where it was.
        // Running out of tokens is a failure too, so a step cut short is reported.
        auto num = [&](double& out) {
            if (i >= tokens.size()) return false;
            char* end = nullptr;
            out = std::strtod(tokens[i].c_str(), &end);
            if (end == tokens[i].c_str() || *end != '\0') return false;
            ++i;
            return true;
        };
        // A command stays in force until the next letter, so "L 10 0 20 0" draws two lines. Every
        // pass either uses up at least one token or returns, which guarantees an end. Numbers
        // before any command find cmd still 0 and are an error.
        while (i < tokens.size()) {
            const std::string& t = tokens[i];
            if (t.size() == 1 && std::isalpha(static_cast<unsigned char>(t[0]))) {
                // Small letters act as their capitals: coordinates are absolute in both cases.
                cmd = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
                ++i;
                // Z takes no numbers, so it is finished here. Numbers that follow it directly,
                // without a new letter, are refused by the switch.
                if (cmd == 'Z') {
                    lineTo(start.x, start.y);
                    continue;
                }
            }
            double a, b, c, d;
            bool ok = true;
            switch (cmd) {
                // Further pairs after a move are lines, as in SVG paths: "M 0 0 10 0" moves and
                // then draws to 10, 0.
                case 'M': ok = num(a) && num(b); if (ok) moveTo(a, b); cmd = 'L'; break;
                case 'L': ok = num(a) && num(b); if (ok) lineTo(a, b); break;
                case 'Q': ok = num(a) && num(b) && num(c) && num(d); if (ok) curveTo(a, b, c, d); break;
                default: ok = false;
            }
            if (!ok) {
                error(where, "path text \"" + path.get<std::string>() + "\" is not M/L/Q/Z steps with numbers");
                return;
            }
        }
        return;
    }
    if (!path.is_array()) {
        error(where, "\"path\" must be a text or a list of steps");
        return;
    }
    for (const Json& step : path) {
        auto bad = [&] {
            error(where, "path step " + step.dump() + " is not [\"moveTo\"|\"lineTo\", x, y] or [\"curveTo\", cx, cy, x, y]");
        };
        if (!step.is_array() || step.empty() || !step[0].is_string()) { bad(); continue; }
        std::string op = step[0].get<std::string>();
        std::vector<double> n;
        for (std::size_t k = 1; k < step.size(); ++k) {
            if (!step[k].is_number()) { bad(); n.clear(); break; }
            n.push_back(step[k].get<double>());
        }
        // The name and the count of numbers must both fit. "close" takes no numbers and draws a
        // line back to the last move.
        if (op == "moveTo" && n.size() == 2) moveTo(n[0], n[1]);
        else if (op == "lineTo" && n.size() == 2) lineTo(n[0], n[1]);
        else if (op == "curveTo" && n.size() == 4) curveTo(n[0], n[1], n[2], n[3]);
        else if (op == "close" && n.empty()) lineTo(start.x, start.y);
        else bad();
    }
    (void)pen;
}

// Applies one step in a fixed order, whatever the order of its keys: line style, fill, gradient,
// shapes, path, single pen moves, endFill. Styles therefore apply to the shapes of their own step.
void DrawingParser::parseDrawingOp(const Json& op, Graphics& g, const std::string& where) {
    if (!op.is_object()) {
        error(where, "a drawing step must be an object, not " + JsonChecks::describe(op));
        return;
    }
    checkKeys(op, where, {"fill", "fillAlpha", "gradient", "line", "rect", "roundRect", "circle", "ellipse", "path",
                          "moveTo", "lineTo", "curveTo", "endFill"});
    // An empty result means the list was wrong and has been reported; since every caller asks for
    // at least two numbers, a good list is never empty. Call it only for a key the step contains,
    // because the lookup on a const object cannot add one.
    auto numbers = [&](const char* key, std::size_t min, std::size_t max) -> std::vector<double> {
        const Json& a = op[key];
        std::vector<double> out;
        if (a.is_array() && a.size() >= min && a.size() <= max &&
            std::all_of(a.begin(), a.end(), [](const Json& x) { return x.is_number(); })) {
            for (const Json& x : a) out.push_back(x.get<double>());
            return out;
        }
        error(where, "\"" + std::string(key) + "\" must be a list of " + std::to_string(min) +
                         (max > min ? " to " + std::to_string(max) : "") + " numbers");
        return out;
    };
    // The shape of this step, for a gradient without a box of its own.
    std::optional<Rectangle> shapeBox;
    // The shapes are read here but drawn further down, because a gradient needs their box before
    // the drawing starts. With several shapes in a step, the last one read sets the box.
    std::vector<double> rect, round, circle, ellipse;
    if (op.contains("rect")) { rect = numbers("rect", 4, 4); if (!rect.empty()) shapeBox = Rectangle{rect[0], rect[1], rect[2], rect[3]}; }
    if (op.contains("roundRect")) { round = numbers("roundRect", 5, 6); if (!round.empty()) shapeBox = Rectangle{round[0], round[1], round[2], round[3]}; }
    // A circle is given by centre and radius, so [50, 50, 20] has the box 30, 30, 40, 40. The
    // ellipse below is given by its box already.
    if (op.contains("circle")) { circle = numbers("circle", 3, 3); if (!circle.empty()) shapeBox = Rectangle{circle[0] - circle[2], circle[1] - circle[2], 2 * circle[2], 2 * circle[2]}; }
    if (op.contains("ellipse")) { ellipse = numbers("ellipse", 4, 4); if (!ellipse.empty()) shapeBox = Rectangle{ellipse[0], ellipse[1], ellipse[2], ellipse[3]}; }

    if (op.contains("line")) {
        const Json& l = op["line"];
        if (isNone(l)) {
            // Not-a-number as the thickness stands for no line, which keeps it apart from a
            // thickness of 0.
            g.lineStyle(std::nan(""));
        } else if (l.is_number()) {
            g.lineStyle(l.get<double>(), 0x000000);
        } else if (l.is_object()) {
            checkKeys(l, where + " line", {"thickness", "color", "alpha", "caps", "joints", "miterLimit"});
            double thickness = number(l, "thickness", where).value_or(1.0);
            Color c;
            if (l.contains("color")) {
                if (auto pc = parseColor(l["color"])) c = *pc;
                else error(where, "line colour " + l["color"].dump() + " is not a colour");
            }
            // An alpha given on its own replaces the one inside the colour; the two are not
            // multiplied.
            double alpha = number(l, "alpha", where).value_or(c.alpha);
            CapsStyle caps = CapsStyle::Round;
            // An unknown word for caps or joints is reported, and the round style stays.
            if (auto s = text(l, "caps", where)) {
                if (*s == "none") caps = CapsStyle::None;
                else if (*s == "square") caps = CapsStyle::Square;
                else if (*s != "round") error(where, "caps \"" + *s + "\" is not round, none or square");
            }
            JointStyle joints = JointStyle::Round;
            if (auto s = text(l, "joints", where)) {
                if (*s == "bevel") joints = JointStyle::Bevel;
                else if (*s == "miter") joints = JointStyle::Miter;
                else if (*s != "round") error(where, "joints \"" + *s + "\" is not round, bevel or miter");
            }
            g.lineStyle(thickness, c.rgb, alpha, caps, joints, number(l, "miterLimit", where).value_or(3.0));
        } else {
            error(where, "\"line\" must be a thickness, an object or \"none\"");
        }
    }
    if (op.contains("fill")) {
        const Json& f = op["fill"];
        if (isNone(f)) {
            g.endFill();
        } else if (auto c = parseColor(f)) {
            // fillAlpha likewise takes the place of the colour's own alpha, and is read only when
            // the fill is a colour.
            g.beginFill(c->rgb, number(op, "fillAlpha", where).value_or(c->alpha));
        } else {
            error(where, "fill " + f.dump() + " is not a colour");
        }
    }
    // Comes after the plain fill, so with both in one step the gradient is begun last.
    if (op.contains("gradient")) {
        const Json& gr = op["gradient"];
        if (!gr.is_object()) {
            error(where, "\"gradient\" must be an object");
        } else {
            checkKeys(gr, where + " gradient", {"type", "colors", "alphas", "ratios", "box", "rotation"});
            GradientType type = GradientType::Linear;
            if (auto t = text(gr, "type", where)) {
                if (*t == "radial") type = GradientType::Radial;
                else if (*t != "linear") error(where, "gradient type \"" + *t + "\" is not linear or radial");
            }
            // The colours' own alphas are gathered alongside them, so both lists keep the same
            // length even when a bad colour is left out.
            std::vector<std::uint32_t> colors;
            std::vector<double> alphas, ratios;
            if (gr.contains("colors") && gr["colors"].is_array()) {
                for (const Json& c : gr["colors"]) {
                    if (auto pc = parseColor(c)) {
                        colors.push_back(pc->rgb);
                        alphas.push_back(pc->alpha);
                    } else {
                        error(where, "gradient colour " + c.dump() + " is not a colour");
                    }
                }
            }
            if (colors.empty()) error(where, "a gradient needs a list \"colors\"");
            // Replaces the default values only when the list has one number for each accepted
            // colour. Otherwise alphas keeps what the colours gave, and ratios stays empty.
            auto list = [&](const char* key, std::vector<double>& out) {
                if (!gr.contains(key)) return;
                const Json& a = gr[key];
                // The count is compared with the accepted colours: if one of three was bad, a list
                // of three ratios is reported as well.
                if (!a.is_array() || a.size() != colors.size() ||
                    !std::all_of(a.begin(), a.end(), [](const Json& x) { return x.is_number(); })) {
                    error(where, "gradient \"" + std::string(key) + "\" must be one number per colour");
                    return;
                }
                out.clear();
                for (const Json& x : a) out.push_back(x.get<double>());
            };
            list("alphas", alphas);
            list("ratios", ratios);
            // The box is taken from the gradient itself, else from the step's shape, else it is
            // 100 by 100 at the origin. A path does not supply one, so a gradient on a path
            // usually wants its own "box".
            Rectangle box = shapeBox.value_or(Rectangle{0, 0, 100, 100});
            if (gr.contains("box")) {
                const Json& b = gr["box"];
                if (b.is_array() && b.size() == 4 && std::all_of(b.begin(), b.end(), [](const Json& x) { return x.is_number(); })) {
                    box = {b[0].get<double>(), b[1].get<double>(), b[2].get<double>(), b[3].get<double>()};
                } else {
                    error(where, "gradient \"box\" must be [x, y, width, height]");
                }
            }
            double rotation = number(gr, "rotation", where).value_or(0.0);
            // Without a usable colour no gradient is begun, and the fill in force before stays.
            if (!colors.empty()) {
                g.beginGradientFill(type, colors, alphas, ratios, gradientBox(box.x, box.y, box.width, box.height, rotation));
            }
        }
    }
    // Shapes that were absent or malformed have empty lists and are passed over, while the others
    // in the step are still drawn.
    if (!rect.empty()) g.drawRect(rect[0], rect[1], rect[2], rect[3]);
    // The sixth number is optional; -1 is passed on when it is missing.
    if (!round.empty()) g.drawRoundRect(round[0], round[1], round[2], round[3], round[4], round.size() > 5 ? round[5] : -1);
    if (!circle.empty()) g.drawCircle(circle[0], circle[1], circle[2]);
    if (!ellipse.empty()) g.drawEllipse(ellipse[0], ellipse[1], ellipse[2], ellipse[3]);
    if (op.contains("path")) parsePath(op["path"], g, where);
    // These single moves follow the shapes and the path of the same step. A step holds each key
    // once, so a longer outline is built from several steps or from a "path".
    if (op.contains("moveTo")) { auto n = numbers("moveTo", 2, 2); if (!n.empty()) g.moveTo(n[0], n[1]); }
    if (op.contains("lineTo")) { auto n = numbers("lineTo", 2, 2); if (!n.empty()) g.lineTo(n[0], n[1]); }
    if (op.contains("curveTo")) { auto n = numbers("curveTo", 4, 4); if (!n.empty()) g.curveTo(n[0], n[1], n[2], n[3]); }
    // Only the presence of the key counts; its value is not read.
    if (op.contains("endFill")) g.endFill();
}

// Accepts one step as an object or several in a list. Anything else is reported and gives an empty
// drawing.
std::vector<GraphicsCommand> DrawingParser::parse(const Json& ops, const std::string& where) {
    Graphics g;
    if (ops.is_object()) {
        parseDrawingOp(ops, g, where);
    } else if (ops.is_array()) {
        // The index goes into the place named in messages, so a mistake in the third step is
        // reported under "drawing[2]".
        for (std::size_t i = 0; i < ops.size(); ++i) parseDrawingOp(ops[i], g, (where.empty() ? "" : where + " ") + "drawing[" + std::to_string(i) + "]");
    } else {
        error(where, "\"drawing\" must be a list of steps");
    }
    // Closes a fill that the last step left open. A drawing without commands is left as it is, so
    // that it stays empty.
    if (!g.empty()) g.endFill();
    return g.readGraphicsData();
}

}  // namespace platform
