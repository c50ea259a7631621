/*
 * Runs the app without a window, on a virtual clock that it sets itself. advance and settleNetwork
 * both go through stepFrame, which picks up a changed frame rate, sets the clock to the frame's
 * start and runs one frame. Taps and keys go to the input dispatcher without stepping a frame.
 * centreOf turns an instance path into a stage point, which tapName then taps. Rendering draws the
 * stage as it stands into Cairo surfaces of full-screen size.
 */
#include "platform/host/HeadlessHost.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/InputDispatcher.h"
#include "platform/display/NativeLayer.h"
#include "platform/net/HttpClient.h"
#include "platform/time/FrameQueue.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

// A hidden ancestor hides everything below it, so the walk goes up to the root.
bool effectivelyVisible(const DisplayObject& o) {
    for (const DisplayObject* p = &o; p; p = p->parent()) {
        if (!p->visible()) return false;
    }
    return true;
}

// Every object named name in root's subtree, in drawing order (the last is on top).
void collectNamed(const DisplayObject& root, std::string_view name, std::vector<DisplayObjectPtr>& out) {
    // An object that is not a container ends the recursion. root's own name is never tested, only
    // those of its descendants.
    const auto* c = dynamic_cast<const DisplayObjectContainer*>(&root);
    if (!c) return;
    for (const auto& child : c->children()) {
        if (child->name() == name) out.push_back(child);
        collectNamed(*child, name, out);
    }
}

// Every visible object at an instance path within root ("a.b": b inside a), in drawing order
// (the last is on top).
std::vector<DisplayObjectPtr> visibleAt(const DisplayObjectPtr& root, std::string_view path) {
    // Each part of the path replaces the scope with its matches at any depth. For "a.b" the first
    // pass finds the visible objects named a under root, the second those named b under any of
    // them.
    std::vector<DisplayObjectPtr> scope{root};
    while (!path.empty()) {
        auto dot = path.find('.');
        std::string_view part = path.substr(0, dot);
        path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
        // An empty part, as in "a..b", matches nothing.
        if (part.empty()) return {};
        std::vector<DisplayObjectPtr> found;
        for (const auto& s : scope) collectNamed(*s, part, found);
        std::erase_if(found, [](const DisplayObjectPtr& o) { return !effectivelyVisible(*o); });
        if (found.empty()) return {};
        scope = std::move(found);
    }
    // An empty path leaves root alone in the scope, which counts as no match.
    if (scope.size() == 1 && scope.front() == root) return {};
    return scope;
}

Point middle(const Rectangle& b) { return {b.x + b.width / 2.0, b.y + b.height / 2.0}; }

// A press at the object's middle reaches it (or what it holds): nothing else covers it there.
bool reachable(Stage& stage, const DisplayObjectPtr& object) {
    // The bounds are taken in the stage's space, so their middle is a stage point.
    const DisplayObjectPtr hit = InputDispatcher::hitTarget(stage, middle(object->getBounds(&stage)));
    for (const DisplayObject* at = hit.get(); at; at = at->parent()) {
        if (at == object.get()) return true;
    }
    // Shapes and bitmaps are not targets: a press on one goes to its container.
    return hit && !dynamic_cast<const DisplayObjectContainer*>(object.get()) && hit.get() == object->parent();
}

}  // namespace

HeadlessHost::HeadlessHost(Options options) : runtime_(std::move(options), Clock::Kind::Virtual) {
    rate_ = runtime_.stage().frameRate();
}

// Start of frame k in milliseconds, worked out from the base and not by adding rounded steps, so
// rounding errors do not pile up. At 30 frames a second from base 0, frames start at 0, 33, 66 and
// 100.
std::int64_t HeadlessHost::frameStart(std::uint64_t k) const {
    // The subtraction below is unsigned and would wrap for a k before the base.
    if (k < baseIndex_) return 0;
    return baseTime_ + static_cast<std::int64_t>(std::floor(static_cast<double>(k - baseIndex_) * 1000.0 / rate_));
}

void HeadlessHost::syncRate() {
    const double rate = runtime_.stage().frameRate();
    if (rate == rate_) return;
    // Count frames anew from the next one, no earlier than now.
    baseTime_ = std::max(now_, frameStart(next_));
    // These change only after frameStart has used the old base and rate. If the rate goes from 30
    // to 60 when frame 3 is due at 100, frame 3 stays at 100 and frame 4 starts at 116.
    baseIndex_ = next_;
    rate_ = rate;
}

void HeadlessHost::stepFrame() {
    syncRate();
    // Time never runs backwards: a frame whose start has already passed runs at now_.
    now_ = std::max(now_, frameStart(next_));
    runtime_.clock().setVirtualTime(now_);
    ++next_;
    runtime_.runFrame();
}

