/*
 * The disease tab: an entry form for one record of "dis" above a DiseaseFinder, whose controls the
 * tab holds under its own member names. Clicking a result loads its code into the form, where
 * Text7_Enter fills the fields from the found record and marks it as new or existing. save and
 * remove write through the record layer and then reset the form. Double-clicking a result instead
 * hands a code and a name to m_pick. eventFilter gives the entry fields their keyboard moves and
 * shortcuts, and makes a right click in the results act as a click.
 */
#include "DiseaseTab.h"

#include "DiseaseFinder.h"
#include "TabControls.h"

#include "core/CodePick.h"
#include "core/RecordLayer.h"
#include "core/Setup.h"
#include "data/catalogue/TableCatalogue.h"
#include "core/seams/Messages.h"
#include "framework/sheet/SheetTableModel.h"
#include "framework/sheet/SheetView.h"
#include "framework/widgets/Twips.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace qam {

// The finder is created first in this list; the members after it are taken from its controls and
// sheets, so they refer to the same widgets the finder drives.
DiseaseTab::DiseaseTab(QProgressBar *progress, QWidget *parent)
    : QWidget(parent),
      m_finder(new DiseaseFinder(this, progress, {.searchTop = 1800, .browserTop = 2250, .browserHeight = 3300,
                                                  .resultsTop = 5650, .resultsHeight = 4300},
                                 true)),
      Text20(m_finder->Text20), Text21(m_finder->Text21), Text22(m_finder->Text22), Text23(m_finder->Text23),
      Combo8(m_finder->Combo8), Check2(m_finder->Check2), chapters(m_finder->chapters), ranges(m_finder->ranges),
      blocks(m_finder->blocks), results(m_finder->results), vaSpread9(m_finder->vaSpread9),
      vaSpread3(m_finder->vaSpread3), vaSpread4(m_finder->vaSpread4), vaSpread2(m_finder->vaSpread2)
{
    Text7 = labelledEdit(this, QStringLiteral("병명코드"), 120, 120, 1400);
    Text8 = labelledEdit(this, QStringLiteral("영문명칭"), 120, 480, 5000);
    Text9 = labelledEdit(this, QStringLiteral("한글명칭"), 120, 840, 5000);
    Text10 = labelledEdit(this, QStringLiteral("자기코드"), 120, 1200, 1400);
    limitToColumn(Text7, Table::Dis, QStringLiteral("Code"));
    limitToColumn(Text8, Table::Dis, QStringLiteral("Nme"));
    limitToColumn(Text9, Table::Dis, QStringLiteral("Nmk"));
    limitToColumn(Text10, Table::Dis, QStringLiteral("MyCode"));
    selectAllOnClick(Text7);
    auto *departmentLabel = new QLabel(QStringLiteral("진 료 과"), this);
    departmentLabel->setGeometry(twipsRect(3000, 1200, 900, 300));
    Combo3 = new QComboBox(this);
    Combo3->addItems(departmentChoices());
    Combo3->setGeometry(twipsRect(3900, 1200, 2370, 300));
    SSPanel1 = new QLabel(this);
    SSPanel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    SSPanel1->setGeometry(twipsRect(3000, 120, 900, 300));
    SSCommand9 = new QPushButton(QStringLiteral("저장(Ins)"), this);
    SSCommand9->setGeometry(twipsRect(6600, 120, 1300, 450));
    SSCommand11 = new QPushButton(QStringLiteral("삭제(F12)"), this);
    SSCommand11->setGeometry(twipsRect(6600, 660, 1300, 450));

    connect(SSCommand9, &QPushButton::clicked, this, &DiseaseTab::save);
    connect(SSCommand11, &QPushButton::clicked, this, &DiseaseTab::remove);
    connect(vaSpread2, &SheetView::Click, this, &DiseaseTab::vaSpread2_Click);
    onRowChosen(vaSpread2, this, [this](int row) { vaSpread2_DblClick(1, row); });
    vaSpread2->viewport()->installEventFilter(this); // a right click loads the row as a click does
    for (QWidget *widget : {static_cast<QWidget *>(Text7), static_cast<QWidget *>(Text8), static_cast<QWidget *>(Text9),
                            static_cast<QWidget *>(Text10), static_cast<QWidget *>(Combo3)})
        widget->installEventFilter(this);
}

void DiseaseTab::vaSpread2_DblClick(int, int row)
{
    const QString code = results.text(1, row).trimmed();
    if (row < 1 || code.isEmpty())
        return;
    // The picked code is built from the code, the own code and the number read from the first two
    // characters of setup entry 132. Setup entry 110 set to "YES" hands over the Korean name;
    // otherwise the English one is handed over.
    const QString picked = PickedDiseaseCode(code, results.text(2, row), Setup::text(132).left(2).trimmed().toInt());
    const QString name = Setup::text(110) == QStringLiteral("YES") ? results.text(3, row) : results.text(4, row);
    // When m_pick does not take the code, focus returns to the form.
    if (!m_pick.handOver(picked, name))
        Text8->setFocus();
}

