/*
 * Tests the disease-code look-up, the searches, the department and range listings and the
 * classification loader against a temporary Dis database. DiseaseClinic builds that database: it
 * clears Setup, points the DisDbCode setting at it and inserts ten rows. These rows cover standard
 * codes, own codes, a name holding a quote and a percent sign, and four rows whose codes are
 * numeric or dotted. Every test function builds its own DiseaseClinic before it acts. lookup runs
 * the same cases across the modes held in setting 132, and searches runs each field, alone and
 * combined.
 */
#include "core/Setup.h"
#include "codedata/DiseaseCodes.h"
#include "data/engine/Database.h"
#include "framework/certificate/DiagnosisEntry.h"
#include "support/TempClinic.h"

#include <QTest>

using namespace qam;

namespace {
// The clinic member is built before the constructor body runs, so createDatabase can be called on
// it there.
struct DiseaseClinic {
    TempClinic clinic;
    DiseaseClinic()
    {
        // Clearing comes first so that only DisDbCode is set here; the lookup test sets its mode
        // afterwards, and that setting would be lost if it came before this.
        Setup::clear();
        // The setting holds the clinic-style path, while the file itself is created under the
        // temporary clinic at db/Dis.mdb.
        Setup::setText(Setup::DisDbCode, "c:\\qam\\db\\Dis.mdb");
        const QString file = clinic.createDatabase("db/Dis.mdb", "Dis");
        Database db;
        db.open(file, Database::Mode::ReadWrite);
        // Columns are code, Korean name, English name, department (kwa) and own code (mycode); the
        // department-0 rows carry a code range in mycode instead of an own code.
        const QList<QStringList> rows{
            {"J00", "급성 비인두염", "Acute nasopharyngitis", "13", "URI"},
            {"J020", "연쇄알균 인두염", "Streptococcal pharyngitis", "13", " "},
            {"J209", "상세불명의 급성 기관지염", "Acute bronchitis, unspecified", "1", " "},
            {"M545", "요통", "Low back pain", "5", "LBP"},
            {"I10", "본태성 고혈압", "Essential hypertension", "1", "HTN"},
            {"Z99", "O'Brien 100% 증후군", "Test_syndrome", "1", " "},
            {"1", "장감염질환", "Intestinal infectious diseases", "0", "A00-A09"},
            {"2", "결핵", "Tuberculosis", "0", "A15-A19"},
            {"304", "범위 밖", "Out of range", "0", "Z00-Z99"},
            {"2.1", "점이 든 코드", "With a point", "0", "A15-A16"},
        };
        // The department text is converted to an int before binding, since kwa is compared as a
        // number in the department listings.
        for (const QStringList &r : rows)
            db.execute("insert into dis (code, nmk, nme, kwa, mycode) values (?, ?, ?, ?, ?)",
                       {r[0], r[1], r[2], r[3].toInt(), r[4]});
    }
};

// Only the codes are kept, in result order, so a comparison checks both which rows came back and
// their order.
QStringList codes(const QVector<DiseaseRow> &rows)
{
    QStringList list;
    for (const DiseaseRow &row : rows)
        list << row.code;
    return list;
}
} // namespace

