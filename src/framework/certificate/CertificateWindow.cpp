/*
 * A top-level window that enters, stores, prints and deletes one kind of certificate, shaped by
 * the flags of a CertificateKind. The constructor builds the controls every kind shares;
 * initialise() must run afterwards to fill the lists, load the sheet layouts, fit the grids and
 * reset. The field list from fields() drives saving into the Diagnose record buffer, showing
 * stored records, date checks, captions and the unsaved-input check, which compares against the
 * snapshot taken by markSaved(). m_new and m_loadedNumber record whether the window shows a stored
 * certificate, and save, print, delete and reopen all consult them. A kind keyed by chart number
 * skips year-numbers entirely; the other kinds propose, check and save under an eight-digit
 * year-number.
 */
#include "CertificateWindow.h"

#include "IssuedListPanel.h"
#include "PhraseExpansion.h"
#include "DiagnosisEntry.h"
#include "PhrasePanel.h"
#include "PrintArchive.h"
#include "core/archive/CertificateEvents.h"
#include "core/fees/CertificateFees.h"
#include "framework/widgets/InputLanguage.h"
#include "framework/chart/ChartHistoryPanel.h"
#include "core/CodePick.h"
#include "core/RecordLayer.h"
#include "core/Setup.h"
#include "data/catalogue/TableCatalogue.h"
#include "core/store/CertificateStore.h"
#include "core/seams/Clock.h"
#include "core/seams/Messages.h"
#include "framework/seams/Modals.h"
#include "framework/seams/PrintPreview.h"
#include "framework/seams/PrintTarget.h"
#include "framework/sheet/PrintDocument.h"
#include "framework/sheet/SheetFile.h"
#include "framework/sheet/SheetView.h"
#include "framework/sheet/WindowLayout.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/MaskedField.h"
#include "framework/widgets/OptionGroup.h"
#include "framework/widgets/ScrollingPage.h"
#include "framework/widgets/Twips.h"

#include <QCloseEvent>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputMethod>
#include <QHeaderView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>

