/*
 * Builds the Field entries that tie one stored column to the control showing it, plus the text
 * helpers the print layouts use. Each Field is a pair of lambdas: read turns the control's current
 * state into the stored text, and write turns stored text back into control state. The lambdas
 * capture the control's pointer or reference, so a Field is usable only while its control lives.
 * Saving, showing, validation and the byte limits all go through these entries.
 */
#include "CertificateFields.h"

#include "framework/patient/PatientIdentification.h"

#include "core/RecordLayer.h"
#include "framework/sheet/Sheet.h"
#include "framework/widgets/ByteLimit.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/MaskedField.h"
#include "framework/widgets/OptionGroup.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace qam {

Field textField(const QString &column, QLineEdit *edit)
{
    // Read trims the text but write sets it as given. The limit hook passes the column's byte
    // width to limitToBytes.
    return {column, [edit] { return edit->text().trimmed(); }, [edit](const QString &v) { edit->setText(v); }, edit,
            0, 0, [edit](int bytes) { limitToBytes(edit, bytes); }};
}

Field maskedField(const QString &column, MaskedField *edit)
{
    // There is no limit hook, because the mask bounds what can be typed.
    return {column, [edit] { return edit->value(); }, [edit](const QString &v) { edit->setValue(v); }, edit, 0, 0, {}};
}

Field dateField(const QString &column, DateField *edit)
{
    return {column, [edit] { return edit->text(); }, [edit](const QString &v) { edit->setText(v); }, edit, 0, 0, {}};
}

Field cellField(const QString &column, Sheet &sheet, int col, int row)
{
    // The sheet is the control and col/row are non-zero, which is how captionOf recognises a grid
    // cell. The lambdas capture the sheet by reference, so the sheet must outlive the Field.
    return {column, [&sheet, col, row] { return sheet.text(col, row).trimmed(); },
            [&sheet, col, row](const QString &v) { sheet.setText(col, row, v); }, &sheet, col, row,
            [&sheet, col, row](int bytes) { sheet.setEditLength(col, row, bytes); }};
}

Field optionField(const QString &column, OptionGroup &group)
{
    // Write uses toInt, so stored text that is not a number sets the value 0.
    return {column, [&group] { return QString::number(group.value()); },
            [&group](const QString &v) { group.setValue(v.toInt()); }, &group, 0, 0, {}};
}

Field optionIndexField(const QString &column, OptionGroup &group)
{
    // Blank or empty stored text chooses none (-1); otherwise the index is whatever leadingNumber
    // takes from the text.
    return {column, [&group] { return QString::number(group.index()); },
            [&group](const QString &v) { group.setIndex(v.trimmed().isEmpty() ? -1 : int(leadingNumber(v))); }, &group,
            0, 0, {}};
}

Field unknownOrMaskedField(const QString &column, MaskedField *field, QAbstractButton *unknown, int digits)
{
    // One shared constant, so read and write compare against the same text.
    static const QString notKnown = QStringLiteral("미상");
    // The ticked box wins, whatever digits the field still holds.
    const auto read = [field, unknown] { return unknown->isChecked() ? notKnown : field->value(); };
    const auto write = [field, unknown, digits](const QString &v) {
        // The comparison trims first, so "미상" stored with padding still ticks the box.
        const bool isUnknown = v.trimmed() == notKnown;
        unknown->setChecked(isUnknown);
        // With digits = 8, a stored 12-character value shows only its first 8 characters.
        field->setValue(isUnknown ? QString() : v.trimmed().left(digits));
    };
    return {column, read, write, field, 0, 0, {}};
}

Field checkField(const QString &column, QAbstractButton *box, CheckStore store)
{
    // OneZero and TextOneZero both store "1" when ticked; only MinusOneZero stores "-1".
    const auto read = [box, store] {
        if (!box->isChecked())
            return QStringLiteral("0");
        return store == CheckStore::MinusOneZero ? QStringLiteral("-1") : QStringLiteral("1");
    };
    const auto write = [box, store](const QString &v) {
        // For the numeric stores, both "1" and "-1" tick the box. For TextOneZero only an exact
        // "1" after trimming does.
        box->setChecked(store == CheckStore::TextOneZero ? v.trimmed() == QStringLiteral("1") : leadingNumber(v) != 0);
    };
    return {column, read, write, box, 0, 0, {}};
}

FieldMap cellFields(int firstColumnNumber, Sheet &sheet, int col, int firstRow, int rows)
{
    FieldMap fields;
    // With firstColumnNumber 3, firstRow 1 and rows 6, this builds tt3..tt8 on grid rows 1..6 of
    // the same column.
    for (int i = 0; i < rows; ++i)
        fields.append(cellField(QStringLiteral("tt%1").arg(firstColumnNumber + i), sheet, col, firstRow + i));
    return fields;
}

QString boxMark(bool ticked, const QString &caption)
{
    return (ticked ? QStringLiteral("■") : QStringLiteral("□")) + caption;
}

QString dashedAfterSix(const QString &value)
{
    const QString text = value.trimmed();
    // "1234567" becomes "123456-7", while six characters or fewer come back unchanged.
    return text.size() > 6 ? text.left(6) + u'-' + text.mid(6) : text;
}

QString koreanDate(const QString &date)
{
    // The dashes are removed before slicing, so both the dashed and plain forms give the same
    // pieces. Shorter input gives empty pieces, but the 년/월/일 suffixes are still added.
    const QString digits = QString(date).remove(u'-');
    return digits.mid(0, 4) + QStringLiteral("년 ") + digits.mid(4, 2) + QStringLiteral("월 ") + digits.mid(6, 2) + u'일';
}

QString checkMark(bool ticked)
{
    return ticked ? QStringLiteral("[V]") : QStringLiteral("[ ]");
}

void showInsuredHead(const PatientHead &patient, const QList<QLineEdit *> &fields, MaskedField *insuredResident)
{
    const QString texts[] = {patient.insurerCode, patient.insurerName, patient.cardNumber, patient.insuredName,
                             patient.name,        patient.address1,    patient.address2};
    // Only as many of the seven texts as there are fields are written. The resident field is set
    // in every case, so it must not be null.
    for (int i = 0; i < 7 && i < fields.size(); ++i)
        fields[i]->setText(texts[i]);
    insuredResident->setValue(patient.insuredResident);
}

} // namespace qam
