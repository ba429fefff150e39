// The catalogue's layouts, written as the clinic's table documentation reads: "Name type", with "A1-5" for the
// five columns A1 to A5 and "(A x, B y)1-30" for thirty interleaved groups A1, B1, A2, B2, ...
// Types: s = text (width in bytes of the Korean code page), i = whole number, f = single, l = long.
// Index names are listed in index-number order; each index is on the field of the same name.
#include "TableCatalogue.h"

#include <QRegularExpression>

namespace qam {

namespace {

// One row per table number. An empty database and empty field text give a layout with no fields,
// which tablesOf leaves out.
struct LayoutText {
    int number;
    const char *database;
    const char *table;
    const char *fields;
    const char *indexes;
};

// The four favourite tables, 1 to 7, share these fields; "tn1-2 i2" becomes tn1 and tn2, whole
// numbers of width 2.
constexpr char favouriteFields[] = "Key s16, Code s8, Gp s5, Nm s50, Kwa i2, tn1-2 i2, tt1-2 s10";

// Each odd number from 1 to 79 appears once, 40 rows. The catalogue places each row by its number,
// not by its position here.
constexpr LayoutText layoutTexts[] = {
    {1, "Select", "Dis", favouriteFields, "Key"},
    {3, "Select", "Medi", favouriteFields, "Key"},
    {5, "Select", "Pre", favouriteFields, "Key"},
    {7, "Select", "Past", favouriteFields, "Key"},
    {9, "Setup", "setup", "Code i4, Nm s50", "Code"},
    {11, "Johap", "Johap", "Code s15, Gb i5, Nm s30, tn1-2 i2, tt1-2 s10", "Code, Nm"},
    {13, "Dis", "Dis", "Code s10, Nmk s60, Nme s60, Kwa i2, MyCode s10, tn1-2 i2, tt1-2 s10", "Code, Nmk, Nme, MyCode"},
    {15, "Medi", "Medi",
     "Code s8, Unit s20, Br1-7 i2, PCode1-5 s8, DCode1-5 s8, Nc i2, Fixs i2, age1-5 s10, Dos1-5 s10, Day1-5 s10, "
     "Jg1-5 s10, Jk1-5 s8, price11-15 f4, price21-25 f4, price31-35 f4, price41-45 f4, price51-55 f4, "
     "Nmk1-5 s50, Nme1-5 s50, YCode1-5 s15, tn1-2 i2, tt1-5 s10",
     "Code, Nmk5, Nme5, YCode5"},
    {17, "Person", "Person",
     "Code s15, Ymd s8, Nm s12, Id s15, Tel s20, Post s6, Addr1-2 s50, Gb1-5 i2, Jk1-5 s8, Jh1-5 s15, "
     "JhNm1-5 s20, JhId1-5 s15, Pnm1-5 s12, Fm1-5 i2, JhBr1-5 i2, Mv s60, Mm s60, PId s15, tn1-5 i2, tt1-5 s10",
     "Code, Nm, Id, PId"},
    {19, "List", "List",
     "Key s25, Code s15, Ymd s8, Id s15, Nm s12, Gb1-5 i2, Nw i2, Tme s8, TPrice l4, TotPrice l4, BPrice l4, "
     "CPrice l4, BiPrice l4, SPrice l4, AsCode s15, Sw1-5 i2, tn1-5 i2, tt1-5 s10, SHPrice l4, DC l4, MPrice l4, "
     "HPrice l4, IPrice l4",
     "Key, Code, Ymd, AsCode"},
    {21, "", "Misu", "", ""},
    {23, "Post", "Post", "Code s6, Nm s50, tn1-2 i2, tt1-2 s10", "Code, Nm"},
    {25, "", "Ask_Head", "", ""},
    {27, "", "Ask_Nae", "", ""},
    {29, "", "History", "", ""},
    {31, "", "ListYY", "", ""},
    {33, "Chart", "Dis",
     "Key s20, Code s15, Sw s2, Code1-12 s10, Nm1-12 s50, Tuk1-12 s8, Sang1-6 s2, Gb1-12 i2, SuSul1-12 i2, "
     "Kwa1-12 i2, Day1-12 s8, Way1-12 i2, Wayy1-12 i2, KulKa1-12 i2, temptext1-6 s10, tn1-2 i2, tt1-2 s10",
     "Key, Code, sw"},
    {35, "Chart", "Slip",
     "Key s26, Code s15, YMD s8, No s2, Gb1-5 i2, (Code s10, Nm s26, Dos f4, Day f4, Yb s5, Sw i2, Bun i2)1-30, "
     "tn1-2 i2, tt1-2 s10, DefDay s30, JoHap_Bun i4, JoHap s15, KwanGe i4, Boho_Sung s15, JuMin s15, YulYek i4, "
     "nm s10, pnm s10, so1-2 f20, ga i4, pga f20, tot f20, bu f20, cho f20, jang f20, dae f20, catolic f20",
     "Key, Code, YMD"},
    {37, "Chart", "Present", "Key s26, Code s15, YMD s8, Pre1-30 s50, tn1-2 i2, tt1-2 s10", "Key, Code, YMD"},
    {39, "Routine", "Dis", "", ""},
    {41, "Routine", "Slip", "", ""},
    {43, "Routine", "Present", "", ""},
    {45, "", "Simsa_Err", "", ""},
    {47, "", "Lab_Setup", "", ""},
    {49, "", "Lab_List", "", ""},
    {51, "", "Lab_Routine", "", ""},
    {53, "", "LabEtc", "", ""},
    {55, "Bang", "History", "", ""},
    {57, "Bang", "List", "", ""},
    {59, "reserve", "reserve",
     "key s30, Code s15, YMD s8, Nm s12, No s2, tme s10, mem s50, gb1-5 i4, tn1-2 i2, tt1-2 s10", "key, code"},
    {61, "", "IpInf", "", ""},
    {63, "Holiday", "Holiday", "key s10, mem s100, tn1-2 i2, tt1-2 s10", "key"},
    {65, "Holiday", "schedule", "key s30, Code s15, YMD s8, Nm s12, No s2, mem s100, tn1-2 i2, tt1-2 s10",
     "key, code"},
    {67, "Holiday", "ps", "Code s15, Nm s12, pass s10, tn1-2 i2, tt1-2 s10", "code"},
    {69, "", "AskMaster", "", ""},
    {71, "Vaccine", "Vac_setup", "Key s30, code s10, No s2, nm s50, (col s10, term s10)1-15", "Key"},
    {73, "Vaccine", "Vac_List", "key s50, code s15, ymd s10, vkey s30, vcode s10, vNo s2, vnm s50, (ymd s8, chk i2)1-15",
     "Key"},
    {75, "", "Pic", "", ""},
    {77, "Diagnose", "Diagnose",
     "Key s15, Yy s4, No s4, Sw s2, tt1-9 s12, tt10 s15, tt11-30 s60, tt31-35 s80, tt36-40 s20, tt41-50 s10, "
     "tn1-20 i4",
     "Key"},
    {79, "Diagnose", "sel", "Key s16, Code s8, Gp s5, Nm s60, Kwa i2, tn1-2 i2, tt1-2 s10", "Key"},
};

// Splits at commas outside parentheses.
QStringList splitTopLevel(const QString &text)
{
    QStringList parts;
    int depth = 0;
    QString current;
    for (const QChar c : text) {
        // Depth counts open parentheses, so the commas inside "(Code s10, Nm s26, ...)1-30" do not
        // split the group.
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        if (c == u',' && depth == 0) {
            parts.append(current.trimmed());
            current.clear();
        } else {
            current += c;
        }
    }
    // An empty text gives an empty list, so a row with "" for its fields or indexes gets none.
    if (!current.trimmed().isEmpty())
        parts.append(current.trimmed());
    return parts;
}

FieldSpec parseField(const QString &name, const QString &type)
{
    FieldSpec field;
    field.name = name;
    // The first letter of the type picks it; an unknown letter stops the program at start.
    switch (type.at(0).unicode()) {
    case 's': field.type = FieldType::Str; break;
    case 'i': field.type = FieldType::Int; break;
    case 'f': field.type = FieldType::Sin; break;
    case 'l': field.type = FieldType::Lng; break;
    default: qFatal("table layout: unknown field type %s", qPrintable(type));
    }
    // The rest of the type is the width: "s50" gives 50 and "f20" gives 20.
    field.width = type.mid(1).toInt();
    return field;
}

void appendFields(QVector<FieldSpec> &fields, const QString &item)
{
    static const QRegularExpression group(QStringLiteral(R"(^\((.*)\)(\d+)-(\d+)$)"));
    // The prefix is lazy, so "price11-15" splits into "price", 11 and 15, giving price11 to
    // price15.
    static const QRegularExpression range(QStringLiteral(R"(^(.*?)(\d+)-(\d+)$)"));
    if (const auto m = group.match(item); m.hasMatch()) {
        const QStringList members = splitTopLevel(m.captured(1));
        // Numbers form the outer loop and members the inner one, so fields interleave: Code1, Nm1,
        // ..., Bun1, Code2, and so on. Table 35's group gives 30 × 7 = 210 fields.
        for (int n = m.captured(2).toInt(); n <= m.captured(3).toInt(); ++n) {
            for (const QString &member : members) {
                const QStringList parts = member.split(u' ', Qt::SkipEmptyParts);
                fields.append(parseField(parts.at(0) + QString::number(n), parts.at(1)));
            }
        }
        return;
    }
    // The name comes first and the type second: "Code s8" becomes "Code" and "s8".
    const QStringList parts = item.split(u' ', Qt::SkipEmptyParts);
    if (const auto m = range.match(parts.at(0)); m.hasMatch()) {
        for (int n = m.captured(2).toInt(); n <= m.captured(3).toInt(); ++n)
            fields.append(parseField(m.captured(1) + QString::number(n), parts.at(1)));
        return;
    }
    // A single field with no range, such as "Nm s50".
    fields.append(parseField(parts.at(0), parts.at(1)));
}

TableLayout parseLayout(const LayoutText &text)
{
    TableLayout layout;
    layout.number = text.number;
    layout.databaseName = QString::fromUtf8(text.database);
    layout.tableName = QString::fromUtf8(text.table);
    for (const QString &item : splitTopLevel(QString::fromUtf8(text.fields)))
        appendFields(layout.fields, item);
    for (const QString &name : splitTopLevel(QString::fromUtf8(text.indexes))) {
        // The names are not indexed yet, so this is the case-insensitive scan; it lets table 33's
        // "sw" find the field "Sw".
        const int field = layout.fieldIndex(name);
        Q_ASSERT(field >= 0);
        // The index keeps the name as listed but takes the field's own spelling, such as index
        // "sw" on field "Sw"; Schema names the SQL index after the index name.
        layout.indexes.append({name, {layout.fields.at(field).name}});
    }
    return layout;
}

} // namespace

// TableCatalogue's constructor calls this once, then indexes each layout's field names and stores
// it by number.
QVector<TableLayout> builtInLayouts()
{
    QVector<TableLayout> layouts;
    for (const LayoutText &text : layoutTexts)
        layouts.append(parseLayout(text));
    return layouts;
}

} // namespace qam
