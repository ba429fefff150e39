#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace qam {

// Post codes (table "post") and insurers (table "johap") as the code data window finds and keeps them. Every
// typed text is a bound value; "*" is the only wildcard, and "%" and "_" stand for themselves.

struct PostRow {
    QString code;   // as stored: six digits (old codes) or five (road-address codes)
    QString address;
    QString myCode; // the clinic's own short code
};
enum class PostField { Code, Address, MyCode };
// Code from its start, address and own code anywhere; by code (own code: by own code).
QVector<PostRow> SearchPostCodes(PostField field, const QString &text);
// "123456" shows as "123-456"; any other code (the five-digit road-address codes) as stored.
QString shownPostCode(const QString &code);
// The stored code of a shown one: its first three characters and those from the fifth on.
QString storedPostCode(const QString &shown);
bool LoadPostCode(const QString &code, PostRow &row);
// Saves what the tab shows (code, address, own code); an existing row keeps its other columns, which other
// programs of the clinic write. The record layer's error number, 0 on success.
int SavePostCode(const PostRow &row);
int DeletePostCode(const QString &code);

struct InsurerRow {
    QString code;
    QString name;
    int cls = 0; // position in insurerClasses()
};
// "0.구분없슴." .. "4."; the filter's list ends in "4.All" instead.
QStringList insurerClasses();
QStringList insurerFilterClasses();
constexpr int allInsurerClasses = 4;
struct InsurerSearch {
    QString fromCode;
    QString name;
    int cls = allInsurerClasses; // filter position; "4.All" lists every class
    bool combined = false;
};
enum class InsurerTrigger { Code, Name, Class };
QVector<InsurerRow> SearchInsurers(InsurerTrigger trigger, const InsurerSearch &search);
// The class a new code suggests by its length: 4 "1.연 합 회.", 5 "2.의료보호.", 8 "3.관리공단"; else `current`.
int proposedInsurerClass(const QString &code, int current);
bool LoadInsurer(const QString &code, InsurerRow &row);
int SaveInsurer(const InsurerRow &row);
int DeleteInsurer(const QString &code);

} // namespace qam
