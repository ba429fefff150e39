#include "DiseaseTab.h"

#include "TabControls.h"

#include "core/RecordLayer.h"
#include "core/Setup.h"
#include "data/catalogue/TableCatalogue.h"
#include "data/engine/ClinicPaths.h"
#include "core/seams/Messages.h"
#include "framework/sheet/SheetFile.h"
#include "framework/sheet/SheetView.h"
#include "framework/widgets/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace qam {

namespace {
constexpr int minResultRows = 10;
} // namespace

DiseaseTab::DiseaseTab(QProgressBar *progress, QWidget *parent) : QWidget(parent), m_progress(progress)
{
    Text7 = labelledEdit(this, QStringLiteral("병명코드"), 120, 120, 1400);
    Text8 = labelledEdit(this, QStringLiteral("영문명칭"), 120, 480, 5000);
    Text9 = labelledEdit(this, QStringLiteral("한글명칭"), 120, 840, 5000);
    Text10 = labelledEdit(this, QStringLiteral("자기코드"), 120, 1200, 1400);
    Text7->setMaxLength(10);
    Text10->setMaxLength(10);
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

    Text23 = labelledEdit(this, QStringLiteral("코드 찾기"), 120, 1800, 1200);
    Text22 = labelledEdit(this, QStringLiteral("자기코드"), 2600, 1800, 1000);
    Text21 = labelledEdit(this, QStringLiteral("한글명칭"), 4900, 1800, 2000);
    Text20 = labelledEdit(this, QStringLiteral("영문명칭"), 8200, 1800, 2000);
    Combo8 = new QComboBox(this);
    Combo8->addItems(departmentFilterChoices());
    Combo8->setGeometry(twipsRect(11500, 1800, 2000, 300));
    Check2 = new QCheckBox(QStringLiteral("복합조건"), this);
    Check2->setGeometry(twipsRect(13600, 1800, 1300, 300));

    loadGridLayout(chapters, QStringLiteral("datadissel0.ss2"), 2);
    loadGridLayout(ranges, QStringLiteral("datadissel1.ss2"), 4);
    loadGridLayout(blocks, QStringLiteral("datadissel2.ss2"), 4);
    loadGridLayout(results, QStringLiteral("datadis.ss2"), 5);
    const QList<QPair<SheetView **, Sheet *>> views{
        {&vaSpread9, &chapters}, {&vaSpread3, &ranges}, {&vaSpread4, &blocks}, {&vaSpread2, &results}};
    for (const auto &[view, sheet] : views) {
        *view = new SheetView(this);
        (*view)->setSheet(sheet);
        // The user picks from these grids; diseases are edited in the fields above. Locking cells would not
        // do: clearing a grid before a search resets its formats.
        (*view)->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    vaSpread9->setGeometry(twipsRect(120, 2250, 4900, 3300));
    vaSpread3->setGeometry(twipsRect(5100, 2250, 4300, 3300));
    vaSpread4->setGeometry(twipsRect(9500, 2250, 5400, 3300));
    vaSpread2->setGeometry(twipsRect(120, 5650, 14780, 4300));

    connect(SSCommand9, &QPushButton::clicked, this, &DiseaseTab::save);
    connect(SSCommand11, &QPushButton::clicked, this, &DiseaseTab::remove);
    connect(Combo8, &QComboBox::currentIndexChanged, this, &DiseaseTab::Combo8_Click);
    connect(vaSpread9, &SheetView::Click, this, &DiseaseTab::vaSpread9_Click);
    connect(vaSpread3, &SheetView::Click, this, &DiseaseTab::vaSpread3_Click);
    connect(vaSpread4, &SheetView::Click, this, &DiseaseTab::vaSpread4_Click);
    connect(vaSpread2, &SheetView::Click, this, &DiseaseTab::vaSpread2_Click);
    connect(vaSpread2, &SheetView::DblClick, this, &DiseaseTab::vaSpread2_DblClick);
    connect(vaSpread2, &SheetView::KeyDown, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            vaSpread2->suppressKey();
            vaSpread2_DblClick(1, vaSpread2->activeRow());
        }
    });
    for (QWidget *widget : {static_cast<QWidget *>(Text7), static_cast<QWidget *>(Text8), static_cast<QWidget *>(Text9),
                            static_cast<QWidget *>(Text10), static_cast<QWidget *>(Combo3),
                            static_cast<QWidget *>(Text20), static_cast<QWidget *>(Text21),
                            static_cast<QWidget *>(Text22), static_cast<QWidget *>(Text23)})
        widget->installEventFilter(this);
}

