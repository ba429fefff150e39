#pragma once

#include "CertificateFields.h"
#include "core/archive/CertificateArchive.h"
#include "core/store/CertificateStore.h"
#include "framework/seams/HandOffTarget.h"
#include "framework/seams/PrintTarget.h"
#include "framework/patient/PatientIdentification.h"
#include "framework/sheet/Sheet.h"

#include <QHash>
#include <QList>
#include <QPoint>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace qam {

class ChartHistoryPanel;
class DateField;
class IssuedListPanel;
class MaskedField;
class PhrasePanel;
class SheetView;

enum class FooterStyle { A, B, Own };

// When a kind fills its diagnosis grid from the patient's chart of the month: after the chart number is entered,
// when a year-number turns out to be new, or both; with the names the user chose or always the chart's own.
struct ChartImport {
    bool onChartEntered = true;
    bool onNewYearNumber = true;
    bool chartNamesAlways = false;
    bool stopAtBlankCode = true; // false: every line is written, a blank code included
    int lines = 0;               // how many diagnoses at most; 0: as many as the grid has lines
};

// What a certificate kind is: its code, captions, footer and grids.
struct CertificateKind {
    QString kind;          // "02"
    QString caption;       // the window's designed caption, "일 반 진 단 서"
    QString headCaption;   // the form's title on screen, "진  단  서"
    QString printName;     // "일반진단서": the print question and its title are made from it
    FooterStyle footer = FooterStyle::A;
    int footerTop = 9300;  // twips; a taller form puts its footer lower and the window grows by as much
    int diagnosisRows = 6; // DiagSpread(0): code and name; 0 for a kind without a diagnosis grid
    int textRows = 15;     // DiagSpread(1); 0 for a kind without one (picked phrases then go nowhere)
    int textColumns = 1;
    int phraseColumn = 1;  // the DiagSpread(1) column picked phrases go to
    int textLabelColumns = 0; // DiagSpread(1) columns 1.. that hold the form's fixed labels: locked, kept on reset
    bool typedCodeVariant = false; // a code found directly shows as typed in look-up mode 2
    int phraseFirstRow = 1;    // picked phrases go to the first free line from here; phraseColumn 0: nowhere
    ChartImport chartImport{};
    IssuedListColumns issuedList{};
    // A save writes only the columns the kind declares: an edit keeps whatever else the stored row holds.
    bool namedColumnsOnly = false;
    // Stored as several rows (storedRows / showStoredRows) rather than one row of the field map.
    bool multiRow = false;
    // DiagSpread(1) grows: picked phrases fill the first blank line (adding one below it), and with
    // `enterAddsLine` Enter on its last line adds one; a reset gives it `textRows` blank lines again.
    bool growableText = false;
    bool enterAddsLine = false;
    // Grids are made tall enough to show every line (the window grows); off for forms of many long grids, which
    // scroll instead (the diagnoses show whole all the same).
    bool gridsShowEveryLine = true;
    bool nameLanguage = true; // the "영문명칭"/"한글명칭" choice is offered
    // One record per patient under its chart number: no year-number, the chart number brings the record back.
    bool keyedByChart = false;
    // Up in a text field goes back to the field whose Enter leads to it.
    bool upMovesBack = false;
    // What the form calls the year-number, in its caption and in the message that refuses an incomplete one.
    QString yearNumberCaption = QStringLiteral("년 번 호");
    QString yearNumberMessage = QStringLiteral("년번호를 정확히 입력하세요");
    // Enter on the year-number shows the certificate stored under it (else only the issued list does).
    bool yearNumberLoads = true;
    // A reset also empties the chart number; DiagSpread(1)'s lines (the examiner's) outlast it.
    bool resetClearsChart = false;
    bool textKeptOnReset = false;
    // The print question and its title where the form words them its own way; else made from printName.
    QString printQuestion{};
    QString printTitle{};
    // The print sheet is the window's own design (read from the program's copy), not the kind's layout file.
    QString ownPrintLayout{};
    // A chart number handed over by the main menu is taken (kinds opened only for a patient found in them: no).
    bool takesHandOff = true;
    // The chart tab shows the patient's chart history (else it stays empty).
    bool chartTabLoads = true;
    // The tab shown after a reset: 0 phrases, 1 issued certificates.
    int tabAfterReset = 0;
    // Said when delete finds no certificate chosen (no full year-number or no chart number); else nothing is said.
    QString nothingToDeleteMessage{};
    // Said after a successful save, before the print question.
    QString savedMessage{};
    // The cell of the print sheet whose top-left corner takes the verification code (a free corner of the form);
    // (0, 0): the page's bottom-right corner.
    QPoint codeCell{};
};