namespace qam {

namespace {
// These values index the captions, lefts and keys arrays in buildCommonControls and select the
// branch in DiagCom_Click, so all three must keep this order.
enum Button { Save = 0, Search = 1, Delete = 2, Print = 3, Close = 4 };

// The leading spaces separate the state word from the kind's caption in the window title.
const QString newState = QStringLiteral("     신규");
const QString storedState = QStringLiteral("     수정");
} // namespace

// The constructor only builds controls; initialise() fills them and resets the window.
CertificateWindow::CertificateWindow(const CertificateKind &kind, QWidget *parent)
    : QWidget(parent, Qt::Window), m_kind(kind)
{
    setWindowTitle(kind.caption);
    resize(twips(15270), twips(11115));
    buildCommonControls();
}

// The sheets in DiagSheet are created without a parent and owned here. Each view is detached first
// so that no view points at a sheet once qDeleteAll frees it.
CertificateWindow::~CertificateWindow()
{
    for (SheetView *view : std::as_const(DiagSpread))
        view->setSheet(nullptr);
    qDeleteAll(DiagSheet);
}

// The caption is remembered both per control, for messages, and per left edge. A later control
// placed at the same left with an empty label inherits that caption. The caption panel sits
// labelWidth plus 30 twips to the left, clamped at 0: for left 1050 and labelWidth 990, it starts
// at twip 30.
QLabel *CertificateWindow::place(QWidget *control, const QString &label, int left, int top, int width, int height,
                                 int labelWidth)
{
    control->setParent(this);
    control->setGeometry(twipsRect(left, top, width, height));
    if (label.isEmpty()) {
        m_captions.insert(control, m_captionAtLeft.value(left)); // a second line under a captioned field
        return nullptr;
    }
    m_captions.insert(control, label.simplified());
    m_captionAtLeft.insert(left, label.simplified());
    auto *caption = new QLabel(label, this);
    caption->setFrameStyle(QFrame::Panel | QFrame::Raised);
    caption->setAlignment(Qt::AlignCenter);
    caption->setGeometry(twipsRect(std::max(0, left - labelWidth - 30), top, labelWidth, height));
    m_captionPanels.insert(control, caption);
    return caption;
}

void CertificateWindow::addToPage(QWidget *control)
{
    putOnPage(this, control);
}

void CertificateWindow::moveResidentField(const QString &label, const QString &mask, int left, int top, int width,
                                          int height, int labelWidth)
{
    // The old caption panel is deleted before place builds a new one; m_residentLabel may be null,
    // since place returns null for an empty label. The caption entry in m_captions is replaced by
    // the insert in place.
    delete m_residentLabel;
    m_resident->setMask(mask);
    m_residentLabel = place(m_resident, label, left, top, width, height, labelWidth);
}

void CertificateWindow::hideResidentField()
{
    // Only hidden, not deleted: the field stays readable for kinds that store or print it.
    m_resident->hide();
    if (m_residentLabel)
        m_residentLabel->hide();
}

void CertificateWindow::buildCommonControls()
{
    const char *captions[] = {"저장      Ins", "색인      F1", "삭제     F12", "출력      F7", "종료     Esc"};
    const int lefts[] = {0, 1635, 3270, 6045, 7680};
    const QKeySequence keys[] = {Qt::Key_Insert, Qt::Key_F1, Qt::Key_F12, Qt::Key_F7, Qt::Key_Escape};
    // Each button and its shortcut call the same DiagCom_Click, so a key and a click behave alike.
    for (int i = 0; i < 5; ++i) {
        auto *button = new QPushButton(QString::fromUtf8(captions[i]), this);
        button->setObjectName(QStringLiteral("DiagCom%1").arg(i));
        button->setGeometry(twipsRect(lefts[i], 0, 1635, 615));
        // With tab-only focus, clicking the button leaves focus in the field being edited, which
        // commitTypedInput then flushes.
        button->setFocusPolicy(Qt::TabFocus);
        button->setAutoDefault(true); // Enter on a focused button presses it
        connect(button, &QPushButton::clicked, this, [this, i] { DiagCom_Click(i); });
        auto *shortcut = new QShortcut(keys[i], this);
        // The shortcut fires whenever this window is active, whichever child has focus.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, i] { DiagCom_Click(i); });
        DiagCom.append(button);
    }
    // Shift+F7: the same print, with its pages shown first.
    auto *previewKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F7), this);
    previewKey->setContext(Qt::WindowShortcut);
    connect(previewKey, &QShortcut::activated, this, [this] { PrintCertificate(true); });

    m_chart = new QLineEdit(this);
    m_chart->setMaxLength(15); // the patient master's chart numbers are up to 15 characters
    place(m_chart, QStringLiteral("병록번호"), 1050, 660, 1800, 300, 990);
    m_yearNumber = new MaskedField(QStringLiteral("####-####"), this);
    QLabel *yearNumberLabel = place(m_yearNumber, m_kind.yearNumberCaption, 1050, 990, 1800, 300, 990);
    if (m_kind.keyedByChart) { // no year-number: the chart number is the record's key
        m_yearNumber->hide();
        yearNumberLabel->hide();
    }
    // This mask gives the six-and-seven form that dashedAfterSix prints.
    m_resident = new MaskedField(QStringLiteral("&&&&&&-&&&&&&&"), this);
    m_residentLabel = place(m_resident, QStringLiteral("주민등록번호"), 7290, 990, 2100, 300, 1300);
    headTitle = new QLabel(m_kind.headCaption, this);
    QFont titleFont = headTitle->font();
    titleFont.setPointSize(18);
    titleFont.setBold(true);
    headTitle->setAlignment(Qt::AlignCenter);
    headTitle->setGeometry(twipsRect(3400, 700, 3400, 600));
    // A long title ("의료보호(부조)진료의뢰서") takes a smaller size rather than losing its ends.
    while (titleFont.pointSize() > 10
           && QFontMetrics(titleFont).horizontalAdvance(m_kind.headCaption) > headTitle->width())
        titleFont.setPointSize(titleFont.pointSize() - 1);
    headTitle->setFont(titleFont);

    p_Combo1 = new QComboBox(this);
    place(p_Combo1, QStringLiteral("출 력 매 수"), 11000, 90, 1000, 300, 1200);
    feeBox = new QComboBox(this);
    feeBox->setEditable(true);
    feeBox->setInsertPolicy(QComboBox::NoInsert);
    place(feeBox, QStringLiteral("수 수 료"), 11000, 390, 1150, 300, 1200);
    auto *modeLabel = new QLabel(QStringLiteral("병명 출력조건:"), this);
    modeLabel->setGeometry(twipsRect(12200, 90, 1500, 300));
    Option_Mode = {new QRadioButton(QStringLiteral("영문명칭"), this), new QRadioButton(QStringLiteral("한글명칭"), this)};
    Option_Mode[0]->setGeometry(twipsRect(12200, 390, 1300, 280));
    Option_Mode[1]->setGeometry(twipsRect(13500, 390, 1300, 280));
    exclusiveGroup(Option_Mode, this);
    if (m_kind.chartImport.chartNamesAlways || !m_kind.nameLanguage) { // no choice to offer
        modeLabel->hide();
        for (QRadioButton *option : std::as_const(Option_Mode))
            option->hide();
    }

    // Index 0 is always the diagnosis grid (code, name) and index 1 the text grid, and later code
    // relies on these positions. addGrid appends any further grids after them.
    for (int i = 0; i < 2; ++i) {
        auto *sheet = new Sheet;
        const int rows = i == 0 ? m_kind.diagnosisRows : m_kind.textRows;
        sheet->setMaxCols(i == 0 ? 2 : m_kind.textColumns);
        sheet->setMaxRows(rows);
        DiagSheet.append(sheet);
        auto *view = new SheetView(this);
        view->setObjectName(QStringLiteral("DiagSpread%1").arg(i));
        view->setSheet(sheet);
        view->setVisible(rows > 0); // a kind without the grid keeps its (empty) sheet, never shown
        DiagSpread.append(view);
    }
    // Row 0 is the heading row; diagnosis lines start at row 1.
    DiagSheet[0]->setColumnWidth(1, 28);
    DiagSheet[0]->setColumnWidth(2, 95);
    DiagSheet[0]->setText(1, 0, QStringLiteral("코드"));
    DiagSheet[0]->setText(2, 0, QStringLiteral("상  병  명"));
    DiagSheet[1]->setColumnWidth(1, 123);
    // Label columns are locked so that clearUnlockedText on reset keeps the form's fixed texts.
    for (int col = 1; col <= m_kind.textLabelColumns; ++col)
        for (int row = 1; row <= m_kind.textRows; ++row)
            DiagSheet[1]->setLocked(col, row, true);
    // Only Enter in the code column looks a code up (the grid reports it after the cell editor has closed);
    // leaving the cell any other way keeps the typed text as typed.
    connect(DiagSpread[0], &SheetView::KeyDown, this, [this](int key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return;
        SheetView *grid = DiagSpread[0];
        // Enter in any middle column is left to the grid's own handling.
        if (grid->activeCol() == 1) {
            grid->suppressKey();
            EnterDiagnosisCode(grid->activeRow());
        } else if (grid->activeCol() == DiagSheet[0]->maxCols()) {
            grid->suppressKey(); // Enter in the last column goes on to the next line's code
            // The row is clamped so Enter on the last line stays there instead of leaving the
            // sheet.
            DiagSheet[0]->setActiveCell(1, std::min(grid->activeRow() + 1, DiagSheet[0]->maxRows()));
        }
    });
    // A code typed over a line no longer names that line's disease: the name goes until Enter looks the code up,
    // so a line left by Tab or the mouse never pairs a code with another disease's name.
    connect(DiagSpread[0], &SheetView::TextChanged, this, [this](int col, int row) {
        // Typing in the code column blanks the name on the same row.
        if (col == 1 && DiagSheet[0]->maxCols() >= 2)
            DiagSheet[0]->setText(2, row, QString());
    });
    for (int i = 0; i < 2; ++i) {
        connect(DiagSpread[i], &SheetView::LeaveCell, this, [this, i](int, int, int newCol, int) {
            // Hangul input is off only in the diagnosis code column and on in every other cell of
            // both grids.
            setHangulInput(DiagSpread[i], !(i == 0 && newCol == 1));
        });
    }
    // This sets the starting input language for the diagnosis grid before any cell has been left.
    setHangulInput(DiagSpread[0], false);
    connect(DiagSpread[1], &SheetView::Change, this, [this](int col, int row) {
        Sheet &lines = *DiagSheet[1];
        // Phrase codes typed into a text cell are expanded against the phrase panel's sheet. The
        // cell is rewritten only when the expansion changed something.
        const QString expanded = ExpandPhraseCodes(m_phrases->sheet(), lines.text(col, row));
        if (expanded != lines.text(col, row))
            lines.setText(col, row, expanded);
    });

    // Tab order matters: 0 phrases, 1 issued list, 2 chart history, matching the numbers tested in
    // SSTab1_Click.
    SSTab1 = new QTabWidget(this);
    SSTab1->setGeometry(twipsRect(9600, 1400, 5600, 9600));
    auto *phraseView = new SheetView;
    auto *listView = new SheetView;
    SSTab1->addTab(phraseView, QStringLiteral("모음장"));
    SSTab1->addTab(listView, QStringLiteral("List"));
    m_chartHistory = new ChartHistoryPanel;
    SSTab1->addTab(m_chartHistory, QStringLiteral("Chart"));
    connect(SSTab1, &QTabWidget::currentChanged, this, &CertificateWindow::SSTab1_Click);
    m_phrases = new PhrasePanel(phraseView, this);
    m_issued = new IssuedListPanel(listView, this);
    connect(m_issued, &IssuedListPanel::reopen, this, &CertificateWindow::reopen);
    m_issued->setColumns(m_kind.issuedList);
    m_issued->setKeyedByChart(m_kind.keyedByChart);
    // Picking a phrase writes into the text grid only when the kind has text rows and names a
    // phrase column.
    if (m_kind.textRows > 0 && m_kind.phraseColumn > 0)
        m_phrases->setTarget(DiagSheet[1], m_kind.phraseColumn, m_kind.phraseFirstRow,
                             [this](int) { DiagSpread[1]->setFocus(); });
    if (m_kind.growableText) {
        // For growable text, a line is added when the phrase panel finds no blank line to fill.
        m_phrases->fillFirstBlankLine([this] { addTextLines(*DiagSheet[1], 1); });
    }
    if (m_kind.enterAddsLine)
        addLineOnEnterAtEnd(1);

    // Four footer panels, filled by buildFooter and read for printing by footerCells.
    for (int i = 0; i < 4; ++i) {
        auto *panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("DiagPanel%1").arg(i));
        DiagPanel.append(panel);
    }
    // These fields route Enter through eventFilter: chart lookup, year-number load, resident
    // number moving on.
    for (QWidget *field : {static_cast<QWidget *>(m_chart), static_cast<QWidget *>(m_yearNumber),
                           static_cast<QWidget *>(m_resident)})
        field->installEventFilter(this);
}

