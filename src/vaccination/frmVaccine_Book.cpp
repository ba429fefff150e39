/*
 * Builds the monthly vaccination register window: six buttons, the clinic and title panels, year
 * and month pickers, and a locked grid that holds the register's lines. The fetch button loads the
 * chosen month through LoadVaccinationRegister, keeps the lines in m_lines and writes their cells
 * into the grid from firstLineRow down. Search looks a chart number up in m_lines to move the
 * grid's active cell, so it finds nothing until a month has been fetched. Print reads the lines
 * back out of the grid with shownLines and hands them, with the title and the clinic's name, to
 * the print target. Every button click and shortcut reaches its flow through DiagCom_Click by
 * index.
 */
#include "frmVaccine_Book.h"

#include "RegisterSheet.h"
#include "core/CodePick.h"
#include "core/Setup.h"
#include "core/seams/Clock.h"
#include "core/seams/Messages.h"
#include "framework/seams/Modals.h"
#include "framework/seams/PrintTarget.h"
#include "framework/sheet/SheetView.h"
#include "framework/widgets/Twips.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>

namespace qam {

namespace {
// Indexes into DiagCom and into the constructor's captions, lefts and keys arrays; the numbers
// must follow the order the buttons are made in, because DiagCom_Click switches on these same
// values.
enum Button { Save = 0, Search = 1, Delete = 2, Print = 3, Close = 4, Fetch = 5 };

// Framed labels get a sunken panel border and serve as fields; unframed ones are plain captions.
QLabel *panel(const QString &text, QWidget *parent, const QRect &rect, bool framed = true)
{
    auto *label = new QLabel(text, parent);
    if (framed)
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setGeometry(rect);
    return label;
}
} // namespace

frmVaccine_Book::frmVaccine_Book(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("예방접종실시대장"));
    resize(twips(15270), twips(11115));
    move(0, 0);

    const char *captions[] = {"저장      Ins", "     색인      F1      ", "삭제     F12", "출력      F7", "종료     Esc",
                              "   가져    오기   "};
    const int lefts[] = {0, 1635, 3270, 4905, 6540, 12500};
    // An empty sequence gets no shortcut, so save, delete and fetch are reached only by clicking.
    const QKeySequence keys[] = {{}, Qt::Key_F1, {}, Qt::Key_F7, Qt::Key_Escape, {}};
    for (int i = 0; i < 6; ++i) {
        auto *button = new QPushButton(QString::fromUtf8(captions[i]).trimmed(), this);
        button->setObjectName(QStringLiteral("DiagCom%1").arg(i));
        // Fetch sits apart from the toolbar: one row lower (top 1100 twips) and 1500 by 400, where
        // the others are 1635 by 615 at the top edge.
        button->setGeometry(twipsRect(lefts[i], i == Fetch ? 1100 : 0, i == Fetch ? 1500 : 1635, i == Fetch ? 400 : 615));
        // i is captured by value, so each button and shortcut reports its own index.
        connect(button, &QPushButton::clicked, this, [this, i] { DiagCom_Click(i); });
        if (!keys[i].isEmpty()) {
            auto *shortcut = new QShortcut(keys[i], this);
            connect(shortcut, &QShortcut::activated, this, [this, i] { DiagCom_Click(i); });
        }
        DiagCom.append(button);
    }
    // The register is made from the vaccination records: there is nothing of its own to store or delete.
    DiagCom[Save]->setEnabled(false);
    DiagCom[Delete]->setEnabled(false);

    auto *titlePanel = panel(QStringLiteral("예방접종실시대장"), this, twipsRect(8300, 60, 6800, 560));
    QFont titleFont = titlePanel->font();
    titleFont.setPointSize(16);
    titleFont.setBold(true);
    titlePanel->setFont(titleFont);
    titlePanel->setAlignment(Qt::AlignCenter);
    panel(QStringLiteral("병 원 명"), this, twipsRect(60, 700, 1200, 330))->setAlignment(Qt::AlignCenter);
    SSPanel3 = panel(Setup::text(Setup::InstitutionName), this, twipsRect(1300, 700, 3500, 330));
    panel(QStringLiteral("제    목"), this, twipsRect(5000, 700, 1200, 330))->setAlignment(Qt::AlignCenter);
    Text1 = new QLineEdit(this);
    Text1->setGeometry(twipsRect(6250, 700, 600, 330));
    panel(QStringLiteral(" 월  예방접종실시대장"), this, twipsRect(6900, 700, 2500, 330), false);
    panel(QStringLiteral("검색기간 : "), this, twipsRect(9500, 700, 1100, 330), false);
    Combo_Year = new QComboBox(this);
    Combo_Year->setGeometry(twipsRect(10600, 700, 1200, 330));
    Combo_Month = new QComboBox(this);
    Combo_Month->setGeometry(twipsRect(11850, 700, 900, 330));
    const QDate today = Clock::today();
    // Years run from firstYear to this year; the max keeps at least the firstYear entry if the
    // clock reads an earlier year. Each item carries its number as data, and fetchMonth reads that
    // rather than the text.
    for (int year = firstYear; year <= std::max(today.year(), firstYear); ++year)
        Combo_Year->addItem(QStringLiteral("%1년").arg(year), year);
    for (int month = 1; month <= 12; ++month)
        Combo_Month->addItem(QStringLiteral(" %1월").arg(month, 2, 10, QChar(u'0')), month);
    // Starts on the newest year and today's month, so one press of fetch loads the current month.
    Combo_Year->setCurrentIndex(Combo_Year->count() - 1);
    Combo_Month->setCurrentIndex(today.month() - 1);
    found = panel(QString(), this, twipsRect(60, 1100, 4000, 330), false);
    progress = new QProgressBar(this);
    progress->setGeometry(twipsRect(4200, 1100, 8000, 330));
    // Stays hidden until a fetch is running.
    progress->hide();

