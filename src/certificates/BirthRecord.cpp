/*
 * Lays out and runs the shared part of a birth-type certificate window: parents, address, place,
 * date and time of the event, sex, multiple birth, birth order and the live and stillborn counts,
 * with captions and extra options given by the caller for each kind. All radio buttons live in
 * DiagOption, the fixed shared ones first, and are split into OptionGroups whose order gives the
 * stored tn fields. sharedFields, sharedEnterOrder and sharedPrintCells describe the same widgets
 * for storage, the Enter key and the printed sheet. resetKindFields empties the form, showPatient
 * fills it from the patient record and the setup, and updateFatherAge keeps the father's age in
 * step with the dates.
 */
#include "BirthRecord.h"

#include "core/CommonRoutines.h"
#include "core/ResidentNumber.h"
#include "core/Setup.h"
#include "core/seams/Clock.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/MaskedField.h"
#include "framework/widgets/OptionGroup.h"
#include "framework/widgets/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace qam {

namespace {
// Indices in DiagOption are fixed by this order, which the placement code, sharedGroups,
// showPatient and the print cells all rely on; the caller's own options follow from index 15.
const char *const sharedOptions[] = {
    "①자가", "②병원", "③의원", "④모자보건센타", "⑤조산소", "⑦기타", // 0-5 place
    "남", "여", "불상",                                               // 6-8 sex
    "①쌍태", "②삼태",                                                // 9-10 multiple
    "①제1아", "②제2아", "③제3아", "④제4아",                         // 11-14 order
};
// Pairs of (first index, count) for the place, sex, multiple-birth and birth-order groups; their
// order here makes them tn1 to tn4 in sharedFields.
constexpr QPair<int, int> sharedGroups[] = {{0, 6}, {6, 3}, {9, 2}, {11, 4}};

MaskedField *digits(const char *mask)
{
    return new MaskedField(QString::fromUtf8(mask), nullptr, u' ');
}
} // namespace

