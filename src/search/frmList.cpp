/*
 * A modal patient-search dialog with five tabs: waiting list, payments, appointments, name index
 * and a close tab. Each of the first four tabs has its own Sheet, loaded from a layout file and
 * shown in a SheetView. ListCom_Click fills a grid from the search functions, using the tab's
 * filters and date range. Picking a row by double click or Enter stores its chart number in
 * handOff().PickedCode and accepts the dialog. The payments tab can swap its grid for a receipt
 * panel with three previews and print them. The appointments tab turns editable when its header is
 * clicked, and edits are saved one row at a time.
 */
#include "frmList.h"

#include "CodeCheck.h"

#include "PatientSearches.h"
#include "Receipts.h"
#include "framework/seams/PrintTarget.h"
#include "core/RecordLayer.h"
#include "data/catalogue/TableCatalogue.h"
#include "core/seams/Messages.h"
#include "framework/widgets/InputLanguage.h"
#include "core/CodePick.h"
#include "core/Setup.h"
#include "call/WaitingCall.h"
#include "codedata/DiseaseCodes.h"
#include "core/seams/Clock.h"
#include "framework/sheet/GridBlockAction.h"
#include "framework/sheet/SheetView.h"
#include "framework/sheet/WindowLayout.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/Twips.h"

#include "framework/widgets/FocusReturn.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace qam {

namespace {
// Patients as grid rows: chart, name, resident number, insured, insured's number, telephone, address.
QVector<QStringList> patientRows(const QVector<PatientListRow> &patients)
{
    QVector<QStringList> rows;
    rows.reserve(patients.size());
    for (const PatientListRow &p : patients)
        rows.append({p.code, p.name, p.id, p.insuredName, p.insuredId, p.telephone, p.address});
    return rows;
}

// These indices follow the order of the captions added in the constructor. ListSheet, ListSpread
// and m_layoutRows are indexed by the first four; choosing closeTab rejects the dialog.
constexpr int waitingTab = 0, paymentsTab = 1, appointmentsTab = 2, nameTab = 3, closeTab = 4;

// A combo's current index is used as the stored code. The visit state index is passed as it is, so
// "00.All" means 0. For the other lists, filterPosition turns the "All" position into -1.
const QStringList visitStates{"00.All", "01.대기", "02.보류", "03.검지", "04.검완", "05.완료"};
// Position 18 is "All". Visits carry codes 0 to 17 only, and ListCom_Click shows no text for any
// other value.
const QStringList visitTypes{"00.일반외래", "01.보험외래", "02.보호1외래", "03.보호2외래", "04.보호2종장애",
                             "05.보호2종장애1차", "06.일반입원", "07.보험입원", "08.보호1입원", "09.보호2입원",
                             "10.보호2종장애입원", "11.보호2종장애입원1차", "12.자보통원", "13.자보입원",
                             "14.산재통원", "15.산재입원", "16.공상외래", "17.공상입원", "18.All"};
const QStringList specialGroups{"0.구분없음.", "1.Block", "2.불임수술", "3.행려", "4.성병", "5.투석", "6.All"};
const QStringList rooms{"00.All", "01.제1진료실", "02.제2진료실", "03.제3진료실", "04.제4진료실", "05.제5진료실"};
const QStringList examRooms{"00.All", "01.검사실", "02.방사선실", "03.특수방사선실"};
// Captions of the patient fields of the name index and the appointment finder.
const QStringList patientFieldCaptions{QStringLiteral("병록번호"), QStringLiteral("성명"), QStringLiteral("주민번호"),
                                       QStringLiteral("보호자"), QStringLiteral("보호자주민")};

// Records each column's format in the sheet's last row, as loaded from the layout file, plus the
// row-heading width. It must run before any search changes the row count, because setGridRows
// later copies these formats onto added rows.
GridLayoutRows layoutRowsOf(const Sheet &sheet)
{
    GridLayoutRows layout;
    for (int col = 1; col <= sheet.maxCols(); ++col)
        layout.lastRow << sheet.format(col, sheet.maxRows());
    layout.rowHeadingWidth = sheet.columnWidth(0);
    return layout;
}

// Widens the row-heading column, never below the layout's width, so the highest row number shows whole.
void fitRowHeadings(SheetView *view, const GridLayoutRows &layout)
{
    // The header's pixel width plus one pixel is converted into the sheet's column units. For
    // example, a 41 px hint at 4 px per mm needs 10.5; a layout width of 12 would be kept instead.
    const double needed = (view->verticalHeader()->sizeHint().width() + 1) / view->pixelsPerMm();
    view->sheet()->setColumnWidth(0, std::max(layout.rowHeadingWidth, needed));
}

// The appointment memo phrases: an empty entry, then the clinic's phrases (settings 90 onward, to the first blank).
QStringList memoPhrases()
{
    // For example, with settings 90 and 91 set and 92 blank, the result is ["", text 90, text 91].
    // Setting 93 is ignored even if it holds text.
    QStringList list{QString()};
    for (int code = 90; code <= 99 && !Setup::text(code).isEmpty(); ++code)
        list << Setup::text(code);
    return list;
}

// The position of a list entry shown in a cell ("23.가정의학과" is 23), 0 for none.
int positionOf(const QStringList &entries, const QString &shown)
{
    // The lookup matches the trimmed text exactly; it does not parse the leading number. Text not
    // in the list gives -1 from indexOf, and std::max raises it to 0.
    return std::max(0, int(entries.indexOf(shown.trimmed())));
}

// Starts with "00.All", then adds one entry for each non-blank setting from 80 to 89, labelled
// code minus 79 with two digits. Blank settings are skipped without stopping the loop, so settings
// 80 and 82 give "01.…" and "03.…" at positions 1 and 2.
QStringList extendedClasses()
{
    QStringList list{QStringLiteral("00.All")};
    for (int code = 80; code <= 89; ++code) {
        if (!Setup::text(code).isEmpty())
            list << QStringLiteral("%1.%2").arg(code - 79, 2, 10, QChar(u'0')).arg(Setup::text(code));
    }
    return list;
}

// Only states 1 to 4 and 9 have a text; any other state leaves the cell empty.
QString stateText(int state)
{
    switch (state) {
    case 1: return QStringLiteral("1대기");
    case 2: return QStringLiteral("2보류");
    case 3: return QStringLiteral("3검지");
    case 4: return QStringLiteral("4검완");
    case 9: return QStringLiteral("9완료");
    default: return {};
    }
}

// Every filter combo has the same 300-twip height. The starting entry is chosen here, before any
// signal is connected.
QComboBox *comboOf(QWidget *parent, const QStringList &items, int current, int left, int top, int width)
{
    auto *combo = new QComboBox(parent);
    combo->addItems(items);
    combo->setCurrentIndex(current);
    combo->setGeometry(twipsRect(left, top, width, 300));
    return combo;
}

// A filter list's position, or -1 where it stands on its "All" entry.
int filterPosition(const QComboBox *combo, int allPosition)
{
    return combo->currentIndex() == allPosition ? -1 : combo->currentIndex();
}
} // namespace

