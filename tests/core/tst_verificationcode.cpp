// A certificate's verification code: signed when printed, read back off the printed page, and refused with its
// reason when anything in it was changed, when another key signed it, when a short code is used for another
// certificate, or when the stored certificate was edited after it was printed.
#include "core/Setup.h"
#include "core/archive/CertificateArchive.h"
#include "core/seams/Clock.h"
#include "core/store/CertificateDigest.h"
#include "core/verification/CertificateCheck.h"
#include "core/verification/ClinicKey.h"
#include "core/verification/IssueStatement.h"
#include "data/engine/ClinicPaths.h"
#include "data/engine/Database.h"
#include "framework/certificate/PrintArchive.h"
#include "framework/sheet/PrintDocument.h"
#include "framework/sheet/Sheet.h"
#include "framework/verification/QrCode.h"
#include "support/DemoFixture.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace qam;

namespace {
int execute(const QString &sql, const QVariantList &values = {})
{
    Database db;
    return db.open(DiagnoseDb(), Database::Mode::ReadWrite) ? db.execute(sql, values) : -1;
}

// A general certificate stored as the window stores one: its key, year, serial, kind, chart, name and diagnosis.
void store(const QString &yearNumber, const QString &name, const QString &diagnosis)
{
    const QString digits = QString(yearNumber).remove(u'-');
    execute("delete from diagnose where [key] = ?", {digits + "02"});
    QCOMPARE(execute("insert into diagnose ([key], yy, [no], sw, tt10, tt2, tt3, tt43) values (?, ?, ?, '02', '1001', ?, ?, '2026-12-13')",
                     {digits + "02", digits.left(4), digits.mid(4), name, diagnosis}),
             1);
}

// Prints the stored certificate as the window does (a one-sheet form); the archived copy's file.
QString print(const QString &yearNumber)
{
    Sheet sheet;
    sheet.setMaxCols(4);
    sheet.setMaxRows(30);
    sheet.setText(1, 1, QStringLiteral("진  단  서"));
    OneSheetDocument document(sheet);
    ArchivedCopy copy;
    copy.kind = "02";
    copy.yearNumber = yearNumber;
    copy.chart = "1001";
    copy.issueDate = "2026-12-13";
    QString error, path;
    if (!ArchivePrint(document, copy, &error, &path))
        qWarning("%s", qPrintable(error));
    Clock::setFixed(Clock::now().addSecs(1));
    return path;
}

QString codeOn(const QString &pdf)
{
    const QStringList codes = QrCode::decodeFile(pdf);
    return codes.size() == 1 ? codes.first() : QString();
}

enum class Change { None, Kind, Number, IssueDate, PrintedAt, Digest, LinkSeq, Signature, Institution };
} // namespace
Q_DECLARE_METATYPE(Change)

