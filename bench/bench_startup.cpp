// Start-up: from launch to the main menu shown (the program quits right after), beside an empty Qt Widgets
// window doing the same, and beside one that shows a line of text. Both run offscreen on the demo clinic.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "demo/DemoClinic.h"

namespace {
// Resolves a helper program by name in the folder of the running benchmark binary, so the launches
// do not depend on the current working directory.
QString binary(const char *name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(name));
}

const QString &demoClinic()
{
    // The temporary folder and the demo clinic inside it are built once, on the first call, and
    // live until the benchmark process exits.
    static QTemporaryDir dir;
    static const QString root = [] {
        QString error;
        qam::demo::createDemoClinic(dir.path(), qam::demo::DemoSize::standard(), &error);
        return dir.path();
    }();
    return root;
}

void launch(benchmark::State &state, const QString &program, const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets each launched program open its windows without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        // Each iteration times one whole launch and exit; a run that takes over 30 seconds or
        // exits non-zero marks the benchmark as failed.
        if (!process.waitForFinished(30000) || process.exitCode() != 0)
            state.SkipWithError("the program did not start and quit");
    }
}

void emptyWindow(benchmark::State &state)
{
    launch(state, binary("qam_empty_window"), {});
}

void windowWithText(benchmark::State &state)
{
    launch(state, binary("qam_empty_window"), {QStringLiteral("--text")});
}

void mainMenu(benchmark::State &state)
{
    // demoClinic() runs before launch(), so building the clinic on the first call stays outside
    // the timed loop.
    launch(state, binary("../src/qamchart"), {QStringLiteral("--root"), demoClinic(), QStringLiteral("--quit-when-shown")});
}
} // namespace

// Every iteration starts a process, so each benchmark is capped at thirty iterations.
BENCHMARK(mainMenu)->Name("Pair/Startup/program")->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(emptyWindow)->Name("Pair/Startup/floor")->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(windowWithText)->Name("Measure/StartupWindowWithText")->Unit(benchmark::kMillisecond)->Iterations(30);

int main(int argc, char **argv)
{
    // The QCoreApplication must exist before binary() asks it for the application folder.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