frmList::frmList(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("Qam_List"));
    setFixedSize(twips(15270), twips(10455));
    move(0, twips(480));
    SSTab1 = new QTabWidget(this);
    SSTab1->setGeometry(rect());
    const QStringList captions{QStringLiteral("대기자"), QStringLiteral("수납현황"), QStringLiteral("예약현황"),
                               QStringLiteral("이름색인"), QStringLiteral("종료")};
    QList<QWidget *> tabs;
    for (const QString &caption : captions) {
        tabs << new QWidget;
        SSTab1->addTab(tabs.last(), caption);
    }
    // Minimum column counts for the four grids. Payments needs 15, because column 15 carries the
    // visit type that receiptData reads back. Appointments needs 9 for the key column.
    const int columns[] = {11, 15, 9, 7};
    for (int i = 0; i < 4; ++i) {
        auto *sheet = new Sheet;
        // The grids read "listsp0.ss2" to "listsp3.ss2", in tab order. A layout with fewer columns
        // than the minimum is widened before its last-row formats are recorded.
        loadWindowLayout(*sheet, QStringLiteral("listsp%1.ss2").arg(i));
        if (sheet->maxCols() < columns[i])
            sheet->setMaxCols(columns[i]);
        ListSheet << sheet;
        m_layoutRows << layoutRowsOf(*sheet);
        auto *view = new SheetView(tabs[i]);
        view->setSheet(sheet);
        view->setGeometry(twipsRect(60, 900, 15000, 8900));
        fitRowHeadings(view, m_layoutRows[i]);
        connect(view, &SheetView::DblClick, this, [this, i](int, int row) { ListSpread_DblClick(i, row); });
        // Enter works like a double click and picks the active row. The key is suppressed first so
        // the view does not also handle it.
        connect(view, &SheetView::KeyDown, this, [this, i, view](int key, Qt::KeyboardModifiers) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (i == appointmentsTab && m_appointmentEdit)
                    return; // while appointments are edited, Enter belongs to the grid
                view->suppressKey();
                ListSpread_DblClick(i, view->activeRow());
            }
        });
        ListSpread << view;
    }
    // Only the waiting, payments and appointments tabs get a date range and a search button. The
    // name tab searches from its own fields when Enter is pressed.
    for (int i = 0; i < 3; ++i) {
        StartComBoDay << new DateField(tabs[i]);
        EndComBoDay << new DateField(tabs[i]);
        StartComBoDay[i]->setGeometry(twipsRect(60, 120, 1700, 300));
        EndComBoDay[i]->setGeometry(twipsRect(1850, 120, 1700, 300));
        StartComBoDay[i]->setDate(Clock::today());
        EndComBoDay[i]->setDate(Clock::today());
        auto *search = new QPushButton(QStringLiteral("검색"), tabs[i]);
        search->setGeometry(twipsRect(13800, 90, 1200, 360));
        connect(search, &QPushButton::clicked, this, [this, i] { ListCom_Click(i); });
    }
    // These run after the grid views exist. buildPaymentsTab installs a filter on the payments
    // view, and buildAppointmentTab resizes the appointments view.
    buildWaitingTab(tabs[waitingTab]);
    buildPaymentsTab(tabs[paymentsTab]);
    buildAppointmentTab(tabs[appointmentsTab]);
    buildNameTab(tabs[nameTab]);
    // Connected last, so adding the tabs above runs no search.
    connect(SSTab1, &QTabWidget::currentChanged, this, &frmList::SSTab1_Click);
}

frmList::~frmList()
{
    // The views are children of the dialog and are destroyed after this body has run. Detaching
    // them first keeps them from holding sheets that qDeleteAll has already freed.
    for (SheetView *view : std::as_const(ListSpread))
        view->setSheet(nullptr);
    qDeleteAll(ListSheet);
}

