#pragma once

#include "framework/certificate/CertificateWindow.h"

#include <QList>

class QLineEdit;
class QRadioButton;

namespace qam {

class DateField;
class MaskedField;
class OptionGroup;

// What the birth and the stillbirth certificates share: the chart number is the mother's; both parents with
// their birth dates, ages and occupations; the mother's address; the place (its address, its kind as options
// 0 to 5, the institution's name); the date, time and gestation; the child's sex (options 6 to 8); a multiple
// birth (options 9 to 14 and the counts). The options are numbered across the form and stored by that number.
class BirthRecord : public CertificateWindow {
    Q_OBJECT
public:
    QLineEdit *fatherName, *fatherJob, *motherName, *motherJob, *institution;
    QList<QLineEdit *> address, birthPlace; // two lines each
    DateField *fatherBirth, *motherBirth, *eventDate, *issued;
    MaskedField *fatherAge, *motherAge, *eventTime, *gestation, *largerMultiple, *liveBorn, *stillborn;
    QList<QRadioButton *> DiagOption;
    QList<OptionGroup *> groups; // tn1.. in order: place, sex, multiple, order, then the kind's own

    // The father's age from his chosen birth date, on the issue date: when Enter leaves his birth date and when
    // the calendar of any date closes.
    void updateFatherAge();

protected:
    struct Captions {
        QString parents, address, place, eventDate, sex;
    };
    BirthRecord(const CertificateKind &kind, const Captions &captions, const QStringList &ownOptions,
                QList<QPair<int, int>> ownGroups, QWidget *parent);

    // Lays the shared part out; what the kind adds goes below `bodyBottom()` and beside the sex.
    static constexpr int left = 1900, captionWidth = 1800, width = 7300, line = 330;
    int bodyBottom() const { return 5710 + line; }

    FieldMap sharedFields();
    void resetKindFields() override;
    void enterAction(QWidget *field) override;
    void showPatient(const PatientHead &head) override;
    DateField *issueDateField() const override { return issued; }
    QWidget *firstTextField() const override;
    QList<QPair<QWidget *, QWidget *>> sharedEnterOrder() const;

    // The cells both forms print alike: the head, the parents, the date and time, the multiple birth (the birth
    // order's second options led by `orderLead` spaces) and the counts.
    PrintCells sharedPrintCells(int orderLead) const;
    // Printing: options one after another, each led by its number of spaces; a parent's birth and age.
    QString options(std::initializer_list<QPair<int, int>> leadAndOption) const;
    QString parentLine(const DateField *birth, const MaskedField *age) const;
    QString largerMultipleMark() const;
    static QString formattedDate(const DateField *date, const QString &pattern);
};

} // namespace qam