// The window every certificate kind is built on: the head (chart number, year-number, resident number), the
// five buttons with their keys, the copies list, the name-language options, the footer, the tab strip with the
// phrase list, the issued certificates and the chart history, and the flows of finding a patient, numbering,
// showing a stored certificate, saving, printing and deleting. A kind adds its own controls and declares its
// control-to-column map, its print cells, its reset and its Enter order.
class CertificateWindow : public QWidget, public HandOffTarget {
    Q_OBJECT
public:
    ~CertificateWindow() override;

    QLineEdit *chartField() const { return m_chart; }
    MaskedField *yearNumberField() const { return m_yearNumber; }
    MaskedField *residentField() const { return m_resident; }

    QList<QPushButton *> DiagCom;      // save, search, delete, print, close
    QComboBox *p_Combo1 = nullptr;     // copies " 1 매" .. " 5 매"
    QComboBox *feeBox = nullptr;       // the fee charged: the kind's items, "무료 <reason>", or an amount typed
    QList<QRadioButton *> Option_Mode; // "영문명칭", "한글명칭"
    QList<QLabel *> DiagPanel;         // footer lines
    QLabel *headTitle = nullptr;       // the form's title on screen
    QTabWidget *SSTab1 = nullptr;
    QList<Sheet *> DiagSheet;          // the sheets of DiagSpread(0), DiagSpread(1)
    QList<SheetView *> DiagSpread;
    Sheet PrintSpread;
    Sheet PersonSpread4;               // the patient's visits
    PhrasePanel *phrases() const { return m_phrases; }
    IssuedListPanel *issued() const { return m_issued; }
    ChartHistoryPanel *chartHistory() const { return m_chartHistory; }
    void SSTab1_Click(int tab);
    const CertificateKind &kindDeclaration() const { return m_kind; }
    bool shownAsNew() const { return m_new; }
    // The user changed a field since the window was reset, filled from a chart, loaded or saved.
    bool hasUnsavedInput();
    // Closes without asking about unsaved input (the program ends and the user already agreed).
    void closeWithoutAsking();

    // The flows, named after what starts them.
    void DiagCom_Click(int index);
    void ResetCertificateWindow();
    void chartEntered();      // Enter in the chart field
    void yearNumberEntered(); // Enter in the year-number field: ShowCertificate
    void ShowCertificate(const QString &key);
    // Asks, keeps the archive's copy and prints the copies asked for; `preview` shows the pages first (as the
    // workstation's setting may ask for every print). False when nothing was printed.
    bool PrintCertificate(bool preview = false);
    void applyHandOff(const QString &chart) override;
    void openWithoutPatient() override;
    void reopen(const QString &chart, const QString &yearNumber);
    // A code typed (or "?" for the code data window) in line `row` of the diagnosis grid.
    void EnterDiagnosisCode(int row);
    // What the kind declares, read by tests that drive every kind the same way.
    FieldMap declaredFields() { return fields(); }
    QList<QPair<QWidget *, QWidget *>> declaredEnterOrder() const { return enterOrder(); }

protected:
    CertificateWindow(const CertificateKind &kind, QWidget *parent = nullptr);
    // Builds the common part and loads the window; the kind's constructor calls it after creating its controls.
    void initialise();

    // What a kind declares.
    virtual FieldMap fields() = 0;
    virtual PrintCells printCells() = 0;
    virtual void resetKindFields() = 0;
    virtual void showPatient(const PatientHead &head) = 0;
    virtual DateField *issueDateField() const = 0;
    virtual DateField *chartMonthField() const { return issueDateField(); }
    virtual QWidget *firstTextField() const = 0;
    // Whether a click on a month of the chart tab shows that month (not in every kind).
    virtual bool chartMonthClicks() const { return true; }
    // The name the print question and its title are made of ("일반진단서를 출력 합니다.", "일반진단서 출력").
    virtual QString printName() const { return m_kind.printName; }
    // Last changes to the print sheet before it prints (a footer of the kind's own).
    virtual void preparePrintSheet(Sheet &) {}
    // What Enter in a field does before the focus moves on (a lookup).
    virtual void enterAction(QWidget *) {}
    // After a chart number was entered and its patient looked up (found or not): lookups of the kind's own.
    virtual void patientEntered(const QString & /*chart*/) {}
    // Shows a stored certificate's columns; the default copies the field map.
    virtual void showStoredFields();

    // Whether the window holds enough to be stored (a record kept per patient needs its name); saying nothing.
    virtual bool hasWhatToStore() { return true; }
    // Kinds stored in several rows: the rows to store, and a stored certificate's rows to show.
    virtual QVector<CertificateRow> storedRows() { return {}; }
    virtual void showStoredRows(const QVector<StoredRow> &) {}
    // What one print job holds: sheet `index` (from 0) of `printSheetCount()`, filled for printing. The default is
    // the kind's print sheet with its print cells.
    virtual int printSheetCount() { return 1; }
    virtual const Sheet &printSheet(int index);
    // A sheet of the window's own design, read from the program's copy (a clinic's folder does not replace it).
    static void loadOwnLayout(Sheet &sheet, const QString &file);
    // Adds `lines` blank lines to a growing grid, each limited as its first line is.
    void addTextLines(Sheet &grid, int lines);
    // Enter on the last line of grid `grid` (an index into DiagSpread) gives it one more line and goes there.
    void addLineOnEnterAtEnd(int grid);