void frmList::buildWaitingTab(QWidget *tab)
{
    // Defaults: the state starts on "01.대기", visit type on "18.All" and special group on "6.All".
    // Department, room and extended class start on position 0.
    DeGiComBo << comboOf(tab, visitStates, 1, 3700, 120, 1200) << comboOf(tab, visitTypes, 18, 4950, 120, 1900)
              << comboOf(tab, specialGroups, 6, 6900, 120, 1400)
              << comboOf(tab, departmentChoices(), 0, 8350, 120, 1700) << comboOf(tab, rooms, 0, 10100, 120, 1500)
              << comboOf(tab, extendedClasses(), 0, 11650, 120, 1500);
    SSCommand1 = new QPushButton(QStringLiteral("대기자삭제"), tab);
    SSCommand1->setGeometry(twipsRect(13800, 500, 1200, 360));
    connect(SSCommand1, &QPushButton::clicked, this, &frmList::SSCommand1_Click);
}

void frmList::buildPaymentsTab(QWidget *tab)
{
    PriceText << new QLineEdit(tab) << new QLineEdit(tab);
    PriceText[0]->setPlaceholderText(QStringLiteral("병록번호"));
    PriceText[0]->setGeometry(twipsRect(3700, 120, 1500, 300));
    PriceText[1]->setPlaceholderText(QStringLiteral("성명"));
    PriceText[1]->setGeometry(twipsRect(5300, 120, 1500, 300));
    PriceComBo << comboOf(tab, departmentChoices(), 0, 6900, 120, 1700) << comboOf(tab, rooms, 0, 8650, 120, 1500);
    Check2 = new QCheckBox(QStringLiteral("외래만"), tab);
    // Outpatient-only starts ticked. Each payments search passes it as a filter.
    Check2->setChecked(true);
    Check2->setGeometry(twipsRect(10250, 120, 1200, 300));
    SSCommand2 = new QPushButton(QStringLiteral("영수증 및 수납현황 출력"), tab);
    SSCommand2->setGeometry(twipsRect(10250, 500, 3400, 360));
    connect(SSCommand2, &QPushButton::clicked, this, &frmList::SSCommand2_Click);
    // The filter is installed on the viewport, where mouse presses arrive, so eventFilter can turn
    // a right click into an all-receipts search.
    ListSpread[paymentsTab]->viewport()->installEventFilter(this);
    buildReceiptPanel(tab);
}

void frmList::buildReceiptPanel(QWidget *tab)
{
    SSPanel1 = new QWidget(tab);
    SSPanel1->setGeometry(twipsRect(60, 900, 15000, 8900));
    SSPanel1->hide();
    auto *printerLabel = new QLabel(QStringLiteral(" 프린터 선택"), SSPanel1);
    printerLabel->setGeometry(twipsRect(0, 0, 1300, 300));
    PrintComBo = new QComboBox(SSPanel1);
    PrintComBo->addItems({"0.LPT1:Pos Printer", "1.LPT1:일반 Printer", "2.LPT2:Pos Printer", "3.LPT2:일반 Printer",
                          "4.LPT1:Pos LPT2:일반", "5.LPT1:일반 LPT2:Pos", "6.LPT1:Pos LPT2:Pos",
                          "7.LPT1:일반 LPT2:일반", "8.LPT1:일반다이렉트"});
    PrintComBo->setGeometry(twipsRect(1350, 0, 2600, 300));
    // The printer choice is the first two characters of setting 139. A value of 9 or more falls
    // back to setting 352, and the result is clamped to 0 to 8. For example, "12" reads setting
    // 352; if that gives 15, the choice becomes 8. Text with no number gives 0.
    int choice = Setup::text(139).left(2).toInt();
    if (choice >= 9)
        choice = Setup::text(352).left(2).toInt();
    PrintComBo->setCurrentIndex(std::clamp(choice, 0, 8));
    auto *formLabel = new QLabel(QStringLiteral(" 양식 선택"), SSPanel1);
    formLabel->setGeometry(twipsRect(4100, 0, 1100, 300));
    for (int i = 0; i < 3; ++i) {
        FormOption << new QRadioButton(QStringLiteral("%1번 양식").arg(i + 1), SSPanel1);
        FormOption[i]->setGeometry(twipsRect(5250 + 1300 * i, 0, 1250, 300));
    }
    FormOption[0]->setChecked(true);
    Check3 = new QCheckBox(QStringLiteral("일반일자 제외"), SSPanel1);
    Check3->setGeometry(twipsRect(9300, 0, 1800, 300));
    // Excluding general visits changes which lines a receipt holds, so all three previews are
    // rebuilt.
    connect(Check3, &QCheckBox::toggled, this, &frmList::buildPreviews);
    auto *print = new QPushButton(QStringLiteral("출력"), SSPanel1);
    print->setGeometry(twipsRect(11300, 0, 1200, 330));
    connect(print, &QPushButton::clicked, this, &frmList::SSCommand3_Click);
    const QStringList captions{QStringLiteral(" 1번 양식 (한영수증 안에 일자를 기입 출력)"),
                               QStringLiteral(" 2번 양식 (한영수증 안에 총계만 출력)"), QStringLiteral(" 3번 양식 (List 출력)")};
    for (int i = 0; i < 3; ++i) {
        auto *caption = new QLabel(captions[i], SSPanel1);
        caption->setGeometry(twipsRect(5000 * i, 420, 4900, 300));
        // The preview sheets belong to the dialog and stay empty until buildPreviews fills them.
        YoungSuSheet << new Sheet(this);
        auto *preview = new SheetView(SSPanel1);
        preview->setSheet(YoungSuSheet[i]);
        preview->setGeometry(twipsRect(5000 * i, 750, 4900, 8100));
    }
}

