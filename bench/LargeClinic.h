#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The large clinic the benchmarks run on: the folder named by QAM_BENCH_CLINIC (default /tmp/qam-large-clinic),
// generated on first use. The clinic root points at it.
namespace bench {
QString largeClinicRoot();
QString localPath(const QString &relative);
// Sample keys spread over a table, read once, so every benchmark asks for the same mix of rows.
QStringList sampleKeys(const QString &relativeDb, const QString &table, const QString &column, int count);
// Runs the registered benchmarks on the large clinic with its configuration loaded; the caller has made the
// application object the benchmarks need.
// `configured` runs once the configuration is loaded (a benchmark on the clinic's server names it there).
int runOnLargeClinic(int argc, char **argv, const std::function<void()> &configured = {});
} // namespace bench
