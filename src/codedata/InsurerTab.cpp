/*
 * Edits insurer records and searches them into a read-only grid. The edit fields follow one cycle.
 * Focus on the code field clears the other fields, and Enter on it either loads the record (status
 * "수정") or proposes a class for a new code ("신규"). A successful save or delete returns focus to
 * the code field, which starts the cycle again. Searches run on Enter in the code or name search
 * field, or on a change of the class filter. A grid row is loaded into the edit fields by click or
 * Enter, while a double-click first offers the row to m_pick, which can hand it to another window
 * instead.
 */
#include "InsurerTab.h"

#include "PostCodes.h"
#include "TabControls.h"
#include "data/catalogue/TableCatalogue.h"
#include "framework/sheet/SheetView.h"
#include "framework/widgets/InputLanguage.h"
#include "framework/widgets/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qam {

InsurerTab::InsurerTab(QProgressBar *progress, QWidget *parent) : QWidget(parent), m_progress(progress)
{
    Text3 = labelledEdit(this, QStringLiteral("조합기호"), 120, 120, 1600);
    SSPanel8 = statusPanel(this, 3000, 120);
    Text4 = labelledEdit(this, QStringLiteral("조합명칭"), 120, 480, 5000);
    auto *classLabel = new QLabel(QStringLiteral("조합분류"), this);
    classLabel->setGeometry(twipsRect(120, 840, 1100, 300));
    Combo1 = new QComboBox(this);
    Combo1->addItems(insurerClasses());
    Combo1->setGeometry(twipsRect(1270, 840, 1800, 300));
    SSCommand5 = new QPushButton(QStringLiteral("저장(Ins)"), this);
    SSCommand5->setGeometry(twipsRect(9000, 120, 1300, 450));
    SSCommand7 = new QPushButton(QStringLiteral("삭제(F12)"), this);
    SSCommand7->setGeometry(twipsRect(9000, 660, 1300, 450));
    limitToColumn(Text3, Table::Johap, QStringLiteral("Code"));
    limitToColumn(Text4, Table::Johap, QStringLiteral("Nm"));
    selectAllOnClick(Text3);

    Text5 = labelledEdit(this, QStringLiteral("찾기 :  조합기호"), 120, 1320, 1600, 1500);
    Text6 = labelledEdit(this, QStringLiteral("조합명칭"), 3500, 1320, 3000, 900);
    Combo2 = new QComboBox(this);
    Combo2->addItems(insurerFilterClasses());
    // Starts on the all-classes entry before the signal below is connected, so setting it starts
    // no search.
    Combo2->setCurrentIndex(allInsurerClasses);
    Combo2->setGeometry(twipsRect(7600, 1320, 1800, 300));
    Check1 = new QCheckBox(QStringLiteral("복합조건"), this);
    Check1->setGeometry(twipsRect(9600, 1320, 1300, 300));

    loadGridLayout(results, QStringLiteral("datajohap.ss2"), 3);
    vaSpread1 = new SheetView(this);
    vaSpread1->setSheet(&results);
    vaSpread1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vaSpread1->setGeometry(twipsRect(120, 1750, 14780, 8200));

    connect(SSCommand5, &QPushButton::clicked, this, &InsurerTab::save);
    connect(SSCommand7, &QPushButton::clicked, this, &InsurerTab::remove);
    // Connected after the list is set: every selection event is the user's.
    connect(Combo2, &QComboBox::currentIndexChanged, this, [this] { search(2); });
    connect(vaSpread1, &SheetView::Click, this, &InsurerTab::vaSpread1_Click);
    connect(vaSpread1, &SheetView::DblClick, this, &InsurerTab::vaSpread1_DblClick);
    // Enter is suppressed before the grid acts on it, then the active row is loaded; rows with an
    // empty code are skipped.
    connect(vaSpread1, &SheetView::KeyDown, this, [this](int key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return;
        // Enter never picks here: it loads the row for editing.
        vaSpread1->suppressKey();
        const int row = vaSpread1->activeRow();
        if (row >= 1 && !results.text(1, row).trimmed().isEmpty()) {
            loadRow(row);
            Text4->setFocus();
        }
    });
    // The filter drives Enter, the arrow keys, Insert, F12 and Escape, as well as the focus-in
    // actions of these fields.
    for (QWidget *widget : {static_cast<QWidget *>(Text3), static_cast<QWidget *>(Text4),
                            static_cast<QWidget *>(Combo1), static_cast<QWidget *>(Text5),
                            static_cast<QWidget *>(Text6)})
        widget->installEventFilter(this);
    setHangulInput(Text4, true);
    setHangulInput(Text6, true);
}

// The view is a child and outlives the results member; detaching it keeps it from reaching a
// destroyed sheet.
InsurerTab::~InsurerTab()
{
    vaSpread1->setSheet(nullptr);
}

