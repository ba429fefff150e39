// Every certificate kind filled as the reception fills it, with keys only: the patient handed over (or the chart
// number typed), then the window's own Enter order walked, a distinct text typed into every field and every input
// cell of every grid line, Enter after each. What was typed must be stored, printed (the archived copy the same as
// the printed one) and shown again when the certificate is opened once more. The first pass saves with Ins while a
// field is still being typed; the second types past every field's width and saves with Enter on the save button
// where the Enter order leads there.
#include "core/KoreanText.h"
#include "core/archive/CertificateArchive.h"
#include "framework/sheet/SheetTableModel.h"
#include "framework/sheet/SheetView.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/MaskedField.h"
#include "CertificateTestSupport.h"
#include "KindWindows.h"
#include "support/DemoFixture.h"
#include "support/ScriptedMessages.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QValidator>
#include <algorithm>
#include <memory>

using namespace qam;
using namespace certificatetest;

namespace {

enum class Pass { Short, Long };

using Page = QMap<QPair<int, int>, QString>; // (row, col) -> text, as the recording printer keeps a sheet

// One place the receptionist typed into.
struct Entry {
    QString where;                  // for the messages: its column and place
    bool kept = false;              // the kind stores it (else it is typed and printed only)
    QString column;                 // its stored column; empty for a grid line stored in rows of the kind's own
    bool cell = false;              // a grid cell: its column holds its text, maybe among its line's others
    std::function<QString()> value; // what the window is to store of it, as it is now
    QString typed;
    QString shown;                  // what the place showed once typed
    QString keptValue;              // what the window was to store of it once typed
    QString mask;                   // a masked field's mask (the forms print the value laid into it)
};

// A long typed value as the messages show it.
QString shortened(const QString &text)
{
    return text.size() <= 16 ? text : text.left(12) + QStringLiteral("…(%1 chars)").arg(text.size());
}

bool isPlace(QChar c)
{
    return c == u'#' || c == u'&';
}

int placesOf(const QString &mask)
{
    return int(std::count_if(mask.begin(), mask.end(), isPlace));
}

// "####-##-##", "####년##월##일 ##시##분": a date first.
bool startsWithDate(const QString &mask)
{
    static const QRegularExpression date(QStringLiteral("^####[^#&]##[^#&]##"));
    return date.match(mask).hasMatch();
}

// The texts a kept value may be printed as: itself, a date the Korean way, a masked value laid into its mask,
// a resident or chart number with its dash.
QStringList printedForms(const Entry &entry)
{
    const QString value = entry.keptValue;
    QStringList forms{value};
    static const QRegularExpression isoDate(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (isoDate.match(value).hasMatch())
        forms << koreanDate(value);
    if (!entry.mask.isEmpty())
        forms << MaskedField::formatted(entry.mask, value) << dashedAfterSix(value);
    if (startsWithDate(entry.mask) && value.size() >= 8)
        forms << koreanDate(value.left(8));
    forms.removeAll(QString());
    return forms;
}

bool holds(const QString &text, const QStringList &forms)
{
    return std::any_of(forms.begin(), forms.end(), [&text](const QString &form) { return text.contains(form); });
}

// Where a printed document holds an entry's value: every cell that contains it.
QStringList placesIn(const QList<Page> &pages, const Entry &entry)
{
    const QStringList forms = printedForms(entry);
    QStringList places;
    for (int page = 0; page < pages.size(); ++page)
        for (auto it = pages[page].cbegin(); it != pages[page].cend(); ++it)
            if (holds(it.value(), forms))
                places << QStringLiteral("page %1 row %2 col %3").arg(page + 1).arg(it.key().first).arg(it.key().second);
    return places;
}

// The cells two prints differ in, but for cells holding what the kind shows from the patient's records each
// time rather than what was typed (`notKept`).
QStringList pageDifferences(const QList<Page> &printed, const QList<Page> &reprinted, const QStringList &notKept)
{
    QStringList differences;
    if (printed.size() != reprinted.size())
        differences << QStringLiteral("%1 pages printed at save, %2 printed again").arg(printed.size()).arg(reprinted.size());
    for (int page = 0; page < std::min(printed.size(), reprinted.size()); ++page) {
        QSet<QPair<int, int>> cells;
        for (auto it = printed[page].cbegin(); it != printed[page].cend(); ++it)
            cells.insert(it.key());
        for (auto it = reprinted[page].cbegin(); it != reprinted[page].cend(); ++it)
            cells.insert(it.key());
        for (const auto &cell : std::as_const(cells)) {
            const QString atSave = printed[page].value(cell);
            if (atSave != reprinted[page].value(cell) && !holds(atSave, notKept))
                differences << QStringLiteral("printed page %1 row %2 col %3: \"%4\" at save, \"%5\" printed again")
                                   .arg(page + 1).arg(cell.first).arg(cell.second)
                                   .arg(shortened(atSave), shortened(reprinted[page].value(cell)));
        }
    }
    return differences;
}

// The receptionist: walks a window's Enter order and types into everything that takes typing.
class Receptionist {
public:
    Receptionist(CertificateWindow &window, Pass pass)
        : m_window(window), m_pass(pass), m_fields(window.declaredFields()), m_order(window.declaredEnterOrder())
    {
    }

    QList<Entry> entries;
    QStringList problems;
    QString saveAction; // how the certificate was saved, for the messages
    bool savedByButton = false;

    // Every chain of the Enter order from where the focus is, each further chain from its first field (clicked,
    // as a user goes on where Enter does not lead), then whatever the order never reaches.
    void fillTheForm()
    {
        walkFromFocus(false);
        for (const auto &[from, to] : std::as_const(m_order)) {
            if (m_visited.contains(from) || !takesText(from))
                continue;
            click(from);
            walkFromFocus(false);
        }
        for (const Field &field : std::as_const(m_fields)) {
            auto *widget = qobject_cast<QWidget *>(const_cast<QObject *>(field.control));
            if (widget && !m_visited.contains(widget) && takesText(widget)) {
                click(widget);
                walkFromFocus(false);
            }
        }
        for (SheetView *grid : std::as_const(m_window.DiagSpread))
            if (!m_visited.contains(grid) && grid->isVisibleTo(&m_window) && !inputCells(grid).isEmpty()) {
                m_visited.insert(grid);
                fillGrid(grid, false);
            }
    }

    // The first pass: the last grid cell (else the last field) typed again and Ins while its editor is open.
    // The second: where the Enter order ends on the save button, its last field typed again, Enter, and Enter on
    // the button.
    void save()
    {
        if (m_pass == Pass::Long && saveByEnterOnButton())
            return;
        if (m_lastCell.grid) {
            clickCell(m_lastCell.grid, m_lastCell.col, m_lastCell.row);
            Entry &entry = entries[m_lastCell.entry];
            entry.typed = nextText(cellFits(*m_lastCell.grid->sheet(), m_lastCell.col, m_lastCell.row));
            typeKeys(entry.typed);
            entry.shown = entry.keptValue = editorText(m_lastCell.grid);
            checkShown(entry, entry.typed);
            saveAction = QStringLiteral("Ins typed while the cell editor of %1 was open").arg(entry.where);
        } else if (m_lastField) {
            click(m_lastField);
            retype(m_lastField);
            saveAction = QStringLiteral("Ins typed in %1 without Enter").arg(describe(m_lastField));
        } else {
            saveAction = QStringLiteral("Ins");
        }
        pressKeyInFocus(Qt::Key_Insert);
    }

private:
    struct Cell {
        SheetView *grid = nullptr;
        int col = 0;
        int row = 0;
        int entry = -1;
    };

    CertificateWindow &m_window;
    Pass m_pass;
    FieldMap m_fields;
    QList<QPair<QWidget *, QWidget *>> m_order;
    QSet<QWidget *> m_visited;
    QHash<QWidget *, int> m_entryOf;
    Cell m_lastCell;
    QWidget *m_lastField = nullptr;
    int m_count = 0;
    int m_steps = 0;

    // The widget a focused part belongs to: a date field for its editor, a grid for its cell editor.
    static QWidget *logicalWidget(QWidget *widget)
    {
        for (QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget()) {
            if (qobject_cast<SheetView *>(w) || qobject_cast<DateField *>(w))
                return w;
        }
        return widget;
    }

    QWidget *focused() const { return logicalWidget(QApplication::focusWidget()); }

    static QString editorText(SheetView *grid)
    {
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        return editor && logicalWidget(editor) == grid ? editor->text().trimmed() : QString();
    }

    bool takesText(QWidget *widget) const
    {
        if (!widget || widget == m_window.chartField() || widget == m_window.yearNumberField()
            || !widget->isVisibleTo(&m_window) || !widget->isEnabled())
            return false;
        if (qobject_cast<DateField *>(widget))
            return true;
        auto *edit = qobject_cast<QLineEdit *>(widget);
        return edit && !edit->isReadOnly();
    }

    QWidget *target(QWidget *from) const
    {
        for (const auto &[f, t] : m_order)
            if (f == from)
                return t;
        return nullptr;
    }

    int fieldOf(const QObject *control, int col = 0, int row = 0) const
    {
        for (int i = 0; i < m_fields.size(); ++i)
            if (m_fields[i].control == control && m_fields[i].col == col && m_fields[i].row == row)
                return i;
        return -1;
    }

    // A cell without a field of its own stored in its line's column together with the line's other cells.
    int sharedFieldOf(const Sheet *sheet, int row) const
    {
        for (int i = 0; i < m_fields.size(); ++i)
            if (m_fields[i].control == sheet && m_fields[i].row == row)
                return i;
        return -1;
    }

    // The caption the form shows left of a field, for the messages.
    QString captionOf(QWidget *widget) const
    {
        QLabel *nearest = nullptr;
        for (QLabel *label : m_window.findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            const QRect r = label->geometry();
            if (label->isVisibleTo(&m_window) && std::abs(r.top() - widget->y()) <= 2 && r.right() <= widget->x() + 2
                && (!nearest || r.right() > nearest->geometry().right()))
                nearest = label;
        }
        return nearest ? nearest->text().simplified() : QString();
    }

    QString describe(QWidget *widget) const
    {
        if (!widget)
            return QStringLiteral("nowhere");
        if (widget == m_window.yearNumberField())
            return QStringLiteral("the year-number");
        if (widget == m_window.chartField())
            return QStringLiteral("the chart number");
        if (const int grid = int(m_window.DiagSpread.indexOf(widget)); grid >= 0)
            return QStringLiteral("grid %1").arg(grid);
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(widget->metaObject()->className()), button->text().simplified());
        const int field = fieldOf(widget);
        const QString caption = captionOf(widget);
        const QString name = field >= 0 ? QStringLiteral("field ") + m_fields[field].column : QStringLiteral("unstored field");
        return caption.isEmpty() ? name : QStringLiteral("%1 \"%2\"").arg(name, caption);
    }

    // A distinct text: "가001".. in the first pass (shorter where the place takes fewer bytes), 100 characters
    // from "나001".. in the second.
    QString nextText(const std::function<bool(const QString &)> &fits)
    {
        ++m_count;
        const QString number = QString::number(m_count).rightJustified(3, u'0');
        if (m_pass == Pass::Short) {
            for (const QString &text : {QStringLiteral("가") + number, QStringLiteral("k") + number, QString::number(m_count, 36)})
                if (!fits || fits(text))
                    return text;
            return QString::number(m_count % 10);
        }
        QString text = QStringLiteral("나") + number;
        static const QString filler = QStringLiteral("다라마바사아자차카타파하");
        while (text.size() < 100)
            text += filler.at(text.size() % filler.size());
        return text;
    }

    static std::function<bool(const QString &)> cellFits(const Sheet &sheet, int col, int row)
    {
        const int bytes = sheet.format(col, row).editLength;
        return [bytes](const QString &text) { return bytes <= 0 || AnsiLength(text) <= bytes; };
    }

    static std::function<bool(const QString &)> editFits(const QLineEdit *edit)
    {
        return [edit](const QString &text) {
            QString probe = text;
            int position = 0;
            return text.size() <= edit->maxLength()
                   && (!edit->validator() || edit->validator()->validate(probe, position) != QValidator::Invalid);
        };
    }

    // Digits for a mask: a real date where it starts with one (a time after it), a resident number for 13 places,
    // else a short number; the second pass goes on typing past the mask's end.
    QString nextDigits(const QString &mask)
    {
        ++m_count;
        const int places = placesOf(mask);
        QString digits;
        if (startsWithDate(mask) || mask.isEmpty()) // a date field's editor
            digits = QStringLiteral("2026%1%2").arg(1 + (m_count / 28) % 11, 2, 10, QLatin1Char('0'))
                         .arg(1 + m_count % 28, 2, 10, QLatin1Char('0')) + QStringLiteral("1030");
        else if (places == 13)
            digits = QStringLiteral("8001011") + QString::number(m_count).rightJustified(6, u'0');
        else if (places >= 4)
            digits = u'1' + QString::number(m_count % 1000).rightJustified(places - 1, u'0');
        else if (places >= 2)
            digits = QString::number(10 + m_count % 89);
        else
            digits = QString::number(1 + m_count % 9);
        if (m_pass == Pass::Long)
            digits += QStringLiteral("98765432109876543210");
        return digits;
    }

    void click(QWidget *widget)
    {
        auto *date = qobject_cast<DateField *>(widget);
        QWidget *part = date ? date->editor() : widget;
        QTest::mouseClick(part, Qt::LeftButton, {}, QPoint(4, part->height() / 2));
        settle();
    }

    void clickCell(SheetView *grid, int col, int row)
    {
        const QModelIndex index = grid->sheetModel()->cellIndex(col, row);
        grid->scrollTo(index);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
        settle();
    }

    void checkShown(const Entry &entry, const QString &expected)
    {
        const bool ok = m_pass == Pass::Short ? entry.shown == expected : !entry.shown.isEmpty() && expected.startsWith(entry.shown);
        if (!ok)
            problems << QStringLiteral("typed \"%1\" into %2, it shows \"%3\"").arg(shortened(entry.typed), entry.where, shortened(entry.shown));
    }

    // What typing into a field is to show: the digits a mask takes, a date as "YYYY-MM-DD", else the text.
    static QString expectedShown(QWidget *widget, const QString &typed)
    {
        if (auto *masked = qobject_cast<MaskedField *>(widget))
            return typed.left(placesOf(masked->mask()));
        if (qobject_cast<DateField *>(widget))
            return typed.left(4) + u'-' + typed.mid(4, 2) + u'-' + typed.mid(6, 2);
        return typed;
    }

    static QString shownBy(QWidget *widget)
    {
        if (auto *masked = qobject_cast<MaskedField *>(widget))
            return masked->value();
        if (auto *date = qobject_cast<DateField *>(widget))
            return date->text();
        if (auto *edit = qobject_cast<QLineEdit *>(widget))
            return edit->text().trimmed();
        return {};
    }

    // Select what the field holds and type over it, as the reception corrects a field filled from the records.
    void retype(QWidget *widget)
    {
        settle(); // a masked field selects its text once it has the focus
        pressKeyInFocus(Qt::Key_A, Qt::ControlModifier);
        auto *masked = qobject_cast<MaskedField *>(widget);
        auto *edit = qobject_cast<QLineEdit *>(widget);
        const bool digits = masked || !edit;
        const QString typed = digits ? nextDigits(masked ? masked->mask() : QString()) : nextText(editFits(edit));
        typeKeys(typed);
        const int field = fieldOf(widget);
        Entry entry;
        entry.where = describe(widget);
        entry.kept = field >= 0;
        entry.column = field >= 0 ? m_fields[field].column : QString();
        entry.value = field >= 0 ? m_fields[field].read : std::function<QString()>([widget] { return shownBy(widget); });
        entry.typed = typed;
        entry.shown = shownBy(widget);
        entry.keptValue = entry.value();
        entry.mask = masked ? masked->mask() : QString();
        checkShown(entry, expectedShown(widget, typed));
        if (m_entryOf.contains(widget))
            entries[m_entryOf.value(widget)] = entry;
        else {
            m_entryOf.insert(widget, int(entries.size()));
            entries.append(entry);
        }
        m_lastField = widget;
    }

    void pressEnterIn(QWidget *widget)
    {
        pressKeyInFocus(Qt::Key_Return);
        QWidget *expected = target(widget);
        if (expected && focused() != expected)
            problems << QStringLiteral("Enter in %1 went to %2, not to %3").arg(describe(widget), describe(focused()), describe(expected));
    }

    // Follows Enter from the focused widget until the chain of the Enter order ends.
    void walkFromFocus(bool arrivedByEnter)
    {
        while (++m_steps < 1000) {
            QWidget *widget = focused();
            if (!widget || m_visited.contains(widget) || widget->window() != &m_window || widget == m_window.chartField())
                return;
            m_visited.insert(widget);
            if (auto *grid = qobject_cast<SheetView *>(widget)) {
                if (!m_window.DiagSpread.contains(grid))
                    return;
                fillGrid(grid, arrivedByEnter);
                if (!target(grid))
                    return;
                pressEnterIn(grid);
            } else if (widget == m_window.yearNumberField()) {
                pressEnterIn(widget);
            } else if (takesText(widget)) {
                retype(widget);
                pressEnterIn(widget);
            } else if (m_window.DiagCom.contains(qobject_cast<QPushButton *>(widget)) || !target(widget)) {
                return; // the save button waits for the end; a box or option the order leaves is left
            } else {
                pressEnterIn(widget);
            }
            arrivedByEnter = true;
        }
    }

    QList<QPair<int, int>> inputCells(SheetView *grid) const
    {
        QList<QPair<int, int>> cells;
        const Sheet &sheet = *grid->sheet();
        for (int row = 1; row <= sheet.maxRows(); ++row)
            for (int col = 1; col <= sheet.maxCols(); ++col) {
                const QModelIndex index = grid->sheetModel()->cellIndex(col, row);
                if (index.isValid() && (index.flags() & Qt::ItemIsEditable) && sheet.format(col, row).type == CellType::Edit
                    && !grid->isColumnHidden(col - 1) && !grid->isRowHidden(row - 1) && grid->columnWidth(col - 1) > 0)
                    cells.append({col, row});
            }
        return cells;
    }

    QString cellPlace(SheetView *grid, int col, int row) const
    {
        return QStringLiteral("grid %1 line %2 col %3").arg(m_window.DiagSpread.indexOf(grid)).arg(row).arg(col);
    }

    Entry cellEntry(SheetView *grid, int col, int row) const
    {
        Sheet &sheet = *grid->sheet();
        int field = fieldOf(&sheet, col, row);
        if (field < 0)
            field = sharedFieldOf(&sheet, row);
        Entry entry;
        entry.cell = true;
        // A kind storing its lines in rows of its own keeps every line of its grids.
        entry.kept = field >= 0 || m_window.kindDeclaration().multiRow;
        entry.column = field >= 0 ? m_fields[field].column : QString();
        entry.where = field >= 0 ? QStringLiteral("%1 (%2)").arg(entry.column, cellPlace(grid, col, row)) : cellPlace(grid, col, row);
        entry.value = [&sheet, col, row] { return sheet.text(col, row).trimmed(); };
        return entry;
    }

    // Every input cell of every line: a text, Tab to the line's next input cell, Enter after the line's last.
    void fillGrid(SheetView *grid, bool arrivedByEnter)
    {
        const QList<QPair<int, int>> cells = inputCells(grid);
        if (cells.isEmpty())
            return;
        const int index = int(m_window.DiagSpread.indexOf(grid));
        const QPair<int, int> at{grid->activeCol(), grid->activeRow()};
        if (arrivedByEnter && at != cells.first())
            problems << QStringLiteral("Enter into grid %1 put the cursor on line %2 col %3%4, not on its first input cell (line %5 col %6)")
                            .arg(index).arg(at.second).arg(at.first)
                            .arg(cells.contains(at) ? QString() : QStringLiteral(", a cell that takes no input"))
                            .arg(cells.first().second).arg(cells.first().first);
        if (!arrivedByEnter || !cells.contains(at))
            clickCell(grid, cells.first().first, cells.first().second); // a label takes no typing: the user clicks on
        bool cursorReported = false;
        Sheet &sheet = *grid->sheet();
        for (int i = 0; i < cells.size(); ++i) {
            const auto [col, row] = cells[i];
            if (!cursorReported && (grid->activeCol() != col || grid->activeRow() != row)) {
                cursorReported = true;
                problems << QStringLiteral("about to type %1 the cursor was on line %2 col %3 (%4)")
                                .arg(cellPlace(grid, col, row)).arg(grid->activeRow()).arg(grid->activeCol())
                                .arg(i > 0 && cells[i - 1].second != row ? QStringLiteral("Enter after the line before did not move to it")
                                                                         : QStringLiteral("after Tab"));
            }
            Entry entry = cellEntry(grid, col, row);
            entry.typed = nextText(cellFits(sheet, col, row));
            typeKeys(entry.typed);
            entry.shown = entry.keptValue = editorText(grid);
            checkShown(entry, entry.typed);
            m_lastCell = {grid, col, row, int(entries.size())};
            entries.append(entry);
            const bool lineEnds = i + 1 == cells.size() || cells[i + 1].second != row;
            if (lineEnds) {
                pressKeyInFocus(Qt::Key_Return);
                continue;
            }
            pressKeyInFocus(Qt::Key_Tab);
            for (int tabs = 0; tabs < sheet.maxCols() && !cells.contains({grid->activeCol(), grid->activeRow()}); ++tabs)
                pressKeyInFocus(Qt::Key_Tab); // over the form's labels
        }
    }

    bool saveByEnterOnButton()
    {
        QWidget *last = nullptr;
        for (const auto &[from, to] : std::as_const(m_order))
            if (to == m_window.DiagCom[0] && takesText(from))
                last = from;
        if (!last)
            return false;
        click(last);
        retype(last);
        pressEnterIn(last);
        saveAction = QStringLiteral("Enter on the save button, where Enter in %1 leads").arg(describe(last));
        savedByButton = true;
        pressKeyInFocus(Qt::Key_Return);
        return true;
    }
};

} // namespace

