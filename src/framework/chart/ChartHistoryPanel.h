#pragma once

#include "framework/patient/PatientIdentification.h"
#include "framework/sheet/Sheet.h"

#include <QList>
#include <QWidget>

class QComboBox;
class QProgressBar;
class QPushButton;

namespace qam {

class SheetView;

// The "Chart" tab of a certificate window: the month grid of the issue year and the year before, the period,
// item-class and content lists, the reload button and the history grid.
class ChartHistoryPanel : public QWidget {
    Q_OBJECT
public:
    explicit ChartHistoryPanel(QWidget *parent = nullptr);

    Sheet chtmonthSheet;
    SheetView *chtmonth = nullptr;
    QList<QComboBox *> SlipComBo; // period, item class, content
    QPushButton *SSCommand6 = nullptr;
    Sheet ChtSp10Sheet;
    SheetView *ChtSp10 = nullptr;
    QProgressBar *progress = nullptr;

    // The windows of some kinds show a month grid that does not react to clicks.
    void setMonthClickEnabled(bool enabled) { m_monthClicks = enabled; }
    // The lists as a new patient starts: period and content from the clinic's settings, all item classes.
    void resetFilters();
    // Fills the tab for a patient: marks the months with visits, opens on the latest visit's month.
    void load(const QString &chart, const QString &issueDate, const QVector<Visit> &visits);
    void ShowChartHistory(const QString &month);
    void chtmonth_Click(int col, int row);
    void SSCommand6_Click();

    // The month the tab opened on, shared by all windows; month clicks leave it, so reload returns to it.
    static QString historyMonth();

private:
    QString m_chart;
    QVector<Visit> m_visits;
    bool m_monthClicks = true;
    bool m_filling = false;
};

} // namespace qam
