/*
 * Holds the helpers the code data window's tabs share. They place widgets in twips, load grid
 * layouts and hold fields and grid cells to a catalogued column's byte width. They also ask Yes/No
 * questions through the messages service, fill and choose rows in result grids, hand picks over
 * and report failed writes. Each field given click-to-select owns its own ClickSelectsAll filter,
 * which remembers only how that field got its focus.
 */
#include "TabControls.h"

#include "core/RecordLayer.h"
#include "core/seams/Messages.h"
#include "data/catalogue/TableCatalogue.h"
#include "framework/sheet/Sheet.h"
#include "framework/sheet/SheetView.h"
#include "framework/sheet/WindowLayout.h"
#include "framework/widgets/ByteLimit.h"
#include "framework/widgets/Twips.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

namespace qam {

namespace {
// A result grid keeps at least this many lines even when fewer rows are found.
constexpr int minResultRows = 10;

// Yes is the default answer, and any answer but Yes counts as No.
bool askYesNo(const QString &text, const QString &title)
{
    Message question;
    question.text = text;
    question.title = title;
    question.buttons = MessageButtons::YesNo;
    question.defaultAnswer = MessageAnswer::Yes;
    return messages().show(question) == MessageAnswer::Yes;
}

// Selects the field's text when the mouse button that gave it the focus is released: the press has placed the
// cursor by then. A drag that selected part of the text keeps that part.
class ClickSelectsAll : public QObject {
public:
    explicit ClickSelectsAll(QLineEdit *edit) : QObject(edit), m_edit(edit) {}

    // Returns false, so the field still gets every event. Only the first release after a focus
    // gained by mouse selects, and only when no text is selected.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            m_focusByClick = static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason;
        else if (event->type() == QEvent::MouseButtonRelease && m_focusByClick) {
            m_focusByClick = false;
            if (!m_edit->hasSelectedText())
                m_edit->selectAll();
        }
        return false;
    }

private:
    QLineEdit *m_edit;
    bool m_focusByClick = false;
};
} // namespace

// The caption sits at `left`, and the edit starts 50 twips after it: left 120 with the default
// labelWidth 1100 puts the edit at 1270.
QLineEdit *labelledEdit(QWidget *parent, const QString &label, int left, int top, int width, int labelWidth)
{
    auto *caption = new QLabel(label, parent);
    caption->setGeometry(twipsRect(left, top, labelWidth, 300));
    auto *edit = new QLineEdit(parent);
    edit->setGeometry(twipsRect(left + labelWidth + 50, top, width, 300));
    return edit;
}

QLabel *statusPanel(QWidget *parent, int left, int top)
{
    auto *panel = new QLabel(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAlignment(Qt::AlignCenter);
    panel->setGeometry(twipsRect(left, top, 900, 300));
    return panel;
}

void loadGridLayout(Sheet &sheet, const QString &file, int columns)
{
    loadWindowLayout(sheet, file);
    // The layout file may give fewer columns; the count is raised to `columns`, never lowered.
    if (sheet.maxCols() < columns)
        sheet.setMaxCols(columns);
}

int columnBytes(int table, const QString &column)
{
    const TableLayout &layout = TableCatalogue::instance().layout(table);
    const int index = layout.fieldIndex(column);
    // 0 when the catalogue does not know the column or when the column is not Str.
    return index >= 0 && layout.fields.at(index).type == FieldType::Str ? layout.fields.at(index).width : 0;
}

void limitToColumn(QLineEdit *edit, int table, const QString &column)
{
    limitToBytes(edit, columnBytes(table, column));
}

void limitGridColumn(Sheet &grid, int col, int table, const QString &column, int fromRow)
{
    const int bytes = columnBytes(table, column);
    // Covers only the lines the grid has at the call, so lines added later are not limited.
    for (int row = fromRow; row <= grid.maxRows(); ++row)
        grid.setEditLength(col, row, bytes);
}

void selectAllOnClick(QLineEdit *edit)
{
    edit->installEventFilter(new ClickSelectsAll(edit));
}

void afterCellEdit(SheetView *view, QObject *context, const std::function<void(int col, int row)> &edited)
{
    QObject::connect(view, &SheetView::Change, context, edited, Qt::QueuedConnection);
}

bool RowPick::handOver(const QString &code, const QString &name) const
{
    // With a pick pending but no callback set, the row is still taken as handed over and is not
    // loaded.
    if (!picking)
        return false;
    if (picked)
        picked(code.trimmed(), name.trimmed());
    return true;
}

bool askDelete()
{
    return askYesNo(QStringLiteral("자료를 지웁니다."), QStringLiteral("자료 삭제"));
}

bool askEndProgram()
{
    return askYesNo(QStringLiteral("종료합니다."), QStringLiteral("작업 종료"));
}

void fillResults(Sheet &grid, const QVector<QStringList> &rows, QProgressBar *progress)
{
    // Blanks the whole grid first, so rows from the previous search do not stay below the new
    // ones.
    grid.clearBlock(-1, -1, -1, -1);
    grid.setMaxRows(std::max(minResultRows, int(rows.size())));
    // At least 1, because a bar with maximum 0 shows Qt's busy indicator; no rows gives 0%.
    progress->setMaximum(std::max(1, int(rows.size())));
    grid.setRowTexts(1, 1, rows);
    progress->setValue(int(rows.size()));
    progress->setFormat(QStringLiteral("%p%")); // a search's own note about its rows goes with the next search
    grid.setActiveCell(1, 1);
}

void onRowChosen(SheetView *view, QObject *context, const std::function<void(int row)> &chosen)
{
    QObject::connect(view, &SheetView::DblClick, context, [chosen](int, int row) { chosen(row); });
    QObject::connect(view, &SheetView::KeyDown, context, [view, chosen](int key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return;
        // The key is suppressed before `chosen` runs, so the grid does not act on the same Enter.
        view->suppressKey();
        chosen(view->activeRow());
    });
}

void reportWriteError(int error, const QString &path)
{
    // Errors of 0 or less are ignored, and a refused value gets no second message.
    if (error > 0 && !isValueRefusal(error))
        showMessage((path.isEmpty() ? QString() : path + u' ') + QStringLiteral("데이타베이스 확인"));
}

} // namespace qam