void CertificateWindow::loadOwnLayout(Sheet &sheet, const QString &file)
{
    QString error;
    // An error is shown only when the loader supplied text; a failure without a message passes
    // silently.
    if (!loadTabFile(sheet, QStringLiteral(":/ss_tab/") + file, &error) && !error.isEmpty())
        showMessage(error);
}

void CertificateWindow::addLineOnEnterAtEnd(int grid)
{
    connect(DiagSpread[grid], &SheetView::KeyDown, this, [this, grid](int key, Qt::KeyboardModifiers) {
        Sheet &lines = *DiagSheet[grid];
        // The handler acts only on Enter in the grid's last row; Enter elsewhere keeps the grid's
        // behaviour.
        if ((key != Qt::Key_Return && key != Qt::Key_Enter) || DiagSpread[grid]->activeRow() != lines.maxRows())
            return;
        addTextLines(lines, 1);
        // The cursor goes to the new last row in the same column.
        lines.setActiveCell(DiagSpread[grid]->activeCol(), lines.maxRows());
    });
}

void CertificateWindow::addTextLines(Sheet &grid, int lines)
{
    // New rows copy each column's row-1 edit length. With 5 rows and 1 added, row 6 gets row 1's
    // limit, and columns with no limit (0) are skipped.
    const int first = grid.maxRows() + 1;
    grid.setMaxRows(grid.maxRows() + lines);
    for (int col = 1; col <= grid.maxCols(); ++col) {
        const int limit = grid.format(col, 1).editLength;
        for (int row = first; limit > 0 && row <= grid.maxRows(); ++row)
            grid.setEditLength(col, row, limit);
    }
}

SheetView *CertificateWindow::addGrid(int rows, int cols)
{
    // The sheet joins DiagSheet, so the destructor frees it. Its view is named after its position,
    // which continues the DiagSpread numbering.
    auto *sheet = new Sheet;
    sheet->setMaxCols(cols);
    sheet->setMaxRows(rows);
    DiagSheet.append(sheet);
    auto *view = new SheetView(this);
    view->setObjectName(QStringLiteral("DiagSpread%1").arg(DiagSpread.size()));
    view->setSheet(sheet);
    DiagSpread.append(view);
    return view;
}

void CertificateWindow::initialise()
{
    // Order matters: the footer sizes the window before grids are fitted, field widths need the
    // loaded layouts, and the reset comes last so its snapshot sees the filled controls.
    move(0, 0);
    Option_Mode[1]->setChecked(true);
    buildFooter();
    LoadWindowTemplates();
    m_phrases->LoadSelList();
    // Copies are the combo's index plus one in printStoredCertificate, so items must stay in 1..5
    // order.
    for (int copies = 1; copies <= 5; ++copies)
        p_Combo1->addItem(QStringLiteral(" %1 매").arg(copies));
    p_Combo1->setCurrentIndex(0);
    for (const CertificateFee &item : CertificateFeesOf(m_kind.kind))
        feeBox->addItem(offeredAs(item));
    // "무료" (free) is always the last item, after the kind's fees; reset picks index 0, the first
    // fee.
    feeBox->addItem(QStringLiteral("무료"));
    feeBox->view()->setMinimumWidth(feeBox->view()->sizeHintForColumn(0) + 20);
    // The amount leads what the box shows; the item's name follows in the list.
    connect(feeBox, &QComboBox::currentIndexChanged, this, [this] { feeBox->lineEdit()->setCursorPosition(0); });
    feeBox->setCurrentIndex(0);
    for (const auto &[from, to] : enterOrder()) {
        // A DateField's key presses reach its inner editor, so the filter goes there; eventFilter
        // maps the editor back through its parent.
        auto *date = qobject_cast<DateField *>(from);
        (date ? static_cast<QWidget *>(date->editor()) : from)->installEventFilter(this);
    }
    applyFieldWidths();
    // A resident number the kind does not store comes from the patient record: typed over, it would print a
    // number the stored certificate does not hold.
    const FieldMap map = fields();
    // The resident field is read-only exactly when no Field's control is the resident field.
    m_resident->setReadOnly(std::none_of(map.begin(), map.end(), [this](const Field &field) { return field.control == m_resident; }));
    fitGridsToTheirLines();
    putControlsOnScrollingPage(this);
    fitWindowToScreen(this);
    ResetCertificateWindow();
}

void CertificateWindow::fitGridsToTheirLines()
{
    // Headings say what a grid holds: the caption beside it, where the kind gave none of its own.
    const QString caption = m_captions.value(DiagSpread[1]);
    // Empty headings are filled only in kinds that show every line: the phrase column gets the
    // grid's caption or "소  견", and the others a space.
    for (int col = 1; col <= DiagSheet[1]->maxCols() && m_kind.gridsShowEveryLine; ++col)
        if (DiagSheet[1]->text(col, 0).isEmpty())
            DiagSheet[1]->setText(col, 0, col == m_kind.phraseColumn ? (caption.isEmpty() ? QStringLiteral("소  견") : caption)
                                                                   : QStringLiteral(" "));
    // Every line of a grid shows without scrolling, so nothing prints that the user did not see: a grid taller
    // than its place pushes what lies below it down, and the window grows by as much. The diagnoses always show
    // whole; a kind with long growing grids lets those scroll.
    QList<SheetView *> grids = m_kind.gridsShowEveryLine ? QList<SheetView *>(DiagSpread.cbegin(), DiagSpread.cend())
                                                         : QList<SheetView *>{DiagSpread[0]};
    // Grids are handled from top to bottom, so a lower grid is measured after being pushed down by
    // the ones above it.
    std::sort(grids.begin(), grids.end(), [](SheetView *a, SheetView *b) { return a->y() < b->y(); });
    for (SheetView *grid : grids) {
        // Hidden grids and grids moved under another parent are left at their size.
        if (!grid->isVisibleTo(this) || grid->parentWidget() != this)
            continue;
        // Needed height is the column header, every row, and the frame on both sides.
        const int needed = grid->horizontalHeader()->height() + grid->verticalHeader()->length() + 2 * grid->frameWidth();
        const int extra = needed - grid->height();
        if (extra <= 0)
            continue;
        const int bottom = grid->geometry().bottom();
        // Every sibling starting below the grid's bottom moves down by the same amount. With a
        // bottom at 400 and extra 60, a field at y 410 moves to 470.
        for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (child != grid && !child->isWindow() && child->y() > bottom - 2)
                child->move(child->x(), child->y() + extra);
        // The caption panel beside the grid stretches with it.
        if (QLabel *panel = m_captionPanels.value(grid))
            panel->resize(panel->width(), panel->height() + extra);
        // The window grows by each grid's extra, so nothing pushed down falls off the bottom.
        grid->resize(grid->width(), needed);
        resize(width(), height() + extra);
    }
}

void CertificateWindow::applyFieldWidths()
{
    // Widths come from the Diagnose table layout. Only string columns, and only fields that have a
    // limit hook, are bounded.
    const TableLayout &layout = TableCatalogue::instance().layout(Table::Diagnose);
    for (const Field &field : fields()) {
        const int index = layout.fieldIndex(field.column);
        if (field.limit && index >= 0 && layout.fields.at(index).type == FieldType::Str)
            field.limit(layout.fields.at(index).width);
    }
}

