#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class QLabel;
class QLineEdit;
class QObject;
class QProgressBar;
class QWidget;

namespace qam {

class Sheet;
class SheetView;

// A tab's part in a pick: whether the window was opened for one, and where the picked row goes.
struct RowPick {
    bool picking = false;
    std::function<void(const QString &code, const QString &name)> picked;
    // Hands the row over when a pick is pending; false when none is (the tab then loads the row to edit it).
    bool handOver(const QString &code, const QString &name) const;
};

// What the tabs of the code data window share: a caption with its entry field, the grid layouts, the status
// panel, the questions, and the result grids' fill.
QLineEdit *labelledEdit(QWidget *parent, const QString &label, int left, int top, int width, int labelWidth = 1100);
QLabel *statusPanel(QWidget *parent, int left, int top);
// A grid layout of the clinic's folder (else the program's copy), given at least `columns` columns.
void loadGridLayout(Sheet &sheet, const QString &file, int columns);
// A result grid's row chosen with a double click or with Enter on the active row: `chosen` gets the row (the
// grid does not act on that Enter itself).
void onRowChosen(SheetView *view, QObject *context, const std::function<void(int row)> &chosen);
// "자료를 지웁니다." (Yes/No); "종료합니다." (Yes/No).
bool askDelete();
bool askEndProgram();
// The common search pattern: the grid emptied (10 lines at least), then one line per row with the progress bar
// counting.
void fillResults(Sheet &grid, const QVector<QStringList> &rows, QProgressBar *progress);
// The width in bytes (Korean code page) of a text column of a catalogued table; 0 for any other column.
int columnBytes(int table, const QString &column);
// Limits an entry field to its column's width in bytes: typing stops there, and a text the program places is cut
// there, where the user sees it before saving.
void limitToColumn(QLineEdit *edit, int table, const QString &column);
// Limits the cells of grid column `col`, from line `fromRow` to the grid's last, to a table column's width.
void limitGridColumn(Sheet &grid, int col, int table, const QString &column, int fromRow = 1);
// The click that gives the field the focus selects its whole text, as entering it by key does, so that what is
// typed next replaces the code shown instead of being added to it.
void selectAllOnClick(QLineEdit *edit);
// `edited` runs once the grid's cell editor has committed and closed, from the event loop: a handler that
// reloads the grid or shows a message must never run inside the commit (the editor would outlive its index).
void afterCellEdit(SheetView *view, QObject *context, const std::function<void(int col, int row)> &edited);
// "데이타베이스 확인" after a failed write (a value the record layer refused is already named by its caption);
// `path` comes first when given.
void reportWriteError(int error, const QString &path = {});

} // namespace qam