// Reads the receipt from the payments grid. Rows 1 and 2 hold totals, so reading starts at row 3
// and stops at the first row with an empty date. Columns 6, 8, 9 and 10 fill amount, unpaid,
// refund and collected, and column 15 fills the visit type. Chart and name always come from row 3,
// even when Check3 skips that row.
ReceiptData frmList::receiptData() const
{
    const Sheet &payments = *ListSheet[paymentsTab];
    ReceiptData data{payments.text(2, 3).trimmed(), payments.text(3, 3).trimmed(), {}};
    for (int row = 3; row <= payments.maxRows() && !payments.text(1, row).trimmed().isEmpty(); ++row) {
        const int type = payments.text(15, row).toInt();
        if (Check3->isChecked() && type == 0)
            continue;
        data.lines.append({payments.text(1, row).trimmed(), payments.text(6, row).toLongLong(),
                           payments.text(8, row).toLongLong(), payments.text(9, row).toLongLong(),
                           payments.text(10, row).toLongLong(), type});
    }
    return data;
}

void frmList::buildPreviews()
{
    // All three previews get the same data and today's date, with page 0, which is the first page
    // as previewed.
    const ReceiptData data = receiptData();
    for (int layout = 1; layout <= 3; ++layout)
        fillReceiptSheet(*YoungSuSheet[layout - 1], layout, data, Clock::today());
}

void frmList::SSCommand2_Click()
{
    // The same button toggles the panel. A second click hides it and shows the grid again.
    if (SSPanel1->isVisible()) {
        SSPanel1->hide();
        ListSpread[paymentsTab]->show();
        return;
    }
    // The panel opens only when a chart number is typed and the grid has at least 20 rows. After
    // any payments search the grid has results plus 22 rows.
    if (PriceText[0]->text().trimmed().isEmpty() || ListSheet[paymentsTab]->maxRows() < 20)
        return;
    ListSpread[paymentsTab]->hide();
    SSPanel1->show();
    buildPreviews();
}

bool frmList::SSCommand3_Click()
{
    // Choices 0, 2, 4 and 6 send raw text to a port: 2 to LPT2, the others to LPT1. Choices 1, 3,
    // 5 and 7 print the sheet through the print target.
    const int choice = PrintComBo->currentIndex();
    const int layout = FormOption[1]->isChecked() ? 2 : FormOption[2]->isChecked() ? 3 : 1;
    const ReceiptData data = receiptData();
    if (data.lines.isEmpty()) {
        // Never a receipt of 0 won: with no payment (or only general visits left out) there is nothing to print.
        showMessage(QStringLiteral("출력할 자료가 없습니다."));
        return false;
    }
    bool ok = true;
    if (choice == 0 || choice == 4 || choice == 6 || choice == 2) {
        ok = writeToReceiptPort(choice == 2 ? 2 : 1, receiptPrinterText(layout, data, Clock::today()));
    } else if (choice != 8) {
        Sheet sheet;
        // Only layout 1 is split into pages. Pages are counted from 1, because page 0 means the
        // preview. The loop stops at the first page that fails to print.
        const int pages = layout == 1 ? receiptPages(data) : 1;
        for (int page = 1; ok && page <= pages; ++page) {
            fillReceiptSheet(sheet, layout, data, Clock::today(), page);
            QString error;
            ok = printTarget().print(sheet, {QStringLiteral("receipt%1").arg(layout), data.chart, page}, &error);
        }
    }
    // A failure on the port or the print target shows the same message, and false is returned to
    // the caller.
    if (!ok)
        showMessage(QStringLiteral("Printer Power Check!"));
    return ok;
}

void frmList::buildAppointmentTab(QWidget *tab)
{
    YeYakComBo << comboOf(tab, departmentChoices(), 0, 3700, 120, 1700) << comboOf(tab, rooms, 0, 5450, 120, 1500)
               << comboOf(tab, examRooms, 0, 7000, 120, 1600);
    // The appointment grid is shortened to leave room for the patient finder fields and the
    // NmSpread grid below it.
    ListSpread[appointmentsTab]->setGeometry(twipsRect(60, 500, 15000, 5600));
    // A click on row 0, the header row, switches edit mode on or off.
    connect(ListSpread[appointmentsTab], &SheetView::Click, this, [this](int, int row) {
        if (row == 0)
            ListSpread2_HeaderClick();
    });
    // Queued: an erased chart number reloads the list and a failed write shows a message, which must wait until
    // the cell editor has committed and closed.
    connect(ListSpread[appointmentsTab], &SheetView::Change, this, &frmList::ListSpread2_Change, Qt::QueuedConnection);
    // Hangul input is on in column 3 (name) and column 5 (memo), and off in every other column.
    connect(ListSpread[appointmentsTab], &SheetView::LeaveCell, this, [this](int, int, int newCol, int) {
        setHangulInput(ListSpread[appointmentsTab], newCol == 3 || newCol == 5);
    });
    // Five finder fields, in the same order as patientFieldCaptions. Enter in field i runs
    // FindAppointmentPatient(i) through eventFilter.
    for (int i = 0; i < 5; ++i) {
        auto *label = new QLabel(patientFieldCaptions[i], tab);
        label->setGeometry(twipsRect(60 + 3000 * i, 6200, 1150, 300));
        auto *edit = new QLineEdit(tab);
        edit->setGeometry(twipsRect(1210 + 3000 * i, 6200, 1700, 300));
        edit->installEventFilter(this);
        label->setBuddy(edit);
        NmText1 << edit;
    }
    // The finder grid loads the name index layout, so its columns match what patientRows writes.
    loadWindowLayout(NmSheet, QStringLiteral("listsp3.ss2"));
    if (NmSheet.maxCols() < 7)
        NmSheet.setMaxCols(7);
    m_nmLayoutRows = layoutRowsOf(NmSheet);
    NmSpread = new SheetView(tab);
    NmSpread->setSheet(&NmSheet);
    NmSpread->setGeometry(twipsRect(60, 6600, 15000, 3200));
    fitRowHeadings(NmSpread, m_nmLayoutRows);
    connect(NmSpread, &SheetView::DblClick, this, [this](int, int row) { NmSpread_DblClick(row); });
    connect(NmSpread, &SheetView::KeyDown, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            NmSpread->suppressKey();
            NmSpread_DblClick(NmSpread->activeRow());
        }
    });
}

