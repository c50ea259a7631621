// Frame costs of the real game, each printed as a ratio beside its goal: for the title, the
// village, the dress salon, the photo studio with 20 stickers and the memory game, at 720 x 1280
// and 1080 x 1920 (full redraw = every object drawn into a device-sized surface, as the window
// host does when everything changed):
// - the full redraw against a replay of the cairo calls it makes;
// - one small object moving against the full redraw;
// - a real idle frame (the whole frame step and draw on a settled screen) against a busy one;
// - the village panning and the studio with one sticker dragged against the full redraw;
// - the worst frame of the first 300 frames of an online start;
// - start-up to the first drawn title frame, and peak memory over the headless demo.
// Times are the best of several rounds of the mean over a dozen or more frames, the two sides
// of a ratio timed in turns, so that other work on the machine counts as little as it can.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "GameScene.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/host/Runtime.h"
#include "platform/net/ContentServerProcess.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Renderer.h"
#include "platform/time/FrameQueue.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// Two ways of making frames timed in turns, a round of each at a time, so that other work on
// the machine weighs on both alike: the best round's mean of each, in milliseconds. `before`
// runs ahead of each timed call without being counted (the game's own frame step, input).
struct Side {
    std::function<void()> before;
    std::function<void()> timed;
};
std::pair<double, double> paired(const Side& a, const Side& b, int frames = 12, int rounds = 15) {
    auto round = [&](const Side& s) {
        double total = 0;
        for (int i = 0; i < frames; ++i) {
            if (s.before) s.before();
            const auto t0 = Clock::now();
            s.timed();
            total += msSince(t0);
        }
        return total / frames;
    };
    round(a);
    round(b);
    double bestA = 1e9, bestB = 1e9;
    for (int r = 0; r < rounds; ++r) {
        bestA = std::min(bestA, round(a));
        bestB = std::min(bestB, round(b));
    }
    return {bestA, bestB};
}

struct Surface {
    cairo_surface_t* s;
    Surface(int w, int h) : s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)) {}
    ~Surface() { cairo_surface_destroy(s); }
};

struct Size {
    int w, h;
};
constexpr Size SIZES[] = {{720, 1280}, {1080, 1920}};
constexpr bench::Screen SCREENS[] = {bench::Screen::Title, bench::Screen::Village, bench::Screen::Dress,
                                     bench::Screen::Photo, bench::Screen::Memory};

// One figure at both sizes (NaN where it could not be taken).
struct Row {
    explicit Row(std::string n) : name(std::move(n)) {}
    std::string name;
    double value[2] = {NAN, NAN};
    std::string note[2];
};

void printRows(const std::string& title, const std::vector<Row>& rows, const std::string& goal, bool lowerIsBetter = true,
               double limit = 0) {
    std::printf("\n%s (goal %s)\n", title.c_str(), goal.c_str());
    std::printf("  %-22s %12s %12s\n", "", "720x1280", "1080x1920");
    for (const auto& r : rows) {
        std::printf("  %-22s", r.name.c_str());
        for (int i = 0; i < 2; ++i) {
            if (std::isnan(r.value[i])) {
                std::printf(" %12s", "-");
                continue;
            }
            const bool met = lowerIsBetter ? r.value[i] <= limit : r.value[i] >= limit;
            std::printf(" %9.3f %s", r.value[i], met ? "ok" : "NO");
        }
        for (int i = 0; i < 2; ++i) {
            if (!r.note[i].empty()) std::printf("   %s", r.note[i].c_str());
        }
        std::printf("\n");
    }
    std::fflush(stdout);
}

std::string ms(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f ms", v);
    return buf;
}

// The frame a window shows: the step, then the partial redraw.
struct Window {
    bench::GameScene& scene;
    Renderer& renderer;
    Surface target;
    explicit Window(bench::GameScene& s, Renderer& r) : scene(s), renderer(r), target(s.stage().fullScreenWidth(), s.stage().fullScreenHeight()) {
        renderer.renderFrame(scene.stage(), target.s);
    }
    void draw() { renderer.renderFrame(scene.stage(), target.s); }
};

struct ScreenFigures {
    double full = NAN, replay = NAN, smallMove = NAN, idle = NAN, busy = NAN, moving = NAN;
};

