/*
 * Builds the monthly vaccination register. cells() turns one register line into the texts of the
 * sixteen columns, and headings() gives each column's two heading rows. RegisterDocument lays out
 * one landscape page once, then for each page asked for refills its title, clinic, page number and
 * 24 line rows. The same Sheet is reused for every page, so a reference returned by sheet() shows
 * whichever page was requested last.
 */
#include "RegisterSheet.h"

#include "core/Setup.h"

namespace qam {

namespace RegisterColumns {

QStringList headings(int col)
{
    static const char *const texts[][2] = {
        {"일련", "번호"}, {"성 명", ""},         {"주민등록번호", ""},  {"주    소", ""},      {"전화번호", ""},
        {"보호자성명", ""}, {"예    방", "접종명"}, {"기    초", ""},     {"추    가", ""},      {"백신제", "조번호"},
        {"예방접", "종방법"}, {"예방접", "종부위"}, {"예방접", "종일시"}, {"예    방", "접종자"}, {"예방접", "종기관"},
        {"병록번호", ""}};
    // Columns count from 1: col 1 reads texts[0] ("일련"/"번호"), while 0 or anything above 16 returns
    // an empty list.
    if (col < 1 || col > Count)
        return {};
    return {QString::fromUtf8(texts[col - 1][0]), QString::fromUtf8(texts[col - 1][1])};
}

QStringList cells(int serial, const RegisterLine &line)
{
    // Doses 1 to 3 count as basic. For example, doses {2, 4, 5} give basic "2차" and booster
    // "4,5차".
    constexpr int basicDoses = 3;
    QStringList basic, booster;
    for (int dose : line.doses)
        (dose <= basicDoses ? basic : booster) << QString::number(dose);
    const auto doses = [](const QStringList &numbers) {
        return numbers.isEmpty() ? QString() : numbers.join(u',') + QStringLiteral("차");
    };
    // row holds Count empty strings, indexed by the enum value minus one. Batch, Method and Site
    // are not filled here and stay empty.
    QStringList row(Count);
    row[Serial - 1] = QString::number(serial);
    row[Name - 1] = line.name;
    // A 13-character number is shown with a dash after its sixth character; any other length
    // passes through as stored.
    row[ResidentNumber - 1] = line.residentNumber.size() == 13 ? line.residentNumber.left(6) + u'-' + line.residentNumber.mid(6)
                                                               : line.residentNumber;
    row[Address - 1] = line.address;
    row[Telephone - 1] = line.telephone;
    row[Guardian - 1] = line.guardian;
    row[Vaccine - 1] = line.vaccine;
    row[Basic - 1] = doses(basic);
    row[Booster - 1] = doses(booster);
    row[Date - 1] = line.dates.join(QStringLiteral(", "));
    // The vaccinator and institution columns come from the clinic's setup, so they are the same on
    // every line.
    row[Vaccinator - 1] = Setup::text(Setup::DoctorName);
    row[Institution - 1] = Setup::text(Setup::InstitutionNumber);
    row[Chart - 1] = line.chart;
    return row;
}

} // namespace RegisterColumns

namespace {
constexpr int titleRow = 1, clinicRow = 2, headingRow = 3, firstLineRow = 5;
// Column widths in register order, one per column; the fourth entry, 40, is the address.
const double widths[] = {8, 16, 24, 40, 22, 15, 30, 10, 10, 13, 11, 11, 18, 14, 16, 16};
} // namespace

RegisterDocument::RegisterDocument(const QVector<QStringList> &lines, const QString &title, const QString &clinic)
    : m_lines(lines), m_title(title), m_clinic(clinic)
{
    layOut();
}

int RegisterDocument::sheetCount() const
{
    // Ceiling division with a floor of one page: 0 lines give 1 page, 24 give 1, and 25 give 2.
    return std::max<int>(1, int((m_lines.size() + linesPerPage - 1) / linesPerPage));
}

void RegisterDocument::layOut()
{
    using namespace RegisterColumns;
    m_page.setMaxCols(Count);
    // Rows 1 to 4 are the title, the clinic and the two heading rows, so the lines take rows 5 to
    // 28.
    m_page.setMaxRows(firstLineRow + linesPerPage - 1);
    m_page.setOrientation(PageOrientation::Landscape);
    m_page.setMarginsMm(QMarginsF(10, 10, 10, 12));
    m_page.switchPrintOptionsOff();
    m_page.setDefaultFont(QStringLiteral("돋움체"), 8);
    for (int col = 1; col <= Count; ++col)
        m_page.setColumnWidth(col, widths[col - 1]);
    m_page.setRowHeight(titleRow, 12);
    m_page.setRowHeight(clinicRow, 7);
    m_page.addSpan(1, titleRow, Count, 1);
    m_page.setFont(1, titleRow, QStringLiteral("돋움"), 16);
    m_page.setBold(1, titleRow, true);
    m_page.setAlignment(1, titleRow, HAlign::Centre);
    // Row 2 is split in two: columns 1 to 8 carry the clinic name and columns 9 to 16 the
    // right-aligned page number.
    m_page.addSpan(1, clinicRow, 8, 1);
    m_page.addSpan(9, clinicRow, Count - 8, 1);
    m_page.setAlignment(9, clinicRow, HAlign::Right);
    for (int col = 1; col <= Count; ++col) {
        const QStringList heading = headings(col);
        for (int i = 0; i < 2; ++i) {
            m_page.setRowHeight(headingRow + i, 5.5);
            m_page.setText(col, headingRow + i, heading.at(i));
            m_page.setAlignment(col, headingRow + i, HAlign::Centre);
            m_page.setBold(col, headingRow + i, true);
            CellBorders borders = CellBorders::box(BorderWeight::Thin);
            // The two heading rows of a column share one box, so the border between them is
            // dropped.
            if (i == 0)
                borders.bottom = BorderWeight::None;
            else
                borders.top = BorderWeight::None;
            m_page.setBorders(col, headingRow + i, borders);
        }
        for (int row = firstLineRow; row < firstLineRow + linesPerPage; ++row) {
            m_page.setBorders(col, row, CellBorders::box(BorderWeight::Thin));
            if (col != Address && col != Vaccine)
                m_page.setAlignment(col, row, HAlign::Centre);
            else // a long address or vaccine name takes a second line rather than a size no one can read
                m_page.setWordWrap(col, row, true);
        }
    }
    for (int row = firstLineRow; row < firstLineRow + linesPerPage; ++row)
        m_page.setRowHeight(row, 6.5);
}

const Sheet &RegisterDocument::sheet(int index)
{
    m_page.setText(1, titleRow, m_title);
    m_page.setText(1, clinicRow, QStringLiteral("병 원 명 : ") + m_clinic);
    m_page.setText(9, clinicRow, QStringLiteral("%1 / %2 쪽").arg(index + 1).arg(sheetCount()));
    for (int i = 0; i < linesPerPage; ++i) {
        // value() returns an empty list past the end, so the unused rows of the last page are
        // blanked instead of keeping the previous page's text.
        const QStringList line = m_lines.value(index * linesPerPage + i);
        for (int col = 1; col <= RegisterColumns::Count; ++col)
            m_page.setText(col, firstLineRow + i, line.value(col - 1));
    }
    return m_page;
}

} // namespace qam
