// SPDX-License-Identifier: MIT
// Soak: one million random user events through the program's message loop in the headless display (the
// quit button left out), with the session's checks after every event. Reports the heap in use and the
// resident size after the first thousand events, half way and at the end; the run fails if the heap grew by more
// than 1 % or the session ended early or left something behind. Broken session checks are counted (and
// the first few printed); they are the fuzz targets' business, memory is this benchmark's.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <string>

#include "fuzz/program/program_session.h"

namespace {

int failures = 0;

double HeapKb() { return static_cast<double>(mallinfo2().uordblks) / 1024.0; }

double RssKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4.0;
}

void BM_SoakMillionEvents(benchmark::State& state) {
    const int events = static_cast<int>(state.range(0));
    std::mt19937 random(2026);
    std::string bytes(static_cast<size_t>(events) * 3, '\0');
    for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
    double heapEarly = 0, heapHalf = 0, heapEnd = 0, rssEarly = 0, rssHalf = 0, rssEnd = 0;
    TSessionResult result;
    for (auto _ : state) {
        TSessionOptions options;
        options.NoQuit = true;
        options.MaxEvents = events;
        options.BeforeEvent = [&](TProgramSession&, int index) {
            if (index == 1000) {
                heapEarly = HeapKb();
                rssEarly = RssKb();
            }
            if (index == events / 2) {
                heapHalf = HeapKb();
                rssHalf = RssKb();
            }
            if (index == events - 1) {
                heapEnd = HeapKb();
                rssEnd = RssKb();
            }
            if (index % 100000 == 0) std::fprintf(stderr, "soak: %d events\n", index);
        };
        result = RunProgramSession(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), options);
    }
    const double growth = heapEarly > 0 ? 100.0 * (heapEnd - heapEarly) / heapEarly : 0;
    state.counters["events"] = result.Events;
    state.counters["heap_kb_after_1000"] = heapEarly;
    state.counters["heap_kb_at_half"] = heapHalf;
    state.counters["heap_kb_at_end"] = heapEnd;
    state.counters["heap_growth_pct"] = growth;
    state.counters["rss_kb_after_1000"] = rssEarly;
    state.counters["rss_kb_at_half"] = rssHalf;
    state.counters["rss_kb_at_end"] = rssEnd;
    state.counters["events_per_s"] = benchmark::Counter(result.Events, benchmark::Counter::kIsRate);
    state.counters["broken_checks"] = failures;
    if (result.Events != events || !result.Clean)
        state.SkipWithError("the session ended early or left something behind");
    else if (growth > 1.0)
        state.SkipWithError("the heap grew by more than 1 %");
}
BENCHMARK(BM_SoakMillionEvents)->Arg(1000000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}   // namespace

void FuzzFail(const char* what, const char* file, int line) {
    static std::set<std::string> seen;   // each kind of broken check printed once
    ++failures;
    if (seen.insert(what).second) std::fprintf(stderr, "soak: check broken: %s at %s:%d\n", what, file, line);
}