    m_view = new SheetView(this);
    m_view->setObjectName(QStringLiteral("Sp_List"));
    m_view->setGeometry(twipsRect(60, 1560, 15100, 8300));
    // The grid is laid out before the view is given it.
    layOutList();
    m_view->setSheet(&m_list);
    const char *notes[] = {"※ 작성요령 : ① 예방접종 내역은 기초영역 및 추가영역의 예방접종 차수를 기록합니다.",
                           " ② 예방접종 부위는 삼각근, 오른팔, 왼팔, 상완, 둔부등 접종부위를 명확하게 기재합니다.",
                           " ③ 예방접종 기관은 요양기관지정번호를 기재합니다."};
    // Three note lines stacked 330 twips apart, at tops 9950, 10280 and 10610.
    for (int i = 0; i < 3; ++i)
        panel(QString::fromUtf8(notes[i]), this, twipsRect(60, 9950 + 330 * i, 15100, 300), false);
}

frmVaccine_Book::~frmVaccine_Book()
{
    // m_list is a member and is destroyed before QWidget's destructor deletes the child view;
    // detaching first keeps the view from holding a pointer to a sheet that no longer exists.
    m_view->setSheet(nullptr);
}

void frmVaccine_Book::layOutList()
{
    using namespace RegisterColumns;
    m_list.setMaxCols(Count);
    // Room for the heading rows plus 20 empty lines; with firstLineRow 4 that is 3 + 20 = 23 rows.
    m_list.setMaxRows(firstLineRow - 1 + 20);
    m_list.setDefaultFont(QStringLiteral("돋움체"), 9);
    // Three heading rows of the grid's own (its lettered and numbered headings hidden): the two groups over their columns,
    // then each column's two-line heading.
    m_list.setRowHeight(0, 0);
    m_list.setColumnWidth(0, 0);
    // widths[col - 1] is read for every col up to Count, so Count must not exceed the 16 widths
    // given.
    const double widths[] = {9, 16, 28, 55, 26, 17, 36, 13, 13, 14, 13, 13, 22, 16, 19, 17};
    for (int col = 1; col <= Count; ++col) {
        m_list.setColumnWidth(col, widths[col - 1]);
        for (int row = 1; row < firstLineRow; ++row) {
            m_list.setAlignment(col, row, HAlign::Centre);
            m_list.setBold(col, row, true);
            m_list.setBackColour(col, row, 0xE0E0E0);
        }
        // Rows 2 and 3 take each column's two heading lines.
        for (int line = 0; line < 2; ++line)
            m_list.setText(col, 2 + line, headings(col).at(line));
    }
    m_list.setText(Name, 1, QStringLiteral("피접종자 인적사항"));
    // The first group heading spans the columns from Name through Guardian; the second, below,
    // those from Vaccine through Institution.
    m_list.addSpan(Name, 1, Guardian - Name + 1, 1);
    m_list.setText(Vaccine, 1, QStringLiteral("예방접종내역"));
    m_list.addSpan(Vaccine, 1, Institution - Vaccine + 1, 1);
    // Every cell, headings and lines alike, is locked, so the grid is read-only.
    for (int row = 1; row <= m_list.maxRows(); ++row)
        for (int col = 1; col <= Count; ++col)
            m_list.setLocked(col, row, true);
}

void frmVaccine_Book::DiagCom_Click(int index)
{
    // Save and delete fall to the default and do nothing; their buttons are also disabled.
    switch (index) {
    case Search: searchPatient(); break;
    case Print: printRegister(); break;
    case Close: close(); break;
    case Fetch: fetchMonth(); break;
    default: break;
    }
}