DiseaseTab::~DiseaseTab()
{
    // The sheets are members and go before the child views: the views let go of them first.
    for (SheetView *view : {vaSpread9, vaSpread3, vaSpread4, vaSpread2})
        view->setSheet(nullptr);
}

void DiseaseTab::setPicking(bool picking, std::function<void(const QString &, const QString &)> picked)
{
    m_picking = picking;
    m_picked = std::move(picked);
}

DiseaseSearch DiseaseTab::searchFields() const
{
    return {Text23->text(), Text22->text(), Text21->text(), Text20->text(), Combo8->currentIndex(),
            Check2->isChecked()};
}

void DiseaseTab::showResults(const QVector<DiseaseRow> &rows)
{
    results.clearBlock(-1, -1, -1, -1);
    results.setMaxRows(std::max(minResultRows, int(rows.size())));
    m_progress->setMaximum(std::max(1, int(rows.size())));
    const QStringList departments = departmentFilterChoices();
    for (int i = 0; i < rows.size(); ++i) {
        const DiseaseRow &row = rows.at(i);
        results.setText(1, i + 1, row.code);
        results.setText(2, i + 1, row.myCode);
        results.setText(3, i + 1, row.nameKo);
        results.setText(4, i + 1, row.nameEn);
        results.setText(5, i + 1, departments.value(row.department));
        m_progress->setValue(i + 1);
    }
    results.setActiveCell(1, 1);
    vaSpread2->setFocus();
}

void DiseaseTab::search(DiseaseField field)
{
    const QLineEdit *edits[] = {Text23, Text22, Text21, Text20};
    if (edits[int(field)]->text().trimmed().isEmpty())
        return;
    showResults(SearchDiseases(field, searchFields()));
}

void DiseaseTab::Combo8_Click(int)
{
    // Connected after the list is filled: every selection event comes from the user.
    showResults(DiseasesOfDepartment(searchFields()));
}

void DiseaseTab::loadClassification()
{
    if (m_classificationLoaded)
        return;
    m_classificationLoaded = true;
    m_classification = LoadClassification();
}

void DiseaseTab::vaSpread9_Click(int, int row)
{
    const int range = chapters.text(2, row).left(2).trimmed().toInt();
    if (row < 1 || range < 1)
        return;
    ranges.setActiveCell(1, range);
    vaSpread3_Click(1, range);
}

void DiseaseTab::vaSpread3_Click(int, int row)
{
    if (row < 1)
        return;
    const int first = int(leadingNumber(ranges.text(3, row)));
    const int last = int(leadingNumber(ranges.text(4, row)));
    blocks.clearBlockText(-1, -1, -1, -1);
    // Sized once: every change of the row count lays out all rows of the grid again.
    const int count = int(std::count_if(m_classification.cbegin(), m_classification.cend(), [&](const auto &block) {
        return block.number >= first && block.number <= last;
    }));
    if (count > blocks.maxRows())
        blocks.setMaxRows(count);
    int written = 0;
    for (const ClassificationBlock &block : std::as_const(m_classification)) {
        if (block.number > last)
            break;
        if (block.number < first)
            continue;
        ++written;
        blocks.setText(1, written, block.nameKo);
        blocks.setText(2, written, block.nameEn);
        blocks.setText(3, written, block.range);
        blocks.setText(4, written, QStringLiteral("%1").arg(block.number, 3, 10, QChar(u'0')));
    }
    blocks.setActiveCell(1, 1);
}

