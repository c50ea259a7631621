#include "platform/library/SymbolParser.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/display/Graphics.h"

namespace platform {

namespace {

using Json = SymbolParser::Json;

std::string describe(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a true/false";
        case Json::value_t::string: return "a text";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        default: return "a number";
    }
}

bool isNone(const Json& v) { return v.is_null() || (v.is_string() && v.get<std::string>() == "none"); }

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
    double sx = w / 1638.4, sy = h / 1638.4;
    return {std::cos(r) * sx, std::sin(r) * sx, -std::sin(r) * sy, std::cos(r) * sy, x + w / 2, y + h / 2};
}

}  // namespace

SymbolParser::SymbolParser(std::string file, std::string assetsFolder, ImageCache& images,
                           std::vector<std::string>& errors)
    : file_(std::move(file)), assets_(std::move(assetsFolder)), images_(images), errors_(errors) {}

void SymbolParser::error(const std::string& where, const std::string& what) {
    errors_.push_back(file_ + ": symbol \"" + symbol_ + "\"" + (where.empty() ? "" : ", " + where) + ": " + what);
}

void SymbolParser::checkKeys(const Json& obj, const std::string& where, std::initializer_list<const char*> known) {
    for (const auto& item : obj.items()) {
        const std::string& key = item.key();
        if (key == "comment") continue;
        bool ok = std::any_of(known.begin(), known.end(), [&](const char* k) { return key == k; });
        if (!ok) error(where, "unknown key \"" + key + "\"");
    }
}

std::optional<double> SymbolParser::number(const Json& obj, const char* key, const std::string& where) {
    if (!obj.contains(key)) return std::nullopt;
    const Json& v = obj[key];
    if (v.is_number()) {
        double d = v.get<double>();
        if (std::isfinite(d)) return d;
    }
    error(where, "\"" + std::string(key) + "\" must be a number, not " + describe(v));
    return std::nullopt;
}

std::optional<bool> SymbolParser::boolean(const Json& obj, const char* key, const std::string& where) {
    if (!obj.contains(key)) return std::nullopt;
    const Json& v = obj[key];
    if (v.is_boolean()) return v.get<bool>();
    error(where, "\"" + std::string(key) + "\" must be true or false, not " + describe(v));
    return std::nullopt;
}

std::optional<std::string> SymbolParser::text(const Json& obj, const char* key, const std::string& where) {
    if (!obj.contains(key)) return std::nullopt;
    const Json& v = obj[key];
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number()) return v.dump();
    error(where, "\"" + std::string(key) + "\" must be a text, not " + describe(v));
    return std::nullopt;
}

int SymbolParser::frameOf(const std::string& key, const std::string& where) {
    char* end = nullptr;
    long f = std::strtol(key.c_str(), &end, 10);
    if (!key.empty() && end && *end == '\0') {
        if (f >= 1) return static_cast<int>(f);
        error(where, "frame " + key + " is not a frame (frames count from 1)");
        return 0;
    }
    for (const auto& [label, frame] : current_->labels) {
        if (label == key) return frame;
    }
    error(where, "no frame label \"" + key + "\"");
    return 0;
}

std::uint32_t SymbolParser::hslToRgb(double h, double s, double l) {
    if (!std::isfinite(h)) h = 0.0;
    if (!std::isfinite(s)) s = 0.0;
    if (!std::isfinite(l)) l = 0.0;
    h = std::fmod(std::fmod(h, 360.0) + 360.0, 360.0) / 360.0;
    s = std::clamp(s / 100.0, 0.0, 1.0);
    l = std::clamp(l / 100.0, 0.0, 1.0);
    auto channel = [&](double t) {
        double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
        double p = 2 * l - q;
        t = t < 0 ? t + 1 : (t > 1 ? t - 1 : t);
        double v = t < 1.0 / 6 ? p + (q - p) * 6 * t : t < 0.5 ? q : t < 2.0 / 3 ? p + (q - p) * (2.0 / 3 - t) * 6 : p;
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
    };
    return (channel(h + 1.0 / 3) << 16) | (channel(h) << 8) | channel(h - 1.0 / 3);
}