void DiseaseTab::vaSpread2_Click(int, int row)
{
    const QString code = results.text(1, row).trimmed();
    if (row < 1 || code.isEmpty())
        return;
    Text7->setText(code);
    // Text7_GotFocus clears the other fields and resets the department before Text7_Enter refills
    // them from the record, so nothing from the previous disease remains. Focus then goes back to
    // the results so the arrow keys keep browsing.
    Text7_GotFocus();
    Text7->setText(code);
    Text7_Enter();
    vaSpread2->setFocus();
}

void DiseaseTab::Text7_GotFocus()
{
    SSPanel1->clear();
    Text8->clear();
    Text9->clear();
    Text10->clear();
    Combo3->setCurrentIndex(0);
    Text7->selectAll();
}

void DiseaseTab::Text7_Enter()
{
    const QString code = Text7->text().trimmed();
    if (code.isEmpty())
        return;
    if (FindRecord(Table::Dis, code, DisDb(), 1)) {
        const RecordBuffer &dis = Buffer(Table::Dis);
        Text8->setText(dis.text(QStringLiteral("Nme")));
        Text9->setText(dis.text(QStringLiteral("Nmk")));
        // The stored department is a list position; clamping makes a number outside the list
        // select the first or last entry rather than none.
        Combo3->setCurrentIndex(std::clamp(int(dis.number(QStringLiteral("Kwa"))), 0, Combo3->count() - 1));
        Text10->setText(dis.text(QStringLiteral("MyCode")));
        // The panel shows whether saving will change an existing record ("수정") or add one ("신규").
        SSPanel1->setText(QStringLiteral("수정"));
    } else {
        SSPanel1->setText(QStringLiteral("신규"));
    }
}

void DiseaseTab::save()
{
    const QString code = Text7->text().trimmed();
    // Both the code and the English name are needed; without either, save does nothing.
    if (code.isEmpty() || Text8->text().trimmed().isEmpty())
        return;
    const int error = SaveDisease({.code = code,
                                   .myCode = Text10->text(),
                                   .nameKo = Text9->text(),
                                   .nameEn = Text8->text(),
                                   .department = Combo3->currentIndex()});
    // Only a positive error number counts as failure; after a save the form is cleared for the
    // next code.
    if (error > 0) {
        reportWriteError(error, DisDb());
        return;
    }
    Text7->setFocus();
    Text7_GotFocus();
}

void DiseaseTab::remove()
{
    const QString code = Text7->text().trimmed();
    if (code.isEmpty() || Text8->text().trimmed().isEmpty())
        return;
    if (!askDelete())
        return;
    // As with saving, only a positive number is a failure; otherwise the form is cleared.
    if (DeleteRecord(Table::Dis, code, DisDb(), 1) > 0) {
        showMessage(QStringLiteral("데이타베이스 확인"));
        return;
    }
    Text7->setFocus();
    Text7_GotFocus();
}

QList<QWidget *> DiseaseTab::entryOrder() const
{
    // eventFilter steps through this order with Enter and the arrow keys. The save button comes
    // last, so Enter from the department combo lands on it.
    return {Text7, Text8, Text9, Text10, Combo3, SSCommand9};
}

bool DiseaseTab::eventFilter(QObject *watched, QEvent *event)
{
    // The press, as X11 gives it: the release of a right click may not reach the view.
    if (watched == vaSpread2->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *click = static_cast<QMouseEvent *>(event);
        const QModelIndex index = vaSpread2->indexAt(click->position().toPoint());
        // Returning false lets the view still handle the press itself.
        if (click->button() == Qt::RightButton && index.isValid())
            vaSpread2_Click(SheetTableModel::colOf(index), SheetTableModel::rowOf(index));
        return false;
    }
    if (watched == Text7 && event->type() == QEvent::FocusIn) {
        // Returning to the window (from a message box) keeps what is typed.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Other focus reasons clear the form.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            Text7_GotFocus();
    }
    // Focus and other events that are not key presses stop here.
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    // The entry fields: Enter and Down move on, Up goes back, Ins saves, F12 deletes, Esc may end the program.
    const QList<QWidget *> order = entryOrder();
    const int at = int(order.indexOf(static_cast<QWidget *>(watched)));
    // Only the entry fields go on, since the button has no filter. at is at most 4, so at + 1
    // stays within the list.
    if (at < 0)
        return QWidget::eventFilter(watched, event);
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        if (watched == Text7)
            Text7_Enter();
        // Down in the combo changes its selection instead of moving on.
        if (watched == Combo3 && key == Qt::Key_Down)
            return false;
        order.at(at + 1)->setFocus();
        return true;
    case Qt::Key_Up:
        // Up moves back only from the English name, the Korean name and the own code; the code has
        // nothing before it, and in the combo Up changes the selection.
        if (at >= 1 && at <= 3) {
            order.at(at - 1)->setFocus();
            return true;
        }
        return false;
    case Qt::Key_Insert: save(); return true;
    case Qt::Key_F12: remove(); return true;
    case Qt::Key_Escape:
        // Esc is always consumed; the program ends only if askEndProgram agrees, through the
        // signal.
        if (askEndProgram())
            emit endProgramAsked();
        return true;
    default: return QWidget::eventFilter(watched, event);
    }
}

} // namespace qam