// Turns columns 5 to 8 of the first rows into drop-down lists: memo phrases, departments, rooms
// and exam rooms. It covers at most 20 rows, counted against the row count the grid has when this
// is called.
void frmList::fillAppointmentLists()
{
    Sheet &book = *ListSheet[appointmentsTab];
    const QList<QPair<int, QStringList>> lists{
        {5, memoPhrases()}, {6, departmentChoices()}, {7, rooms}, {8, examRooms}};
    for (int row = 1; row <= std::min(20, book.maxRows()); ++row)
        for (const auto &[col, items] : lists)
            book.setCellType(col, row, CellType::ComboBox, items);
}

void frmList::buildNameTab(QWidget *tab)
{
    for (int i = 0; i < patientFieldCaptions.size(); ++i) {
        auto *label = new QLabel(patientFieldCaptions[i], tab);
        label->setGeometry(twipsRect(60 + 2800 * i, 120, 1000, 300));
        auto *edit = new QLineEdit(tab);
        edit->setGeometry(twipsRect(1060 + 2800 * i, 120, 1650, 300));
        edit->installEventFilter(this);
        NmText << edit;
    }
    // Check1 is passed to NameIndex as the similar-names flag. Clicking it moves focus back to the
    // name field.
    Check1 = new QCheckBox(QStringLiteral("유사이름 찾기"), tab);
    Check1->setGeometry(twipsRect(60, 500, 2000, 300));
    connect(Check1, &QCheckBox::clicked, this, [this] { NmText[1]->setFocus(); });
    auto *codeLabel = new QLabel(QStringLiteral("진위확인"), tab);
    codeLabel->setGeometry(twipsRect(2860, 500, 1000, 300));
    // Enter here runs CheckTypedCode. When the code gives a chart number, a name index search by
    // chart follows.
    codeCheckField = new QLineEdit(tab);
    codeCheckField->setGeometry(twipsRect(3860, 500, 3400, 300));
    codeCheckField->setPlaceholderText(QStringLiteral("02-2026-0041-K7QF2M4A"));
    codeCheckField->installEventFilter(this);
    codeLabel->setBuddy(codeCheckField);
}

// The setup runs only the first time the dialog is shown. A start tab above 3 leaves the default
// tab, runs no search and leaves PickedCode as it is.
void frmList::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_activated)
        return;
    m_activated = true;
    HandOffValues &values = handOff();
    if (values.ListStartTab > 3)
        return;
    // When the tab actually changes, SSTab1_Click already runs a search here, before the dates
    // below are set. The explicit ListCom_Click further down runs it again with those dates.
    SSTab1->setCurrentIndex(values.ListStartTab);
    if (values.ListStartTab == paymentsTab && !values.PickedCode.isEmpty()) {
        // A caller asking for one patient's payments: from the history's first day (setting 19) to its date.
        const QDate callerDate = QDate::fromString(values.ListDate, QStringLiteral("yyyyMMdd"));
        const QString historyStart = Setup::text(Setup::HistoryStart);
        PriceText[0]->setText(values.PickedCode);
        StartComBoDay[1]->setDate(historyStart.size() == 10 ? QDate::fromString(historyStart, Qt::ISODate) : callerDate);
        EndComBoDay[1]->setDate(callerDate);
    }
    // Cleared so the caller's code does not return as a result. Only a pick in ListSpread_DblClick
    // sets it again before accept.
    values.PickedCode.clear();
    ListCom_Click(values.ListStartTab);
    if (values.ListStartTab == nameTab)
        NmText[1]->setFocus();
    else
        ListSpread[values.ListStartTab]->setFocus();
}

void frmList::clearGrid(int tab, int rows)
{
    Sheet &sheet = *ListSheet[tab];
    GridBlockAction(sheet, -1, -1, -1, -1, 12, rows, 1, 1);
}

void frmList::setGridRows(SheetView *view, int rows, const GridLayoutRows &layout)
{
    // The layout file formats its own rows only; rows beyond them get the formats of its last row.
    Sheet &sheet = *view->sheet();
    // When the grid grows, the added rows get the layout's last-row formats. For example, growing
    // from 20 to 35 rows formats rows 21 to 35. The row headings are then refit, since 100 needs
    // one digit more than 99.
    const int before = sheet.maxRows();
    sheet.setMaxRows(rows);
    sheet.setRowFormats(before + 1, rows, layout.lastRow);
    fitRowHeadings(view, layout);
}