void frmVaccine_Book::fetchMonth()
{
    const int year = Combo_Year->currentData().toInt(), month = Combo_Month->currentData().toInt();
    progress->setValue(0);
    progress->show();
    found->setText(QStringLiteral("찾는 중..."));
    // Repaints the progress bar and label before the load starts, while keeping clicks and keys
    // out of the half-finished fetch.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The callback sets the maximum on each call from the total it is given, and it returns true
    // every time.
    const VaccinationRegister fetched = LoadVaccinationRegister(year, month, [this](int done, int total) {
        progress->setMaximum(total);
        progress->setValue(done);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    });
    progress->hide();
    // A non-zero error number leaves the grid and m_lines as they were and shows the description
    // with its number in parentheses.
    if (fetched.error.number) {
        found->clear();
        showMessage(fetched.error.description + QStringLiteral(" (") + QString::number(fetched.error.number) + u')');
        return;
    }
    m_lines = fetched.lines;
    QVector<QStringList> rows;
    rows.reserve(m_lines.size());
    for (int i = 0; i < m_lines.size(); ++i)
        rows.append(RegisterColumns::cells(i + 1, m_lines.at(i)));
    // Old lines are blanked first, so a month with fewer lines than the last leaves none of the
    // earlier month's rows behind.
    for (int row = firstLineRow; row <= m_list.maxRows(); ++row)
        for (int col = 1; col <= m_list.maxCols(); ++col)
            m_list.setText(col, row, QString());
    // At least 20 line rows are kept: 5 lines give 3 + 20 = 23 rows, 35 lines give 3 + 35 = 38.
    m_list.setMaxRows(firstLineRow - 1 + std::max<int>(20, int(rows.size())));
    m_list.setRowTexts(1, firstLineRow, rows);
    Text1->setText(QString::number(month));
    // For example 2024, month 3 and 12 lines read "2024년 03월 : 12건".
    found->setText(QStringLiteral("%1년 %2월 : %3건").arg(year).arg(month, 2, 10, QChar(u'0')).arg(rows.size()));
    showMessage(QStringLiteral("끝이다."));
}

void frmVaccine_Book::searchPatient()
{
    HandOffValues &values = handOff();
    values.ListStartTab = 3;
    // Clears the earlier pick, so an empty code after the window closes means nothing was chosen
    // this time.
    values.PickedCode.clear();
    values.PickedName.clear();
    values.PickedText.clear();
    modals().open(ModalWindow::PatientSearch);
    const QString chart = values.PickedCode.trimmed();
    if (chart.isEmpty())
        return;
    // The register's first line of that patient becomes the current one.
    for (int i = 0; i < m_lines.size(); ++i) {
        // The match ignores case, and the first line with that chart wins.
        if (m_lines.at(i).chart.compare(chart, Qt::CaseInsensitive) == 0) {
            // Grid rows follow m_lines in order from firstLineRow, as fetchMonth wrote them, so
            // line i sits at row firstLineRow + i.
            m_list.setActiveCell(RegisterColumns::Name, firstLineRow + i);
            return;
        }
    }
    // Also shown when no month has been fetched, since m_lines is then empty.
    showMessage(QStringLiteral("%1 %2에 병록번호 %3의 예방접종이 없습니다.")
                    .arg(Combo_Year->currentText(), Combo_Month->currentText().trimmed(), chart));
}

QString frmVaccine_Book::title() const
{
    // The month comes from Text1, which can be edited, not from the month picker; for example
    // "2024년 3 월  예방접종실시대장".
    return Combo_Year->currentText() + u' ' + Text1->text().trimmed() + QStringLiteral(" 월  예방접종실시대장");
}

QVector<QStringList> frmVaccine_Book::shownLines() const
{
    QVector<QStringList> lines;
    // Reads the grid rather than m_lines and stops at the first row whose cells are all blank, so
    // only the unbroken run of lines from firstLineRow is printed.
    for (int row = firstLineRow; row <= m_list.maxRows(); ++row) {
        QStringList line;
        for (int col = 1; col <= m_list.maxCols(); ++col)
            line << m_list.text(col, row);
        if (line.join(QString()).trimmed().isEmpty())
            break;
        lines.append(line);
    }
    return lines;
}

bool frmVaccine_Book::printRegister()
{
    const QVector<QStringList> lines = shownLines();
    if (lines.isEmpty()) {
        showMessage(QStringLiteral("출력할 예방접종 내역이 없습니다. 먼저 검색기간을 정하고 가져오기를 누르세요."));
        return false;
    }
    if (!askYes(QStringLiteral("예방접종실시대장을 출력합니다"), QStringLiteral("예방접종실시대장출력")))
        return false;
    RegisterDocument document(lines, title(), SSPanel3->text());
    QString error;
    // The job is named "vaccinebook" with the year and trimmed month text, for example "2024년03월";
    // on failure the target's error text is shown.
    if (!printTarget().printDocument(document, {QStringLiteral("vaccinebook"), Combo_Year->currentText() + Combo_Month->currentText().trimmed(), 1}, &error)) {
        showMessage(error);
        return false;
    }
    return true;
}

} // namespace qam
