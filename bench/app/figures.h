// SPDX-License-Identifier: MIT
// The figures the benchmarks leave for the summary table: per benchmark the program's time, the plain
// loop's time measured in the same run, allocations per operation and the pixels the work writes. Each
// new run of a benchmark replaces its figures, so the run Google Benchmark reports is the one kept.
#pragma once

#include <string>

namespace bench {

struct TFigure {
    double ProgramMicros = 0;    // one operation of the program, mean
    double PlainMicros = 0;      // the plain loop writing the same pixels, mean
    double AllocsPerOp = 0;      // operator new calls per operation, inside the program's dispatch
    double Pixels = 0;           // pixels one operation writes
    double BytesPresented = 0;   // pixel bytes one operation hands to the display
};

void RecordFigure(const std::string& name, const TFigure& figure);
// One line per figure: name, program us, plain us, ratio, allocations per operation, pixels, bytes
// presented per operation.
void WriteFigures(const std::string& path);

}   // namespace bench
