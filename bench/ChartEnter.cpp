/*
 * Types sampled chart numbers into one reused certificate window's chart field and runs its Enter
 * handling on each iteration.
 */
#include "ChartEnter.h"

#include "LargeClinic.h"

#include "certificates/FrmDiagnose2.h"

#include <QLineEdit>

namespace bench {

const QStringList &sampleCharts()
{
    static const QStringList keys = sampleKeys("db/Person.mdb", "Person", "Code", 200);
    return keys;
}

void windowFill(benchmark::State &state)
{
    qam::FrmDiagnose2 window;
    int i = 0;
    for (auto _ : state) {
        // The index wraps around: with 200 samples, iteration 201 reuses the first chart.
        window.chartField()->setText(sampleCharts().at(i++ % sampleCharts().size()));
        window.chartEntered();
    }
}

} // namespace bench