QString CertificateWindow::captionOf(const Field &field) const
{
    // A non-zero row marks a grid cell. The caption is the grid's own, else that column's heading
    // text, then the row number: caption "소견" on row 3 gives "소견 3행".
    if (field.row > 0) {
        const int grid = DiagSheet.indexOf(static_cast<Sheet *>(const_cast<QObject *>(field.control)));
        QString caption = grid >= 0 ? m_captions.value(DiagSpread[grid]) : QString();
        if (caption.isEmpty() && grid >= 0)
            caption = DiagSheet[grid]->text(field.col, 0).simplified();
        return QStringLiteral("%1 %2행").arg(caption.isEmpty() ? field.column : caption).arg(field.row);
    }
    const QString caption = m_captions.value(field.control);
    // Without a caption, the column name itself is used, so messages always name something.
    return caption.isEmpty() ? field.column : caption;
}

QStringList CertificateWindow::fieldValues()
{
    // The certificate's content: a chart or year-number typed alone is no input to lose.
    QStringList values;
    // Values are in fields() order, so the unsaved check compares them position by position.
    for (const Field &field : fields())
        values.append(field.read());
    return values;
}

void CertificateWindow::markSaved()
{
    // The snapshot is taken after reset, load and save, so only changes since then count as
    // unsaved.
    m_savedValues = fieldValues();
}

bool CertificateWindow::hasUnsavedInput()
{
    return fieldValues() != m_savedValues;
}

void CertificateWindow::buildFooter()
{
    // Style A writes four lines and B three plus an empty one, each from Setup texts.
    if (m_kind.footer == FooterStyle::Own)
        return; // the kind fills and places its footer panels itself
    const auto s = [](int code) { return Setup::text(code); };
    QStringList lines;
    if (m_kind.footer == FooterStyle::A) {
        lines = {QStringLiteral("의 료  기 관 : ") + s(2) + QStringLiteral("  ") + s(6),
                 QStringLiteral("주소 및 명칭 : ") + s(8) + u' ' + s(9), QStringLiteral("전화 및 Fax  : ") + s(10),
                 QStringLiteral("면 허 번 호  : 제 ") + s(3) + QStringLiteral("호     의사성명 : ") + s(11)
                     + QStringLiteral("  (인)")};
    } else if (m_kind.footer == FooterStyle::B) {
        lines = {QStringLiteral("담당의사 : ") + s(11) + QStringLiteral("  (서명 또는 날인)        면허번호 제 ") + s(3)
                     + QStringLiteral("호"),
                 QStringLiteral("요양기관 지정번호 : ") + s(2), QStringLiteral("명    칭 : ") + s(6), QString()};
    }
    for (int i = 0; i < DiagPanel.size(); ++i) {
        // lines.value returns an empty string past the list's end, so spare panels are blanked.
        DiagPanel[i]->setText(lines.value(i));
        DiagPanel[i]->setGeometry(twipsRect(1410, m_kind.footerTop + 330 * i, 8000, 300));
    }
    // The window is lengthened to hold the last panel, but never shortened.
    const int bottom = twips(m_kind.footerTop + 330 * int(DiagPanel.size()) + 300);
    if (bottom > height())
        resize(width(), bottom);
}

void CertificateWindow::LoadWindowTemplates()
{
    // The print layout file is named after the kind's number: kind "12" loads diagprint12.ss2.
    if (m_kind.ownPrintLayout.isEmpty())
        loadWindowLayout(PrintSpread, QStringLiteral("diagprint%1.ss2").arg(m_kind.kind.toInt()));
    else
        loadOwnLayout(PrintSpread, m_kind.ownPrintLayout);
    loadWindowLayout(PersonSpread4, QStringLiteral("diagjangbu.ss2"));
    loadWindowLayout(m_phrases->sheet(), QStringLiteral("diagsel.ss2"));
    loadWindowLayout(m_issued->sheet(), QStringLiteral("diaglist.ss2"));
    loadWindowLayout(m_chartHistory->ChtSp10Sheet, QStringLiteral("diagchart.ss2"));
    // At least 17 columns are needed, because chartEntered writes 17 columns per visit.
    if (PersonSpread4.maxCols() < 17)
        PersonSpread4.setMaxCols(17);
}

PrintCells CertificateWindow::diagnosisCells(int firstRow, int nameCol, int codeCol) const
{
    PrintCells cells;
    for (int i = 1; i <= m_kind.diagnosisRows; ++i) {
        cells.append({.row = firstRow + i - 1, .col = nameCol, .text = [this, i] { return DiagSheet[0]->text(2, i).trimmed(); }});
        cells.append({.row = firstRow + i - 1, .col = codeCol, .text = [this, i] { return DiagSheet[0]->text(1, i).trimmed(); }});
    }
    return cells;
}

PrintCells CertificateWindow::textLineCells(int firstRow, int col, int gridCol) const
{
    PrintCells cells;
    for (int i = 1; i <= m_kind.textRows; ++i)
        cells.append({.row = firstRow + i - 1, .col = col, .text = [this, i, gridCol] { return DiagSheet[1]->text(gridCol, i).trimmed(); }});
    return cells;
}

PrintCells CertificateWindow::footerCells(int firstRow, int col, int panels) const
{
    PrintCells cells;
    for (int i = 0; i < panels && i < DiagPanel.size(); ++i)
        cells.append({.row = firstRow + 2 * i, .col = col, .text = [this, i] { return DiagPanel[i]->text(); }});
    return cells;
}

QString CertificateWindow::issueDate() const
{
    return issueDateField()->text();
}

bool CertificateWindow::chartNamesChosen() const
{
    return Option_Mode[0]->isChecked();
}

void CertificateWindow::setCaptionState(const QString &state)
{
    setWindowTitle(m_kind.caption + state);
}

void CertificateWindow::ResetCertificateWindow()
{
    // Clearing this flag lets the chart tab reload for the next patient.
    m_chartTabLoaded = false;
    m_chartHistory->resetFilters();
    m_yearNumber->clear();
    m_resident->clear();
    m_new = true;
    m_loadedNumber.clear();
    // The fee goes back to index 0 on every reset.
    feeBox->setCurrentIndex(0); // the next patient pays the usual fee unless told otherwise
    resetKindFields();
    SSTab1->setCurrentIndex(m_kind.tabAfterReset);
    // Diagnoses are cleared whole, headings included, and then the row count is restored to the
    // kind's own.
    DiagSheet[0]->clearBlockText(-1, -1, -1, -1);
    DiagSheet[0]->setMaxRows(m_kind.diagnosisRows); // a kind that loads more lines starts over with its own
    // Grid 1 is kept when the kind says so; every later grid loses only its unlocked text.
    for (int grid = m_kind.textKeptOnReset ? 2 : 1; grid < DiagSheet.size(); ++grid)
        DiagSheet[grid]->clearUnlockedText(); // the form's fixed texts stay
    if (m_kind.resetClearsChart)
        m_chart->clear();
    if (m_kind.growableText)
        DiagSheet[1]->setMaxRows(m_kind.textRows);
    setCaptionState(QString());
    m_issued->LoadIssuedList(m_kind.kind);
    // The snapshot is taken last, so the emptied window counts as nothing to lose.
    markSaved();
}

void CertificateWindow::applyHandOff(const QString &chart)
{
    // Kinds that take no hand-off only place the focus for a new patient.
    if (!m_kind.takesHandOff) {
        openWithoutPatient();
        return;
    }
    // If the user keeps the unsaved input, the handed-off patient is dropped.
    if (!mayDiscardInput())
        return;
    ResetCertificateWindow();
    QCoreApplication::processEvents();
    m_chart->setText(chart);
    chartEntered();
}

void CertificateWindow::openWithoutPatient()
{
    if (m_chart->text().trimmed().isEmpty()) // a patient the window already shows keeps the user's place
        m_chart->setFocus();
}