void frmList::ListCom_Click(int tab)
{
    if (tab == waitingTab) {
        clearGrid(tab, 20);
        WaitingFilters filters;
        // The state index goes through directly, with 0 meaning All. For the other lists, "All"
        // sits at 18, 6 or 0 and becomes -1. For example, "03.보호2외래" gives 3 and "18.All" gives
        // -1.
        filters.state = DeGiComBo[0]->currentIndex();
        filters.visitType = filterPosition(DeGiComBo[1], 18);
        filters.specialGroup = filterPosition(DeGiComBo[2], 6);
        filters.department = filterPosition(DeGiComBo[3], 0);
        filters.room = filterPosition(DeGiComBo[4], 0);
        filters.extendedClass = filterPosition(DeGiComBo[5], 0);
        const QVector<ListVisit> visits = WaitingList(StartComBoDay[0]->date(), EndComBoDay[0]->date(), filters);
        Sheet &grid = *ListSheet[tab];
        // Twenty blank rows follow the results. addWaitingAppointments writes into them, starting
        // at the first empty row.
        setGridRows(ListSpread[tab], int(visits.size()) + 20, m_layoutRows[tab]);
        const QStringList departments = departmentChoices();
        const QStringList classes = extendedClasses();
        for (int i = 0; i < visits.size(); ++i) {
            const ListVisit &v = visits.at(i);
            const int row = i + 1;
            grid.setText(1, row, v.code);
            grid.setText(2, row, v.name);
            grid.setText(3, row, v.id);
            grid.setText(4, row, v.time);
            grid.setText(5, row, stateText(v.state));
            if (v.visitType >= 0 && v.visitType < 18)
                grid.setText(6, row, visitTypes.at(v.visitType));
            if (v.specialGroup >= 0 && v.specialGroup < specialGroups.size())
                grid.setText(7, row, specialGroups.at(v.specialGroup));
            // QStringList::value gives an empty string for an out-of-range department, so no
            // bounds check is needed here.
            if (v.department > 0)
                grid.setText(8, row, departments.value(v.department));
            if (v.room > 0 && v.room < rooms.size())
                grid.setText(9, row, rooms.at(v.room));
            if (v.extendedClass >= 0 && v.extendedClass < classes.size())
                grid.setText(10, row, classes.at(v.extendedClass));
            grid.setText(11, row, v.ymd);
        }
        // When setting 100 is exactly "YES", the period's appointments are added to the waiting
        // list as waiting patients.
        if (Setup::text(100) == QStringLiteral("YES"))
            addWaitingAppointments();
    } else if (tab == paymentsTab) {
        clearGrid(tab, 20);
        PaymentFilters filters;
        filters.chart = PriceText[0]->text();
        filters.name = PriceText[1]->text();
        filters.department = PriceComBo[0]->currentIndex();
        filters.room = PriceComBo[1]->currentIndex();
        filters.outpatientOnly = Check2->isChecked();
        // All-receipts mode comes from a right click and lasts for one search only; it is reset
        // after the grid is filled.
        filters.allReceipts = m_receiptAllMode;
        const Payments payments = PaymentsOf(StartComBoDay[1]->date(), EndComBoDay[1]->date(), filters);
        Sheet &grid = *ListSheet[tab];
        // Rows 1 and 2 hold totals and results start at row 3. Adding 22 rows leaves 20 blank rows
        // after the last result.
        setGridRows(ListSpread[tab], int(payments.rows.size()) + 22, m_layoutRows[tab]);
        const QStringList departments = departmentChoices();
        for (int i = 0; i < payments.rows.size(); ++i) {
            const ListVisit &v = payments.rows.at(i).visit;
            const int row = i + 3;
            // The date is written from yyyymmdd as yyyy-mm-dd, the form ReceiptLine keeps. Column
            // 15 stores the visit type number that receiptData filters on.
            const QList<QPair<int, QString>> cells{
                {1, v.ymd.left(4) + u'-' + v.ymd.mid(4, 2) + u'-' + v.ymd.mid(6, 2)}, {2, v.code}, {3, v.name},
                {4, v.department > 0 ? departments.value(v.department) : QString()},
                {5, v.room > 0 && v.room < rooms.size() ? rooms.at(v.room) : QString()},
                {6, QString::number(payments.rows.at(i).received)}, {7, QString::number(v.dc)},
                {8, QString::number(v.mPrice)}, {9, QString::number(v.hPrice)}, {10, QString::number(v.iPrice)},
                {11, QString::number(v.totPrice)}, {12, QString::number(v.bPrice)}, {13, QString::number(v.cPrice)},
                {14, QString::number(v.biPrice)}, {15, QString::number(v.visitType)}};
            for (const auto &[col, text] : cells)
                grid.setText(col, row, text);
        }
        grid.setText(5, 1, QStringLiteral("합계 :"));
        // The nine sums fill columns 6 to 14 of row 1 with no decimals; row 2 holds the income in
        // column 6.
        const double sums[] = {payments.received, payments.dc,       payments.mPrice, payments.hPrice, payments.iPrice,
                               payments.totPrice, payments.bPrice, payments.cPrice, payments.biPrice};
        for (int c = 0; c < 9; ++c)
            grid.setText(6 + c, 1, QString::number(sums[c], 'f', 0));
        grid.setText(5, 2, QStringLiteral("수입금 :"));
        grid.setText(6, 2, QString::number(payments.income(), 'f', 0));
        m_receiptAllMode = false;
    } else if (tab == appointmentsTab) {
        clearGrid(tab, 20);
        fillAppointmentLists();
        // The department, room and exam room indices are passed directly, with position 0 meaning
        // All.
        const QVector<Appointment> book = Appointments(StartComBoDay[2]->date(), EndComBoDay[2]->date(),
                                                       YeYakComBo[0]->currentIndex(), YeYakComBo[1]->currentIndex(),
                                                       YeYakComBo[2]->currentIndex());
        reportSearchFailure();
        Sheet &grid = *ListSheet[tab];
        // At least 20 rows, plus 10 blank rows beyond the results where new appointments can be
        // typed in edit mode.
        setGridRows(ListSpread[tab], std::max(20, int(book.size()) + 10), m_layoutRows[tab]);
        const QStringList departments = departmentChoices();
        for (int i = 0; i < book.size(); ++i) {
            const Appointment &a = book.at(i);
            const int row = i + 1;
            grid.setText(1, row, a.ymd.left(4) + u'-' + a.ymd.mid(4, 2) + u'-' + a.ymd.mid(6, 2));
            grid.setText(2, row, a.code);
            grid.setText(3, row, a.name);
            grid.setText(4, row, a.time);
            grid.setText(5, row, a.memo);
            grid.setText(6, row, departments.value(a.department));
            grid.setText(7, row, rooms.value(a.room));
            grid.setText(8, row, examRooms.value(a.examRoom));
            // Column 9 keeps the stored key. ListSpread2_Change uses it to update or delete the
            // appointment.
            grid.setText(9, row, a.key);
        }
    } else if (tab == nameTab) {
        // Only the first non-empty field is searched, in the order chart, name, resident number,
        // insured and insured's number.
        for (int field = 0; field < NmText.size(); ++field) {
            if (!NmText[field]->text().trimmed().isEmpty()) {
                SearchNameIndex(field);
                return;
            }
        }
    }
}

