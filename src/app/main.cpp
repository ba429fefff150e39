// qamchart: the clinic's certificate program.
#include "FirstStartWindow.h"
#include "SingleInstance.h"
#include "core/HandOff.h"
#include "core/FileModes.h"
#include "core/InstalledSettings.h"
#include "core/QtKorean.h"
#include "core/SetupLoader.h"
#include "data/engine/ClinicPaths.h"
#include "demo/DemoClinic.h"
#include "frmDiagnose.h"
#include "framework/seams/PrintTarget.h"
#include "framework/widgets/PreviewDialog.h"
#include "framework/widgets/WidgetMessages.h"

#include <QApplication>
#include <QByteArrayList>
#include <QClipboard>
#include <QCommandLineParser>
#include <QDir>
#include <QTimer>

namespace {
// The demo clinic's folder when --demo names none; the first-start window is given it too.
QString defaultDemoFolder()
{
    return QDir::home().filePath(QStringLiteral("qam-demo"));
}

// --help and --version only print, so they work without a display (over ssh, in a package check): there they run
// on the offscreen platform instead of failing to start.
void printWithoutDisplay(int argc, char *argv[])
{
    // An explicitly chosen platform or an existing display means a normal start can work, so
    // nothing is changed.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return;
    const QByteArrayList printing{"-h", "--help", "--help-all", "-?", "-v", "--version"};
    // argv[0] is the program itself, so the scan starts at 1; one printing option anywhere is
    // enough.
    for (int i = 1; i < argc; ++i) {
        if (printing.contains(QByteArray(argv[i])))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}
} // namespace

int main(int argc, char *argv[])
{
    // Must run before QApplication is constructed, since the platform plugin is chosen then.
    printWithoutDisplay(argc, argv);
    qam::KeepNewFilesFromOthers();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qamchart"));
    QApplication::setApplicationVersion(QStringLiteral(QAM_VERSION));
    // Quitting is left to the menu, whose close asks about unsaved input, closes the certificate
    // windows and quits itself.
    QApplication::setQuitOnLastWindowClosed(false);
    // A missing translation only warns; the program still starts.
    if (!qam::installQtKorean(app))
        qWarning("qamchart: Qt's Korean translation (qtbase_ko.qm) is missing; install qt6-translations-l10n");

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("QamChart: 의원의 진단서와 증명서를 발급합니다."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption root(QStringLiteral("root"), QStringLiteral("진료실 폴더 (없으면 $QAM_ROOT)."),
                                  QStringLiteral("DIR"));
    const QCommandLineOption demo(QStringLiteral("demo"),
                                  QStringLiteral("[DIR] 폴더(기본 ~/qam-demo)의 데모 진료실로 시작합니다. 없으면 "
                                                 "새로 만듭니다."));
    const QCommandLineOption printTo(QStringLiteral("print-to"),
                                     QStringLiteral("프린터 대신 DIR 폴더에 PDF 파일로 출력합니다."),
                                     QStringLiteral("DIR"));
    const QCommandLineOption quitWhenShown(QStringLiteral("quit-when-shown"),
                                           QStringLiteral("주 메뉴가 화면에 나오면 바로 끝냅니다 (시작 시간 측정)."));
    const QCommandLineOption chart(QStringLiteral("chart"),
                                   QStringLiteral("이 병록번호의 환자로 시작합니다 (이미 실행 중이면 그 프로그램에 넘깁니다)."),
                                   QStringLiteral("CHART"));
    parser.addOptions({root, demo, printTo, quitWhenShown, chart});
    parser.addPositionalArgument(QStringLiteral("DIR"), QStringLiteral("--demo 와 함께: 데모 진료실 폴더."),
                                 QStringLiteral("[DIR]"));
    // Prints and ends the program itself for --help, --version and wrong options.
    parser.process(app);

    // One program per desktop: a later start hands its patient to the running one and leaves. A start that is
    // only timed stays apart.
    const auto handedChart = [&] {
        // A --chart value wins; otherwise the chart number is looked for in the clipboard text, as
        // the menu also does while it loads.
        return parser.isSet(chart) ? parser.value(chart)
                                   : qam::chartFromClipboardText(QGuiApplication::clipboard()->text());
    };
    qam::SingleInstance instance;
    if (!parser.isSet(quitWhenShown)) {
        // Another instance took the patient, so this start has nothing more to do.
        if (instance.handToRunning(handedChart))
            return 0;
        // Reached only when no running instance answered, so this one becomes the instance later
        // starts hand over to.
        instance.listen();
    }

    QString clinic;
    if (parser.isSet(demo)) {
        clinic = parser.positionalArguments().value(0, defaultDemoFolder());
        // An existing demo folder is reused as it is; only a missing one is created.
        if (!qam::demo::clinicExists(clinic)) {
            QString error;
            // Both the demo data and its signing key must be made, else the start fails with exit
            // code 1.
            if (!qam::demo::createDemoClinic(clinic, qam::demo::DemoSize::standard(), &error)
                || !qam::demo::createSigningKey(clinic, &error)) {
                qCritical("qamchart: cannot create the demo clinic: %s", qPrintable(error));
                return 1;
            }
        }
    } else {
        qam::InstalledSettings::Clinic found =
            qam::InstalledSettings::findClinic(parser.value(root), qEnvironmentVariable("QAM_ROOT"));
        // Nothing configured: the user says which clinic, rather than a made-up one opening silently.
        if (found.source == qam::InstalledSettings::Source::Nothing) {
            // The first-start window needs a message service before the main one exists; it is
            // removed again before firstMessages goes out of scope.
            qam::WidgetMessages firstMessages;
            qam::setMessageService(&firstMessages);
            qam::FirstStartWindow first(defaultDemoFolder());
            const bool chosen = first.exec() == QDialog::Accepted;
            qam::setMessageService(nullptr);
            // Cancelling the first-start window ends the program without an error.
            if (!chosen)
                return 0;
            found = first.chosen();
        }
        clinic = found.root;
        qam::setWorkstationServer(found.server);
    }
    // Set before the menu is constructed, whose constructor already loads the setup and the record
    // buffers.
    qam::ClinicPaths::setRoot(clinic);
    if (parser.isSet(printTo))
        qam::setPdfFolder(parser.value(printTo));

    qam::WidgetMessages messages;
    qam::setMessageService(&messages);
    qam::DialogPrintPreview preview;
    qam::setPrintPreview(&preview);

    qam::frmDiagnose menu;
    // With --print-to the PDF folder stays the output; otherwise the workstation's printer, or PDF
    // files when there is none.
    if (!parser.isSet(printTo))
        menu.useWorkstationPrinter();
    // Overrides the chart the menu took from the clipboard while loading; an empty value leaves
    // that one.
    if (parser.isSet(chart))
        menu.takeHandOff(parser.value(chart));
    // Patients handed over by later starts reach the menu the same way as --chart.
    QObject::connect(&instance, &qam::SingleInstance::handedOver, &menu, &qam::frmDiagnose::takeHandOff);
    // Queued before the menu shows, so the quit comes ahead of the work the menu starts once it is shown (the
    // database check): start-up is timed to the menu on the screen.
    if (parser.isSet(quitWhenShown))
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    // Showing hides the splash, and the first paint starts the database check and the sign-in.
    menu.show();
    const int result = app.exec();
    // Unset before messages and preview, locals of main, are destroyed at return.
    qam::setPrintPreview(nullptr);
    qam::setMessageService(nullptr);
    return result;
}