void DiseaseTab::vaSpread4_Click(int, int row)
{
    const QString range = blocks.text(3, row).trimmed();
    if (row < 1 || range.size() != 7)
        return;
    showResults(DiseasesInRange(range.left(3), range.mid(4, 3)));
}

void DiseaseTab::vaSpread2_DblClick(int, int row)
{
    const QString code = results.text(1, row).trimmed();
    if (row < 1 || code.isEmpty())
        return;
    if (!m_picking) {
        Text8->setFocus();
        return;
    }
    const int mode = Setup::text(132).left(2).trimmed().toInt();
    const QString picked = (mode == 2 || mode == 3) ? results.text(2, row).trimmed() : code;
    const QString name = Setup::text(110) == QStringLiteral("YES") ? results.text(3, row) : results.text(4, row);
    if (m_picked)
        m_picked(picked, name.trimmed());
}

void DiseaseTab::vaSpread2_Click(int, int row)
{
    const QString code = results.text(1, row).trimmed();
    if (row < 1 || code.isEmpty())
        return;
    Text7->setText(code);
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
        Combo3->setCurrentIndex(std::clamp(int(dis.number(QStringLiteral("Kwa"))), 0, Combo3->count() - 1));
        Text10->setText(dis.text(QStringLiteral("MyCode")));
        SSPanel1->setText(QStringLiteral("수정"));
    } else {
        SSPanel1->setText(QStringLiteral("신규"));
    }
}

void DiseaseTab::save()
{
    const QString code = Text7->text().trimmed();
    if (code.isEmpty() || Text8->text().trimmed().isEmpty())
        return;
    ClearRecordBuffer(Table::Dis);
    RecordBuffer &dis = Buffer(Table::Dis);
    dis.set(QStringLiteral("Code"), code);
    dis.set(QStringLiteral("Nme"), Text8->text().trimmed());
    dis.set(QStringLiteral("Nmk"), Text9->text().trimmed());
    dis.set(QStringLiteral("Kwa"), double(Combo3->currentIndex()));
    dis.set(QStringLiteral("MyCode"), Text10->text().trimmed());
    if (SaveRecord(Table::Dis, code, DisDb(), 1) > 0) {
        showMessage(DisDb() + QStringLiteral(" 데이타베이스 확인"));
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
    if (DeleteRecord(Table::Dis, code, DisDb(), 1) > 0) {
        showMessage(QStringLiteral("데이타베이스 확인"));
        return;
    }
    Text7->setFocus();
    Text7_GotFocus();
}

QList<QWidget *> DiseaseTab::entryOrder() const
{
    return {Text7, Text8, Text9, Text10, Combo3, SSCommand9};
}

bool DiseaseTab::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Text7 && event->type() == QEvent::FocusIn) {
        // Returning to the window (from a message box) keeps what is typed.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            Text7_GotFocus();
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const QList<QLineEdit *> searches{Text23, Text22, Text21, Text20};
    if (const int s = int(searches.indexOf(static_cast<QLineEdit *>(watched))); s >= 0) {
        if (!enter)
            return false;
        search(DiseaseField(s));
        return true;
    }
    // The entry fields: Enter and Down move on, Up goes back, Ins saves, F12 deletes, Esc may end the program.
    const QList<QWidget *> order = entryOrder();
    const int at = int(order.indexOf(static_cast<QWidget *>(watched)));
    if (at < 0)
        return QWidget::eventFilter(watched, event);
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        if (watched == Text7)
            Text7_Enter();
        if (watched == Combo3 && key == Qt::Key_Down)
            return false;
        order.at(at + 1)->setFocus();
        return true;
    case Qt::Key_Up:
        if (at >= 1 && at <= 3) {
            order.at(at - 1)->setFocus();
            return true;
        }
        return false;
    case Qt::Key_Insert: save(); return true;
    case Qt::Key_F12: remove(); return true;
    case Qt::Key_Escape:
        if (askEndProgram())
            emit endProgramAsked();
        return true;
    default: return QWidget::eventFilter(watched, event);
    }
}

} // namespace qam