void frmList::addWaitingAppointments()
{
    Sheet &grid = *ListSheet[waitingTab];
    // Counts the filled rows from the top, stopping at the first empty chart cell; appointments
    // are written after them.
    int row = 0;
    while (row < grid.maxRows() && !grid.text(1, row + 1).isEmpty())
        ++row;
    const QStringList departments = departmentChoices();
    for (const Appointment &a : WaitingAppointments(StartComBoDay[0]->date(), EndComBoDay[0]->date())) {
        // When the spare rows run out, the grid grows by one row at a time, and each new row takes
        // the layout's last-row format.
        if (++row > grid.maxRows())
            setGridRows(ListSpread[waitingTab], row, m_layoutRows[waitingTab]);
        // Appointment rows show the memo where visits show the resident number. They are marked
        // waiting, with "예약환자" as the type and "00.All" as the class, and column 7 is left empty.
        const QList<QPair<int, QString>> cells{
            {1, a.code}, {2, a.name}, {3, a.memo}, {4, a.time}, {5, QStringLiteral("1대기")}, {6, QStringLiteral("예약환자")},
            {8, a.department > 0 ? departments.value(a.department) : QString()},
            {9, a.room > 0 && a.room < rooms.size() ? rooms.at(a.room) : QString()}, {10, QStringLiteral("00.All")},
            {11, a.ymd}};
        for (const auto &[col, text] : cells)
            grid.setText(col, row, text);
    }
    // Extended class descending, then time: sorting by the time first keeps it within equal classes.
    if (row >= 2) {
        grid.sortBlock(1, 1, grid.maxCols(), row, 4, true);
        grid.sortBlock(1, 1, grid.maxCols(), row, 10, false);
    }
}

// Each toggle locks or unlocks every cell. Leaving edit mode reloads the book, so the grid then
// shows only what storage holds.
void frmList::ListSpread2_HeaderClick()
{
    m_appointmentEdit = !m_appointmentEdit;
    Sheet &grid = *ListSheet[appointmentsTab];
    for (int row = 1; row <= grid.maxRows(); ++row)
        for (int col = 1; col <= grid.maxCols(); ++col)
            grid.setLocked(col, row, !m_appointmentEdit);
    if (!m_appointmentEdit)
        ListCom_Click(appointmentsTab);
}

void frmList::ListSpread2_Change(int col, int row)
{
    // Runs queued after an edit and only in edit mode; row 0 is the header.
    if (!m_appointmentEdit || row < 1)
        return;
    Sheet &grid = *ListSheet[appointmentsTab];
    const QString shownDate = grid.text(1, row).trimmed();
    // The shown yyyy-mm-dd is turned back into yyyymmdd by taking characters 0–3, 5–6 and 8–9. A
    // shorter or empty date fails the size check below.
    const QString date = shownDate.mid(0, 4) + shownDate.mid(5, 2) + shownDate.mid(8, 2);
    const QString chart = grid.text(2, row).trimmed();
    const QString key = grid.text(9, row).trimmed();
    if (chart.isEmpty() && key.isEmpty())
        return;
    // Erasing the chart of a saved row deletes it by its key. A positive result is an error, and
    // the list is reloaded in both cases.
    if (chart.isEmpty() && col == 2) {
        if (DeleteAppointment(key) > 0)
            showMessage(ReserveDb() + QStringLiteral(" 데이타베이스 확인"));
        ListCom_Click(appointmentsTab);
        return;
    }
    if (date.size() != 8 || chart.isEmpty())
        return;
    // A new chart number fills the name from the person record, or clears it when no record is
    // found, before the row is saved.
    if (col == 2)
        grid.setText(3, row, FindRecord(Table::Person, chart, PersonDb(), 1) ? Buffer(Table::Person).text(QStringLiteral("Nm"))
                                                                              : QString());
    const Appointment appointment{key,
                                  chart,
                                  grid.text(3, row),
                                  date,
                                  grid.text(4, row),
                                  grid.text(5, row),
                                  positionOf(departmentChoices(), grid.text(6, row)),
                                  positionOf(rooms, grid.text(7, row)),
                                  positionOf(examRooms, grid.text(8, row))};
    // A positive result from SaveAppointment means failure. The message is shown and a new row
    // keeps no key.
    if (SaveAppointment(appointment) > 0) {
        showMessage(ReserveDb() + QStringLiteral(" 데이타베이스 확인"));
        return;
    }
    // A row saved for the first time gets the key date + chart + "^01" in the grid without a
    // reload, so later edits to that row update it.
    if (key.isEmpty())
        grid.setText(9, row, date + chart + QStringLiteral("^01"));
}

