/*
 * Builds the post code tab: an edit area with code field, address, own code, status panel and save
 * and delete buttons, then a search row and a read-only result grid. Every key of the six fields
 * passes through eventFilter. Enter in a search field fills the grid. In the edit area, Enter or
 * Down moves from code to address to own code to the save button, Insert saves, F12 deletes and
 * Escape asks to end. A chosen grid row goes to a pending pick, or else loadRow puts it in the
 * edit area as if the code had been typed. The panel then shows "수정" for a known code and "신규" for
 * a new one.
 */
#include "PostTab.h"

#include "PostCodeField.h"
#include "PostCodes.h"
#include "TabControls.h"
#include "core/Setup.h"
#include "data/catalogue/TableCatalogue.h"
#include "framework/sheet/SheetView.h"
#include "framework/widgets/InputLanguage.h"
#include "framework/widgets/Twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qam {

// Positions are in twips. The result sheet gets at least three columns (shown code, address, own
// code), and the address and own code fields are held to the widths of the post table's Nm and
// tt2.
PostTab::PostTab(QProgressBar *progress, QWidget *parent) : QWidget(parent), m_progress(progress)
{
    auto *codeLabel = new QLabel(QStringLiteral("우편번호"), this);
    codeLabel->setGeometry(twipsRect(120, 120, 1100, 300));
    MaskEdBox1 = new PostCodeField(this);
    MaskEdBox1->setGeometry(twipsRect(1270, 120, 1200, 300));
    SSPanel4 = statusPanel(this, 2600, 120);
    Text1 = labelledEdit(this, QStringLiteral("주    소"), 120, 480, 7000);
    Text11 = labelledEdit(this, QStringLiteral("자기코드"), 120, 840, 1400);
    SSCommand1 = new QPushButton(QStringLiteral("저장(Ins)"), this);
    SSCommand1->setGeometry(twipsRect(9000, 120, 1300, 450));
    SSCommand3 = new QPushButton(QStringLiteral("삭제(F12)"), this);
    SSCommand3->setGeometry(twipsRect(9000, 660, 1300, 450));

    auto *searchLabel = new QLabel(QStringLiteral("찾기 :  우편번호"), this);
    searchLabel->setGeometry(twipsRect(120, 1320, 1500, 300));
    MaskEdBox2 = new PostCodeField(this);
    MaskEdBox2->setGeometry(twipsRect(1650, 1320, 1200, 300));
    Text2 = labelledEdit(this, QStringLiteral("주    소"), 3000, 1320, 3500, 800);
    Text25 = labelledEdit(this, QStringLiteral("자기코드"), 7450, 1320, 1400, 800);
    limitToColumn(Text1, Table::Post, QStringLiteral("Nm"));
    limitToColumn(Text11, Table::Post, QStringLiteral("tt2"));

    loadGridLayout(results, QStringLiteral("datapost.ss2"), 3);
    vaSpread6 = new SheetView(this);
    vaSpread6->setSheet(&results);
    vaSpread6->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vaSpread6->setGeometry(twipsRect(120, 1750, 14780, 8200));

    connect(SSCommand1, &QPushButton::clicked, this, &PostTab::save);
    connect(SSCommand3, &QPushButton::clicked, this, &PostTab::remove);
    connect(vaSpread6, &SheetView::Click, this, &PostTab::vaSpread6_Click);
    // Enter on the grid's active row counts as a double click, so it picks or loads that row.
    onRowChosen(vaSpread6, this, [this](int row) { vaSpread6_DblClick(1, row); });
    for (QWidget *widget : {static_cast<QWidget *>(MaskEdBox1), static_cast<QWidget *>(Text1),
                            static_cast<QWidget *>(Text11), static_cast<QWidget *>(MaskEdBox2),
                            static_cast<QWidget *>(Text2), static_cast<QWidget *>(Text25)})
        widget->installEventFilter(this);
    setHangulInput(Text1, true);
    setHangulInput(Text2, true);
}

// The view lets go of the sheet here because `results`, a member, is destroyed before QWidget's
// destructor deletes the child view.
PostTab::~PostTab()
{
    vaSpread6->setSheet(nullptr);
}

// An empty text returns before the grid is touched, so the previous results stay.
void PostTab::searchAddress(const QString &text)
{
    Text2->setText(text.trimmed());
    if (Text2->text().isEmpty())
        return;
    QVector<QStringList> rows;
    for (const PostRow &row : SearchPostCodes(PostField::Address, Text2->text()))
        rows.append({shownPostCode(row.code), row.address, row.myCode});
    fillResults(results, rows, m_progress);
    vaSpread6->setFocus();
}