BirthRecord::BirthRecord(const CertificateKind &kind, const Captions &captions, const QStringList &ownOptions,
                         QList<QPair<int, int>> ownGroups, QWidget *parent)
    : CertificateWindow(kind, parent), fatherName(new QLineEdit), fatherJob(new QLineEdit), motherName(new QLineEdit),
      motherJob(new QLineEdit), institution(new QLineEdit), address{new QLineEdit, new QLineEdit},
      birthPlace{new QLineEdit, new QLineEdit}, fatherBirth(new DateField), motherBirth(new DateField),
      eventDate(new DateField), issued(new DateField), fatherAge(digits("일생 만 ##세")),
      motherAge(digits("일생 만 ##세")), eventTime(digits("##시 ##분")), gestation(digits("###주")),
      largerMultiple(digits("③ ##태")), liveBorn(digits("출생 #인(남 #인, 여 #인)")),
      stillborn(digits("사산 #태(남 #태, 여 #태, 불상 #태)"))
{
    for (const char *caption : sharedOptions)
        DiagOption.append(new QRadioButton(QString::fromUtf8(caption)));
    for (const QString &caption : ownOptions)
        DiagOption.append(new QRadioButton(caption));

    // The form has no resident number of its own: the parents' ages come from the patient record.
    hideResidentField();
    auto *parents = new QLabel(captions.parents, this);
    parents->setGeometry(twipsRect(90, 1420, 2000, 300));
    const QLineEdit *names[] = {fatherName, motherName};
    for (int p = 0; p < 2; ++p) {
        // The mother's row sits one line below the father's; each row holds name, birth date, age
        // and job.
        const int top = 1750 + line * p;
        place(const_cast<QLineEdit *>(names[p]), p == 0 ? QStringLiteral("부:성명") : QStringLiteral("모:성명"), left,
              top, 1150, 300, captionWidth);
        place(p == 0 ? fatherBirth : motherBirth, QStringLiteral("연령"), 3600, top, 1500, 300, 500);
        place(p == 0 ? fatherAge : motherAge, QString(), 5150, top, 1250, 300);
        place(p == 0 ? fatherJob : motherJob, QStringLiteral("직업"), 7000, top, 2200, 300, 500);
    }
    place(address[0], captions.address, left, 2410, width, 300, captionWidth);
    place(address[1], QString(), left, 2740, width, 300);
    place(birthPlace[0], captions.place, left, 3070, width, 300, captionWidth);
    place(birthPlace[1], QString(), left, 3400, width, 300);
    // The six place options share one row, each as wide as its caption needs.
    const int placeLefts[] = {1900, 2750, 3600, 4450, 6050, 7100};
    const int placeWidths[] = {850, 850, 850, 1600, 1050, 900};
    for (int i = 0; i < 6; ++i)
        place(DiagOption[i], QString(), placeLefts[i], 3730, placeWidths[i], 300);
    place(institution, QStringLiteral("-⑥- ②~⑤의명칭"), left, 4060, 5000, 300, captionWidth);
    place(eventDate, captions.eventDate, left, 4390, 1700, 300, captionWidth);
    place(eventTime, QString(), 3650, 4390, 1200, 300);
    place(gestation, QStringLiteral("5.임  신   기  간"), 6700, 4390, 900, 300);
    place(DiagOption[6], captions.sex, left, 4720, 700, 300, captionWidth);
    place(DiagOption[7], QString(), 2650, 4720, 700, 300);
    place(DiagOption[8], QString(), 3400, 4720, 800, 300);
    place(DiagOption[9], QStringLiteral("6.다           태"), left, 5050, 900, 300, captionWidth);
    place(DiagOption[10], QString(), 2850, 5050, 900, 300);
    place(largerMultiple, QString(), 3800, 5050, 900, 300);
    // The birth order has a line of its own: beside the multiple birth its captions would not show whole.
    place(DiagOption[11], QStringLiteral("출산순위"), left, 5380, 1000, 300, captionWidth);
    place(DiagOption[12], QString(), left + 1000, 5380, 1000, 300);
    place(DiagOption[13], QString(), left + 2000, 5380, 1000, 300);
    place(DiagOption[14], QString(), left + 3000, 5380, 1000, 300);
    place(liveBorn, QStringLiteral("태아의 상태"), left, 5710, 3000, 300, captionWidth);
    place(stillborn, QString(), 5000, 5710, 4200, 300);

    // The father's age depends on his birth date and on the issue date, so closing any of these
    // calendars recomputes it.
    for (DateField *date : {fatherBirth, motherBirth, eventDate, issued})
        connect(date, &DateField::calendarClosed, this, &BirthRecord::updateFatherAge);

    // Shared groups come first, so the caller's groups, numbered from tn5, never shift the shared
    // tn numbers.
    QList<QPair<int, int>> all(std::begin(sharedGroups), std::end(sharedGroups));
    all += ownGroups;
    for (const auto &[first, count] : all) {
        auto *group = new OptionGroup(DiagOption.mid(first, count), this, first);
        group->clearOnRightClick();
        groups.append(group);
    }
}

FieldMap BirthRecord::sharedFields()
{
    FieldMap map{maskedField(QStringLiteral("tt1"), motherAge),   textField(QStringLiteral("tt2"), motherName),
                 maskedField(QStringLiteral("tt3"), fatherAge),   textField(QStringLiteral("tt4"), fatherName),
                 maskedField(QStringLiteral("tt6"), largerMultiple), maskedField(QStringLiteral("tt7"), liveBorn),
                 maskedField(QStringLiteral("tt8"), stillborn),   textField(QStringLiteral("tt12"), institution),
                 textField(QStringLiteral("tt31"), address[0]),   textField(QStringLiteral("tt32"), address[1]),
                 textField(QStringLiteral("tt33"), birthPlace[0]), textField(QStringLiteral("tt34"), birthPlace[1]),
                 textField(QStringLiteral("tt36"), fatherJob),    textField(QStringLiteral("tt37"), motherJob),
                 dateField(QStringLiteral("tt41"), fatherBirth),  dateField(QStringLiteral("tt42"), motherBirth),
                 dateField(QStringLiteral("tt43"), issued),       dateField(QStringLiteral("tt44"), eventDate),
                 maskedField(QStringLiteral("tt47"), gestation),  maskedField(QStringLiteral("tt48"), eventTime)};
    // Each group stores the index of its chosen option, numbered from tn1 in group order.
    for (int g = 0; g < groups.size(); ++g)
        map.append(optionIndexField(QStringLiteral("tn%1").arg(g + 1), *groups[g]));
    return map;
}

