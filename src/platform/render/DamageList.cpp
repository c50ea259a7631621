/*
 * Gathers changed rectangles with add(), then simplify() cuts them to the screen and reduces them
 * to a short list for clipping. Until simplify() has run, the list may reach outside the screen
 * and hold any number of pieces. Overlaps count twice in area().
 */
#include "platform/render/DamageList.h"

namespace platform {

void DamageList::add(const DeviceRect& r) {
    if (!r.empty()) rects_.push_back(r);
}

void DamageList::clear() {
    rects_.clear();
    full_ = false;
}

std::int64_t DamageList::area() const {
    std::int64_t a = 0;
    for (const auto& r : rects_) a += r.area();
    return a;
}

DeviceRect DamageList::bounds() const {
    DeviceRect b;
    for (const auto& r : rects_) b = b.united(r);
    return b;
}

// The rectangles join the context's current path, so none should be pending. An empty list gives
// an empty clip, and nothing is drawn.
void DamageList::clip(cairo_t* cr) const {
    for (const auto& r : rects_) cairo_rectangle(cr, r.x0, r.y0, r.width(), r.height());
    cairo_clip(cr);
}

bool DamageList::intersects(const DeviceRect& r) const {
    for (const auto& d : rects_) {
        if (d.intersects(r)) return true;
    }
    return false;
}

void DamageList::simplify(const DeviceRect& screen) {
    std::vector<DeviceRect> in;
    in.reserve(rects_.size());
    for (const auto& r : rects_) {
        DeviceRect c = r.intersected(screen);
        if (!c.empty()) in.push_back(c);
    }
    rects_.clear();
    if (in.empty()) return;
    // Many small pieces: their bounds are as good and much cheaper to merge.
    if (in.size() > 64) {
        DeviceRect b;
        for (const auto& r : in) b = b.united(r);
        in.assign(1, b);
    }
    // Pixels of the joint bounds that neither rectangle covers. Two 10 by 10 squares side by side
    // give 200 - 100 - 100 + 0 = 0; overlapping by a 5 by 5 corner they give 225 - 200 + 25 = 50
    // and are not joined in the first pass.
    auto waste = [](const DeviceRect& a, const DeviceRect& b) {
        return a.united(b).area() - a.area() - b.area() + a.intersected(b).area();
    };
    // Pieces that overlap or touch cost nothing to join.
    for (bool merged = true; merged;) {
        merged = false;
        // Starts over after each join, because the grown rectangle may now join one already
        // compared.
        for (std::size_t i = 0; i < in.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < in.size(); ++j) {
                if (in[i].contains(in[j]) || waste(in[i], in[j]) <= 0) {
                    in[i] = in[i].united(in[j]);
                    in.erase(in.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
            }
        }
    }
    while (in.size() > MAX_RECTS) {
        std::size_t bi = 0, bj = 1;
        std::int64_t best = -1;
        for (std::size_t i = 0; i < in.size(); ++i) {
            for (std::size_t j = i + 1; j < in.size(); ++j) {
                std::int64_t w = waste(in[i], in[j]);
                if (best < 0 || w < best) {
                    best = w;
                    bi = i;
                    bj = j;
                }
            }
        }
        in[bi] = in[bi].united(in[bj]);
        in.erase(in.begin() + static_cast<std::ptrdiff_t>(bj));
    }
    std::int64_t total = 0;
    for (const auto& r : in) total += r.area();
    // From 70 percent of the screen on, the whole screen is taken: 7000 pixels of a 100 by 100
    // one.
    if (total * 10 >= screen.area() * 7) {
        in.assign(1, screen);
        full_ = true;
    }
    rects_ = std::move(in);
}

}  // namespace platform