void CertificateWindow::awaitNextPatient()
{
    // The chart field takes the focus with its number selected: the next patient's number is typed over it.
    m_chart->setFocus();
    m_chart->selectAll();
}

void CertificateWindow::chartEntered()
{
    const QString chart = m_chart->text().trimmed();
    // The issue date, when valid, decides the patient's data; otherwise today is used.
    const QDate issued = QDate::fromString(issueDate(), Qt::ISODate);
    m_visits.clear();
    if (!chart.isEmpty()) {
        PatientHead head;
        if (FillHeadFromPerson(chart, issued.isValid() ? issued : Clock::today(), head)) {
            m_resident->setValue(head.residentNumber);
            showPatient(head);
        }
        // The visit grid is rebuilt only for a non-empty chart, with 20 spare rows past the
        // visits.
        PersonSpread4.clearBlockText(-1, -1, -1, -1);
        m_visits = LoadVisitHistory(chart);
        const QVector<Visit> &visits = m_visits;
        PersonSpread4.setMaxRows(20 + int(visits.size()));
        // Columns 1 to 17, one change for the whole grid: a patient of ten years has hundreds of visits.
        QVector<QStringList> rows;
        rows.reserve(visits.size());
        // Each visit fills 17 columns in order; columns 2 and 11 to 14 stay empty.
        for (const Visit &v : visits)
            rows.append({v.date, QString(), QString::number(v.sprice), QString::number(v.dc), QString::number(v.mprice),
                         QString::number(v.hprice), QString::number(v.iprice), QString::number(v.gb1), v.ascode,
                         QString::number(v.tprice), QString(), QString(), QString(), QString(), QString::number(v.gb3),
                         QString::number(v.tn1), QString::number(v.tn2)});
        PersonSpread4.setRowTexts(1, 1, rows);
    }
    if (m_kind.keyedByChart) {
        // m_new is true for an empty chart or when no stored record exists for this kind.
        m_new = !(!chart.isEmpty() && LoadChartRecord(chart, m_kind.kind));
        if (!m_new) {
            // A stored chart record replaces what reset left and is logged as opened.
            showStoredFields();
            recordEvent(CertificateEvents::Action::Open, {});
        }
        setCaptionState(m_new ? QString() : storedState);
        markSaved();
        if (QWidget *first = firstTextField())
            first->setFocus();
        return;
    }
    // Kinds with year-numbers always begin a new certificate here, under a proposed number.
    m_loadedNumber.clear();
    proposeNumber();
    m_new = true;
    if (m_kind.chartImport.onChartEntered)
        loadChartDiagnoses();
    patientEntered(chart);
    markSaved();
    m_yearNumber->setFocus();
}

bool CertificateWindow::proposeNumber()
{
    // Exhaustion wins over other failures. A server failure still lets the user work, because
    // saveCertificate numbers later. The result is whether a number was given.
    bool exhausted = false;
    EngineError failure;
    m_proposedNumber = NextCertificateNumber(issueDate(), m_kind.kind, &exhausted, &failure);
    m_yearNumber->setValue(m_proposedNumber);
    if (exhausted)
        showMessage(QStringLiteral("%1년 %2 번호를 모두 썼습니다 (9999번까지).").arg(issueDate().left(4), m_kind.printName));
    else if (isServerUnreachable(failure.number))
        showMessage(QStringLiteral("서버에 연결할 수 없어 증명서 번호를 매길 수 없습니다. 서버가 돌아오면 저장할 때 번호를 "
                                   "매깁니다.\n%1")
                        .arg(failure.description.trimmed()));
    else if (failure.isSet())
        showMessage(QStringLiteral("증명서 번호를 매길 수 없습니다: %1").arg(failure.description.trimmed()));
    return !m_proposedNumber.isEmpty();
}

void CertificateWindow::EnterDiagnosisCode(int row)
{
    Sheet &diagnoses = *DiagSheet[0];
    QString text = diagnoses.text(1, row).trimmed();
    // A "?" opens the disease code picker, and the picked code replaces it.
    if (text == QStringLiteral("?")) {
        if (const PickedCode picked = pickFromCodeData(CodePick::Disease); picked.picked())
            text = picked.code;
    }
    // The row is emptied before the lookup, so an unknown code leaves a blank line, not a stale
    // one.
    for (int col = 1; col <= diagnoses.maxCols(); ++col)
        diagnoses.setText(col, row, QString());
    const DiagnosisLookup found = LookUpDiagnosisCode(text, m_kind.typedCodeVariant);
    if (found.found) {
        diagnoses.setText(1, row, found.shownCode);
        diagnoses.setText(2, row, found.name);
    }
    // The cursor moves to the next row's code, clamped at the last row.
    diagnoses.setActiveCell(1, std::min(row + 1, diagnoses.maxRows()));
}

void CertificateWindow::SSTab1_Click(int tab)
{
    if (tab == 1)
        m_issued->showList();
    const QString chart = m_chart->text().trimmed();
    // The chart tab loads once per patient, and only with a chart number and a kind that allows
    // it.
    if (tab != 2 || m_chartTabLoaded || chart.isEmpty() || !m_kind.chartTabLoads)
        return;
    m_chartTabLoaded = true;
    m_chartHistory->setMonthClickEnabled(chartMonthClicks());
    // The issue date is passed without dashes, together with the visits chartEntered already
    // loaded.
    m_chartHistory->load(chart, issueDate().remove(u'-'), m_visits);
}

void CertificateWindow::loadChartDiagnoses()
{
    if (m_kind.diagnosisRows <= 0)
        return;
    const ChartImport &import = m_kind.chartImport;
    const QVector<ChartDiagnosis> diagnoses =
        LoadChartDiagnoses(m_chart->text(), chartMonthField()->text(), import.lines > 0 ? import.lines : m_kind.diagnosisRows,
                           import.chartNamesAlways || chartNamesChosen(), import.stopAtBlankCode);
    // Rows are written from 1; rows past the returned count keep what they held.
    for (int i = 0; i < diagnoses.size(); ++i) {
        DiagSheet[0]->setText(1, i + 1, diagnoses.at(i).code);
        DiagSheet[0]->setText(2, i + 1, diagnoses.at(i).name);
    }
}

void CertificateWindow::yearNumberEntered()
{
    if (m_kind.yearNumberLoads)
        ShowCertificate(certificateKey(m_yearNumber->value(), m_kind.kind));
    QWidget *next = m_resident;
    // The last pair leaving the year-number wins; without one, the resident field is next.
    for (const auto &[from, to] : enterOrder())
        if (from == m_yearNumber)
            next = to;
    next->setFocus();
}

void CertificateWindow::ShowCertificate(const QString &key)
{
    // The key's trailing kind is cut off: for a ten-character key and a two-character kind, the
    // first eight characters remain.
    const QString yearNumber = key.left(key.size() - m_kind.kind.size());
    if (m_kind.multiRow) {
        const QVector<StoredRow> rows = LoadCertificateRows(yearNumber, m_kind.kind);
        // Nothing stored under this number: the window stays a new certificate, optionally filled
        // from the chart.
        if (rows.isEmpty()) {
            setCaptionState(newState);
            m_new = true;
            m_loadedNumber.clear();
            if (m_kind.chartImport.onNewYearNumber)
                loadChartDiagnoses();
            return;
        }
        // The stored chart number comes from the first row's tt10 column.
        m_chart->setText(rows.first().value(QStringLiteral("tt10")));
        showStoredRows(rows);
        setCaptionState(storedState);
        m_new = false;
        m_loadedNumber = yearNumber;
        markSaved();
        recordEvent(CertificateEvents::Action::Open, yearNumber);
        return;
    }
    if (!LoadCertificate(yearNumber, m_kind.kind)) {
        setCaptionState(newState);
        m_new = true;
        m_loadedNumber.clear();
        if (m_kind.chartImport.onNewYearNumber)
            loadChartDiagnoses();
        return;
    }
    // LoadCertificate leaves the record in the Diagnose buffer, which is read here.
    m_chart->setText(Buffer(Table::Diagnose).text(QStringLiteral("tt10")));
    showStoredFields();
    showStoredPatientNumber();
    setCaptionState(storedState);
    m_new = false;
    m_loadedNumber = yearNumber;
    markSaved();
    recordEvent(CertificateEvents::Action::Open, yearNumber);
}