void BirthRecord::resetKindFields()
{
    for (MaskedField *field : {fatherAge, motherAge, eventTime, gestation, largerMultiple, liveBorn, stillborn})
        field->clear();
    for (QLineEdit *text : {fatherName, fatherJob, motherName, motherJob, institution, address[0], address[1],
                            birthPlace[0], birthPlace[1]})
        text->clear();
    for (DateField *date : {fatherBirth, motherBirth, eventDate})
        date->clear();
    // The issue date is reset to today rather than cleared, so ages are counted on a valid day.
    issued->setDate(Clock::today());
    for (OptionGroup *group : std::as_const(groups))
        group->clear();
}

void BirthRecord::showPatient(const PatientHead &head)
{
    // The patient is taken as the mother and the insured person as the father.
    fatherName->setText(head.insuredName);
    motherName->setText(head.name);
    address[0]->setText(head.address1);
    address[1]->setText(head.address2);
    birthPlace[0]->setText(Setup::text(8).trimmed());
    birthPlace[1]->setText(Setup::text(9).trimmed());
    institution->setText(Setup::text(6).trimmed());
    const int kindOfInstitution = Setup::text(13).trimmed().left(2).toInt();
    // Setup entry 13 is read by its first two characters: "02" gives 2, within 1 to 3, so ② is
    // chosen; anything else, a value that is not a number included, gives ③.
    groups[0]->setIndex(kindOfInstitution >= 1 && kindOfInstitution <= 3 ? 1 : 2); // "②병원" or "③의원"
    // A parent's age and birth date come from a full resident number only.
    const QDate on = issued->date().isValid() ? issued->date() : Clock::today();
    const auto fillParent = [&](const QString &resident, DateField *birth, MaskedField *age) {
        // A shorter or partial number leaves the parent's birth date and age as they were.
        if (residentDigits(resident).size() != 13)
            return;
        const ResidentInfo info = decodeResidentNumber(resident, on);
        // An age the decoder cannot give empties the age field, while an invalid birth date leaves
        // the date field untouched.
        age->setValue(info.age ? QString::number(*info.age) : QString());
        if (info.birth.isValid())
            birth->setDate(info.birth);
    };
    fillParent(head.insuredResident, fatherBirth, fatherAge);
    fillParent(head.residentNumber, motherBirth, motherAge);
}

void BirthRecord::updateFatherAge()
{
    // Without a father's name or a valid birth date, the age stays as it is, typed or not.
    if (fatherName->text().trimmed().isEmpty() || !fatherBirth->date().isValid())
        return;
    // The chosen birth date, century and all, rather than a resident number's two-digit year.
    const QString age = ComputeAge(issued->text(), fatherBirth->date().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("0000000"));
    // On "계산불능" the field keeps its value; otherwise only the part before the first dot is shown.
    if (age != QStringLiteral("계산불능"))
        fatherAge->setValue(age.section(u'.', 0, 0));
}

void BirthRecord::enterAction(QWidget *field)
{
    // Enter on the father's birth date recomputes his age; no other field needs anything here.
    if (field == fatherBirth)
        updateFatherAge();
}

QWidget *BirthRecord::firstTextField() const
{
    return fatherName;
}

