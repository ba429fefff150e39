#include "framework/widgets/DateField.h"
#include "framework/widgets/MaskedField.h"
#include "CertificateTestSupport.h"
#include "KindWindows.h"
#include "support/DemoFixture.h"
#include "support/ScriptedMessages.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <memory>

using namespace qam;
using namespace certificatetest;

// Every field of a grid kind filled to its longest: what the user could type is stored without a refusal and
// printed. With QAM_KEEP_PRINTS set to a folder, the PDFs are copied there to be looked at.
class TestLongestFields : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;
    QString file(const QString &relative) const { return m_clinic.file(relative); }


private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
    }

    void everyFieldAtItsLongest_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"03", "08", "09", "12", "13", "14", "15", "16", "17", "18", "19"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void everyFieldAtItsLongest()
    {
        QFETCH(QString, kind);
        const QString chart = row(file("db/Person.mdb"), "select code from person where gb1 = 2 limit 1").value("code").toString();
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        messages.allowUnexpected();
        std::unique_ptr<CertificateWindow> window(openKind(kind));
        showActive(*window);
        window->ResetCertificateWindow();
        window->chartField()->setText(chart); // as typed: not every kind takes the main menu's chart number
        window->chartEntered();
        const QString yearNumber = window->yearNumberField()->value();
        QString longest;
        while (longest.size() < 100)
            longest += QStringLiteral("가나다라마바사아자차카타파하");
        // Typed text stops at its column's width; a text the program puts in is cut there too.
        for (QLineEdit *edit : window->findChildren<QLineEdit *>()) {
            // The fee charged is the print's, not the certificate's: it keeps its usual item.
            if (edit == window->chartField() || edit == window->feeBox->lineEdit() || qobject_cast<MaskedField *>(edit)
                || qobject_cast<DateField *>(edit->parentWidget())
                || !edit->isVisibleTo(window.get()) || edit->isReadOnly())
                continue;
            edit->setText(longest); // a stored field keeps what its column holds; the others print it all
            QVERIFY(!edit->text().isEmpty());
        }
        for (Sheet *grid : std::as_const(window->DiagSheet))
            for (int row = 1; row <= grid->maxRows(); ++row)
                for (int col = 1; col <= grid->maxCols(); ++col)
                    if (!grid->format(col, row).locked)
                        grid->setText(col, row, longest);

        if (!window->kindDeclaration().savedMessage.isEmpty())
            messages.expect(window->kindDeclaration().savedMessage);
        messages.expect("출력", MessageAnswer::Yes);
        QTest::keyClick(window.get(), Qt::Key_Insert);
        // A record kept per patient is stored under its chart number.
        const QString key = kind == "13" ? chart + kind : yearNumber + kind;
        const QVariantMap stored = row(file("db/Diagnose.mdb"), "select * from diagnose where [key] = ?", {key});
        QVERIFY2(!stored.isEmpty(), qPrintable(messages.texts().join('\n')));
        QCOMPARE(printer.files.size(), 1);
        QVERIFY(pdfText(printer.files.first()).contains(QStringLiteral("가나다라")));
        QVERIFY(keepPrint(printer.files.first(), "longest" + kind + ".pdf"));
    }
};

QTEST_MAIN(TestLongestFields)
#include "tst_longestfields.moc"
