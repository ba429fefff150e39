// The program's memory on the large clinic: the main menu shown and one certificate window opened from it (the
// general certificate, a patient's chart number entered), as a clinic's workstation spends most of the day. The
// resident set and its peak are reported as counters, in megabytes.
#include "LargeClinic.h"

#include "app/frmDiagnose.h"
#include "framework/widgets/WidgetMessages.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QWidget>
#include <benchmark/benchmark.h>

#include "certificates/FrmDiagnose2.h"

namespace {

// A line of /proc/self/status ("VmRSS:  61234 kB") in megabytes.
double statusMegabytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

void oneCertificateWindow(benchmark::State &state)
{
    qam::WidgetMessages messages;
    qam::setMessageService(&messages);
    qam::frmDiagnose menu;
    menu.show();
    for (auto _ : state) {
        menu.CmdDiag_Click(2);
        QApplication::processEvents();
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *certificate = qobject_cast<qam::FrmDiagnose2 *>(window)) {
                certificate->chartField()->setText(QStringLiteral("100001"));
                certificate->chartEntered();
            }
        QApplication::processEvents();
    }
    state.counters["rss_MB"] = statusMegabytes("VmRSS");
    state.counters["peak_MB"] = statusMegabytes("VmHWM");
    qam::setMessageService(nullptr);
}

} // namespace

BENCHMARK(oneCertificateWindow)->Name("Measure/MemoryOneCertificateWindow")->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::runOnLargeClinic(argc, argv);
}