QList<QPair<QWidget *, QWidget *>> BirthRecord::sharedEnterOrder() const
{
    // Each pair sends Enter from the first field to the second; the year number field leads into
    // the father's name, and the chain stops at the option buttons it reaches, starting again at
    // eventDate, largerMultiple and liveBorn.
    return {{yearNumberField(), fatherName}, {fatherName, fatherBirth}, {fatherBirth, fatherAge},
            {fatherAge, fatherJob},          {fatherJob, motherName},   {motherName, motherBirth},
            {motherBirth, motherAge},        {motherAge, motherJob},    {motherJob, address[0]},
            {address[0], address[1]},        {address[1], birthPlace[0]}, {birthPlace[0], birthPlace[1]},
            {birthPlace[1], DiagOption[0]},       {eventDate, eventTime},    {eventTime, gestation},
            {gestation, DiagOption[6]},      {largerMultiple, DiagOption[11]}, {liveBorn, stillborn}};
}

PrintCells BirthRecord::sharedPrintCells(int orderLead) const
{
    // Each helper returns a closure, so the cells read the widgets at print time rather than when
    // the list is built.
    const auto text = [](QLineEdit *edit) { return [edit] { return edit->text().trimmed(); }; };
    const auto shown = [](MaskedField *field) { return [field] { return field->text(); }; }; // pattern and all
    // Cells are (row, column) on the sheet; in rows 16 and 17 orderLead spaces separate the two
    // birth-order marks that share a cell, ① beside ③ and ② beside ④.
    return {
        {.row = 4, .col = 4, .text = [this] { return chartField()->text().trimmed(); }},
        {.row = 5, .col = 4, .text = [this] { return MaskedField::formatted(yearNumberField()->mask(), yearNumberField()->value()); }},
        {.row = 7, .col = 5, .text = text(fatherName)},
        {.row = 7, .col = 8, .text = [this] { return parentLine(fatherBirth, fatherAge); }},
        {.row = 7, .col = 10, .text = text(fatherJob)},
        {.row = 8, .col = 5, .text = text(motherName)},
        {.row = 8, .col = 8, .text = [this] { return parentLine(motherBirth, motherAge); }},
        {.row = 8, .col = 10, .text = text(motherJob)},
        {.row = 13, .col = 4, .text = [this] { return formattedDate(eventDate, QStringLiteral("yyyy년MM월dd일")) + eventTime->text(); }},
        {.row = 16, .col = 4, .text = [this] { return options({{0, 9}}); }},
        {.row = 16, .col = 8, .text = [this, orderLead] { return options({{0, 11}, {orderLead, 13}}); }},
        {.row = 17, .col = 4, .text = [this] { return options({{0, 10}}); }},
        {.row = 17, .col = 8, .text = [this, orderLead] { return options({{0, 12}, {orderLead, 14}}); }},
        {.row = 18, .col = 4, .text = [this] { return largerMultipleMark(); }},
        {.row = 18, .col = 8, .text = shown(liveBorn)},
        {.row = 19, .col = 8, .text = shown(stillborn)},
    };
}

QString BirthRecord::options(std::initializer_list<QPair<int, int>> leadAndOption) const
{
    QString line;
    // For {{0, 11}, {3, 13}} the line is the mark of option 11, three spaces, then the mark of
    // option 13.
    for (const auto &[lead, option] : leadAndOption)
        line += QString(lead, u' ') + optionMark(DiagOption[option]);
    return line;
}

QString BirthRecord::formattedDate(const DateField *date, const QString &pattern)
{
    // An invalid date prints as nothing rather than as a default date.
    return date->date().isValid() ? date->date().toString(pattern) : QString();
}

// "1990년 05월 01일생 (만 36세)".
QString BirthRecord::parentLine(const DateField *birth, const MaskedField *age) const
{
    // With no birth date the line begins straight at "생 (만", and a blank age gives "(만 세)".
    return formattedDate(birth, QStringLiteral("yyyy년 MM월 dd일")) + QStringLiteral("생 (만 ") + age->value().trimmed()
           + QStringLiteral("세)");
}

QString BirthRecord::largerMultipleMark() const
{
    const QString count = largerMultiple->value().trimmed();
    // A count fills the ③ mark: blank gives "○③태", and "4" gives "●③4태".
    return (count.isEmpty() ? QStringLiteral("○③") : QStringLiteral("●③")) + count + QStringLiteral("태");
}

} // namespace qam