void frmList::FindAppointmentPatient(int field)
{
    const QString text = NmText1[field]->text().trimmed();
    if (text.isEmpty())
        return;
    GridBlockAction(NmSheet, -1, -1, -1, -1, 3, 30, 1, 1);
    const QVector<PatientListRow> patients = FindPatients(PatientField(field), text);
    reportSearchFailure();
    // The finder grid keeps at least 30 rows. Focus moves into it so that Enter picks a patient.
    setGridRows(NmSpread, std::max(30, int(patients.size())), m_nmLayoutRows);
    NmSheet.setRowTexts(1, 1, patientRows(patients));
    NmSpread->setFocus();
}

void frmList::NmSpread_DblClick(int row)
{
    const int target = ListSpread[appointmentsTab]->activeRow();
    const QString chart = NmSheet.text(1, row).trimmed();
    // Only in edit mode, with a row active in the appointment book and a chart number in the
    // picked row.
    if (!m_appointmentEdit || target < 1 || row < 1 || chart.isEmpty())
        return;
    Sheet &grid = *ListSheet[appointmentsTab];
    grid.setText(2, target, chart);
    grid.setText(3, target, NmSheet.text(2, row).trimmed());
    // Called directly so the name lookup and the save run just as if the chart had been typed into
    // column 2.
    ListSpread2_Change(2, target);
    ListSpread[appointmentsTab]->setFocus();
}

void frmList::reportSearchFailure()
{
    const EngineError &error = LastSearchError();
    // The message is the error's description followed by its number.
    if (error.isSet())
        showMessage(error.description + QString::number(error.number));
}

void frmList::SearchNameIndex(int field)
{
    const QString text = NmText[field]->text().trimmed();
    if (text.isEmpty())
        return;
    clearGrid(nameTab, 30);
    const QVector<PatientListRow> patients = NameIndex(PatientField(field), text, Check1->isChecked());
    reportSearchFailure();
    Sheet &grid = *ListSheet[nameTab];
    setGridRows(ListSpread[nameTab], std::max(30, int(patients.size())), m_layoutRows[nameTab]);
    grid.setRowTexts(1, 1, patientRows(patients));
    // The first cell is made active and the grid takes focus, so Enter at once picks the first
    // patient found.
    grid.setActiveCell(1, 1);
    ListSpread[nameTab]->setFocus();
}

void frmList::ListSpread_DblClick(int tab, int row)
{
    // In edit mode a double click or Enter on the appointment book edits it; it picks nobody.
    if (row < 1 || (tab == appointmentsTab && m_appointmentEdit))
        return;
    // Waiting and name grids hold the chart in column 1. Payments and appointments hold the date
    // there and the chart in column 2.
    const int column = (tab == waitingTab || tab == nameTab) ? 1 : 2;
    const QString chart = ListSheet[tab]->text(column, row).trimmed();
    if (chart.isEmpty())
        return;
    handOff().PickedCode = chart;
    accept();
}

void frmList::SSCommand1_Click()
{
    Sheet &grid = *ListSheet[waitingTab];
    const int row = ListSpread[waitingTab]->activeRow();
    // The call is sent with chart, name, department and room before the row is removed, while the
    // grid still holds those texts.
    if (row >= 1)
        SendWaitingCall({grid.text(1, row), grid.text(2, row), grid.text(8, row), grid.text(9, row)});
    const QString chart = row >= 1 ? grid.text(1, row).trimmed() : QString();
    // The entry is removed by chart and the visit date in column 11; the grid is then reloaded.
    if (!chart.isEmpty())
        RemoveFromWaitingList(chart, grid.text(11, row));
    ListCom_Click(waitingTab);
}

void frmList::SSTab1_Click(int tab)
{
    // Every change to a search tab runs its search again. The close tab ends the dialog as
    // rejected.
    if (tab == closeTab)
        reject();
    else
        ListCom_Click(tab);
}

bool frmList::eventFilter(QObject *watched, QEvent *event)
{
    // A right click on the payments grid is consumed here and starts the all-receipts search.
    if (watched == ListSpread[paymentsTab]->viewport() && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        m_receiptAllMode = true; // a right click lists every receipt of the period
        ListCom_Click(paymentsTab);
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // The cast is used only to compare pointers in indexOf; a watched object that is not one
        // of these fields gives -1.
        const int field = int(NmText.indexOf(static_cast<QLineEdit *>(watched)));
        if (field >= 0 && enter) {
            SearchNameIndex(field);
            return true;
        }
        if (watched == codeCheckField && enter) {
            CheckTypedCode();
            return true;
        }
        const int finder = int(NmText1.indexOf(static_cast<QLineEdit *>(watched)));
        if (finder >= 0 && enter) {
            FindAppointmentPatient(finder);
            return true;
        }
    }
    // Every other event, including keys other than Enter, goes on to the default handling.
    return QDialog::eventFilter(watched, event);
}

void frmList::CheckTypedCode()
{
    // An empty result leaves the name index unchanged; a chart number fills the chart field and is
    // searched at once.
    const QString chart = CheckCertificateCode(codeCheckField->text());
    if (chart.isEmpty())
        return;
    NmText[0]->setText(chart);
    SearchNameIndex(0);
}

void openPatientSearch()
{
    // The dialog runs modally, parented to the active window, while focusReturn lives. A pick is
    // returned through handOff().PickedCode.
    const FocusReturn focusReturn;
    frmList window(QApplication::activeWindow());
    window.exec();
}

} // namespace qam
