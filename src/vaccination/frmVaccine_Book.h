#pragma once

#include "core/vaccination/VaccinationRegister.h"
#include "framework/sheet/Sheet.h"

#include <QList>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace qam {

class SheetView;

// The monthly vaccination register ("예방접종실시대장"): every vaccination given in a chosen month, with the
// person's particulars and the doses, listed as the official register lists them and printed as a landscape
// list. The register is made from the vaccination program's records: nothing is stored here.
class frmVaccine_Book : public QWidget {
    Q_OBJECT
public:
    explicit frmVaccine_Book(QWidget *parent = nullptr);
    ~frmVaccine_Book() override;

    QLineEdit *Text1 = nullptr;          // the title's month
    QComboBox *Combo_Year = nullptr;     // "1997년" .. this year
    QComboBox *Combo_Month = nullptr;    // " 01월" .. " 12월"
    QList<QPushButton *> DiagCom;        // 0 save, 1 search, 2 delete, 3 print, 4 close, 5 fetch
    QLabel *SSPanel3 = nullptr;          // the clinic's name
    QLabel *found = nullptr;             // how many vaccinations the month has
    QProgressBar *progress = nullptr;
    Sheet &Sp_List() { return m_list; }
    SheetView *listView() const { return m_view; }

    static constexpr int firstYear = 1997;
    static constexpr int firstLineRow = 4; // below the groups and the columns' two-line headings

    // The flows, named after what starts them.
    void DiagCom_Click(int index);
    void fetchMonth();
    void searchPatient();
    bool printRegister();
    // The lines the register shows, as printed.
    QVector<QStringList> shownLines() const;

private:
    void layOutList();
    QString title() const;

    Sheet m_list;
    SheetView *m_view = nullptr;
    QVector<RegisterLine> m_lines;
};

} // namespace qam