ScreenFigures measure(bench::Screen which, Size size) {
    ScreenFigures f;
    bench::GameScene scene(which, size.w, size.h);
    if (!scene.ready()) return f;
    Stage& stage = scene.stage();
    Surface full(size.w, size.h);
    Renderer exact;
    const Side fullRedraw{{}, [&] { exact.renderStage(stage, full.s); }};

    // The same cairo calls, recorded once and replayed.
    cairo_rectangle_t extents{0, 0, double(size.w), double(size.h)};
    cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    exact.renderStage(stage, recording);
    std::tie(f.full, f.replay) = paired(fullRedraw, {{}, [&] {
        cairo_t* cr = cairo_create(full.s);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, recording, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(full.s);
    }});
    cairo_surface_destroy(recording);

    // A real idle frame: the whole step and draw with nothing to do; a busy one draws everything.
    {
        Renderer r;
        Window window(scene, r);
        std::tie(f.idle, f.busy) = paired({{}, [&] {
            scene.host().stepFrame();
            window.draw();
        }}, {{}, [&] {
            scene.host().stepFrame();
            exact.renderStage(stage, full.s);
        }});
    }

    // One small object moving while the game runs.
    if (auto small = scene.smallObject()) {
        Renderer r;
        Window window(scene, r);
        const double x = small->x();
        int k = 0;
        f.smallMove = paired({[&] {
            scene.host().stepFrame();
            small->setX(x + (++k % 2 ? 3 : 0));
        }, [&] { window.draw(); }}, fullRedraw, 20).first;
        small->setX(x);
    }

    // The village panned by a finger; a sticker dragged over the studio.
    if (which == bench::Screen::Village || which == bench::Screen::Photo) {
        Renderer r;
        Window window(scene, r);
        auto& host = scene.host();
        Point from{600, 640};
        double step = -14, limit = 200;
        if (which == bench::Screen::Photo) {
            auto sticker = scene.topSticker();
            const Rectangle b = sticker->getBounds(&stage);
            from = {b.x + b.width / 2, b.y + b.height / 2};
            step = 6;
            limit = 60;
        }
        host.press(from.x, from.y);
        Point at = from;
        int frame = 0;
        f.moving = paired({[&] {
            host.stepFrame();
            if (std::abs(at.x + step - from.x) > limit) step = -step;
            at.x += step;
            at.y = from.y + ((++frame % 6) - 3) * (which == bench::Screen::Photo ? 2.0 : 0.0);
            host.move(at.x, at.y);
        }, [&] { window.draw(); }}, fullRedraw, 30).first;
        host.release(at.x, at.y);
    }
    return f;
}

void BM_GameFrameGoals(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<Row> ratio, small, idle, moving;
        std::vector<Row> times;
        for (auto which : SCREENS) {
            Row a(bench::screenName(which)), b(a.name), c(a.name), t(a.name);
            Row m(which == bench::Screen::Village ? "village while panning" : "photo, a sticker dragged");
            for (int i = 0; i < 2; ++i) {
                const ScreenFigures f = measure(which, SIZES[i]);
                a.value[i] = f.full / f.replay;
                b.value[i] = f.smallMove / f.full;
                c.value[i] = f.idle / f.busy;
                m.value[i] = f.moving / f.full;
                t.value[i] = f.full;
                t.note[i] = std::string(i ? "1080: " : "720: ") + "full " + ms(f.full) + ", replay " + ms(f.replay) +
                            ", idle " + ms(f.idle) + ", busy " + ms(f.busy);
            }
            ratio.push_back(a);
            small.push_back(b);
            idle.push_back(c);
            if (which == bench::Screen::Village || which == bench::Screen::Photo) moving.push_back(m);
            times.push_back(t);
        }
        std::printf("\nTimes per frame\n");
        for (const auto& t : times) std::printf("  %-14s %s; %s\n", t.name.c_str(), t.note[0].c_str(), t.note[1].c_str());
        printRows("Full redraw / replay of its recorded cairo calls", ratio, "<= 1.10", true, 1.10);
        printRows("One small object moving / full redraw", small, "<= 0.20", true, 0.20);
        printRows("Village panning, photo studio with a sticker dragged / today's full redraw", moving, "<= 0.50", true, 0.50);
        printRows("Real idle frame / busy frame", idle, "<= 0.05", true, 0.05);
    }
}
BENCHMARK(BM_GameFrameGoals)->Iterations(1)->Unit(benchmark::kMillisecond);

