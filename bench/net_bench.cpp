/*
 * Times HTTP GETs made one after another against a content server started for the run: each pass
 * sends a request and pumps the completion queue until a handler sets done.
 */
#include <benchmark/benchmark.h>

#include "platform/net/CompletionQueue.h"
#include "platform/net/ContentServerProcess.h"
#include "platform/net/HttpClient.h"

using namespace platform;

namespace {

// One GET of a small answer on loopback against the local content server, from request to completion.
void BM_HttpRoundTripLoopback(benchmark::State& state) {
    ContentServerProcess server;
    if (!server.start(ContentServerProcess::Options())) {
        state.SkipWithError("content-server not found next to the benchmark binary");
        return;
    }
    // Declared before the client, which uses its executor, so it is destroyed after it.
    CompletionQueue queue;
    HttpClient client(queue.executor());
    const std::string url = server.url("/dailyreward/date_timestamp.php");
    for (auto _ : state) {
        bool done = false;
        bool ok = false;
        HttpClient::Handlers handlers;
        handlers.onComplete = [&](HttpClient::Response& r) {
            ok = r.status == 200;
            done = true;
        };
        // Only ends the wait: ok stays false, so a transport error and a status other than 200
        // both stop the benchmark below.
        handlers.onError = [&](const HttpClient::Error&) { done = true; };
        client.get(url, std::move(handlers));
        queue.runUntil([&] { return done; });
        if (!ok) {
            state.SkipWithError("request failed");
            break;
        }
    }
}
BENCHMARK(BM_HttpRoundTripLoopback)->Unit(benchmark::kMicrosecond);

}  // namespace
