// Cost of writing a typical named store (30 keys of mixed kinds) to disk, sync and rename included.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/storage/SharedObject.h"
#include "platform/storage/SharedObjectRegistry.h"

namespace {

// The folder and the 30 keys are prepared before the timed loop, so that work stays out of the
// measurement.
void BM_StoreFlush30Keys(benchmark::State& state) {
    namespace fs = std::filesystem;
    // mkdtemp overwrites the six trailing X characters in place, so the template must end with
    // them and live in a writable string.
    std::string folder = (fs::temp_directory_path() / "zz-store-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    platform::SharedObjectRegistry::setDataFolder(folder);
    auto store = platform::SharedObjectRegistry::getLocal("bench-store");
    // The four loops write 10 + 10 + 5 + 5 = 30 keys.
    for (int i = 0; i < 10; ++i) store->set("unlocked" + std::to_string(i), i % 2 == 0);
    for (int i = 0; i < 10; ++i) store->set("count" + std::to_string(i), i * 3);
    for (int i = 0; i < 5; ++i) store->set("ratio" + std::to_string(i), 0.125 * i + 0.1);
    for (int i = 0; i < 5; ++i) store->set("label" + std::to_string(i), "category name " + std::to_string(i));

    for (auto _ : state) {
        store->set("count0", static_cast<int>(state.iterations()));
        if (!store->flush()) state.SkipWithError("flush failed");
    }
    state.counters["bytes"] = static_cast<double>(store->size());

    // The registry is reset while its folder still exists. remove_all with an error code reports
    // failure through ec, so a failed cleanup does not throw.
    platform::SharedObjectRegistry::reset();
    std::error_code ec;
    fs::remove_all(folder, ec);
}

}  // namespace

BENCHMARK(BM_StoreFlush30Keys)->Unit(benchmark::kMicrosecond);
