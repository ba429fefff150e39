/*
 * Runs three parts of one tab on shared sheets: a holiday list whose date and name edits are
 * written back row by row, a user sign-in made of three fields driven by Enter and by focus on the
 * number field, and a signed-in user's schedule drawn on a month calendar, a numbered slot
 * overview and a slot text grid. Focus coming into the number field, other than from window
 * activation or a popup, signs the user out and clears the schedule. A schedule therefore shows
 * only after number, Enter, name, Enter, password, Enter. showDay redraws every schedule view from
 * the records after each change. m_filling is raised while the program writes cells, so its own
 * writes are not handled as user edits.
 */
#include "HolidayTab.h"

#include "TabControls.h"
#include "core/Setup.h"
#include "core/seams/Clock.h"
#include "core/seams/Messages.h"
#include "data/catalogue/TableCatalogue.h"
#include "framework/sheet/SheetView.h"
#include "framework/widgets/Twips.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCharFormat>

namespace qam {

namespace {
// Lower bound on the holiday grid's rows, so blank rows remain for typing new holidays.
constexpr int holidayRows = 35;
const QColor occupied(255, 128, 0); // the "In" style: orange

// Message for a failed holiday-database write: the database's name followed by the request to
// check it.
QString dbCheck()
{
    return HolidayDb() + QStringLiteral("데이타베이스 확인");
}
} // namespace

HolidayTab::HolidayTab(QWidget *parent) : QWidget(parent)
{
    // Three columns: date, name, and the stored key that tells holidayChanged which record a row
    // came from.
    loadGridLayout(holidays, QStringLiteral("DataHol.ss2"), 3);
    holidays.setColumnWidth(1, 24);
    holidays.setColumnWidth(2, 50);
    holidays.setColumnWidth(3, 20);
    HolidaySpread = new SheetView(this);
    HolidaySpread->setSheet(&holidays);
    HolidaySpread->setGeometry(twipsRect(120, 120, 6000, 9800));

    // Fields in Enter order: number, name, password; eventFilter moves focus along them.
    const char *labels[] = {"사용자번호", "사용자성명", "사용자암호"};
    for (int i = 0; i < 3; ++i)
        ScText.append(labelledEdit(this, QString::fromUtf8(labels[i]), 6400, 120 + 360 * i, 1500));
    ScText[2]->setEchoMode(QLineEdit::Password);
    // Each field accepts only what its column of the user table can hold.
    limitToColumn(ScText[0], Table::Ps, QStringLiteral("Code"));
    limitToColumn(ScText[1], Table::Ps, QStringLiteral("Nm"));
    limitToColumn(ScText[2], Table::Ps, QStringLiteral("pass"));
    PassPanel = statusPanel(this, 9400, 120);
    Command1 = new QPushButton(QStringLiteral("암호 저장 또는 변경 "), this);
    Command1->setGeometry(twipsRect(10500, 120, 2100, 330));
    Command3 = new QPushButton(QStringLiteral("사용자 삭제"), this);
    Command3->setGeometry(twipsRect(10500, 480, 2100, 330));
    Command2 = new QPushButton(QStringLiteral("현재일자 스케줄 삭제"), this);
    Command2->setGeometry(twipsRect(12700, 120, 2200, 330));

    SSMonth1 = new QCalendarWidget(this);
    SSMonth1->setGeometry(twipsRect(6400, 1300, 4200, 3400));
    SSMonth1->setGridVisible(true);
    SSMonth1->setLocale(QLocale(QLocale::Korean, QLocale::SouthKorea)); // month and weekday names in Korean
    SSTab2 = new QTabWidget(this);
    SSTab2->setGeometry(twipsRect(10700, 1300, 4200, 8620));
    auto *page = new QWidget;
    SSTab2->addTab(page, QString());
    // Both schedule grids sit on the one tab page; ScSpread[0] is the overview and ScSpread[1] the
    // slot texts.
    for (Sheet *sheet : {&overview, &entries}) {
        auto *view = new SheetView(page);
        view->setSheet(sheet);
        ScSpread.append(view);
    }
    loadGridLayout(overview, QStringLiteral("datasc0.ss2"), 2);
    loadGridLayout(entries, QStringLiteral("datasc1.ss2"), 1);
    // Two slots per overview row, so 24 slots give 12 rows; the text grid has one row per slot, so
    // a slot's number is its row there.
    overview.setMaxRows(scheduleSlots / 2);
    entries.setMaxRows(scheduleSlots);
    limitGridColumn(entries, 1, Table::Schedule, QStringLiteral("mem"));
    // Each overview cell shows its slot number, 2 * row - 2 + col, so row 3 shows 5 and 6. The
    // cells are locked and the view takes no edits, so the overview is only for looking and
    // clicking.
    for (int row = 1; row <= overview.maxRows(); ++row)
        for (int col = 1; col <= 2; ++col) {
            overview.setLocked(col, row, true);
            overview.setText(col, row, QString::number(2 * row - 2 + col));
        }
    overview.setText(1, 0, QStringLiteral("오전/홀수"));
    overview.setText(2, 0, QStringLiteral("오후/짝수"));
    entries.setText(1, 0, QStringLiteral("스케줄"));
    entries.setColumnWidth(1, 60);
    ScSpread[0]->setGeometry(twipsRect(60, 60, 3950, 2800));
    ScSpread[1]->setGeometry(twipsRect(60, 2950, 3950, 5200));
    ScSpread[0]->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // Only edits in the holiday grid and in the slot text grid write records; the overview only
    // moves the cursor.
    afterCellEdit(HolidaySpread, this, [this](int col, int row) { holidayChanged(col, row); });
    connect(Command1, &QPushButton::clicked, this, &HolidayTab::saveUser);
    connect(Command2, &QPushButton::clicked, this, &HolidayTab::deleteDay);
    connect(Command3, &QPushButton::clicked, this, &HolidayTab::deleteUser);
    connect(SSMonth1, &QCalendarWidget::clicked, this, &HolidayTab::dayClicked);
    afterCellEdit(ScSpread[1], this, [this](int col, int row) { entryChanged(col, row); });
    // A click on the overview selects the matching slot row in the text grid: row 3 column 1 is
    // slot 2 * 3 - 1 = 5, and column 2 is slot 6. Header clicks (row or column 0) are ignored.
    connect(ScSpread[0], &SheetView::Click, this, [this](int col, int row) {
        if (row < 1 || col < 1)
            return;
        entries.setActiveCell(1, 2 * row - (col == 1 ? 1 : 0));
        ScSpread[1]->setFocus();
    });
    // The filter handles Enter in all three fields and the number field's focus-in.
    for (QLineEdit *field : std::as_const(ScText))
        field->installEventFilter(this);
    // Starts on today even though nobody is signed in yet; showDay is what fills the grids.
    m_day = Clock::today();
    SSTab2->setTabText(0, m_day.toString(Qt::ISODate));
}

// The views are children, so they outlive the Sheet members, which are destroyed before the
// QWidget base deletes its children. Detaching the views first keeps them from reaching destroyed
// sheets. Signing out drops the password held for comparison.
HolidayTab::~HolidayTab()
{
    HolidaySpread->setSheet(nullptr);
    for (SheetView *view : std::as_const(ScSpread))
        view->setSheet(nullptr);
    m_signIn.signOut();
}

void HolidayTab::loadHolidays()
{
    // Raised while the grid is refilled, so the cell writes are not handled as edits.
    m_filling = true;
    holidays.clearBlockText(-1, -1, -1, -1);
    const QVector<HolidayRow> rows = LoadHolidayRows();
    // At least 35 rows, with five blank rows past the last holiday: 40 holidays give 45 rows.
    holidays.setMaxRows(std::max(holidayRows, int(rows.size()) + 5));
    limitGridColumn(holidays, 2, Table::Holiday, QStringLiteral("mem"));
    QVector<QStringList> texts;
    for (const HolidayRow &row : rows)
        texts.append({row.date, row.name, row.key});
    holidays.setRowTexts(1, 1, texts);
    holidays.setText(1, 0, QStringLiteral("일  자"));
    holidays.setText(2, 0, QStringLiteral("공휴일 명칭"));
    holidays.setText(3, 0, QStringLiteral("키"));
    m_filling = false;
}

// Stores a row's holiday when its date or name is edited; edits of the key column and of the
// header row are ignored.
void HolidayTab::holidayChanged(int col, int row)
{
    if (m_filling || (col != 1 && col != 2) || row < 1)
        return;
    // The key column holds the row's stored key, which is empty for a row never saved. It is
    // passed as oldKey, so a changed date replaces the old record.
    const QString date = holidays.text(1, row).trimmed();
    const QString key = holidays.text(3, row).trimmed();
    if (date.isEmpty()) {
        // An erased date removes the holiday.
        if (!key.isEmpty() && DeleteHoliday(key) > 0)
            showMessage(dbCheck());
        // Reloads after every erase, so the row is either emptied or shows the database's holidays
        // again.
        loadHolidays();
        return;
    }
    if (!QDate::fromString(date, Qt::ISODate).isValid())
        return; // not a date (yet): nothing is stored
    const int error = SaveHoliday(key, date, holidays.text(2, row));
    if (error > 0) {
        reportWriteError(error, HolidayDb());
        return;
    }
    // The key becomes the new date without dashes (YYYY-MM-DD becomes YYYYMMDD), so a later date
    // change on this row removes this record.
    m_filling = true;
    holidays.setText(3, row, QString(date).remove(u'-'));
    m_filling = false;
}

// Signed in means the password was accepted and neither the number nor the name field has been
// emptied since; every schedule action checks this.
bool HolidayTab::signedIn() const
{
    return m_signIn.signedIn() && !ScText[0]->text().trimmed().isEmpty() && !ScText[1]->text().trimmed().isEmpty();
}

void HolidayTab::markDay(const QDate &day, bool marked)
{
    // A default format with no background sets the day back to plain.
    QTextCharFormat format;
    if (marked)
        format.setBackground(occupied);
    SSMonth1->setDateTextFormat(day, format);
}

// Blanks every schedule view without signing out; the marks are taken off day by day from
// markedDays, which is then emptied.
void HolidayTab::clearSchedule()
{
    m_filling = true;
    for (const QDate &day : std::as_const(markedDays))
        markDay(day, false);
    markedDays.clear();
    for (int row = 1; row <= entries.maxRows(); ++row)
        entries.setText(1, row, QString());
    for (int row = 1; row <= overview.maxRows(); ++row)
        for (int col = 1; col <= 2; ++col)
            overview.setBackColour(col, row, 0xFFFFFF);
    m_filling = false;
}

// Runs each time the number field newly gets focus: a new user is about to be entered, so the
// previous user's schedule, name, password and sign-in are dropped, and the day returns to today.
void HolidayTab::ScText0_GotFocus()
{
    clearSchedule();
    ScText[1]->clear();
    ScText[2]->clear();
    m_signIn.signOut(); // the password on file is forgotten
    m_day = Clock::today();
    SSMonth1->setSelectedDate(m_day);
    SSTab2->setTabText(0, m_day.toString(Qt::ISODate));
    PassPanel->clear();
    ScText[0]->selectAll();
}

// Focus moves to the name field whether or not the number is on file; the name is filled in only
// for a user on file, and a new number keeps the name already typed.
void HolidayTab::ScText0_Enter()
{
    ScText[1]->setFocus();
    if (m_signIn.lookUp(ScText[0]->text()))
        ScText[1]->setText(m_signIn.name());
}

// Checks the password only while the number field still holds the number that was looked up;
// otherwise it just moves to the slot grid and nothing is shown. A wrong password leaves focus in
// the password field.
void HolidayTab::ScText2_Enter()
{
    if (m_signIn.onFile() && ScText[0]->text().trimmed() == m_signIn.code()) {
        if (!m_signIn.accept(ScText[2]->text())) {
            showMessage(QStringLiteral("PassWord !!!!"));
            return;
        }
        PassPanel->setText(QStringLiteral("사용가능"));
        showDay(m_day);
    }
    ScSpread[1]->setFocus();
}

// Clears first, so the schedule views stay empty when nobody is signed in.
void HolidayTab::showDay(const QDate &day)
{
    clearSchedule();
    if (!signedIn())
        return;
    m_day = day;
    SSTab2->setTabText(0, day.toString(Qt::ISODate));
    m_filling = true;
    const QString shown = day.toString(QStringLiteral("yyyyMMdd"));
    // Reads all of the user's entries once. Every dated entry marks its day on the calendar. Only
    // the shown day's entries with slots 1 to 24 fill the text grid and colour their overview
    // cell; for example, slot 5 maps to row 3, column 1.
    for (const ScheduleEntry &entry : LoadSchedule(m_signIn.code())) {
        const QDate date = QDate::fromString(entry.date, QStringLiteral("yyyyMMdd"));
        if (date.isValid() && !markedDays.contains(date)) {
            markedDays.append(date);
            markDay(date, true);
        }
        if (entry.date == shown && entry.slot >= 1 && entry.slot <= scheduleSlots) {
            entries.setText(1, entry.slot, entry.text);
            overview.setBackColour(overviewCol(entry.slot), overviewRow(entry.slot), 0x0080FF);
        }
    }
    m_filling = false;
}

void HolidayTab::dayClicked(const QDate &day)
{
    if (signedIn())
        showDay(day);
}

// Stores the edited slot of the shown day under the signed-in number, where the row is the slot.
// The redraw that follows updates the calendar marks whether the slot was emptied or filled.
void HolidayTab::entryChanged(int col, int row)
{
    if (m_filling || col != 1 || row < 1 || !signedIn())
        return;
    const int error = SaveScheduleEntry(m_signIn.code(), ScText[1]->text(), m_day.toString(QStringLiteral("yyyyMMdd")), row,
                                        entries.text(1, row));
    if (error > 0) {
        reportWriteError(error, HolidayDb());
        return;
    }
    showDay(m_day);
}

// Saves number, name and password as typed. SaveUser refuses (-1) a number already on file unless
// the user is signed in as that number, which the message explains.
void HolidayTab::saveUser()
{
    const QString code = ScText[0]->text().trimmed();
    if (code.isEmpty() || ScText[1]->text().trimmed().isEmpty())
        return;
    const int error = SaveUser(m_signIn, code, ScText[1]->text(), ScText[2]->text());
    if (error < 0) {
        showMessage(QStringLiteral("등록된 사용자입니다. 먼저 사용자암호로 확인한 뒤 암호를 바꾸세요."));
        return;
    }
    if (error > 0)
        showMessage(dbCheck());
}

// Needs the user signed in and a Yes from askDelete. After deleting, the explicit ScText0_GotFocus
// resets the fields even when the number field already had focus and setFocus sends no focus-in.
void HolidayTab::deleteUser()
{
    const QString code = ScText[0]->text().trimmed();
    if (code.isEmpty() || ScText[1]->text().trimmed().isEmpty() || !signedIn())
        return;
    if (!askDelete())
        return;
    if (DeleteUser(m_signIn, code) > 0) {
        showMessage(dbCheck());
        return;
    }
    ScText[0]->setFocus();
    ScText0_GotFocus();
}

// Asks, with No as the default, before deleting every slot of the shown day. The redraw runs even
// after an error, so the views show what is stored.
void HolidayTab::deleteDay()
{
    if (!signedIn())
        return;
    Message question;
    question.text = QStringLiteral("%1 의 스케줄을 모두 지웁니다.").arg(m_day.toString(Qt::ISODate));
    question.title = QStringLiteral("스케줄 삭제");
    question.buttons = MessageButtons::YesNo;
    question.defaultAnswer = MessageAnswer::No;
    if (messages().show(question) != MessageAnswer::Yes)
        return;
    if (DeleteDaySchedule(m_signIn.code(), m_day.toString(QStringLiteral("yyyyMMdd"))) > 0)
        showMessage(dbCheck());
    showDay(m_day);
}

// Focus-in from window activation or a closed popup is not a new entry, so returning to the window
// keeps the user signed in.
bool HolidayTab::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ScText[0] && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            ScText0_GotFocus();
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QWidget::eventFilter(watched, event);
    // Only the three user fields are filtered, so the last branch is the password field. Enter is
    // consumed in all three.
    if (watched == ScText[0])
        ScText0_Enter();
    else if (watched == ScText[1])
        ScText[2]->setFocus();
    else
        ScText2_Enter();
    return true;
}

} // namespace qam
