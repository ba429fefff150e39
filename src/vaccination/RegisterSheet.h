#pragma once

#include "core/vaccination/VaccinationRegister.h"
#include "framework/sheet/PrintDocument.h"
#include "framework/sheet/Sheet.h"

#include <QStringList>

namespace qam {

// The monthly vaccination register's columns, as the register window shows them and the printed list carries
// them: the official register's fifteen, then the chart number.
namespace RegisterColumns {
enum : int {
    Serial = 1, Name, ResidentNumber, Address, Telephone, Guardian, Vaccine, Basic, Booster, Batch, Method, Site,
    Date, Vaccinator, Institution, Chart, Count = Chart
};
// The two heading rows' texts of a column (row 1 over row 2).
QStringList headings(int col);
// A register line's cells, columns 1..Count: the serial number, the person, the vaccine, the doses of the month
// (doses 1 to 3 are the basic series, later ones boosters), their dates, the clinic's doctor and institution.
QStringList cells(int serial, const RegisterLine &line);
} // namespace RegisterColumns

// The printed register: a landscape list with the clinic's name and the month in the heading of every page,
// the column headings, `linesPerPage` lines and the page number.
class RegisterDocument final : public PrintDocument {
public:
    static constexpr int linesPerPage = 24;

    RegisterDocument(const QVector<QStringList> &lines, const QString &title, const QString &clinic);
    int sheetCount() const override;
    const Sheet &sheet(int index) override;

private:
    void layOut();

    QVector<QStringList> m_lines;
    QString m_title;
    QString m_clinic;
    Sheet m_page;
};

} // namespace qam
