// qamsheet: renders a layout file to PDF so print sheets can be designed and checked by eye.
#include "core/QtKorean.h"
#include "framework/sheet/Sheet.h"
#include "framework/sheet/SheetFile.h"
#include "framework/sheet/SheetRenderer.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTextStream>

using namespace qam;

// Needs exactly three positional arguments: "render", the layout file and the PDF to write.
// Anything else shows help and exits with code 2.
int main(int argc, char *argv[])
{
    // Fonts and PDF writing need a GUI application; without a display it runs on the offscreen platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationVersion(QStringLiteral(QAM_VERSION));
    installQtKorean(app);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("양식 파일(.ss2)을 PDF로 그려 출력 양식을 눈으로 확인합니다."));
    parser.addHelpOption();
    parser.addVersionOption();
    // Kept as a named object so that isSet can be asked of this same option after processing.
    const QCommandLineOption addresses(QStringLiteral("addresses"),
                                       QStringLiteral("칸마다 (행, 열) 주소를 작은 회색 글자로 함께 그립니다."));
    parser.addOption(addresses);
    parser.addPositionalArgument(QStringLiteral("render"), QStringLiteral("양식을 PDF로 그립니다."));
    parser.addPositionalArgument(QStringLiteral("LAYOUT.ss2"), QStringLiteral("그릴 양식 파일."));
    parser.addPositionalArgument(QStringLiteral("OUT.pdf"), QStringLiteral("만들 PDF 파일."));
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    if (args.size() != 3 || args[0] != QLatin1String("render"))
        parser.showHelp(2);
    const QString layout = args[1];
    const QString pdf = args[2];

    // Only the success line goes to stdout and errors go to stderr. Lines end with '\n' rather
    // than endl, so output is flushed when the streams are destroyed.
    QTextStream out(stdout);
    QTextStream err(stderr);
    RenderOptions options;
    options.showAddresses = parser.isSet(addresses);
    Sheet sheet;
    QString error;
    // A failed load that leaves the error empty is reported as the layout file not being there,
    // with its path named.
    if (!loadTabFile(sheet, layout, &error)) {
        err << (error.isEmpty() ? QStringLiteral("%1 파일이 없습니다.").arg(layout) : error) << '\n';
        return 1;
    }
    if (!renderToPdf(sheet, pdf, &error, options)) {
        err << error << '\n';
        return 1;
    }
    // The page count printed comes from the loaded sheet, counted after a successful render.
    out << QStringLiteral("%1: %2쪽").arg(pdf).arg(pageCount(sheet)) << '\n';
    return 0;
}
