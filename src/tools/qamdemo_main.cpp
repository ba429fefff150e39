// qamdemo: creates a fictitious clinic for trying the program out (standard) or for benchmarks (--large).
#include "core/FileModes.h"
#include "core/QtKorean.h"
#include "demo/DemoClinic.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

// Creates a demo clinic in the one folder named on the command line, in the standard size or, with
// --large, the large one, and reports how long it took. Any other number of positional arguments
// shows help and exits with code 2. A failed creation prints its error to stderr and exits with
// code 1.
int main(int argc, char *argv[])
{
    qam::KeepNewFilesFromOthers();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(QAM_VERSION));
    qam::installQtKorean(app);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("새 폴더에 데모 진료실을 만듭니다."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({QStringLiteral("large"), QStringLiteral("벤치마크용 큰 진료실을 만듭니다.")});
    parser.addPositionalArgument(QStringLiteral("폴더"), QStringLiteral("진료실을 만들 폴더."));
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
    // elapsed() counts milliseconds, so dividing by 1000.0 gives seconds with a fraction: 2350 ms
    // prints as 2.35.
    QTextStream(stdout) << QStringLiteral("%1 에 진료실을 만들었습니다 (%2초).").arg(folder).arg(timer.elapsed() / 1000.0)
                        << Qt::endl;
    return 0;
}