// Trigger 0 searches by code, 1 by name and 2 by class, and all filter fields are passed every
// time. Each row's class number is shown as its entry in insurerClasses(), and a number outside
// that list shows blank.
void InsurerTab::search(int trigger)
{
    const InsurerSearch fields{Text5->text(), Text6->text(), Combo2->currentIndex(), Check1->isChecked()};
    const QStringList classes = insurerClasses();
    QVector<QStringList> rows;
    for (const InsurerRow &row : SearchInsurers(InsurerTrigger(trigger), fields))
        rows.append({row.code, row.name, classes.value(row.cls)});
    fillResults(results, rows, m_progress);
    vaSpread1->setFocus();
}

void InsurerTab::Text3_GotFocus()
{
    SSPanel8->clear();
    Text4->clear();
    Combo1->setCurrentIndex(0);
    Text3->selectAll();
}

// An empty code only moves focus. A stored class is clamped into the combo's range, so a class
// past the list shows the last entry.
void InsurerTab::Text3_Enter()
{
    const QString code = Text3->text().trimmed();
    if (!code.isEmpty()) {
        InsurerRow row;
        if (LoadInsurer(code, row)) {
            Text4->setText(row.name);
            Combo1->setCurrentIndex(std::clamp(row.cls, 0, int(Combo1->count()) - 1));
            SSPanel8->setText(QStringLiteral("수정"));
        } else {
            SSPanel8->setText(QStringLiteral("신규"));
            Combo1->setCurrentIndex(proposedInsurerClass(code, Combo1->currentIndex()));
        }
    }
    Text4->setFocus();
}

// Needs both a code and a name; after a successful save the fields are reset for the next code.
void InsurerTab::save()
{
    const QString code = Text3->text().trimmed();
    if (code.isEmpty() || Text4->text().trimmed().isEmpty())
        return;
    const int error = SaveInsurer({code, Text4->text(), Combo1->currentIndex()});
    if (error > 0) {
        reportWriteError(error);
        return;
    }
    Text3->setFocus();
    Text3_GotFocus();
}

void InsurerTab::remove()
{
    const QString code = Text3->text().trimmed();
    if (code.isEmpty() || Text4->text().trimmed().isEmpty() || !askDelete())
        return;
    const int error = DeleteInsurer(code);
    if (error > 0) {
        reportWriteError(error);
        return;
    }
    Text3->setFocus();
    Text3_GotFocus();
}

// Reads the code first, resets the fields, then loads the record as Enter on the code field would.
// That moves focus to the name field, so callers move focus again where needed.
void InsurerTab::loadRow(int row)
{
    const QString code = results.text(1, row).trimmed();
    Text3_GotFocus();
    Text3->setText(code);
    Text3_Enter();
}

// Loads the row but keeps focus in the grid, so arrow keys and further clicks keep browsing.
void InsurerTab::vaSpread1_Click(int, int row)
{
    if (row < 1 || results.text(1, row).trimmed().isEmpty())
        return;
    loadRow(row);
    vaSpread1->setFocus();
}

// A handOver that returns true ends the double-click; otherwise the row is loaded for editing.
void InsurerTab::vaSpread1_DblClick(int, int row)
{
    if (row < 1 || results.text(1, row).trimmed().isEmpty())
        return;
    if (m_pick.handOver(results.text(1, row), results.text(2, row)))
        return;
    loadRow(row);
    Text4->setFocus();
}

bool InsurerTab::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Text3 && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            Text3_GotFocus();
    }
    // The search fields select their text on entry, so typing replaces the last search.
    if ((watched == Text5 || watched == Text6) && event->type() == QEvent::FocusIn)
        static_cast<QLineEdit *>(watched)->selectAll();
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // In the search fields only Enter is handled, and it is always consumed; an empty field starts
    // no search.
    if (watched == Text5 || watched == Text6) {
        if (!enter)
            return false;
        if (!static_cast<QLineEdit *>(watched)->text().trimmed().isEmpty())
            search(watched == Text5 ? 0 : 1);
        return true;
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        // Down stays with the class combo so it can move through its entries; in the other fields
        // Down acts like Enter.
        if (watched == Combo1 && key == Qt::Key_Down)
            return false;
        if (watched == Text3)
            Text3_Enter();
        else
            (watched == Text4 ? static_cast<QWidget *>(Combo1) : SSCommand5)->setFocus();
        return true;
    case Qt::Key_Up:
        if (watched == Text4) {
            Text3->setFocus();
            return true;
        }
        return false;
    // Insert saves and F12 deletes from any of the code, name or class fields.
    case Qt::Key_Insert: save(); return true;
    case Qt::Key_F12: remove(); return true;
    // Escape ends the program only from the code field, and only after askEndProgram confirms.
    case Qt::Key_Escape:
        if (watched != Text3)
            return false;
        if (askEndProgram())
            emit endProgramAsked();
        return true;
    default: return QWidget::eventFilter(watched, event);
    }
}

} // namespace qam