void CertificateWindow::showStoredPatientNumber()
{
    // A kind that does not store the resident number shows the stored certificate's patient's, never the number
    // of the patient shown before.
    const FieldMap map = fields();
    // A kind whose fields include the resident number already showed the stored one.
    if (std::any_of(map.begin(), map.end(), [this](const Field &field) { return field.control == m_resident; }))
        return;
    PatientHead head;
    const bool found = FillHeadFromPerson(m_chart->text(), Clock::today(), head);
    m_resident->setValue(found ? head.residentNumber : QString());
}

void CertificateWindow::showStoredFields()
{
    // Every field is written, so columns the record lacks give each control the buffer's text for
    // them.
    const RecordBuffer &buffer = Buffer(Table::Diagnose);
    for (const Field &field : fields())
        field.write(buffer.text(field.column));
}

void CertificateWindow::StoreCertificateFields()
{
    // The buffer is cleared first, so no column outside fields() carries over from an earlier
    // record.
    ClearRecordBuffer(Table::Diagnose);
    RecordBuffer &buffer = Buffer(Table::Diagnose);
    buffer.set(QStringLiteral("tt10"), m_chart->text().trimmed());
    buffer.setCaption(QStringLiteral("tt10"), QStringLiteral("병록번호"));
    for (const Field &field : fields()) {
        buffer.set(field.column, field.read());
        // Each column gets its caption, so refusals can name the field the user sees.
        buffer.setCaption(field.column, captionOf(field));
    }
}

void CertificateWindow::commitTypedInput()
{
    // The input method's pending text is committed and every open cell editor closed, so reads see
    // what was typed.
    QGuiApplication::inputMethod()->commit();
    for (SheetView *grid : findChildren<SheetView *>())
        grid->commitOpenEditor();
}

bool CertificateWindow::mayDiscardInput()
{
    commitTypedInput();
    // The question defaults to No, so Enter keeps the input.
    return !hasUnsavedInput()
           || askYes(QStringLiteral("저장하지 않은 입력이 있습니다. 닫을까요?"), m_kind.caption.simplified(), MessageAnswer::No);
}

void CertificateWindow::DiagCom_Click(int index)
{
    // The commit happens before any action, so save, print and close all see the last keystrokes.
    commitTypedInput(); // a key or click while a cell is still being edited acts on what was typed
    switch (index) {
    case Save: saveCertificate(); break;
    case Search: searchPatient(); break;
    case Delete: deleteCertificate(); break;
    case Print: PrintCertificate(); break;
    case Close: close(); break;
    default: break;
    }
}

bool CertificateWindow::datesAreReal()
{
    // Only DateFields and masked fields with the "####-##-##" mask are checked. Empty passes;
    // anything else must be eight digits forming a real date.
    for (const Field &field : fields()) {
        QWidget *control = qobject_cast<QWidget *>(const_cast<QObject *>(field.control));
        QString digits;
        if (auto *date = qobject_cast<DateField *>(control))
            digits = date->text();
        else if (auto *masked = qobject_cast<MaskedField *>(control); masked && masked->mask() == QStringLiteral("####-##-##"))
            digits = masked->value();
        else
            continue;
        digits.remove(u'-');
        if (digits.isEmpty() || (digits.size() == 8 && QDate::fromString(digits, QStringLiteral("yyyyMMdd")).isValid()))
            continue;
        // The first bad date stops the check and takes the focus.
        showMessage(QStringLiteral("%1 항목의 날짜가 올바르지 않습니다. 날짜를 정확히 입력하세요.").arg(captionOf(field)));
        control->setFocus();
        return false;
    }
    return true;
}

bool CertificateWindow::saveCertificate(AfterSave then)
{
    if (!datesAreReal())
        return false;
    // Preview follows the caller. The print question is skipped unless the caller passed
    // AskToPrint.
    const bool preview = then == AfterSave::PreviewAndPrint;
    const bool asked = then != AfterSave::AskToPrint;
    if (m_kind.keyedByChart) {
        // With no chart, or nothing the kind counts as content, the save is silently refused.
        if (m_chart->text().trimmed().isEmpty() || !hasWhatToStore())
            return false;
        StoreCertificateFields();
        const int error = SaveChartRecord(m_chart->text(), m_kind.kind);
        if (error > 0) {
            // Refusals and server absence already showed their own messages.
            if (!isValueRefusal(error) && !isServerUnreachable(error))
                showMessage(DiagnoseDb() + QStringLiteral(" 데이타베이스 확인"));
            return false;
        }
        recordEvent(m_new ? CertificateEvents::Action::Save : CertificateEvents::Action::Overwrite, {});
        m_new = false;
        markSaved();
        // Events are handled between saving and printing, and again before the reset.
        QCoreApplication::processEvents();
        const bool printed = printStoredCertificate(preview, asked);
        QCoreApplication::processEvents();
        ResetCertificateWindow();
        awaitNextPatient();
        return printed;
    }
    // A new certificate left without a number (the server did not answer when it was opened) is numbered now.
    if (m_new && m_yearNumber->value().isEmpty() && m_proposedNumber.isEmpty() && !proposeNumber())
        return false;
    const QString yearNumber = m_yearNumber->value();
    // The value must be eight digits, the masked "####-####" without its dash.
    if (yearNumber.size() != 8) {
        showMessage(m_kind.yearNumberMessage);
        return false;
    }
    // Only the number the window proposed moves on when another workstation took it meanwhile; a number the
    // user typed is the user's choice, and an existing one is overwritten after asking.
    const bool proposed = m_new && yearNumber == m_proposedNumber;
    const bool stored = m_kind.multiRow ? CertificateRowsExist(yearNumber, m_kind.kind)
                                        : CertificateExists(yearNumber, m_kind.kind);
    // Only a new certificate under a typed number that already exists asks first; a loaded one is
    // overwritten without asking.
    if (m_new && !proposed && stored) {
        if (!askYes(QStringLiteral("이미 발급된 년번호입니다. 덮어쓰시겠습니까?"), {}, MessageAnswer::No))
            return false;
    }
    CertificateSave saved;
    if (m_kind.multiRow) {
        saved = SaveCertificateRows(yearNumber, m_kind.kind, proposed, storedRows());
    } else {
        StoreCertificateFields();
        QStringList columns;
        // With namedColumnsOnly, the column list is tt10 plus every field column; otherwise an
        // empty list is passed.
        if (m_kind.namedColumnsOnly) {
            columns.append(QStringLiteral("tt10"));
            for (const Field &field : fields())
                columns.append(field.column);
        }
        saved = SaveCertificate(yearNumber, m_kind.kind, proposed, columns);
    }
    if (saved.exhausted) {
        showMessage(QStringLiteral("%1년 %2 번호를 모두 썼습니다 (9999번까지). 저장하지 않았습니다.")
                        .arg(yearNumber.left(4), m_kind.printName));
        return false;
    }
    if (saved.error > 0) {
        // The server may hold it after all: saved again, it goes under the same number, never a second one.
        if (saved.error == EngineErrorNumber::CommitUnconfirmed) {
            m_new = false;
            m_loadedNumber = saved.yearNumber;
            m_yearNumber->setValue(saved.yearNumber);
        }
        // A refused value was already named by its caption, the server's absence by its own message; anything
        // else is the database's.
        if (!isValueRefusal(saved.error) && !isServerUnreachable(saved.error))
            showMessage(DiagnoseDb() + QStringLiteral(" 데이타베이스 확인"));
        return false;
    }
    if (saved.renumbered) {
        // The field shows the number actually used, and the message names both numbers.
        m_yearNumber->setValue(saved.yearNumber);
        showMessage(QStringLiteral("년번호 %1은(는) 그 사이 다른 곳에서 저장되어 %2(으)로 저장했습니다.")
                        .arg(MaskedField::formatted(QStringLiteral("####-####"), yearNumber),
                             MaskedField::formatted(QStringLiteral("####-####"), saved.yearNumber)));
    }
    // The save is an overwrite when the window showed a stored certificate, or when the user
    // confirmed replacing a typed, existing number. A proposed or renumbered number counts as a
    // new save.
    const bool overwritten = !m_new || (stored && !saved.renumbered && !proposed);
    recordEvent(overwritten ? CertificateEvents::Action::Overwrite : CertificateEvents::Action::Save, saved.yearNumber);
    m_new = false;
    m_loadedNumber = saved.yearNumber;
    markSaved();
    if (!m_kind.savedMessage.isEmpty())
        showMessage(m_kind.savedMessage);
    // The window resets after printing whether or not the print succeeded; the result is what the
    // print returned.
    const bool printed = printStoredCertificate(preview, asked);
    QCoreApplication::processEvents();
    ResetCertificateWindow();
    awaitNextPatient();
    return printed;
}

