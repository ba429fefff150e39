#pragma once

#include <QStringList>
#include <benchmark/benchmark.h>

namespace bench {

// Chart numbers of the large clinic's patients, sampled once.
const QStringList &sampleCharts();
// A chart number typed and entered in the general certificate window, chart after chart: the window fill the
// certificate and server benchmarks both measure.
void windowFill(benchmark::State &state);

} // namespace bench
