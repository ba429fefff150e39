// A grid or print layout file of the clinic that cannot be read is named to the user in one Korean message, and
// the window still opens (with a bare grid).
#include "certificates/FrmDiagnose2.h"
#include "codedata/DiseaseFinder.h"
#include "codedata/DiseaseTab.h"
#include "codedata/frmdata.h"
#include "core/CodePick.h"
#include "framework/sheet/Sheet.h"
#include "search/frmList.h"
#include "support/DemoFixture.h"
#include "support/ScriptedMessages.h"

#include <QFile>
#include <QTest>

#include <memory>

using namespace qam;

namespace {
enum class Window { PatientSearch, CodeData, Certificate };

// Replaces a layout file of the clinic with broken text for its lifetime.
class BrokenLayout {
public:
    BrokenLayout(const QString &path, const QByteArray &text) : m_path(path)
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            m_original = file.readAll();
        write(text);
    }
    ~BrokenLayout() { write(m_original); }
    bool holds(const QByteArray &text) const
    {
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) && file.readAll() == text;
    }

private:
    void write(const QByteArray &text) const
    {
        QFile file(m_path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(text);
    }
    QString m_path;
    QByteArray m_original;
};

std::unique_ptr<QWidget> openWindow(Window kind)
{
    ClearCodePick();
    std::unique_ptr<QWidget> window;
    switch (kind) {
    case Window::PatientSearch:
        handOff().ListStartTab = 3;
        window = std::make_unique<frmList>();
        break;
    case Window::CodeData: {
        auto codeData = std::make_unique<frmdata>();
        codeData->setProgramEnd([] {});
        window = std::move(codeData);
        break;
    }
    case Window::Certificate:
        window = std::make_unique<FrmDiagnose2>();
        break;
    }
    window->show();
    return window;
}

// The grid the broken file lays out still has the columns the window writes.
int columnsOf(QWidget *window, Window kind, const QString &file)
{
    if (kind == Window::PatientSearch) {
        auto *search = static_cast<frmList *>(window);
        return file == QLatin1String("listsp3.ss2") ? search->NmSheet.maxCols()
                                                    : search->ListSheet[file.mid(6, 1).toInt()]->maxCols();
    }
    if (kind == Window::CodeData)
        return static_cast<frmdata *>(window)->diseases()->finder().results.maxCols();
    return -1; // the certificate's sheets are laid out by the template
}
} // namespace

Q_DECLARE_METATYPE(Window)

class TestLayoutMessages : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
    }

    void aRefusedLayoutIsNamedOnce_data()
    {
        QTest::addColumn<Window>("window");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("columns"); // the bare grid's columns; -1 where the window has no grid of its own
        QTest::newRow("waiting list") << Window::PatientSearch << "listsp0.ss2" << 11;
        QTest::newRow("payments") << Window::PatientSearch << "listsp1.ss2" << 15;
        QTest::newRow("appointments") << Window::PatientSearch << "listsp2.ss2" << 9;
        QTest::newRow("patient finder and name index") << Window::PatientSearch << "listsp3.ss2" << 7;
        QTest::newRow("disease results of two tabs") << Window::CodeData << "datadis.ss2" << 5;
        QTest::newRow("issued certificates") << Window::Certificate << "diaglist.ss2" << -1;
        QTest::newRow("certificate print sheet") << Window::Certificate << "diagprint2.ss2" << -1;
    }
    void aRefusedLayoutIsNamedOnce()
    {
        QFETCH(Window, window);
        QFETCH(QString, file);
        QFETCH(int, columns);
        const QByteArray broken = "{\"format\": \"qam-sheet\", \"maxCols\": 1000}";
        BrokenLayout layout(m_clinic.file("ss_tab/" + file), broken);
        QVERIFY(layout.holds(broken));
        ScriptedMessages messages;
        messages.expect(file + QStringLiteral(" 파일을 읽을 수 없습니다: \"maxCols\" 값은 0부터 300까지의 정수여야 "
                                              "합니다."));
        const std::unique_ptr<QWidget> first = openWindow(window);
        QVERIFY(first->isVisible());
        QCOMPARE(columnsOf(first.get(), window, file), columns);
        // Opened again, the window says nothing more about the same file.
        const std::unique_ptr<QWidget> second = openWindow(window);
        QVERIFY(second->isVisible());
        QVERIFY(messages.allAnswered());
        QCOMPARE(messages.texts().size(), 1);
    }
};

QTEST_MAIN(TestLayoutMessages)
#include "tst_layoutmessages.moc"