std::optional<SymbolParser::Color> SymbolParser::parseColor(const Json& v) {
    if (v.is_number_integer() || v.is_number_unsigned()) {
        auto n = v.get<long long>();
        if (n < 0 || n > 0xFFFFFF) return std::nullopt;
        return Color{static_cast<std::uint32_t>(n), 1.0};
    }
    if (v.is_object() && v.contains("hsl") && v["hsl"].is_array()) {
        const Json& a = v["hsl"];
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
    std::string lower = s;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    static const std::pair<const char*, std::uint32_t> names[] = {
        {"white", 0xFFFFFF}, {"black", 0x000000}, {"red", 0xE53935}, {"green", 0x43A047}, {"blue", 0x1E88E5},
        {"yellow", 0xFDD835}, {"orange", 0xFB8C00}, {"pink", 0xF48FB1}, {"purple", 0x8E24AA}, {"gray", 0x9E9E9E},
        {"grey", 0x9E9E9E}};
    for (const auto& [name, rgb] : names) {
        if (lower == name) return Color{rgb, 1.0};
    }
    if (lower == "transparent") return Color{0, 0.0};
    if (lower.rfind("hsl", 0) == 0) {
        auto open = lower.find('('), close = lower.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open) return std::nullopt;
        std::string inner = lower.substr(open + 1, close - open - 1);
        std::replace(inner.begin(), inner.end(), '%', ' ');
        std::replace(inner.begin(), inner.end(), ',', ' ');
        std::istringstream in(inner);
        std::vector<double> parts;
        double d;
        while (in >> d) parts.push_back(d);
        if (!in.eof() || (parts.size() != 3 && parts.size() != 4)) return std::nullopt;
        Color c{hslToRgb(parts[0], parts[1], parts[2]), 1.0};
        if (parts.size() == 4) c.alpha = std::clamp(parts[3], 0.0, 1.0);
        return c;
    }
    std::string_view digits = lower;
    if (digits.rfind('#', 0) == 0) digits.remove_prefix(1);
    else if (digits.rfind("0x", 0) == 0) digits.remove_prefix(2);
    else return std::nullopt;
    auto value = hexDigits(digits);
    if (!value) return std::nullopt;
    switch (digits.size()) {
        case 3: {
            std::uint32_t r = (*value >> 8) & 0xF, g = (*value >> 4) & 0xF, b = *value & 0xF;
            return Color{(r * 17) << 16 | (g * 17) << 8 | (b * 17), 1.0};
        }
        case 6: return Color{*value, 1.0};
        case 8: return Color{*value >> 8, (*value & 0xFF) / 255.0};
        default: return std::nullopt;
    }
}