    // Enter (and Down in text fields) moves the focus from the first widget to the second.
    virtual QList<QPair<QWidget *, QWidget *>> enterOrder() const = 0;

    // Print cells the grid kinds share: each diagnosis line's name and code from `firstRow` on; each text line
    // (its `gridCol` column) from `firstRow` on; the first `panels` footer lines on every second row.
    PrintCells diagnosisCells(int firstRow, int nameCol, int codeCol) const;
    PrintCells textLineCells(int firstRow, int col, int gridCol = 1) const;
    PrintCells footerCells(int firstRow, int col, int panels = 4) const;

    // A further grid of the kind's (DiagSpread(2), ...): emptied on reset but for its locked cells, its cells
    // limited to their columns by the field map. Made before initialise().
    SheetView *addGrid(int rows, int cols);
    // Puts a control made after initialise() onto the window's scrolling page, where it stays.
    void addToPage(QWidget *control);
    // Places a control at twips with a caption panel of `labelWidth` twips left of it.
    QLabel *place(QWidget *control, const QString &label, int left, int top, int width, int height,
                  int labelWidth = 1300);
    // Kinds whose resident-number field belongs in the body move it there, with its caption and mask.
    void moveResidentField(const QString &label, const QString &mask, int left, int top, int width, int height,
                           int labelWidth = 1300);
    // Kinds whose form has no resident number of the patient hide the head's field (it still holds the number
    // the patient record gives, for the kind's own use).
    void hideResidentField();
    QString issueDate() const;
    bool chartNamesChosen() const;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // What the archive records of the certificate on the screen.
    ArchivedCopy archivedCopy(const QString &yearNumber, int copies);
    // After a certificate is done with (printed, deleted): ready for the next patient's chart number.
    void awaitNextPatient();
    // Adds what was done to the certificate (`yearNumber` as stored, empty for a record kept per patient) to its
    // events; says so when it could not.
    void recordEvent(const QString &action, const QString &yearNumber);
    // How the print of the copy just archived ended, on its archive row.
    void recordPrintOutcome(const QString &archivedPdf, PrintOutcome outcome);
    void buildCommonControls();
    void buildFooter();
    void LoadWindowTemplates();
    void StoreCertificateFields();
    void loadChartDiagnoses();
    void searchPatient();
    void deleteCertificate();
    // What follows a save: the print question (Ins), or the print the user already asked for (F7, Shift+F7).
    enum class AfterSave { AskToPrint, Print, PreviewAndPrint };
    // Stores the certificate on the screen and prints it; false when nothing was printed.
    bool saveCertificate(AfterSave then = AfterSave::AskToPrint);
    // Proposes the next year-number of the issue date's year, or says why there is none; true when proposed.
    bool proposeNumber();
    // Prints the stored certificate the window shows, asking first unless `asked`.
    bool printStoredCertificate(bool preview, bool asked = false);
    // Ends what is still being typed (a cell editor open, a composition in progress): what the screen shows is
    // what is stored, printed or asked about.
    void commitTypedInput();
    // True when nothing typed would be lost, or the user agreed to lose it.
    bool mayDiscardInput();
    // Every date field holds a real date or nothing; else the user is told which and it takes the focus.
    bool datesAreReal();
    QString shownPatientName();
    void setCaptionState(const QString &state);
    void moveFocusFrom(QWidget *widget);
    void applyFieldWidths();
    void fitGridsToTheirLines();
    // The caption the user reads beside a field ("환자의 성명", "향후치료의견 3행").
    QString captionOf(const Field &field) const;
    QStringList fieldValues();
    void markSaved(); // what the fields hold now counts as nothing to lose
    void showStoredPatientNumber();

    CertificateKind m_kind;
    QLineEdit *m_chart = nullptr;
    MaskedField *m_yearNumber = nullptr;
    MaskedField *m_resident = nullptr;
    QLabel *m_residentLabel = nullptr;
    PhrasePanel *m_phrases = nullptr;
    IssuedListPanel *m_issued = nullptr;
    ChartHistoryPanel *m_chartHistory = nullptr;
    QVector<Visit> m_visits; // the patient's visits, oldest first
    QHash<const QObject *, QString> m_captions;
    QHash<const QWidget *, QLabel *> m_captionPanels;
    QHash<int, QString> m_captionAtLeft; // the last caption placed at a left edge, for the lines under it
    QString m_proposedNumber;            // the year-number the window proposed for a new certificate
    QString m_loadedNumber;              // the year-number of the stored certificate the window shows
    QStringList m_savedValues;
    bool m_new = true;
    bool m_chartTabLoaded = false;
    bool m_closingWithoutAsking = false;
};

} // namespace qam
