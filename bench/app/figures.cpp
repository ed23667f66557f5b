// SPDX-License-Identifier: MIT
// The figures kept for the summary; see figures.h.
#include "bench/app/figures.h"

#include <cstdio>
#include <map>

namespace bench {

namespace {

// Keeps one figure per name in a single map that RecordFigure fills and WriteFigures prints,
// sorted by name rather than in the order the benchmarks ran.
std::map<std::string, TFigure>& Figures() {
    static std::map<std::string, TFigure> figures;
    return figures;
}

}   // namespace

void RecordFigure(const std::string& name, const TFigure& figure) { Figures()[name] = figure; }

void WriteFigures(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        std::fprintf(stderr, "app_bench: cannot write %s\n", path.c_str());
        return;
    }
    std::fprintf(f, "# name program_us plain_us ratio allocs_per_op pixels bytes_presented\n");
    // A plain time of zero prints a ratio of 0.00 instead of dividing by it; 50 us against 20 us
    // prints 2.50.
    for (const auto& [name, x] : Figures())
        std::fprintf(f, "%s %.3f %.4f %.2f %.2f %.0f %.0f\n", name.c_str(), x.ProgramMicros, x.PlainMicros,
                     x.PlainMicros > 0 ? x.ProgramMicros / x.PlainMicros : 0.0, x.AllocsPerOp, x.Pixels,
                     x.BytesPresented);
    std::fclose(f);
}

}   // namespace bench