// The code itself stays, selected, so the next key typed replaces it; what was loaded for it is
// cleared.
void PostTab::MaskEdBox1_GotFocus()
{
    SSPanel4->clear();
    Text1->clear();
    Text11->clear();
    MaskEdBox1->selectAll();
}

// With an empty code the focus just moves on and the panel stays blank; otherwise the panel tells
// whether saving will change a row or add one.
void PostTab::MaskEdBox1_Enter()
{
    const QString code = MaskEdBox1->value().trimmed();
    if (!code.isEmpty()) {
        PostRow row;
        if (LoadPostCode(code, row)) {
            Text1->setText(row.address);
            Text11->setText(row.myCode);
            SSPanel4->setText(QStringLiteral("수정"));
        } else {
            SSPanel4->setText(QStringLiteral("신규"));
        }
    }
    Text1->setFocus();
}

// After a failed save the fields stay for correction. After success MaskEdBox1_GotFocus is called
// directly, since setFocus sends no focus event when the code field already has it.
void PostTab::save()
{
    const QString code = MaskEdBox1->value().trimmed();
    if (code.isEmpty())
        return;
    const int error = SavePostCode({code, Text1->text(), Text11->text()});
    if (error > 0) {
        reportWriteError(error);
        return;
    }
    MaskEdBox1->setFocus();
    MaskEdBox1_GotFocus();
}

// Deleting needs an address, that is a loaded row, and a Yes.
void PostTab::remove()
{
    const QString code = MaskEdBox1->value().trimmed();
    if (code.isEmpty() || Text1->text().trimmed().isEmpty() || !askDelete())
        return;
    const int error = DeletePostCode(code);
    if (error > 0) {
        reportWriteError(error);
        return;
    }
    MaskEdBox1->setFocus();
    MaskEdBox1_GotFocus();
}

// The grid shows the dashed form, so the code is turned back to the stored one, and setCode picks
// the mask of its length.
void PostTab::loadRow(int row)
{
    MaskEdBox1_GotFocus();
    MaskEdBox1->setCode(storedPostCode(results.text(1, row)));
    MaskEdBox1_Enter();
}

// Rows below 1 and rows without a code are skipped, the latter being the padding fillResults adds;
// a single click keeps the focus in the grid.
void PostTab::vaSpread6_Click(int, int row)
{
    if (row < 1 || results.text(1, row).trimmed().isEmpty())
        return;
    loadRow(row);
    vaSpread6->setFocus();
}

void PostTab::vaSpread6_DblClick(int, int row)
{
    if (row < 1 || results.text(1, row).trimmed().isEmpty())
        return;
    // A pending pick gets the shown code and the address, and the row is not loaded.
    if (m_pick.handOver(results.text(1, row), results.text(2, row)))
        return;
    loadRow(row);
    Text1->setFocus();
}

bool PostTab::eventFilter(QObject *watched, QEvent *event)
{
    // Focus that returns with the window's activation or after a popup leaves the edit area as it
    // was.
    if (watched == MaskEdBox1 && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            MaskEdBox1_GotFocus();
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // In the search fields only Enter is taken, and every other key goes on to the field. An empty
    // code or own code still consumes Enter and leaves the grid as it is.
    if (watched == MaskEdBox2 || watched == Text2 || watched == Text25) {
        if (!enter)
            return false;
        if (watched == Text2) {
            searchAddress(Text2->text());
            return true;
        }
        const bool byCode = watched == MaskEdBox2;
        const QString text = byCode ? MaskEdBox2->value().trimmed() : Text25->text().trimmed();
        if (text.isEmpty())
            return true;
        QVector<QStringList> rows;
        for (const PostRow &row : SearchPostCodes(byCode ? PostField::Code : PostField::MyCode, text))
            rows.append({shownPostCode(row.code), row.address, row.myCode});
        fillResults(results, rows, m_progress);
        vaSpread6->setFocus();
        return true;
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    // Down on the code field looks the code up, just as Enter does.
    case Qt::Key_Down:
        if (watched == MaskEdBox1)
            MaskEdBox1_Enter();
        else
            (watched == Text1 ? static_cast<QWidget *>(Text11) : SSCommand1)->setFocus();
        return true;
    case Qt::Key_Up:
        MaskEdBox1->setFocus();
        // Up on the code field is not consumed, so the field still gets it.
        return watched != MaskEdBox1;
    case Qt::Key_Insert: save(); return true;
    case Qt::Key_F12: remove(); return true;
    case Qt::Key_Escape:
        // The window is asked to end only after a Yes; the key is consumed either way.
        if (askEndProgram())
            emit endProgramAsked();
        return true;
    default: return QWidget::eventFilter(watched, event);
    }
}

} // namespace qam
