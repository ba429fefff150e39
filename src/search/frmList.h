#pragma once

#include "framework/sheet/Sheet.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QRadioButton;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace qam {

class DateField;
class SheetView;

// What a grid keeps of its layout file for the rows a search adds beyond the file's own.
struct GridLayoutRows {
    QList<CellFormat> lastRow;  // the formats of the file's last row, by column from 1
    double rowHeadingWidth = 0; // the row-heading column's width in the file, mm
};

// The patient search: the day's waiting list, the payments of a period and the name index, from which the user
// picks a patient whose chart number goes back to the window that opened it.
class frmList : public QDialog {
    Q_OBJECT
public:
    explicit frmList(QWidget *parent = nullptr);
    ~frmList() override;

    QTabWidget *SSTab1 = nullptr;
    QList<Sheet *> ListSheet;          // the grids of tabs 0..3
    QList<SheetView *> ListSpread;
    QList<DateField *> StartComBoDay, EndComBoDay;
    QList<QComboBox *> DeGiComBo;      // visit state, type, special group, department, room, extended class
    QList<QLineEdit *> PriceText;      // chart number, name
    QList<QComboBox *> PriceComBo;     // department, room
    QCheckBox *Check2 = nullptr;       // "외래만"
    QList<QLineEdit *> NmText;         // chart, name, resident number, insured name, insured resident number
    QCheckBox *Check1 = nullptr;       // "유사이름 찾기"
    QLineEdit *codeCheckField = nullptr; // "진위확인": a certificate's short code, checked on Enter
    QPushButton *SSCommand1 = nullptr; // "대기자삭제"
    QList<QComboBox *> YeYakComBo;     // department, consulting room, examination room
    QList<QLineEdit *> NmText1;        // the appointment finder: chart, name, resident number, insured, insured's
    Sheet NmSheet;
    SheetView *NmSpread = nullptr;
    bool appointmentEditMode() const { return m_appointmentEdit; }

    // The receipt panel on the payments tab.
    QWidget *SSPanel1 = nullptr;
    QPushButton *SSCommand2 = nullptr; // "영수증 및 수납현황 출력"
    QComboBox *PrintComBo = nullptr;
    QList<QRadioButton *> FormOption;
    QCheckBox *Check3 = nullptr;       // "일반일자 제외"
    QList<Sheet *> YoungSuSheet;       // previews of the three layouts
    void SSCommand2_Click();
    void buildPreviews();
    // Prints the chosen layout on the chosen printer; false when there is nothing to print or it failed (each said
    // in a message).
    bool SSCommand3_Click();
    bool receiptAllMode() const { return m_receiptAllMode; }

    void ListCom_Click(int tab);
    void SearchNameIndex(int field);
    // Checks the code typed in the "진위확인" field and lists the patient of the certificate it finds.
    void CheckTypedCode();
    void ListSpread_DblClick(int tab, int row);
    void SSCommand1_Click();
    void SSTab1_Click(int tab);
    void ListSpread2_HeaderClick();
    void ListSpread2_Change(int col, int row);
    void FindAppointmentPatient(int field);
    void NmSpread_DblClick(int row);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Shows why the last search found nothing, when its database failed.
    void reportSearchFailure();
    void buildWaitingTab(QWidget *tab);
    void buildPaymentsTab(QWidget *tab);
    void buildNameTab(QWidget *tab);
    void buildAppointmentTab(QWidget *tab);
    void fillAppointmentLists();
    void addWaitingAppointments();
    void clearGrid(int tab, int rows);
    void setGridRows(SheetView *view, int rows, const GridLayoutRows &layout);
    QList<GridLayoutRows> m_layoutRows; // of ListSpread(0..3)
    GridLayoutRows m_nmLayoutRows;
    bool m_activated = false;
    bool m_appointmentEdit = true; // the appointment grid's layout starts it in edit mode
    bool m_receiptAllMode = false; // a right click on the payments lists every receipt
    void buildReceiptPanel(QWidget *tab);
    struct ReceiptData receiptData() const;
};

// Opens the patient search modally for a certificate window (the modal seam's opener).
void openPatientSearch();

} // namespace qam