void SymbolParser::parsePath(const Json& path, Graphics& g, const std::string& where) {
    // Either a list of ["moveTo", x, y] steps or a text "M 0 0 L 10 0 Q 15 5 10 10 Z".
    Point start, pen;
    auto moveTo = [&](double x, double y) { g.moveTo(x, y); start = pen = {x, y}; };
    auto lineTo = [&](double x, double y) { g.lineTo(x, y); pen = {x, y}; };
    auto curveTo = [&](double cx, double cy, double x, double y) { g.curveTo(cx, cy, x, y); pen = {x, y}; };
    if (path.is_string()) {
        std::string s = path.get<std::string>();
        std::replace(s.begin(), s.end(), ',', ' ');
        std::vector<std::string> tokens;
        std::string token;
        for (char c : s) {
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
        auto num = [&](double& out) {
            if (i >= tokens.size()) return false;
            char* end = nullptr;
            out = std::strtod(tokens[i].c_str(), &end);
            if (end == tokens[i].c_str() || *end != '\0') return false;
            ++i;
            return true;
        };
        while (i < tokens.size()) {
            const std::string& t = tokens[i];
            if (t.size() == 1 && std::isalpha(static_cast<unsigned char>(t[0]))) {
                cmd = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
                ++i;
                if (cmd == 'Z') {
                    lineTo(start.x, start.y);
                    continue;
                }
            }
            double a, b, c, d;
            bool ok = true;
            switch (cmd) {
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
        if (op == "moveTo" && n.size() == 2) moveTo(n[0], n[1]);
        else if (op == "lineTo" && n.size() == 2) lineTo(n[0], n[1]);
        else if (op == "curveTo" && n.size() == 4) curveTo(n[0], n[1], n[2], n[3]);
        else if (op == "close" && n.empty()) lineTo(start.x, start.y);
        else bad();
    }
    (void)pen;
}

void SymbolParser::parseDrawingOp(const Json& op, Graphics& g, const std::string& where) {
    if (!op.is_object()) {
        error(where, "a drawing step must be an object, not " + describe(op));
        return;
    }
    checkKeys(op, where, {"fill", "fillAlpha", "gradient", "line", "rect", "roundRect", "circle", "ellipse", "path",
                          "moveTo", "lineTo", "curveTo", "endFill"});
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
    std::vector<double> rect, round, circle, ellipse;
    if (op.contains("rect")) { rect = numbers("rect", 4, 4); if (!rect.empty()) shapeBox = Rectangle{rect[0], rect[1], rect[2], rect[3]}; }
    if (op.contains("roundRect")) { round = numbers("roundRect", 5, 6); if (!round.empty()) shapeBox = Rectangle{round[0], round[1], round[2], round[3]}; }
    if (op.contains("circle")) { circle = numbers("circle", 3, 3); if (!circle.empty()) shapeBox = Rectangle{circle[0] - circle[2], circle[1] - circle[2], 2 * circle[2], 2 * circle[2]}; }
    if (op.contains("ellipse")) { ellipse = numbers("ellipse", 4, 4); if (!ellipse.empty()) shapeBox = Rectangle{ellipse[0], ellipse[1], ellipse[2], ellipse[3]}; }

    if (op.contains("line")) {
        const Json& l = op["line"];
        if (isNone(l)) {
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
            double alpha = number(l, "alpha", where).value_or(c.alpha);
            CapsStyle caps = CapsStyle::Round;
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
            g.beginFill(c->rgb, number(op, "fillAlpha", where).value_or(c->alpha));
        } else {
            error(where, "fill " + f.dump() + " is not a colour");
        }
    }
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
            auto list = [&](const char* key, std::vector<double>& out) {
                if (!gr.contains(key)) return;
                const Json& a = gr[key];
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
            if (!colors.empty()) {
                g.beginGradientFill(type, colors, alphas, ratios, gradientBox(box.x, box.y, box.width, box.height, rotation));
            }
        }
    }
    if (!rect.empty()) g.drawRect(rect[0], rect[1], rect[2], rect[3]);
    if (!round.empty()) g.drawRoundRect(round[0], round[1], round[2], round[3], round[4], round.size() > 5 ? round[5] : -1);
    if (!circle.empty()) g.drawCircle(circle[0], circle[1], circle[2]);
    if (!ellipse.empty()) g.drawEllipse(ellipse[0], ellipse[1], ellipse[2], ellipse[3]);
    if (op.contains("path")) parsePath(op["path"], g, where);
    if (op.contains("moveTo")) { auto n = numbers("moveTo", 2, 2); if (!n.empty()) g.moveTo(n[0], n[1]); }
    if (op.contains("lineTo")) { auto n = numbers("lineTo", 2, 2); if (!n.empty()) g.lineTo(n[0], n[1]); }
    if (op.contains("curveTo")) { auto n = numbers("curveTo", 4, 4); if (!n.empty()) g.curveTo(n[0], n[1], n[2], n[3]); }
    if (op.contains("endFill")) g.endFill();
}

std::vector<GraphicsCommand> SymbolParser::parseDrawing(const Json& ops, const std::string& where) {
    Graphics g;
    if (ops.is_object()) {
        parseDrawingOp(ops, g, where);
    } else if (ops.is_array()) {
        for (std::size_t i = 0; i < ops.size(); ++i) parseDrawingOp(ops[i], g, (where.empty() ? "" : where + " ") + "drawing[" + std::to_string(i) + "]");
    } else {
        error(where, "\"drawing\" must be a list of steps");
    }
    if (!g.empty()) g.endFill();
    return g.readGraphicsData();
}

void SymbolParser::parseProps(const Json& obj, ElementProps& p, const std::string& where) {
    if (auto v = number(obj, "x", where)) p.x = v;
    if (auto v = number(obj, "y", where)) p.y = v;
    if (auto v = number(obj, "scale", where)) p.scaleX = p.scaleY = v;
    if (auto v = number(obj, "scaleX", where)) p.scaleX = v;
    if (auto v = number(obj, "scaleY", where)) p.scaleY = v;
    if (auto v = number(obj, "rotation", where)) p.rotation = v;
    if (auto v = number(obj, "alpha", where)) p.alpha = v;
    if (auto v = boolean(obj, "visible", where)) p.visible = v;
}

void SymbolParser::parseText(const Json& obj, TextDef& out, const std::string& where) {
    out.text = text(obj, "text", where).value_or("");
    if (auto v = text(obj, "font", where)) out.format.font = v;
    if (auto v = number(obj, "size", where)) out.format.size = v;
    if (obj.contains("color")) {
        if (auto c = parseColor(obj["color"])) out.format.color = c->rgb;
        else error(where, "text colour " + obj["color"].dump() + " is not a colour");
    }
    if (auto v = boolean(obj, "bold", where)) out.format.bold = v;
    if (auto v = boolean(obj, "italic", where)) out.format.italic = v;
    if (auto v = number(obj, "leading", where)) out.format.leading = v;
    if (auto v = number(obj, "letterSpacing", where)) out.format.letterSpacing = v;
    if (auto v = text(obj, "align", where)) {
        if (*v == "left") out.format.align = TextAlign::Left;
        else if (*v == "center" || *v == "centre") out.format.align = TextAlign::Center;
        else if (*v == "right") out.format.align = TextAlign::Right;
        else if (*v == "justify") out.format.align = TextAlign::Justify;
        else error(where, "align \"" + *v + "\" is not left, center, right or justify");
    }
    if (auto v = number(obj, "width", where)) out.width = *v;
    if (auto v = number(obj, "height", where)) out.height = *v;
    if (auto v = boolean(obj, "multiline", where)) out.multiline = *v;
    if (auto v = boolean(obj, "wordWrap", where)) out.wordWrap = *v;
    if (auto v = text(obj, "autoSize", where)) {
        if (*v == "none") out.autoSize = TextFieldAutoSize::None;
        else if (*v == "left") out.autoSize = TextFieldAutoSize::Left;
        else if (*v == "center" || *v == "centre") out.autoSize = TextFieldAutoSize::Center;
        else if (*v == "right") out.autoSize = TextFieldAutoSize::Right;
        else error(where, "autoSize \"" + *v + "\" is not none, left, center or right");
    }
}

void SymbolParser::parseKeyframes(const Json& json, ElementDef& e, const std::string& where) {
    auto one = [&](const Json& k, int frame, const std::string& at) {
        if (!k.is_object()) {
            error(at, "a keyframe must be an object");
            return;
        }
        checkKeys(k, at, {"frame", "x", "y", "scale", "scaleX", "scaleY", "rotation", "alpha", "visible", "tween"});
        if (frame <= 0) return;
        Keyframe kf;
        kf.frame = frame;
        parseProps(k, kf.props, at);
        kf.tween = boolean(k, "tween", at).value_or(false);
        auto same = std::find_if(e.keyframes.begin(), e.keyframes.end(), [&](const Keyframe& o) { return o.frame == frame; });
        if (same != e.keyframes.end()) {
            error(at, "two keyframes on frame " + std::to_string(frame));
            return;
        }
        e.keyframes.push_back(std::move(kf));
    };
    if (json.is_object()) {
        for (const auto& [key, k] : json.items()) one(k, frameOf(key, where), where + " keyframe \"" + key + "\"");
    } else if (json.is_array()) {
        for (const Json& k : json) {
            int frame = 0;
            if (k.is_object() && k.contains("frame")) {
                const Json& f = k["frame"];
                frame = f.is_number_integer() ? frameOf(std::to_string(f.get<long long>()), where)
                        : f.is_string()       ? frameOf(f.get<std::string>(), where)
                                              : 0;
            }
            if (frame <= 0) error(where, "a keyframe in a list needs \"frame\"");
            one(k, frame, where + " keyframe " + std::to_string(frame));
        }
    } else {
        error(where, "\"keyframes\" must be an object keyed by frame, or a list");
    }
    std::sort(e.keyframes.begin(), e.keyframes.end(), [](const Keyframe& a, const Keyframe& b) { return a.frame < b.frame; });
}

std::optional<ElementDef> SymbolParser::parseElement(const Json& json, const std::string& where0, bool timeline) {
    if (!json.is_object()) {
        error(where0, "an element must be an object, not " + describe(json));
        return std::nullopt;
    }
    ElementDef e;
    std::string where = where0;
    if (auto n = text(json, "name", where0)) {
        e.name = *n;
        where += " (\"" + e.name + "\")";
    }
    int contents = 0;
    for (const char* k : {"symbol", "text", "image", "children", "drawing"}) contents += json.contains(k) ? 1 : 0;
    if (json.contains("children") && json.contains("drawing")) --contents;  // a container with a drawing of its own
    if (contents > 1) error(where, "an element is one of symbol, text, image, children or drawing");

    if (json.contains("symbol")) {
        e.kind = ElementDef::Kind::Instance;
        e.symbol = text(json, "symbol", where).value_or("");
        checkKeys(json, where, {"name", "symbol", "x", "y", "scale", "scaleX", "scaleY", "rotation", "alpha", "visible",
                                "mouseEnabled", "frames", "keyframes"});
    } else if (json.contains("text")) {
        e.kind = ElementDef::Kind::Text;
        parseText(json, e.text, where);
        checkKeys(json, where, {"name", "text", "font", "size", "color", "bold", "italic", "leading", "letterSpacing",
                                "align", "width", "height", "multiline", "wordWrap", "autoSize", "x", "y", "scale",
                                "scaleX", "scaleY", "rotation", "alpha", "visible", "mouseEnabled", "frames", "keyframes"});
    } else if (json.contains("image")) {
        e.kind = ElementDef::Kind::Image;
        e.imagePath = text(json, "image", where).value_or("");
        checkKeys(json, where, {"name", "image", "x", "y", "scale", "scaleX", "scaleY", "rotation", "alpha", "visible",
                                "mouseEnabled", "frames", "keyframes"});
        if (!e.imagePath.empty()) {
            auto it = images_.find(e.imagePath);
            if (it == images_.end()) {
                ImageError why;
                std::string full = assets_.empty() ? e.imagePath : assets_ + "/" + e.imagePath;
                auto data = BitmapData::loadFile(full, &why);
                it = images_.emplace(e.imagePath, data).first;
                if (!data) error(where, "image \"" + e.imagePath + "\" could not be loaded (" + why.message + ")");
            } else if (!it->second) {
                error(where, "image \"" + e.imagePath + "\" could not be loaded");
            }
            e.image = it->second;
        }
    } else if (json.contains("children")) {
        e.kind = ElementDef::Kind::Container;
        checkKeys(json, where, {"name", "children", "drawing", "x", "y", "scale", "scaleX", "scaleY", "rotation",
                                "alpha", "visible", "mouseEnabled", "frames", "keyframes"});
        if (json.contains("drawing")) e.drawing = parseDrawing(json["drawing"], where);
        const Json& ch = json["children"];
        if (!ch.is_array()) {
            error(where, "\"children\" must be a list");
        } else {
            for (std::size_t i = 0; i < ch.size(); ++i) {
                if (auto c = parseElement(ch[i], where + " children[" + std::to_string(i) + "]", false)) {
                    e.children.push_back(std::move(*c));
                }
            }
        }
    } else if (json.contains("drawing")) {
        e.kind = ElementDef::Kind::Drawing;
        checkKeys(json, where, {"name", "drawing", "x", "y", "scale", "scaleX", "scaleY", "rotation", "alpha",
                                "visible", "mouseEnabled", "frames", "keyframes"});
        e.drawing = parseDrawing(json["drawing"], where);
    } else {
        error(where, "an element needs one of symbol, text, image, children or drawing");
        return std::nullopt;
    }
    parseProps(json, e.props, where);
    e.mouseEnabled = boolean(json, "mouseEnabled", where).value_or(true);

    if ((json.contains("frames") || json.contains("keyframes")) && !timeline) {
        error(where, "\"frames\" and \"keyframes\" belong to children of a movieclip symbol");
        return e;
    }
    if (json.contains("frames")) {
        const Json& f = json["frames"];
        auto frameValue = [&](const Json& v) {
            if (v.is_number_integer()) return frameOf(std::to_string(v.get<long long>()), where);
            if (v.is_string()) return frameOf(v.get<std::string>(), where);
            return 0;
        };
        if (f.is_array() && f.size() == 2) {
            e.spanFrom = frameValue(f[0]);
            e.spanTo = frameValue(f[1]);
        } else if (f.is_number_integer() || f.is_string()) {
            e.spanFrom = e.spanTo = frameValue(f);
        }
        if (e.spanFrom <= 0 || e.spanTo < e.spanFrom) {
            error(where, "\"frames\" must be [first, last] frames (numbers or labels), first <= last");
            e.spanFrom = e.spanTo = 0;
        }
    }
    if (json.contains("keyframes")) parseKeyframes(json["keyframes"], e, where);
    return e;
}

std::optional<FrameAction> SymbolParser::parseAction(const Json& json, const std::string& where) {
    FrameAction a;
    if (json.is_string()) {
        std::string s = json.get<std::string>();
        if (s == "stop") a.kind = FrameAction::Kind::Stop;
        else if (s == "play") a.kind = FrameAction::Kind::Play;
        else if (s == "removeSelf") a.kind = FrameAction::Kind::RemoveSelf;
        else {
            error(where, "action \"" + s + "\" is not stop, play or removeSelf");
            return std::nullopt;
        }
        return a;
    }
    if (!json.is_object()) {
        error(where, "an action must be a text or an object");
        return std::nullopt;
    }
    checkKeys(json, where, {"stop", "play", "gotoAndPlay", "gotoAndStop", "dispatch", "bubbles", "set", "value",
                            "removeSelf", "script", "target"});
    a.target = text(json, "target", where).value_or("");
    int verbs = 0;
    for (const char* k : {"stop", "play", "gotoAndPlay", "gotoAndStop", "dispatch", "set", "removeSelf", "script"}) {
        verbs += json.contains(k) ? 1 : 0;
    }
    if (verbs != 1) {
        error(where, "an action has exactly one of stop, play, gotoAndPlay, gotoAndStop, dispatch, set, removeSelf, script");
        return std::nullopt;
    }
    auto gotoTarget = [&](const char* key) -> bool {
        const Json& f = json[key];
        if (f.is_number_integer() && f.get<long long>() >= 1) a.frame = Value(f.get<long long>());
        else if (f.is_string()) a.frame = Value(f.get<std::string>());
        else {
            error(where, "\"" + std::string(key) + "\" takes a frame number or a label");
            return false;
        }
        return true;
    };
    if (json.contains("stop")) a.kind = FrameAction::Kind::Stop;
    else if (json.contains("play")) a.kind = FrameAction::Kind::Play;
    else if (json.contains("removeSelf")) a.kind = FrameAction::Kind::RemoveSelf;
    else if (json.contains("gotoAndPlay")) {
        a.kind = FrameAction::Kind::GotoAndPlay;
        if (!gotoTarget("gotoAndPlay")) return std::nullopt;
    } else if (json.contains("gotoAndStop")) {
        a.kind = FrameAction::Kind::GotoAndStop;
        if (!gotoTarget("gotoAndStop")) return std::nullopt;
    } else if (json.contains("dispatch")) {
        a.kind = FrameAction::Kind::Dispatch;
        auto t = text(json, "dispatch", where);
        if (!t || t->empty()) return std::nullopt;
        a.name = *t;
        a.bubbles = boolean(json, "bubbles", where).value_or(false);
    } else if (json.contains("set")) {
        a.kind = FrameAction::Kind::Set;
        auto t = text(json, "set", where);
        if (!t || t->empty() || !json.contains("value")) {
            error(where, "\"set\" takes a property name and a \"value\"");
            return std::nullopt;
        }
        a.name = *t;
        const Json& v = json["value"];
        if (v.is_boolean()) a.value = Value(v.get<bool>());
        else if (v.is_number_integer()) a.value = Value(v.get<long long>());
        else if (v.is_number()) a.value = Value(v.get<double>());
        else if (v.is_string()) a.value = Value(v.get<std::string>());
        else {
            error(where, "a \"set\" value is a number, a text or true/false");
            return std::nullopt;
        }
    } else if (json.contains("script")) {
        a.kind = FrameAction::Kind::Script;
        auto t = text(json, "script", where);
        if (!t || t->empty()) return std::nullopt;
        a.name = *t;
    }
    return a;
}

int SymbolParser::lastFrameUsed(const ElementDef& e) const {
    int last = e.spanTo;
    for (const auto& k : e.keyframes) last = std::max(last, k.frame);
    return last;
}

SymbolDefinitionPtr SymbolParser::parse(const std::string& name, const Json& json) {
    symbol_ = name;
    auto def = std::make_shared<SymbolDefinition>();
    current_ = def.get();
    def->name = name;
    def->file = file_;
    if (!json.is_object()) {
        error("", "a symbol must be an object, not " + describe(json));
        return nullptr;
    }
    checkKeys(json, "", {"kind", "drawing", "children", "frames", "labels", "actions", "up", "over", "down", "hit"});
    if (auto k = text(json, "kind", "")) {
        if (*k == "movieclip") def->kind = SymbolDefinition::Kind::MovieClip;
        else if (*k == "sprite") def->kind = SymbolDefinition::Kind::Sprite;
        else if (*k == "shape") def->kind = SymbolDefinition::Kind::Shape;
        else if (*k == "button") def->kind = SymbolDefinition::Kind::Button;
        else error("", "kind \"" + *k + "\" is not movieclip, sprite, shape or button");
    }
    const bool clip = def->kind == SymbolDefinition::Kind::MovieClip;
    int explicitFrames = 0;
    if (json.contains("frames")) {
        const Json& f = json["frames"];
        if (f.is_number_integer() && f.get<long long>() >= 1 && f.get<long long>() <= 100000) {
            explicitFrames = static_cast<int>(f.get<long long>());
        } else {
            error("", "\"frames\" must be a whole number of frames, at least 1");
        }
    }
    if (json.contains("labels")) {
        const Json& l = json["labels"];
        if (!l.is_object()) {
            error("", "\"labels\" must be an object of label: frame");
        } else {
            for (const auto& [label, frame] : l.items()) {
                if (frame.is_number_integer() && frame.get<long long>() >= 1 && frame.get<long long>() <= 100000) {
                    def->labels.emplace_back(label, static_cast<int>(frame.get<long long>()));
                } else {
                    error("labels", "label \"" + label + "\" needs a frame number from 1");
                }
            }
        }
    }
    if (json.contains("drawing")) def->drawing = parseDrawing(json["drawing"], "");
    if (json.contains("children")) {
        const Json& ch = json["children"];
        if (def->kind == SymbolDefinition::Kind::Shape) {
            error("", "a shape symbol has a drawing only, no children");
        } else if (!ch.is_array()) {
            error("", "\"children\" must be a list");
        } else {
            for (std::size_t i = 0; i < ch.size(); ++i) {
                if (auto e = parseElement(ch[i], "children[" + std::to_string(i) + "]", clip)) {
                    def->children.push_back(std::move(*e));
                }
            }
        }
    }
    for (const char* state : {"up", "over", "down", "hit"}) {
        if (!json.contains(state)) continue;
        if (def->kind != SymbolDefinition::Kind::Button) {
            error("", "\"" + std::string(state) + "\" belongs to button symbols");
            continue;
        }
        auto e = parseElement(json[state], state, false);
        std::string s = state;
        if (s == "up") def->up = std::move(e);
        else if (s == "over") def->over = std::move(e);
        else if (s == "down") def->down = std::move(e);
        else def->hit = std::move(e);
    }
    if (def->kind == SymbolDefinition::Kind::Button && !def->up) error("", "a button needs an \"up\" state");
    if (json.contains("actions")) {
        const Json& acts = json["actions"];
        if (!clip) {
            error("", "\"actions\" belong to movieclip symbols");
        } else if (!acts.is_object()) {
            error("", "\"actions\" must be an object keyed by frame");
        } else {
            for (const auto& [key, list] : acts.items()) {
                int frame = frameOf(key, "actions");
                if (frame <= 0) continue;
                std::string where = "actions \"" + key + "\"";
                auto& out = def->actions[frame];
                if (list.is_array()) {
                    for (const Json& a : list) {
                        if (auto parsed = parseAction(a, where)) out.push_back(std::move(*parsed));
                    }
                } else if (auto parsed = parseAction(list, where)) {
                    out.push_back(std::move(*parsed));
                }
            }
        }
    }

    int used = 1;
    for (const auto& [label, frame] : def->labels) used = std::max(used, frame);
    for (const auto& [frame, list] : def->actions) used = std::max(used, frame);
    for (const auto& e : def->children) used = std::max(used, lastFrameUsed(e));
    if (explicitFrames > 0 && used > explicitFrames) {
        error("", "frame " + std::to_string(used) + " is used but the symbol has " + std::to_string(explicitFrames) +
                      " frames");
    }
    def->totalFrames = clip ? (explicitFrames > 0 ? explicitFrames : used) : 1;
    def->animated = clip && (def->totalFrames > 1 || !def->actions.empty() ||
                             std::any_of(def->children.begin(), def->children.end(), [](const ElementDef& e) {
                                 return e.spanFrom > 0 || !e.keyframes.empty();
                             }));
    current_ = nullptr;
    return def;
}

}  // namespace platform