// A page's lines without the note a certificate printed again carries at its top ("재발급 2026-12-12"): the
// recorder here prints from the window's sheets, the archived copy is the document handed out.
QStringList withoutIssueNote(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("(재발급|정정 발급) \\d{4}-\\d{2}-\\d{2}")));
    QStringList lines;
    for (const QString &line : text.split(u'\n'))
        if (!line.trimmed().isEmpty())
            lines.append(line.trimmed());
    return lines;
}

class TestTypedLikeAUser : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;
    QString m_chart;
    QString file(const QString &relative) const { return m_clinic.file(relative); }

    static void kinds()
    {
        QTest::addColumn<QString>("kind");
        for (const QString &kind : allKinds())
            QTest::newRow(qPrintable(kind)) << kind;
    }

    // The patient as the reception gives it: handed over by the main menu, or its chart number typed.
    void enterPatient(CertificateWindow &window)
    {
        if (window.kindDeclaration().takesHandOff) {
            window.applyHandOff(m_chart);
        } else {
            QTest::mouseClick(window.chartField(), Qt::LeftButton);
            QTest::keyClicks(window.chartField(), m_chart);
            QTest::keyClick(window.chartField(), Qt::Key_Return);
        }
        settle();
    }

    QList<QVariantMap> storedRows(const CertificateWindow &window, const QString &yearNumber) const
    {
        const CertificateKind &declared = window.kindDeclaration();
        if (declared.keyedByChart)
            return rows(file("db/Diagnose.mdb"), "select * from diagnose where [key] = ?", {m_chart + declared.kind});
        return rows(file("db/Diagnose.mdb"), "select * from diagnose where yy = ? and [no] = ? and sw = ?",
                    {yearNumber.left(4), yearNumber.mid(4), declared.kind});
    }

    // Every kept value in its column: a field's as it is, a cell's text within its column (which may hold its
    // line's other cells too); a line kept in rows of the kind's own within any column of them.
    static QStringList storageProblems(const QList<Entry> &entries, const QList<QVariantMap> &stored)
    {
        if (stored.isEmpty())
            return {QStringLiteral("nothing stored")};
        QStringList problems;
        for (const Entry &entry : entries) {
            if (!entry.kept)
                continue;
            const QString column = entry.column.toLower();
            const auto keeps = [&](const QVariantMap &row) {
                if (column.isEmpty())
                    return std::any_of(row.begin(), row.end(), [&](const QVariant &v) { return v.toString().contains(entry.keptValue); });
                const QString value = row.value(column).toString();
                return entry.cell ? value.contains(entry.keptValue) : value.trimmed() == entry.keptValue;
            };
            if (!std::any_of(stored.begin(), stored.end(), keeps))
                problems << QStringLiteral("%1: \"%2\" on screen, \"%3\" stored")
                                .arg(entry.where, shortened(entry.keptValue),
                                     column.isEmpty() ? QStringLiteral("(in no column)") : shortened(stored.first().value(column).toString()));
        }
        return problems;
    }

    static QStringList shownAgainProblems(const QList<Entry> &entries)
    {
        QStringList problems;
        for (const Entry &entry : entries)
            if (entry.kept && entry.value() != entry.keptValue)
                problems << QStringLiteral("%1: \"%2\" typed, \"%3\" shown after opening it again")
                                .arg(entry.where, shortened(entry.keptValue), shortened(entry.value()));
        return problems;
    }

    // Every kept value the stored certificate prints is where the print at save put it, and the two prints agree
    // but for what the kind takes from the patient's records each time.
    static QStringList printProblems(const QList<Entry> &entries, const QList<Page> &printed, const QList<Page> &reprinted)
    {
        QStringList problems;
        QStringList notKept;
        for (const Entry &entry : entries) {
            if (!entry.kept || (entry.keptValue.isEmpty() && !entry.shown.isEmpty())) {
                Entry shownOnly = entry;
                shownOnly.keptValue = entry.shown;
                notKept << printedForms(shownOnly);
                continue;
            }
            const QStringList atSave = placesIn(printed, entry);
            for (const QString &place : placesIn(reprinted, entry))
                if (!atSave.contains(place))
                    problems << QStringLiteral("%1: \"%2\" printed at %3 from the stored certificate, not by the print at save")
                                    .arg(entry.where, shortened(entry.keptValue), place);
        }
        notKept.removeAll(QString());
        return problems + pageDifferences(printed, reprinted, notKept);
    }

    void typeEveryField(Pass pass)
    {
        QFETCH(QString, kind);
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        messages.allowUnexpected(); // every question gets its default answer: the print question's is Yes
        std::unique_ptr<CertificateWindow> window(openKind(kind));
        const CertificateKind &declared = window->kindDeclaration();
        const QString header = QStringLiteral("kind %1 (%2), %3:\n  ")
                                   .arg(kind, declared.printName, pass == Pass::Short ? QStringLiteral("short texts") : QStringLiteral("typed past every width"));
        showActive(*window);
        if (QTest::currentTestFailed())
            return;
        enterPatient(*window);

        Receptionist reception(*window, pass);
        reception.fillTheForm();
        QStringList problems = reception.problems;
        for (const QString &text : messages.texts())
            problems << QStringLiteral("said while typing: ") + shortened(text);
        const QString yearNumber = window->yearNumberField()->value();
        const qsizetype saidBefore = messages.shown().size();
        const int archivedBefore = int(rows(file("db/Diagnose.mdb"), "select filename from certarchive").size());
        reception.save();
        settle();
        if (printer.files.isEmpty() && reception.savedByButton) {
            problems << reception.saveAction + QStringLiteral(" did nothing (saved with Ins instead)");
            pressKeyInFocus(Qt::Key_Insert);
        }
        bool printAsked = false;
        for (qsizetype i = saidBefore; i < messages.shown().size(); ++i) {
            const Message &said = messages.shown().at(i);
            if (said.text.contains(QStringLiteral("출력")) && said.defaultAnswer == MessageAnswer::Yes)
                printAsked = true;
            else if (declared.savedMessage.isEmpty() || said.text != declared.savedMessage)
                problems << QStringLiteral("said at save: ") + shortened(said.text.simplified());
        }
        for (const QString &problem : std::as_const(problems))
            qInfo("kind %s: %s", qPrintable(kind), qPrintable(problem));
        QVERIFY2(printAsked && !printer.files.isEmpty(),
                 qPrintable(header + QStringLiteral("%1 stored and printed nothing; said: %2").arg(reception.saveAction, messages.texts().join(" / "))));
        const QList<Page> printed = printer.printed;
        QStringList found;

        // What was typed is in the diagnose table.
        found += storageProblems(reception.entries, storedRows(*window, yearNumber));

        // The archived copy is the printed document.
        const QList<QVariantMap> archived = rows(file("db/Diagnose.mdb"), "select filename from certarchive order by rowid");
        if (archived.size() != archivedBefore + 1)
            found << QStringLiteral("%1 archived copies kept for one print").arg(archived.size() - archivedBefore);
        else if (withoutIssueNote(pdfText(QDir(Archive::folder()).filePath(archived.last().value("filename").toString())))
                 != withoutIssueNote(pdfText(printer.files.first())))
            found << QStringLiteral("the archived copy's text differs from the printed PDF's");

        // Opened again, the certificate shows what was typed.
        window->reopen(m_chart, MaskedField::formatted(QStringLiteral("####-####"), yearNumber));
        settle();
        found += shownAgainProblems(reception.entries);

        // Printed again (F7), the stored certificate prints what the print at save held.
        const int pagesBefore = int(printer.printed.size());
        pressKeyInFocus(Qt::Key_F7);
        if (printer.printed.size() == pagesBefore)
            found << QStringLiteral("F7 on the stored certificate printed nothing");
        else
            found += printProblems(reception.entries, printed, printer.printed.mid(pagesBefore));

        for (const QString &problem : std::as_const(found))
            qInfo("kind %s: %s", qPrintable(kind), qPrintable(problem));
        problems += found;
        int unkept = 0;
        for (const Entry &entry : std::as_const(reception.entries))
            unkept += entry.kept ? 0 : 1;
        qInfo("kind %s: %d places typed (%d of them not stored by the kind), saved by %s", qPrintable(kind),
              int(reception.entries.size()), unkept, qPrintable(reception.saveAction));
        QVERIFY2(problems.isEmpty(), qPrintable(header + problems.mid(0, 6).join("\n  ")
                                                + (problems.size() > 6 ? QStringLiteral("\n  ... %1 more above").arg(problems.size() - 6) : QString())));
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
        m_chart = row(file("db/Person.mdb"), "select code from person order by code limit 1").value("code").toString().trimmed();
        QVERIFY(!m_chart.isEmpty());
    }

    void everyTypedValueKept_data() { kinds(); }
    void everyTypedValueKept() { typeEveryField(Pass::Short); }

    void typedPastEveryWidth_data() { kinds(); }
    void typedPastEveryWidth() { typeEveryField(Pass::Long); }
};

QTEST_MAIN(TestTypedLikeAUser)
#include "tst_typedlikeauser.moc"