namespace {
// The window's sheets of one print job, asked of the kind page by page.
class WindowDocument final : public PrintDocument {
public:
    // The document holds no sheets itself: each request calls back into the window.
    WindowDocument(int count, std::function<const Sheet &(int)> sheet) : m_count(count), m_sheet(std::move(sheet)) {}
    int sheetCount() const override { return m_count; }
    const Sheet &sheet(int index) override { return m_sheet(index); }

private:
    int m_count;
    std::function<const Sheet &(int)> m_sheet;
};
} // namespace

const Sheet &CertificateWindow::printSheet(int)
{
    // Every call refills the one PrintSpread from printCells, whatever index is asked, so the
    // texts are current at print time.
    for (const PrintCell &cell : printCells())
        PrintSpread.setText(cell.col, cell.row, cell.text());
    preparePrintSheet(PrintSpread);
    PrintSpread.switchPrintOptionsOff();
    return PrintSpread;
}

bool CertificateWindow::PrintCertificate(bool preview)
{
    commitTypedInput();
    // The paper is the stored certificate: a certificate not stored, or changed since, is stored first, so that
    // its number is its own and what was printed can be shown again.
    if (m_new || hasUnsavedInput()) {
        // An unstored or changed certificate is saved first, after one question. The save then
        // prints without asking again.
        return askYes(QStringLiteral("저장한 뒤 출력합니다."), printName() + QStringLiteral(" 출력"))
               && saveCertificate(preview ? AfterSave::PreviewAndPrint : AfterSave::Print);
    }
    return printStoredCertificate(preview);
}

bool CertificateWindow::printStoredCertificate(bool preview, bool asked)
{
    // Copies are the combo index plus one: index 2 prints 3 copies.
    const int copies = p_Combo1->currentIndex() + 1;
    QString why;
    const std::optional<ChargedFee> fee = ChargeFor(m_kind.kind, feeBox->currentText(), copies, &why);
    // ChargeFor returns nothing with a reason, and focus goes to the fee box.
    if (!fee) {
        showMessage(why);
        feeBox->setFocus();
        return false;
    }
    const QString question = m_kind.printQuestion.isEmpty() ? printName() + QStringLiteral("를 출력 합니다.") : m_kind.printQuestion;
    const QString title = m_kind.printTitle.isEmpty() ? printName() + QStringLiteral(" 출력") : m_kind.printTitle;
    // A free note is shown as it stands; otherwise the fee is shown in won.
    const QString charged = fee->note.startsWith(QStringLiteral("무료")) ? fee->note : QStringLiteral("수수료 ") + wonText(fee->fee);
    if (!asked && !askYes(question + QStringLiteral("\n%1매, %2").arg(copies).arg(charged), title))
        return false;
    const int sheets = printSheetCount();
    WindowDocument document(sheets, [this](int index) -> const Sheet & { return printSheet(index); });
    // The guard catches a print layout that loaded empty. It calls printSheet once, which fills
    // the sheet before checking it.
    if (sheets == 1 && (PrintSpread.maxRows() == 0 || PrintSpread.maxCols() == 0)
        && &printSheet(0) == &PrintSpread) {
        // Never a blank page reported as printed.
        showMessage(QStringLiteral("출력 양식 diagprint%1.ss2 을(를) 읽을 수 없어 출력하지 않았습니다.").arg(m_kind.kind.toInt()));
        return false;
    }
    // Preview runs when requested or when Setup says "1", and only if a preview service exists;
    // declining it ends the print.
    if ((preview || Setup::text(Setup::PrintPreviewCode) == QStringLiteral("1")) && printPreview()
        && !printPreview()->confirm(document, printName()))
        return false;
    const QString reference = MaskedField::formatted(QStringLiteral("####-####"), m_yearNumber->value());
    // The copy is kept before any paper is printed: a certificate is never handed out without it, and the
    // printer is sent that very file.
    QString error;
    QString archivedPdf;
    // Chart-keyed copies carry no year-number.
    ArchivedCopy copy = archivedCopy(m_kind.keyedByChart ? QString() : reference, copies);
    copy.fee = fee->fee;
    copy.feeNote = fee->note;
    // A failed archive stops the print, so every printed copy has its archived PDF.
    if (!ArchivePrint(document, copy, &error, &archivedPdf, m_kind.codeCell.x(), m_kind.codeCell.y())) {
        showMessage(error);
        return false;
    }
    const PrintResult printed = printTarget().printArchivedCopy(
        document, archivedPdf, {QStringLiteral("diagprint%1").arg(m_kind.kind.toInt()), reference, 1}, copies);
    recordPrintOutcome(archivedPdf, printed.outcome);
    if (!printed.message.isEmpty())
        showMessage(printed.message);
    // Every outcome but Failed counts as printed, including a held job or a PDF file.
    return printed.outcome != PrintOutcome::Failed;
}

void CertificateWindow::recordPrintOutcome(const QString &archivedPdf, PrintOutcome outcome)
{
    static const QHash<PrintOutcome, QString> stored{{PrintOutcome::Printed, QStringLiteral("printed")},
                                                     {PrintOutcome::Held, QStringLiteral("held")},
                                                     {PrintOutcome::Failed, QStringLiteral("failed")},
                                                     {PrintOutcome::PdfFile, QStringLiteral("pdf")}};
    QString error;
    // The outcome is filed under the PDF's path relative to the archive folder.
    if (Archive::RecordOutcome(QDir(Archive::folder()).relativeFilePath(archivedPdf), stored.value(outcome), &error) != 0)
        showMessage(QStringLiteral("보관 기록에 출력 결과를 적지 못했습니다. %1").arg(error));
}

