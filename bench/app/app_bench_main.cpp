// SPDX-License-Identifier: MIT
// The program's benchmarks: the real program is started on the headless display and Google Benchmark
// runs at its first idle point, inside its message loop. Options of its own:
//   --mode=drag-pen|drag-line|drag-rect|startup [--steps=N]   instruction-count drivers (callgrind)
//   --figures=FILE                                            the summary figures, one line each
// Every other option goes to Google Benchmark.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/app/callgrind_modes.h"
#include "bench/app/figures.h"
#include "bench/app/program_session.h"

int main(int argc, char** argv) {
    std::string mode, figures;
    int steps = 100;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (!std::strncmp(argv[i], "--mode=", 7))
            mode = argv[i] + 7;
        else if (!std::strncmp(argv[i], "--steps=", 8))
            steps = std::atoi(argv[i] + 8);
        else if (!std::strncmp(argv[i], "--figures=", 10))
            figures = argv[i] + 10;
        else
            rest.push_back(argv[i]);
    }
    if (!mode.empty()) return bench::RunCallgrindMode(mode, steps > 0 ? steps : 1);

    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data())) return 1;
    const int status = bench::RunProgram([] { benchmark::RunSpecifiedBenchmarks(); });
    benchmark::Shutdown();
    if (!figures.empty()) bench::WriteFigures(figures);
    if (status != 0) std::fprintf(stderr, "app_bench: the program ended with status %d\n", status);
    return status;
}
