/*
 * Finds or generates the benchmarks' large clinic once, points the clinic root at it, samples keys
 * from its databases, and runs the registered benchmarks after loading the clinic setup. localPath
 * and runOnLargeClinic both go through largeClinicRoot, so the clinic exists and the root is set
 * before any path is resolved.
 */
#include "LargeClinic.h"

#include "core/SetupLoader.h"
#include "demo/DemoClinic.h"
#include "data/engine/ClinicPaths.h"
#include "data/engine/Database.h"
#include "data/engine/Query.h"

#include <QDir>
#include <benchmark/benchmark.h>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>

namespace bench {

QString largeClinicRoot()
{
    // The lambda runs only once per process. A missing clinic is generated, and if generation
    // fails the process exits with status 1.
    static const QString root = [] {
        const QByteArray configured = qgetenv("QAM_BENCH_CLINIC");
        const QString folder = configured.isEmpty() ? QStringLiteral("/tmp/qam-large-clinic") : QString::fromLocal8Bit(configured);
        if (!qam::demo::clinicExists(folder)) {
            std::fprintf(stderr, "Generating the large clinic in %s ...\n", qPrintable(folder));
            QElapsedTimer timer;
            timer.start();
            QString error;
            if (!qam::demo::createDemoClinic(folder, qam::demo::DemoSize::large(), &error)) {
                std::fprintf(stderr, "cannot generate: %s\n", qPrintable(error));
                std::exit(1);
            }
            std::fprintf(stderr, "Generated in %.0f s\n", timer.elapsed() / 1000.0);
        }
        // Setting the root here means every later clinic path lookup points into this folder.
        qam::ClinicPaths::setRoot(folder);
        return folder;
    }();
    return root;
}

QString localPath(const QString &relative)
{
    return QDir(largeClinicRoot()).filePath(relative);
}

QStringList sampleKeys(const QString &relativeDb, const QString &table, const QString &column, int count)
{
    qam::Database db;
    db.open(localPath(relativeDb), qam::Database::Mode::ReadOnly);
    qam::Query query(db);
    QStringList keys;
    // Every n-th row in rowid order: an even spread that does not depend on a random generator.
    query.exec(QStringLiteral("select [%1] from [%2] where rowid % ((select max(rowid) from [%2]) / ?) = 0")
                   .arg(column, table),
               {count});
    // Integer division sets the stride: a max rowid of 10000 with count 200 takes every 50th
    // rowid, and at most 200 keys are kept.
    while (query.next() && keys.size() < count)
        keys << query.value(0).toString();
    return keys;
}

int runOnLargeClinic(int argc, char **argv, const std::function<void()> &configured)
{
    largeClinicRoot();
    // The root is set first, so the setup is loaded from the large clinic and `configured` runs on
    // top of it.
    qam::LoadSetup();
    if (configured)
        configured();
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it recognizes; anything left over is reported, and the run
    // returns 1 without benchmarking.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