// limitMs is real time, as the virtual clock stands still while requests are in flight. Frames
// step only once none is, and the loop repeats because a frame may start new requests.
bool HeadlessHost::settleNetwork(int limitMs) {
    auto& client = HttpClient::shared();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (client.pending() > 0 || FrameQueue::pending() > 0) {
        while (client.inFlight() > 0) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        stepFrame();
    }
    return true;
}

void HeadlessHost::advance(std::int64_t ms) {
    if (ms < 0) return;
    const std::int64_t target = now_ + ms;
    for (;;) {
        // Checked on each pass, since code run by a frame may change the rate and so the next
        // start.
        syncRate();
        if (frameStart(next_) > target) break;
        stepFrame();
    }
    // Time ends exactly at the target, even between frames. With frames due at 0, 33, 66 and 100,
    // advancing from 0 to 70 runs the first three and leaves the clock at 70.
    now_ = target;
    runtime_.clock().setVirtualTime(now_);
}

void HeadlessHost::setDevice(int w, int h) {
    if (w <= 0 || h <= 0) return;
    runtime_.stage().setDeviceSize(w, h);
}

// No frame runs between press and release, so both fall at the same virtual time.
void HeadlessHost::tap(double x, double y) {
    press(x, y);
    release(x, y);
}

void HeadlessHost::press(double x, double y) { input().press({x, y}); }
void HeadlessHost::move(double x, double y) { input().move({x, y}); }
void HeadlessHost::release(double x, double y) { input().release({x, y}); }

void HeadlessHost::key(int keyCode, int charCode) {
    input().keyDown(keyCode, charCode);
    input().keyUp(keyCode, charCode);
}

bool HeadlessHost::zoom(double x, double y, double factor) { return input().zoom({x, y}, factor); }
bool HeadlessHost::rotate(double x, double y, double degrees) { return input().rotate({x, y}, degrees); }
void HeadlessHost::activate() { input().activate(); }
void HeadlessHost::deactivate() { input().deactivate(); }

bool HeadlessHost::centreOf(std::string_view path, Point& centre) const {
    // Native views lie above the stage: they are looked at first.
    const Stage& stage = *runtime_.stagePtr();
    const auto& layer = stage.nativeLayer();
    // Without a layer the list is empty and the search goes on to the stage. The middle is
    // converted from device to stage coordinates, which tap expects.
    if (const auto views = layer ? visibleAt(layer, path) : std::vector<DisplayObjectPtr>{}; !views.empty()) {
        centre = stage.deviceToStage(middle(views.back()->getBounds(layer.get())));
        return true;
    }
    // On the stage, the topmost one that a tap there reaches: with a name used twice, one
    // covered by something else (a folded menu's button under the menu button) gives way.
    const auto found = visibleAt(runtime_.stagePtr(), path);
    if (found.empty()) return false;
    // The topmost match stands when a tap reaches none of them, so a visible object still yields a
    // point.
    DisplayObjectPtr top = found.back();
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        if (reachable(*runtime_.stagePtr(), *it)) {
            top = *it;
            break;
        }
    }
    centre = middle(top->getBounds(runtime_.stagePtr().get()));
    return true;
}

bool HeadlessHost::tapName(std::string_view path) {
    Point c;
    if (!centreOf(path, c)) return false;
    tap(c.x, c.y);
    return true;
}

// Draws into a new surface owned by the caller, leaving the one renderFrame keeps as it is.
HeadlessHost::Surface HeadlessHost::renderToSurface() {
    const Stage& s = runtime_.stage();
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, s.fullScreenWidth(), s.fullScreenHeight()));
    runtime_.renderer().renderStage(s, surface.get(), 0x000000);
    cairo_surface_flush(surface.get());
    return surface;
}

const DamageList& HeadlessHost::renderFrame() {
    const Stage& s = runtime_.stage();
    // The surface is kept between calls and replaced only when the stage's full-screen size has
    // changed.
    if (!frame_ || cairo_image_surface_get_width(frame_.get()) != s.fullScreenWidth() ||
        cairo_image_surface_get_height(frame_.get()) != s.fullScreenHeight()) {
        frame_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, s.fullScreenWidth(), s.fullScreenHeight()));
    }
    return runtime_.renderer().renderFrame(runtime_.stage(), frame_.get(), 0x000000);
}

bool HeadlessHost::screenshot(const std::string& path) {
    // With ec a folder that cannot be made does not throw; the PNG write below then fails and is
    // logged.
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    Surface surface = renderToSurface();
    // Cairo reports a failed creation through the surface's status and not with a null pointer.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;
    cairo_status_t st = cairo_surface_write_to_png(surface.get(), path.c_str());
    if (st != CAIRO_STATUS_SUCCESS) {
        Log::write("screenshot: cannot write " + path + ": " + cairo_status_to_string(st));
        return false;
    }
    return true;
}

}  // namespace platform
