// qamdemo: creates a fictitious clinic for trying the program out (standard) or for benchmarks (--large).
#include "demo/DemoClinic.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Creates a demo clinic in a new folder."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("large"), QStringLiteral("A large clinic for benchmarks.")});
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("Where to create the clinic."));
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    const QString folder = parser.positionalArguments().first();
    QElapsedTimer timer;
    timer.start();
    QString error;
    const auto size = parser.isSet(QStringLiteral("large")) ? qam::demo::DemoSize::large() : qam::demo::DemoSize::standard();
    if (!qam::demo::createDemoClinic(folder, size, &error)) {
        QTextStream(stderr) << "qamdemo: " << error << Qt::endl;
        return 1;
    }
    QTextStream(stdout) << "Clinic created in " << folder << " (" << timer.elapsed() / 1000.0 << " s)" << Qt::endl;
    return 0;
}
