#pragma once

#include "data/engine/EngineError.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

namespace qam {

// Issued certificates in table "diagnose" of the certificate database: one or more rows per certificate under
// year, serial and kind. The year-number is the four-digit year and four-digit serial ("20260012").

// " " for a Null or blank value, else the trimmed text.
QString BlankToSpace(const QVariant &value);

// The key of a certificate: year-number + kind ("2026001202").
QString certificateKey(const QString &yearNumber, const QString &kind);

// The next year-number of a kind in the year of an issue date ("YYYY-MM-DD"): the highest serial stored + 1,
// "0001" for the first of a year. Empty when the date has no four-digit year, or when the year's serials are
// used up (`exhausted` then true): after 9999 no number is given, never a wrap to 0000. Empty too, with `failure`
// set, when the certificates cannot be read (a server that does not answer): never a first number by mistake.
QString NextCertificateNumber(const QString &issueDate, const QString &kind, bool *exhausted = nullptr,
                              EngineError *failure = nullptr);

struct CertificateSave {
    int error = 0;          // 0 on success
    QString yearNumber;     // the year-number stored under
    bool renumbered = false; // the proposed number had been taken meanwhile; the next free one was used
    bool exhausted = false;  // the proposed number was taken and no serial was left
};

// Stores the certificate buffer (table 77: the caller filled the kind's fields; key, year, serial and kind are set
// here) in one write transaction. With `renumberIfTaken` (a number the window proposed), the certificate is never
// saved over one that another workstation stored under the same number in the meantime: the save takes the next
// free number of its year and kind in the same transaction and says so. Without it, an existing certificate of
// that number is overwritten. A database error rolls everything back and is shown as its description and number.
// With `onlyColumns`, an existing certificate keeps every column not named (key columns are always written).
CertificateSave SaveCertificate(const QString &yearNumber, const QString &kind, bool renumberIfTaken,
                                const QStringList &onlyColumns = {});
// A record kept once per patient (the psychiatric intake chart): key chart number + kind, the year of saving,
// serial "0001" and the day of saving in tt43, no numbering. The buffer holds the kind's fields. Errors are shown
// as SaveCertificate shows them.
int SaveChartRecord(const QString &chart, const QString &kind);
// Loads a patient's record of the kind into the buffer of table 77.
bool LoadChartRecord(const QString &chart, const QString &kind);
// Deletes every record of the kind stored for the chart; 0 also when there was none.
int DeleteChartRecords(const QString &chart, const QString &kind);

// Whether a certificate is stored under the year-number and kind.
bool CertificateExists(const QString &yearNumber, const QString &kind);

// Loads a certificate's row into the buffer of table 77.
bool LoadCertificate(const QString &yearNumber, const QString &kind);
// Deletes a certificate's row; 0 also when there was none.
int DeleteCertificate(const QString &yearNumber, const QString &kind);

// A certificate stored as several rows under one year-number and kind (a surgery record's blocks of findings
// lines, a sequela certificate's head and sections). Each row has its own key suffix and `tn1` code.
struct RowValue {
    QString column;
    QString text;
    QString caption; // what the user knows the value by, for the message that refuses one too long
};
struct CertificateRow {
    QString keySuffix; // after year-number and kind: "^0", "^201"
    int tn1 = 0;
    QVector<RowValue> values;
};
// Replaces every row of the certificate with `rows` in one write transaction: the rows of an earlier, longer
// version never remain, and any error (a value refused, the database failing) rolls the whole save back and is
// shown. Numbering as SaveCertificate, the whole set of rows counting as one certificate.
CertificateSave SaveCertificateRows(const QString &yearNumber, const QString &kind, bool renumberIfTaken,
                                    const QVector<CertificateRow> &rows);
// One stored row's trimmed texts by column name (lower case). The rows of one read share their column positions.
class StoredRow {
public:
    StoredRow() = default;
    StoredRow(std::shared_ptr<const QHash<QString, int>> columns, QStringList texts)
        : m_columns(std::move(columns)), m_texts(std::move(texts)) {}
    // Empty for a column the table does not have.
    QString value(const QString &lowerCaseColumn) const
    {
        return m_columns ? m_texts.value(m_columns->value(lowerCaseColumn, -1)) : QString();
    }

private:
    std::shared_ptr<const QHash<QString, int>> m_columns;
    QStringList m_texts;
};
// The rows of a certificate in `tn1` order; none when the certificate is not stored.
QVector<StoredRow> LoadCertificateRows(const QString &yearNumber, const QString &kind);
// Deletes every row of a certificate in one transaction; 0 also when there was none.
int DeleteCertificateRows(const QString &yearNumber, const QString &kind);
bool CertificateRowsExist(const QString &yearNumber, const QString &kind);

// One line of the list of issued certificates of a kind.
struct IssuedCertificate {
    QString issueDate;
    QString chart;
    QString name;
    QString yearNumber; // "YYYY-NNNN"
};
} // namespace qam
// Moved in memory as a block when a list of tens of thousands grows.
Q_DECLARE_TYPEINFO(qam::IssuedCertificate, Q_RELOCATABLE_TYPE);
namespace qam {
// Which stored columns a kind's list shows and how it is ordered.
struct IssuedListColumns {
    QString dateColumn = QStringLiteral("tt43");
    QString nameColumn = QStringLiteral("tt2");
    bool byNumber = false; // by year and serial (as a number) rather than by chart number
    bool firstRowsOnly = false; // certificates of several rows: one line each, from its row with tn1 = 0
    int spareRows = 10;    // blank lines below the list
    bool headingSorts = true; // a click on the list's heading sorts it
};
// Every certificate of a kind. A column the certificate table lacks is read as the default one.
QVector<IssuedCertificate> LoadIssuedCertificates(const QString &kind, const IssuedListColumns &columns = {});
// The same certificates handed to `each` one by one, in the list's order: a list of hundreds of thousands is then
// never held twice.
void ReadIssuedCertificates(const QString &kind, const IssuedListColumns &columns,
                            const std::function<void(IssuedCertificate &&)> &each);

// The vaccination certificate's direct row write: only the named columns are written, so an edit keeps the others.
struct DiagnoseRowTexts {
    QString name, insuredName, address1, address2, insurerCode, insurerName, cardNumber, ppd, issueDate,
        insuredId, patientId; // tt1, tt2, tt11, tt12, tt36, tt37, tt38, tt31, tt41, tt39, tt40
};
int SaveDiagnoseRow(const QString &chart, const QString &key, const QString &databasePath,
                    const DiagnoseRowTexts &texts);

} // namespace qam