// The worst frame of the first 300 frames of an online start, the network's replies arriving
// between frames (waiting for them is not counted: a window's frame never waits): of the frames
// that load a gift picture, and of all of them.
void BM_OnlineStartGoal(benchmark::State& state) {
    for (auto _ : state) {
        for (int i = 0; i < 2; ++i) {
            support::GameHarness::Options o;
            o.deviceWidth = SIZES[i].w;
            o.deviceHeight = SIZES[i].h;
            o.gifts = true;
            support::GameHarness game(o);
            Renderer renderer;
            Surface target(SIZES[i].w, SIZES[i].h);
            struct Frame {
                double step = 0, draw = 0;
                int at = 0;
                bool loading = false;  // a gift picture was read and decoded in it
                [[nodiscard]] double total() const { return step + draw; }
            };
            std::vector<Frame> frames;
            auto& client = HttpClient::shared();
            for (int frame = 0; frame < 300; ++frame) {
                const auto deadline = Clock::now() + std::chrono::seconds(5);
                while (client.inFlight() > 0 && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                Frame f;
                f.at = frame;
                const std::size_t queued = FrameQueue::pending();
                auto t0 = Clock::now();
                game.host().stepFrame();
                f.step = msSince(t0);
                f.loading = FrameQueue::pending() < queued;
                t0 = Clock::now();
                renderer.renderFrame(game.stage(), target.s);
                f.draw = msSince(t0);
                frames.push_back(f);
            }
            auto worstOf = [&](bool loadingOnly) {
                const Frame* w = nullptr;
                for (const auto& f : frames) {
                    if ((!loadingOnly || f.loading) && (!w || f.total() > w->total())) w = &f;
                }
                return w;
            };
            int loaded = 0;
            for (const auto& f : frames) loaded += f.loading;
            const Frame* worst = worstOf(false);
            const Frame* loading = worstOf(true);
            std::printf("\nFirst 300 online frames at %dx%d (the gift pictures load in %d of them):\n", SIZES[i].w, SIZES[i].h, loaded);
            if (loading) {
                std::printf("  worst frame loading a picture: %.1f ms (frame %d: step %.1f + draw %.1f ms; goal <= 33 ms) %s\n",
                            loading->total(), loading->at, loading->step, loading->draw, loading->total() <= 33.0 ? "ok" : "NO");
            }
            std::printf("  worst frame of all: %.1f ms (frame %d: step %.1f + draw %.1f ms)\n", worst->total(), worst->at, worst->step,
                        worst->draw);
        }
        std::fflush(stdout);
    }
}
BENCHMARK(BM_OnlineStartGoal)->Iterations(1)->Unit(benchmark::kMillisecond);

std::string selfDir() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path().string();
}

// Runs argv with stdout to a pipe; answers the output, the exit code and the peak memory in KB.
struct Run {
    std::string out;
    int code = -1;
    long peakKb = 0;
    double ms = 0;
};
Run run(const std::vector<std::string>& argv) {
    Run r;
    int pipefd[2];
    if (pipe(pipefd) != 0) return r;
    const auto t0 = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipefd[1], 1);
        close(pipefd[0]);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(pipefd[1]);
    char buf[4096];
    for (ssize_t n; (n = read(pipefd[0], buf, sizeof buf)) > 0;) r.out.append(buf, std::size_t(n));
    close(pipefd[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    r.ms = msSince(t0);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.peakKb = usage.ru_maxrss;
    return r;
}

void BM_StartupAndMemoryGoals(benchmark::State& state) {
    for (auto _ : state) {
        // Start-up: a fresh process each time, as the player starts the game.
        std::vector<double> inside, whole;
        for (int i = 0; i < 7; ++i) {
            const Run r = run({selfDir() + "/zz-bench", "--startup-probe"});
            double v = 0;
            if (r.code == 0 && std::sscanf(r.out.c_str(), "startup %lf", &v) == 1) {
                inside.push_back(v);
                whole.push_back(r.ms);
            }
        }
        std::sort(inside.begin(), inside.end());
        std::sort(whole.begin(), whole.end());
        if (!inside.empty()) {
            const double median = inside[inside.size() / 2];
            std::printf("\nStart-up to the first drawn title frame (headless, median of %zu): %.1f ms (goal <= 60 ms) %s; "
                        "the whole process with loading and exit %.1f ms\n",
                        inside.size(), median, median <= 60 ? "ok" : "NO", whole[whole.size() / 2]);
        }

        // Peak memory over the headless demo, against the local content server.
        ContentServerProcess server;
        ContentServerProcess::Options so;
        so.root = Runtime::defaultAssetsDir() + "/server";
        const bool online = server.start(so);
        const fs::path out = fs::temp_directory_path() / ("zz-bench-demo-" + std::to_string(getpid()));
        std::vector<std::string> argv{selfDir() + "/zuvella-zevez", "--headless", "--quiet", "--script",
                                      Runtime::defaultAssetsDir() + "/scripts/demo.txt", "--out", out.string(),
                                      "--data-dir", (out / "data").string(), "--pictures-dir", (out / "pictures").string()};
        if (online) {
            argv.push_back("--server");
            argv.push_back(server.address());
        } else {
            argv.push_back("--offline");
        }
        const Run demo = run(argv);
        std::error_code ec;
        fs::remove_all(out, ec);
        const double mb = demo.peakKb / 1024.0;
        std::printf("Peak memory over the headless demo%s: %.1f MB (goal < 80 MB) %s%s\n", online ? "" : " (offline)", mb,
                    mb < 80 ? "ok" : "NO", demo.code == 0 ? "" : " (the demo failed)");
        std::fflush(stdout);
    }
}
BENCHMARK(BM_StartupAndMemoryGoals)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
