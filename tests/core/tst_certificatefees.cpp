// The certificate fees: the notice's caps as the table starts, a fee above its cap never stored, and the fee of a
// print as the front desk chooses it (an item, further copies, free with a reason, an amount typed).
#include "core/Setup.h"
#include "core/fees/CertificateFees.h"
#include "support/DemoFixture.h"

#include <QTest>

using namespace qam;

class TestCertificateFees : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;

    // Reloads every fee on each call, so the checks after SaveFees read what was stored; nullopt
    // when no item has that kind and variant.
    static std::optional<CertificateFee> itemOf(const QString &kind, const QString &variant)
    {
        for (const CertificateFee &item : LoadCertificateFees())
            if (item.kind == kind && item.variant == variant)
                return item;
        return std::nullopt;
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
    }

    void theTableStartsAtTheNoticesCaps_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<qint64>("cap");
        // Each row names the item its kind and variant must find, and the cap it must start with.
        QTest::newRow("일반진단서") << "02" << "" << qint64(20000);
        QTest::newRow("건강진단서") << "06" << "" << qint64(20000);
        QTest::newRow("사망진단서") << "04" << "" << qint64(10000);
        QTest::newRow("사체검안서") << "04" << "검안서" << qint64(30000);
        QTest::newRow("상해진단서 3주 미만") << "03" << "" << qint64(100000);
        QTest::newRow("상해진단서 3주 이상") << "03" << "3주이상" << qint64(150000);
        QTest::newRow("병사용진단서") << "08" << "" << qint64(20000);
        QTest::newRow("장애진단서 신체") << "09" << "" << qint64(15000);
        QTest::newRow("장애진단서 정신") << "09" << "정신" << qint64(40000);
        QTest::newRow("입퇴원확인서") << "12" << "" << qint64(3000);
        QTest::newRow("진료확인서") << "14" << "" << qint64(3000);
        QTest::newRow("사본") << "**" << "사본" << qint64(1000);
        // A cap of -1 means the item has no cap.
        QTest::newRow("진료의뢰서: none") << "01" << "" << qint64(-1);
    }

    void theTableStartsAtTheNoticesCaps()
    {
        QFETCH(QString, kind);
        QFETCH(QString, variant);
        QFETCH(qint64, cap);
        const std::optional<CertificateFee> item = itemOf(kind, variant);
        QVERIFY(item);
        QCOMPARE(item->cap, cap);
        // The fee starts at the cap, or at 0 when there is none: std::max(-1, 0) gives 0.
        QCOMPARE(item->fee, std::max<qint64>(cap, 0));
    }

    void aFeeAboveItsCapIsNeverStored()
    {
        CertificateFee general = *itemOf("02", "");
        general.fee = 25000;
        QString error;
        // A nonzero result is a refusal, and its message writes both amounts with thousands
        // separators.
        QVERIFY(SaveFees({general}, &error) != 0);
        QCOMPARE(error, QStringLiteral("일반진단서의 수수료 25,000원이(가) 상한 20,000원을(를) 넘습니다."));
        // The refused fee left the stored 20,000 as it was.
        QCOMPARE(itemOf("02", "")->fee, qint64(20000));
        general.fee = 15000;
        CertificateFee referral = *itemOf("01", ""); // no cap: any fee
        referral.fee = 5000;
        // 15,000 is within the cap and 5,000 has no cap to pass, so both are stored.
        QCOMPARE(SaveFees({general, referral}, &error), 0);
        QCOMPARE(itemOf("02", "")->fee, qint64(15000));
        QCOMPARE(itemOf("01", "")->fee, qint64(5000));
        // Puts both fees back at their starting values so the other test functions see the table
        // as it began.
        general.fee = 20000;
        referral.fee = 0;
        QCOMPARE(SaveFees({general, referral}, &error), 0);
    }

    void aPrintIsChargedAsChosen_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("copies");
        // A fee of -1 means the choice must be refused; note is then only a part of the error,
        // otherwise it must equal the charged note.
        QTest::addColumn<qint64>("fee");   // -1: refused
        QTest::addColumn<QString>("note"); // or the refusal's words
        QTest::newRow("the usual item") << "02" << "20,000원 일반진단서" << 1 << qint64(20000) << "일반진단서";
        // Each copy after the first costs the copy item's 1,000: 20,000 + 2 × 1,000 = 22,000.
        QTest::newRow("three copies") << "02" << "20,000원 일반진단서" << 3 << qint64(22000) << "일반진단서";
        QTest::newRow("a variant") << "03" << "150,000원 상해진단서(3주 이상)" << 1 << qint64(150000) << "상해진단서(3주 이상)";
        // Free stays 0 whatever the number of copies, and the reason goes into the note.
        QTest::newRow("free, with its reason") << "02" << "무료 보훈대상" << 2 << qint64(0) << "무료: 보훈대상";
        QTest::newRow("free without a reason") << "02" << "무료" << 1 << qint64(-1) << "까닭";
        QTest::newRow("an amount typed") << "02" << "15,000원" << 1 << qint64(15000) << "직접 입력";
        // A typed amount is checked against the kind's cap like a chosen item.
        QTest::newRow("an amount above the cap") << "02" << "25000" << 1 << qint64(-1) << "상한 20,000원";
        // Kind 03 has caps of 100,000 and 150,000, and a typed amount is held only to the higher
        // one.
        QTest::newRow("above every variant's cap") << "03" << "160000" << 1 << qint64(-1) << "상한 150,000원";
        // With no cap for the kind, any typed amount is accepted.
        QTest::newRow("a kind without a cap") << "13" << "50000" << 1 << qint64(50000) << "직접 입력";
        QTest::newRow("what is not a fee") << "02" << "abc" << 1 << qint64(-1) << "알 수 없습니다";
    }

    void aPrintIsChargedAsChosen()
    {
        QFETCH(QString, kind);
        QFETCH(QString, choice);
        QFETCH(int, copies);
        QFETCH(qint64, fee);
        QFETCH(QString, note);
        QString error;
        const std::optional<ChargedFee> charged = ChargeFor(kind, choice, copies, &error);
        // On a refusal only the absence of a fee and the error's words are checked.
        if (fee < 0) {
            QVERIFY(!charged);
            QVERIFY2(error.contains(note), qPrintable(error));
            return;
        }
        // On success the error is printed in case the charge is unexpectedly missing.
        QVERIFY2(charged, qPrintable(error));
        QCOMPARE(charged->fee, fee);
        QCOMPARE(charged->note, note);
    }
};

QTEST_GUILESS_MAIN(TestCertificateFees)
#include "tst_certificatefees.moc"
