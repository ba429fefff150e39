// qamsheet: renders a layout file to PDF so print sheets can be designed and checked by eye.
#include "framework/sheet/Sheet.h"
#include "framework/sheet/SheetFile.h"
#include "framework/sheet/SheetRenderer.h"

#include <QGuiApplication>
#include <QTextStream>

using namespace qam;

namespace {

int usage(QTextStream &err)
{
    err << "usage: qamsheet render LAYOUT.ss2 OUT.pdf [--addresses]\n"
           "  --addresses  draw each cell's (row, col) address in small grey text\n";
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    // Fonts and PDF writing need a GUI application; without a display it runs on the offscreen platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QStringList args = app.arguments().mid(1);
    RenderOptions options;
    options.showAddresses = args.removeAll(QStringLiteral("--addresses")) > 0;
    if (args.size() != 3 || args[0] != QLatin1String("render"))
        return usage(err);
    const QString layout = args[1];
    const QString pdf = args[2];

    Sheet sheet;
    QString error;
    if (!loadTabFile(sheet, layout, &error)) {
        err << (error.isEmpty() ? QStringLiteral("%1: no such file").arg(layout) : error) << '\n';
        return 1;
    }
    if (!renderToPdf(sheet, pdf, &error, options)) {
        err << error << '\n';
        return 1;
    }
    out << pdf << ": " << pageCount(sheet) << (pageCount(sheet) == 1 ? " page\n" : " pages\n");
    return 0;
}