class TestDiseaseCodes : public QObject {
    Q_OBJECT

private slots:
    void lookup_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("typedVariant");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("name");
        // Each mode gets the same five cases: a lower-case code shown in upper case, own code uri
        // resolving to J00, an unknown code, a blank entry and an unknown code with a side marker.
        for (const char *mode : {"00", "01", "02", "03"}) {
            const QByteArray m(mode);
            QTest::newRow(m + " standard code in lower case") << mode << "j00" << false << "J00" << "급성 비인두염";
            QTest::newRow(m + " own code") << mode << "uri" << false << "J00" << "급성 비인두염";
            QTest::newRow(m + " unknown") << mode << "xyz" << false << "" << "";
            // Whitespace alone counts as nothing typed, so nothing is found and both texts stay
            // empty.
            QTest::newRow(m + " empty") << mode << "  " << false << "" << "";
            QTest::newRow(m + " unknown with a side") << mode << "xyz*" << false << "" << "";
        }
        // A standard code with a side: by code in modes 0, 1 and 3; in mode 2 the own-code look-up falls back to
        // the code index, as every record look-up does, and shows the code as typed.
        QTest::newRow("00 code, right") << "00" << "J00+" << false << "J00+" << "(우측)급성 비인두염";
        // The trailing marker picks the side: + gives (우측), - gives (좌측) and * gives (양측), and the
        // marker stays on the shown code.
        QTest::newRow("01 code, left") << "01" << "m545-" << false << "M545-" << "(좌측)요통";
        QTest::newRow("02 code, both") << "02" << "i10*" << false << "I10*" << "(양측)본태성 고혈압";
        QTest::newRow("03 code, right") << "03" << "J00+" << false << "J00+" << "(우측)급성 비인두염";
        // An own code with a side: not found by code (modes 0, 1); typed as it is in mode 2; the code in mode 3.
        QTest::newRow("00 own code, right") << "00" << "uri+" << false << "" << "";
        QTest::newRow("01 own code, left") << "01" << "lbp-" << false << "" << "";
        QTest::newRow("02 own code, left") << "02" << "lbp-" << false << "LBP-" << "(좌측)요통";
        QTest::newRow("03 own code, both") << "03" << "lbp*" << false << "M545*" << "(양측)요통";
        QTest::newRow("empty mode is 0") << "" << "J00-" << false << "J00-" << "(좌측)급성 비인두염";
        // The typed-code variant shows a directly found code as typed in mode 2.
        QTest::newRow("02 typed variant") << "02" << "j020" << true << "J020" << "연쇄알균 인두염";
    }

    void lookup()
    {
        QFETCH(QString, mode);
        QFETCH(QString, typed);
        QFETCH(bool, typedVariant);
        QFETCH(QString, shown);
        QFETCH(QString, name);
        DiseaseClinic clinic;
        // The mode is set after DiseaseClinic has cleared Setup; an empty mode acts as 00.
        Setup::setText(132, mode);
        const DiagnosisLookup found = LookUpDiagnosisCode(typed, typedVariant);
        // found must be true exactly when a shown code is expected, which ties the flag to the
        // texts.
        QCOMPARE(found.found, !shown.isEmpty());
        QCOMPARE(found.shownCode, shown);
        QCOMPARE(found.name, name);
    }

    void searches_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("nameKo");
        QTest::addColumn<QString>("nameEn");
        QTest::addColumn<bool>("combined");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("Korean name part, ordered by code") << int(DiseaseField::NameKo) << "" << "급성" << "" << false
                                                           << QStringList{"J00", "J209"};
        QTest::newRow("code from its start") << int(DiseaseField::Code) << "j" << "" << "" << false
                                             << QStringList{"J00", "J020", "J209"};
        QTest::newRow("combined: code J and English acute") << int(DiseaseField::Code) << "J" << "" << "acute" << true
                                                            << QStringList{"J00", "J209"};
        QTest::newRow("not combined: the other field is ignored") << int(DiseaseField::Code) << "J" << "" << "acute"
                                                                  << false << QStringList{"J00", "J020", "J209"};
        QTest::newRow("apostrophe and percent are literal") << int(DiseaseField::NameKo) << "" << "O'Brien 100%" << ""
                                                             << false << QStringList{"Z99"};
        QTest::newRow("underscore is literal") << int(DiseaseField::NameEn) << "" << "" << "t_s" << false
                                               << QStringList{"Z99"};
        QTest::newRow("star is the wildcard") << int(DiseaseField::NameEn) << "" << "" << "acute*unspec" << false
                                              << QStringList{"J209"};
    }

    void searches()
    {
        QFETCH(int, field);
        QFETCH(QString, code);
        QFETCH(QString, nameKo);
        QFETCH(QString, nameEn);
        QFETCH(bool, combined);
        QFETCH(QStringList, found);
        DiseaseClinic clinic;
        DiseaseSearch search;
        search.code = code;
        search.nameKo = nameKo;
        search.nameEn = nameEn;
        search.combined = combined;
        // The field travels through the data table as an int and is cast back here.
        QCOMPARE(codes(SearchDiseases(DiseaseField(field), search)), found);
    }

    void departmentsRangesAndTheClassification()
    {
        DiseaseClinic clinic;
        DiseaseSearch search;
        // Department 13 holds only J00 and J020 in the fixture rows.
        search.department = 13;
        QCOMPARE(codes(DiseasesOfDepartment(search)), (QStringList{"J00", "J020"}));
        search.department = 0;
        QCOMPARE(DiseasesOfDepartment(search).size(), 10); // every row: none has department 99
        search.department = 1;
        // With combined set, department 1 matches J209, I10 and Z99, and the Korean name part then
        // narrows this to I10.
        search.combined = true;
        search.nameKo = "고혈압";
        QCOMPARE(codes(DiseasesOfDepartment(search)), QStringList{"I10"});
        QCOMPARE(codes(DiseasesInRange("J00", "J02")), (QStringList{"J00", "J020"})); // J020 is J02.0 without its point
        QCOMPARE(codes(DiseasesInRange("I00", "I99")), QStringList{"I10"});

        const QVector<ClassificationBlock> blocks = LoadClassification();
        QCOMPARE(blocks.size(), 2); // 304 and 2.1 are no blocks
        // Block 2 takes its number from the code column and its range from mycode.
        QCOMPARE(blocks[1].number, 2);
        QCOMPARE(blocks[1].range, QStringLiteral("A15-A19"));
        QCOMPARE(departmentChoices().at(13), QStringLiteral("13.이비인후과"));
        QCOMPARE(departmentFilterChoices().at(13), QStringLiteral("13.이빈인후과"));
        // The choice list has 27 entries, and index 13 is the department numbered 13.
        QCOMPARE(departmentChoices().size(), 27);
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(TestDiseaseCodes)
#include "tst_diseasecodes.moc"