class TestVerificationCode : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;
    ClinicKey::PublicKey m_key;
    QString m_code; // the code printed on 2026-0041

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
        Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(10, 15)));
        // Without a key a certificate prints as before, and the check says why it cannot check.
        store("2026-0040", QStringLiteral("홍길동"), QStringLiteral("급성 기관지염"));
        const QString unsigned_ = print("2026-0040");
        QVERIFY(!unsigned_.isEmpty());
        QCOMPARE(QrCode::decodeFile(unsigned_), QStringList());
        QVERIFY(!ClinicKey::ClinicPublicKey(&error));
        QVERIFY2(error.contains("서명 키가 없습니다"), qPrintable(error));

        QCOMPARE(ClinicKey::Init(Setup::text(Setup::InstitutionNumber), Setup::text(Setup::InstitutionName)), QString());
        QVERIFY(ClinicKey::Init("1", "again").contains("이미 있습니다")); // never replaced
        QCOMPARE(QFileInfo(ClinicKey::privateKeyPath()).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::WriteGroup),
                 QFileDevice::Permissions());
        m_key = *ClinicKey::ClinicPublicKey();
        store("2026-0041", QStringLiteral("홍길동"), QStringLiteral("급성 기관지염"));
        m_code = codeOn(print("2026-0041"));
        QVERIFY(m_code.startsWith("QAM1/"));
    }

    void base32RoundTrips_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << QByteArray() << "";
        QTest::newRow("one byte") << QByteArray("f") << "MY";
        QTest::newRow("five bytes") << QByteArray("fooba") << "MZXW6YTB";
        QTest::newRow("six bytes") << QByteArray("foobar") << "MZXW6YTBOI";
    }

    void base32RoundTrips()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(base32(bytes), text);
        QCOMPARE(fromBase32(text), std::optional<QByteArray>(bytes));
        QVERIFY(!fromBase32(text + "1")); // not of the alphabet
    }

    // What the printed code proves, offline with the public key alone, and at the clinic with its records.
    void thePrintedCodeProvesThePrint()
    {
        const CertificateCheck offline = Verification::CheckText(m_code, m_key, false);
        QVERIFY2(offline.trusted(), qPrintable(offline.refusals.join("\n")));
        QCOMPARE(offline.proves, QStringLiteral("%1이 2026-12-13에 발급한 일반진단서 2026-0041").arg(Setup::text(Setup::InstitutionName)));
        QVERIFY(!offline.statement->text().contains(QStringLiteral("홍길동")));
        const CertificateCheck atClinic = Verification::CheckText(m_code, m_key, true);
        QVERIFY2(atClinic.trusted(), qPrintable(atClinic.refusals.join("\n")));
        QVERIFY(atClinic.copy);
        QCOMPARE(atClinic.copy->verification, m_code);
        QVERIFY(atClinic.findings.join("\n").contains("출력한 때와 같습니다"));
    }

    void aChangedCodeIsRefused_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("reason");
        const QString signature = "서명이 맞지 않습니다";
        QTest::newRow("kind") << Change::Kind << signature;
        QTest::newRow("number") << Change::Number << signature;
        QTest::newRow("issue date") << Change::IssueDate << signature;
        QTest::newRow("printed at") << Change::PrintedAt << signature;
        QTest::newRow("content digest") << Change::Digest << signature;
        QTest::newRow("history link") << Change::LinkSeq << signature;
        QTest::newRow("signature") << Change::Signature << signature;
        QTest::newRow("institution") << Change::Institution << signature;
    }

    // One character changed anywhere: the signature no longer holds.
    void aChangedCodeIsRefused()
    {
        QFETCH(Change, change);
        QFETCH(QString, reason);
        IssueStatement statement = *IssueStatement::parse(m_code);
        switch (change) {
        case Change::None: break;
        case Change::Kind: statement.kind = "03"; break;
        case Change::Number: statement.number = "2026-0042"; break;
        case Change::IssueDate: statement.issueDate = "2026-12-03"; break;
        case Change::PrintedAt: statement.printedAt = "2026-12-13 10:16:00"; break;
        case Change::Digest: statement.contentDigest[0] = char(statement.contentDigest.at(0) ^ 1); break;
        case Change::LinkSeq: statement.linkSeq += 1; break;
        case Change::Signature: statement.signature[10] = char(statement.signature.at(10) ^ 1); break;
        case Change::Institution: statement.institution = "99999999"; break;
        }
        const CertificateCheck check = Verification::CheckText(statement.text(), m_key, false);
        QVERIFY(!check.trusted());
        QVERIFY2(check.refusals.join("\n").contains(reason), qPrintable(check.refusals.join("\n")));
    }

    // A code whose text no longer reads as one: refused before any signature is looked at.
    void aDamagedCodeIsRefused()
    {
        for (const QString &text : {m_code.left(m_code.size() - 1) + "1", m_code + "/X", QString("QAM1/1/02"), QString("hello")}) {
            const CertificateCheck check = Verification::CheckText(text, m_key, false);
            QVERIFY(!check.trusted());
            QVERIFY2(!check.refusals.isEmpty(), qPrintable(text));
        }
    }

    void anotherKeysSignatureIsRefused()
    {
        QTemporaryDir other;
        const QString root = ClinicPaths::root();
        ClinicPaths::setRoot(other.path());
        QCOMPARE(ClinicKey::Init(Setup::text(Setup::InstitutionNumber), QStringLiteral("다른의원")), QString());
        IssueStatement forged = *IssueStatement::parse(m_code);
        forged.signature = ClinicKey::Sign(forged.signedPart());
        ClinicPaths::setRoot(root);
        QVERIFY(forged.signature.size() == 64);
        const CertificateCheck check = Verification::CheckText(forged.text(), m_key, true);
        QVERIFY(!check.trusted());
        QVERIFY2(check.refusals.join("\n").contains("서명이 맞지 않습니다"), qPrintable(check.refusals.join("\n")));
    }

    // A short code's signature characters belong to one print: put with another certificate's number, refused.
    void aShortCodeOfAnotherCertificateIsRefused()
    {
        store("2026-0043", QStringLiteral("김영희"), QStringLiteral("요통"));
        const IssueStatement other = *IssueStatement::parse(codeOn(print("2026-0043")));
        const IssueStatement mine = *IssueStatement::parse(m_code);
        QVERIFY(Verification::CheckText(mine.shortCode(), m_key, true).trusted());
        const QString reused = QStringLiteral("02-2026-0043-") + mine.shortCode().right(8);
        const CertificateCheck check = Verification::CheckText(reused, m_key, true);
        QVERIFY(!check.trusted());
        QVERIFY2(check.refusals.join("\n").contains("그 확인 코드로 출력한 기록이 없습니다"), qPrintable(check.refusals.join("\n")));
        QVERIFY(Verification::CheckText(other.shortCode(), m_key, true).trusted());
        // Offline, a short code proves nothing: it is checked where the records are.
        QVERIFY(Verification::CheckText(mine.shortCode(), m_key, false).refusals.join("").contains("진료실에서만"));
    }

    // The certificate edited after it was printed: the code still holds, the content no longer matches.
    void anEditedCertificateNoLongerMatches()
    {
        store("2026-0044", QStringLiteral("이민수"), QStringLiteral("급성 위염"));
        const QString code = codeOn(print("2026-0044"));
        QVERIFY(Verification::CheckText(code, m_key, true).trusted());
        QCOMPARE(execute("update diagnose set tt3 = ? where [key] = '2026004402'", {QStringLiteral("위암")}), 1);
        CertificateCheck check = Verification::CheckText(code, m_key, true);
        QVERIFY(check.signatureHolds);
        QVERIFY(!check.trusted());
        QVERIFY2(check.refusals.join("\n").contains("내용이 바뀌었습니다"), qPrintable(check.refusals.join("\n")));
        QCOMPARE(execute("delete from diagnose where [key] = '2026004402'"), 1);
        check = Verification::CheckText(code, m_key, true);
        QVERIFY2(check.refusals.join("\n").contains("저장된 증명서가 없습니다"), qPrintable(check.refusals.join("\n")));
    }

    // A certificate printed again says what it is, by its content when it was first handed out.
    void reprintsAreMarked()
    {
        store("2026-0046", QStringLiteral("최수진"), QStringLiteral("편도염"));
        const QStringList steps{"first print", "printed again", "after an edit", "again after the edit"};
        const QStringList marks{"", "재발급", "정정 발급", "정정 발급"};
        for (int step = 0; step < steps.size(); ++step) {
            if (step == 2)
                QCOMPARE(execute("update diagnose set tt3 = ? where [key] = '2026004602'", {QStringLiteral("급성 편도염")}), 1);
            const QString pdf = print("2026-0046");
            const ArchivedCopy last = Archive::CopiesOfCertificate("02", "2026-0046").constLast();
            QVERIFY2(last.issueMark == marks.at(step), qPrintable(steps.at(step) + ": " + last.issueMark));
            QProcess text;
            text.start("pdftotext", {pdf, "-"});
            QVERIFY(text.waitForFinished(20000));
            const QString words = QString::fromUtf8(text.readAllStandardOutput());
            const QString note = marks.at(step) + u' ' + last.printedAt.left(10);
            QVERIFY2(marks.at(step).isEmpty() ? !words.contains(QStringLiteral("발급 2026")) : words.contains(note),
                     qPrintable(steps.at(step) + ": " + words.left(200)));
        }
    }

    // The digest reads every stored value, and only those: a column added later, empty, leaves it as it was.
    void theDigestFollowsTheStoredValues()
    {
        store("2026-0045", QStringLiteral("박철수"), QStringLiteral("감기"));
        const QByteArray digest = StoredCertificateDigest("02", "2026-0045");
        QCOMPARE(digest.size(), 32);
        QCOMPARE(StoredCertificateDigest("02", "20260045"), digest);
        QVERIFY(execute("alter table diagnose add column laterfield text") >= 0);
        QCOMPARE(StoredCertificateDigest("02", "2026-0045"), digest);
        QCOMPARE(execute("update diagnose set tt3 = ? where [key] = '2026004502'", {QStringLiteral("독감")}), 1);
        QVERIFY(StoredCertificateDigest("02", "2026-0045") != digest);
        QCOMPARE(StoredCertificateDigest("02", "2026-0999"), QByteArray());
    }
};

QTEST_MAIN(TestVerificationCode)
#include "tst_verificationcode.moc"
