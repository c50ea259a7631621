// zz-bench's entry: the benchmarks, or (with --startup-probe) one start of the game measured
// from here to its first drawn title frame, for the start-up figure's fresh processes.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "DocumentClass.h"
#include "com/data/Repository.h"
#include "platform/core/Settings.h"
#include "platform/host/HeadlessHost.h"

namespace {

// Prints a line that starts with "startup" and the total in milliseconds; the start-up benchmark
// scans for exactly that prefix, so the order must stay.
int startupProbe() {
    const auto t0 = std::chrono::steady_clock::now();
    namespace fs = std::filesystem;
    // The process id keeps the data directories of probes running at once apart.
    const fs::path data = fs::temp_directory_path() / ("zz-startup-" + std::to_string(getpid()));
    platform::Settings::current().set(platform::Settings::OFFLINE, "true");
    platform::Settings::current().set(platform::Settings::DATA_DIR, data.string());
    {
        // Each call gives the time since the previous one and restarts the count; the first counts
        // from t0, so it includes the settings above.
        auto lap = [last = t0]() mutable {
            const auto now = std::chrono::steady_clock::now();
            const double ms = std::chrono::duration<double, std::milli>(now - last).count();
            last = now;
            return ms;
        };
        platform::Options options;
        options.headless = true;
        options.quiet = true;
        options.offline = true;
        options.dataDir = data.string();
        platform::HeadlessHost host(options);
        const double runtime = lap();
        com::data::Repository::reset();
        host.stage().addChildAt(platform::make<DocumentClass>(), 0);
        const double document = lap();
        host.stepFrame();
        const double step = lap();
        host.renderFrame();
        const double draw = lap();
        // Taken before the second draw, which therefore stays out of the total.
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        // Drops the time spent on the total, so that the next lap covers the second draw alone.
        lap();
        auto again = host.renderToSurface();
        const double second = lap();
        std::printf("startup %.3f runtime %.1f document %.1f frame %.1f draw %.1f (a second full draw %.1f)\n", ms, runtime,
                    document, step, draw, second);
        std::fflush(stdout);
    }
    // The host has been destroyed with its block by now, so its directory can go; a failed removal
    // is ignored.
    std::error_code ec;
    fs::remove_all(data, ec);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Tested ahead of the benchmark library, which would report this flag as unrecognized.
    if (argc > 1 && std::string(argv[1]) == "--startup-probe") return startupProbe();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