void CertificateWindow::recordEvent(const QString &action, const QString &yearNumber)
{
    // An empty year-number stays empty; otherwise it is logged in "####-####" form.
    const QString number = yearNumber.isEmpty() ? QString() : MaskedField::formatted(QStringLiteral("####-####"), yearNumber);
    QString error;
    if (CertificateEvents::Record(CertificateEvents::now(action, m_kind.kind, number, m_chart->text()), &error) != 0)
        showMessage(QStringLiteral("이 일을 발급 이력에 남기지 못했습니다. %1").arg(error));
}

ArchivedCopy CertificateWindow::archivedCopy(const QString &yearNumber, int copies)
{
    ArchivedCopy copy;
    copy.kind = m_kind.kind;
    copy.yearNumber = yearNumber;
    copy.chart = m_chart->text().trimmed();
    copy.issueDate = issueDate();
    copy.copies = copies;
    copy.patientName = shownPatientName();
    return copy;
}

QString CertificateWindow::shownPatientName()
{
    for (const Field &field : fields()) {
        // The name comes from the field whose column matches the issued list's name column,
        // ignoring case; with none, it is empty.
        if (field.column.compare(m_kind.issuedList.nameColumn, Qt::CaseInsensitive) == 0)
            return field.read().trimmed();
    }
    return {};
}

void CertificateWindow::deleteCertificate()
{
    // Only the stored certificate the window shows is deleted: a number typed but never shown may be another
    // patient's certificate.
    const bool chosen = !m_chart->text().trimmed().isEmpty()
                        && (m_kind.keyedByChart || m_yearNumber->value().trimmed().size() == 8);
    if (!chosen && !m_kind.nothingToDeleteMessage.isEmpty()) {
        showMessage(m_kind.nothingToDeleteMessage);
        return;
    }
    // Even when chosen, only a stored certificate the window loaded may be deleted.
    if (!chosen || m_new || (!m_kind.keyedByChart && m_loadedNumber.isEmpty())) {
        showMessage(QStringLiteral("삭제할 자료가 없습니다."));
        return;
    }
    const QString number = m_kind.keyedByChart ? m_chart->text().trimmed()
                                               : MaskedField::formatted(QStringLiteral("####-####"), m_loadedNumber);
    const QString name = shownPatientName();
    const QString whose = name.isEmpty() ? number : QStringLiteral("%1 %2 님").arg(number, name);
    if (!askYes(QStringLiteral("%1의 %2를 지웁니다.").arg(whose, printName()), QStringLiteral("자료 삭제"), MessageAnswer::No))
        return;
    // The store depends on the kind: per-chart records, the rows of a multi-row certificate, or a
    // single record.
    const int error = m_kind.keyedByChart ? DeleteChartRecords(m_chart->text(), m_kind.kind)
                      : m_kind.multiRow   ? DeleteCertificateRows(m_loadedNumber, m_kind.kind)
                                          : DeleteCertificate(m_loadedNumber, m_kind.kind);
    if (error > 0) {
        showMessage(QStringLiteral("데이타베이스 확인"));
        return;
    }
    recordEvent(CertificateEvents::Action::Delete, m_kind.keyedByChart ? QString() : m_loadedNumber);
    ResetCertificateWindow(); // the deleted certificate leaves the window and the list
    awaitNextPatient();
}

void CertificateWindow::searchPatient()
{
    HandOffValues &values = handOff();
    // Stale picks are cleared before the search opens, so only this search's pick is read
    // afterwards.
    values.ListStartTab = 3;
    values.ListDate = issueDate().remove(u'-');
    values.PickedCode.clear();
    values.PickedName.clear();
    values.PickedText.clear();
    modals().open(ModalWindow::PatientSearch);
    const QString picked = values.PickedCode.trimmed();
    // Nothing picked, or input the user keeps, leaves the window as it was.
    if (picked.isEmpty() || !mayDiscardInput())
        return;
    ResetCertificateWindow(); // a new patient inherits nothing of the last one
    m_chart->setText(picked);
    QCoreApplication::processEvents();
    chartEntered();
}

void CertificateWindow::reopen(const QString &chart, const QString &yearNumber)
{
    if (!mayDiscardInput())
        return;
    // The patient is entered first, which loads their data; the stored certificate is then shown
    // over it.
    ResetCertificateWindow();
    m_chart->setText(chart);
    chartEntered();
    QCoreApplication::processEvents();
    if (!m_kind.keyedByChart) { // a record kept per patient came with its chart number
        m_yearNumber->setValue(QString(yearNumber).remove(u'-'));
        ShowCertificate(certificateKey(m_yearNumber->value(), m_kind.kind));
    }
    if (QWidget *first = firstTextField())
        first->setFocus();
}

void CertificateWindow::moveFocusFrom(QWidget *widget)
{
    for (const auto &[from, to] : enterOrder()) {
        auto *date = qobject_cast<DateField *>(from);
        // The first pair whose source is this widget, or a DateField's editor, decides the move. A
        // grid target starts at its first input cell.
        if (from == widget || (date && date->editor() == widget)) {
            if (auto *grid = qobject_cast<SheetView *>(to))
                grid->enterAtFirstInputCell();
            to->setFocus();
            return;
        }
    }
}

bool CertificateWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_chart && event->type() == QEvent::FocusIn) {
        // The user moving into the chart field starts a new patient; coming back from a dialog does not.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Only mouse and Tab focus start a new patient, and only after the unsaved question allows
        // it.
        if ((reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            && mayDiscardInput())
            ResetCertificateWindow();
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // A key from inside a DateField arrives at its editor, whose parent is the DateField.
    const bool dateField = qobject_cast<DateField *>(static_cast<QWidget *>(watched)->parentWidget()) != nullptr;
    // Down moves on from text fields only: lists and boxes keep their own Down.
    const bool textField = qobject_cast<QLineEdit *>(watched) != nullptr;
    // Up, in kinds that allow it, returns to the field whose Enter leads here.
    if (key == Qt::Key_Up && m_kind.upMovesBack && textField) {
        for (const auto &[from, to] : enterOrder()) {
            if (to == watched) {
                from->setFocus();
                return true;
            }
        }
    }
    // Down acts like Enter only in plain text fields, not in the chart field or date editors.
    if (!enter && !(key == Qt::Key_Down && textField && watched != m_chart && !dateField))
        return QWidget::eventFilter(watched, event);
    if (watched == m_chart) {
        chartEntered();
    } else if (watched == m_yearNumber) {
        yearNumberEntered();
    } else {
        QWidget *field = static_cast<QWidget *>(watched);
        auto *date = qobject_cast<DateField *>(field->parentWidget());
        // The kind's Enter action receives the DateField itself rather than its editor.
        enterAction(date ? date : field);
        moveFocusFrom(field);
    }
    // The key is consumed, so no default button or grid also handles it.
    return true;
}

void CertificateWindow::closeWithoutAsking()
{
    // The flag is set only while close() runs, so later closes ask again.
    m_closingWithoutAsking = true;
    close();
    m_closingWithoutAsking = false;
}

void CertificateWindow::closeEvent(QCloseEvent *event)
{
    if (!m_closingWithoutAsking && !mayDiscardInput()) {
        event->ignore();
        return;
    }
    event->accept(); // the main menu stays
    // Closing without saving resets the window, so reopening shows no old input.
    if (hasUnsavedInput())
        ResetCertificateWindow(); // the user let the input go: the window opens again without it
}

} // namespace qam
