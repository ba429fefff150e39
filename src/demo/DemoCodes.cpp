// The demo clinic's configuration and code tables.
#include "BulkWriter.h"
#include "DemoClassification.h"
#include "DemoContent.h"
#include "DemoGenerator.h"
#include "data/catalogue/TableCatalogue.h"
#include "data/engine/Database.h"

#include <QSet>

namespace qam::demo {

namespace {

// A favourite is keyed code + "^" + group.
QString favouriteKey(const QString &code, const QString &group)
{
    // The '^' separator keeps code and group apart in one key: a disease "J00" in group "01" gets
    // "J00^01", and a group heading gets "01^*".
    return code + u'^' + group;
}

// The demo's disease groups (internal medicine, paediatrics, ...) as positions of the clinic's department list
// (Kwa), with the names the favourite collection's group headings show.
struct Department {
    int kwa;
    const char *name;
};
// Indexed by DiseaseEntry::department, so department values must lie in 0..10; entry 0 has Kwa 0
// and no name. For example, department 2 maps to Kwa 11, so its favourites go under group "11".
constexpr Department departmentOfGroup[] = {{0, ""},         {1, "내과"},        {11, "소아과"}, {5, "정형외과"},
                                            {14, "피부과"},  {13, "이비인후과"}, {12, "안과"},   {23, "가정의학과"},
                                            {3, "정신과"},   {10, "산부인과"},   {15, "비뇨기과"}};
} // namespace

// Writes the Setup database as code/value pairs; paths taken from DemoPaths are the same constants
// the other writers create their databases at.
bool Generator::writeSetup()
{
    // Row 19 is January 1 of the first list year: with today in year Y and listYears 3 it is
    // (Y-2)-01-01, the same date writeLists starts its visits from. Rows 90 to 93 are the four
    // memo texts writeAppointments draws from.
    const QList<QPair<int, QString>> rows = {
        {2, "31234567"},
        {3, "54321"},
        {4, "123-45-67890"},
        {5, "1234"},
        {6, "한빛가정의학과의원"},
        {8, "서울특별시 마포구 한빛로 123"},
        {9, "한빛빌딩 3층"},
        {10, "02-333-1234 / 02-333-1235"},
        {11, "김 한 빛"},
        {12, "23 가정의학과"},
        {13, "04"},
        {19, QString::number(today.year() - size.listYears + 1) + "-01-01"},
        {20, "c:\\qam\\db\\Post.mdb"},
        {21, "c:\\qam\\db\\Johap.mdb"},
        {22, DemoPaths::dis},
        {23, "c:\\qam\\db\\Medi.mdb"},
        {24, "c:\\qam\\db\\Holiday.mdb"},
        {25, "c:\\qam\\db\\Select.mdb"},
        {26, DemoPaths::person},
        {27, "c:\\qam\\db\\Reserve.mdb"},
        {28, DemoPaths::listPrefix},
        {30, DemoPaths::chartPrefix},
        {32, "c:\\qam\\db\\Picture.mdb"},
        {40, "c:\\qam\\pictures"},
        {44, "c:\\qam\\db\\Vaccine"},
        {49, DemoPaths::diagnose},
        {80, "건강검진"},
        {81, "예방접종"},
        {82, "물리치료"},
        {90, "정기검진"},
        {91, "예방접종 예약"},
        {92, "검사 결과 상담"},
        {93, "재진 예약"},
        {100, "YES"},
        {110, "YES"},
        {111, "YES"},
        {132, "03"},
        {136, "1"},
        {137, "0"},
        {139, "01"},
        {143, "3"},
        {155, "0"},
        {197, "NO"},
        {261, "NO"},
    };
    // createAndFill creates the database and runs the lambda inside one transaction; the lambda's
    // result decides whether the fill succeeded.
    return createAndFill(QString::fromLatin1(DemoPaths::setup), "Setup", [&](Database &db) {
        BulkWriter setup(db, TableCatalogue::instance().layout(Table::Setup), {"Code", "Nm"});
        for (const auto &[code, value] : rows) {
            // The first row the writer rejects ends the fill, and its error is passed to fail.
            if (!setup.add({code, value}))
                return fail(setup.error());
        }
        return true;
    });
}

// The databases are chained with &&, so each one is created only after every earlier one
// succeeded, in the order Dis, Johap, Post, Medi, Select, Holiday.
bool Generator::writeCodeTables()
{
    const TableCatalogue &catalogue = TableCatalogue::instance();
    const bool diseases = createAndFill("c:\\qam\\db\\Dis.mdb", "Dis", [&](Database &db) {
        BulkWriter dis(db, catalogue.layout(Table::Dis), {"Code", "Nmk", "Nme", "Kwa", "MyCode", "tn1", "tn2"});
        for (const auto &d : ::demo::diseases()) {
            // The department becomes its Kwa through departmentOfGroup. An empty clinic code is
            // stored as a single blank rather than an empty string.
            if (!dis.add({utf(d.code), utf(d.nameKo), utf(d.nameEn), departmentOfGroup[d.department].kwa,
                          *d.myCode ? utf(d.myCode) : QStringLiteral(" "), 0, 0}))
                return fail(dis.error());
        }
        // The classification's blocks live in the same table: numbered rows holding their code range.
        for (const auto &block : ::demo::classificationBlocks()) {
            // Block rows use the block number as Code, Kwa 0, and carry the block's code range in
            // MyCode.
            if (!dis.add({QString::number(block.number), utf(block.nameKo), utf(block.nameEn), 0, utf(block.range), 0, 0}))
                return fail(dis.error());
        }
        return true;
    });
    const bool insurers = diseases && createAndFill("c:\\qam\\db\\Johap.mdb", "Johap", [&](Database &db) {
        BulkWriter johap(db, catalogue.layout(Table::Johap), {"Code", "Gb", "Nm", "tn1", "tn2"});
        for (const auto &i : ::demo::insurers()) {
            if (!johap.add({utf(i.code), i.cls, utf(i.name), 0, 0}))
                return fail(johap.error());
        }
        // The generated insurers are added through the same writer, so they must use these five
        // columns.
        return writeGeneratedInsurers(johap);
    });
    const bool posts = insurers && createAndFill("c:\\qam\\db\\Post.mdb", "Post", [&](Database &db) {
        BulkWriter post(db, catalogue.layout(Table::Post), {"Code", "Nm", "tn1", "tn2"});
        for (const auto &p : ::demo::postCodes()) {
            if (!post.add({utf(p.code), utf(p.area), 0, 0}))
                return fail(post.error());
        }
        // A second writer on the same Post table adds tt1 and tt2 for the generated rows.
        BulkWriter roads(db, catalogue.layout(Table::Post), {"Code", "Nm", "tn1", "tn2", "tt1", "tt2"});
        return writeGeneratedPostCodes(roads);
    });
    const bool fees = posts && createAndFill("c:\\qam\\db\\Medi.mdb", "Medi", [&](Database &db) {
        BulkWriter medi(db, catalogue.layout(Table::Medi),
                        {"Code", "Unit", "Nmk1", "Nmk5", "Nme1", "Nme5", "Jk1", "price11", "Br1", "tn1", "tn2"});
        // The effective date stored in Jk1 next to price11 is January 1 of last year as YYYYMMDD.
        // With today in year Y, this is "(Y-1)0101".
        const QString since = QString::number(today.year() - 1) + "0101";
        for (const auto &f : ::demo::feeItems()) {
            if (!medi.add({utf(f.code), utf(f.unit), utf(f.nameKo), utf(f.nameKo), utf(f.nameEn), utf(f.nameEn),
                           since, f.price, 1, 0, 0}))
                return fail(medi.error());
        }
        // The special rows zx40 to zx100: three price generations each, a new one every 1st of January.
        BulkWriter special(db, catalogue.layout(Table::Medi),
                           {"Code", "Nmk1", "Jk1", "Jk2", "Jk3", "price11", "price12", "price13", "tn1", "tn2"});
        // There are 61 rows. The base is 1000 won times (n - 39): zx41 gets 2000, 2040 and 2100
        // for the years Y-2, Y-1 and Y.
        for (int n = 40; n <= 100; ++n) {
            const double base = 1000.0 * (n - 39);
            if (!special.add({QStringLiteral("zx%1").arg(n), QStringLiteral("특정수가 %1").arg(n),
                              QString::number(today.year() - 2) + "0101", QString::number(today.year() - 1) + "0101",
                              QString::number(today.year()) + "0101", base, base * 1.02, base * 1.05, 0, 0}))
                return fail(special.error());
        }
        BulkWriter generated(db, catalogue.layout(Table::Medi), generatedFeeColumns());
        return writeGeneratedFeeItems(generated);
    });
    const bool favourites = fees && createAndFill("c:\\qam\\db\\Select.mdb", "Select", [&](Database &db) {
        BulkWriter dis(db, catalogue.layout(Table::FavouriteDis), {"Key", "Code", "Gp", "Nm", "Kwa"});
        // Counts disease favourites. The lambda returns n > 0, so if no disease has a clinic code,
        // Select fails and the Holiday database is never created.
        int n = 0;
        QSet<QString> groups;
        for (const auto &d : ::demo::diseases()) {
            // Only diseases with a clinic code become favourites.
            if (!*d.myCode)
                continue;
            const Department &department = departmentOfGroup[d.department];
            // The group is the Kwa zero-padded to two digits: Kwa 5 gives "05" and Kwa 23 gives
            // "23".
            const QString group = QStringLiteral("%1").arg(department.kwa, 2, 10, QChar(u'0'));
            // Each group has its heading: the group's number as the code, "*" as the group.
            if (!groups.contains(group)
                && !dis.add({favouriteKey(group, "*"), group, "*", utf(department.name) + " 모음", department.kwa}))
                return fail(dis.error());
            // Inserting on every pass is harmless, because the set already stops a second heading
            // for the same group.
            groups.insert(group);
            if (!dis.add({favouriteKey(utf(d.code), group), utf(d.code), group, utf(d.nameKo), department.kwa}))
                return fail(dis.error());
            ++n;
        }
        BulkWriter medi(db, catalogue.layout(Table::FavouriteMedi), {"Key", "Code", "Gp", "Nm", "Kwa"});
        // All fee favourites share one heading, "01^*", with Kwa 0.
        if (!medi.add({favouriteKey("01", "*"), "01", "*", "자주 쓰는 처치", 0}))
            return fail(medi.error());
        // span::first(15) requires feeItems() to hold at least 15 entries.
        for (const auto &fee : ::demo::feeItems().first(15)) {
            const QString group = QStringLiteral("01");
            if (!medi.add({favouriteKey(utf(fee.code), group), utf(fee.code), group, utf(fee.nameKo), 0}))
                return fail(medi.error());
        }
        return n > 0;
    });
    // Besides holidays, the Holiday database also holds the Ps users and the Schedule rows.
    return favourites && createAndFill("c:\\qam\\db\\Holiday.mdb", "Holiday", [&](Database &db) {
        BulkWriter holiday(db, catalogue.layout(Table::Holiday), {"key", "mem", "tn1", "tn2"});
        for (const auto &h : ::demo::holidays()) {
            if (!holiday.add({utf(h.ymd), utf(h.name), 0, 0}))
                return fail(holiday.error());
        }
        BulkWriter users(db, catalogue.layout(Table::Ps), {"Code", "Nm", "pass", "tn1", "tn2"});
        if (!users.add({"1", "김한빛", "demo1", 1, 0}) || !users.add({"2", "박간호", "demo2", 1, 0}))
            return fail(users.error());
        BulkWriter schedule(db, catalogue.layout(Table::Schedule), {"key", "Code", "YMD", "Nm", "No", "mem", "tn1", "tn2"});
        const QStringList notes{"학회 참석 (오후 휴진)", "의료기기 점검", "직원 교육", "예방접종 물량 입고"};
        for (int i = 0; i < notes.size(); ++i) {
            // The notes fall 3, 10, 17 and 24 days from today; these dates are not checked against
            // working days.
            const QString date = ymd(today.addDays(3 + 7 * i));
            // The key is YYYYMMDD followed by "1^01", built from the date, user code "1" and No
            // "01".
            if (!schedule.add({date + "1^01", "1", date, "김한빛", "01", notes.at(i), 0, 0}))
                return fail(schedule.error());
        }
        return true;
    });
}

// The file is created directly with its own schema, bypassing createAndFill and the catalogue, so
// no transaction wraps it. The index is created only after the table succeeds, and any failure
// reports the database's error.
bool Generator::writePictures()
{
    // The picture store belongs to the suite's imaging program and is not catalogued; the chart history lists it.
    Database db;
    return (db.create(localPath("c:\\qam\\db\\Picture.mdb"))
            && db.execute("CREATE TABLE capture (code TEXT COLLATE NOCASE, ymd TEXT COLLATE NOCASE, picno INTEGER, "
                          "picnm TEXT COLLATE NOCASE)") >= 0
            && db.execute("CREATE INDEX capture_code ON capture (code)") >= 0)
           || fail(db.error().description);
}

} // namespace qam::demo
