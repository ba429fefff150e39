#pragma once

// Helpers of the certificate window tests: a printer that keeps what it printed, PDF text, database rows.
#include "data/engine/Database.h"
#include "data/engine/Query.h"
#include "framework/seams/PrintTarget.h"
#include "framework/sheet/PrintDocument.h"
#include "framework/sheet/Sheet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRadioButton>
#include <QSet>
#include <QStyle>
#include <QTest>
#include <QVariantMap>

namespace certificatetest {

using namespace qam;

// Prints into PDF files and keeps the texts of every printed sheet.
// Passes a document on and keeps the texts of each sheet as it is drawn.
class RecordedDocument final : public PrintDocument {
public:
    RecordedDocument(PrintDocument &document, QList<QMap<QPair<int, int>, QString>> &pages)
        : m_document(document), m_pages(pages) {}
    int sheetCount() const override { return m_document.sheetCount(); }
    const Sheet &sheet(int index) override
    {
        const Sheet &sheet = m_document.sheet(index);
        QMap<QPair<int, int>, QString> texts;
        for (int row = 1; row <= sheet.maxRows(); ++row)
            for (int col = 1; col <= sheet.maxCols(); ++col)
                if (!sheet.text(col, row).isEmpty())
                    texts.insert({row, col}, sheet.text(col, row));
        if (index < m_recorded)
            m_pages[m_first + index] = texts; // asked again: the same page
        else {
            m_pages.append(texts);
            m_recorded = index + 1;
        }
        return sheet;
    }

private:
    PrintDocument &m_document;
    QList<QMap<QPair<int, int>, QString>> &m_pages;
    int m_first = int(m_pages.size());
    int m_recorded = 0;
};

class RecordingPrinter final : public PrintTarget {
public:
    explicit RecordingPrinter(const QString &folder) : m_pdf(folder) { setPrintTarget(this); }
    ~RecordingPrinter() override { setPrintTarget(nullptr); }
    // Each sheet of a document is recorded as one page (`printed`); the PDF holds the whole document.
    bool printDocument(PrintDocument &document, const PrintJob &job, QString *error) override
    {
        RecordedDocument recorded(document, printed);
        jobs.append(job);
        const bool ok = m_pdf.printDocument(recorded, job, error);
        files.append(m_pdf.lastFile());
        return ok;
    }
    QString cell(int row, int col, int job = -1) const { return printed.value(job < 0 ? printed.size() - 1 : job).value({row, col}); }
    QList<QMap<QPair<int, int>, QString>> printed;
    QList<PrintJob> jobs;
    QStringList files;

private:
    PdfFolderPrintTarget m_pdf;
};

// A grown-up man of the patient master with no vaccination on record.
inline QString unvaccinatedMan(const QString &personDb, const QString &vaccineDb)
{
    QSet<QString> vaccinated;
    Database vaccines;
    vaccines.open(vaccineDb, Database::Mode::ReadOnly);
    Query list(vaccines);
    if (list.exec("select distinct code from vac_list"))
        while (list.next())
            vaccinated.insert(list.text(0));
    Database persons;
    persons.open(personDb, Database::Mode::ReadOnly);
    Query men(persons);
    if (men.exec("select code from person where substr(id, 1, 2) < '70' and substr(id, 7, 1) = '1'"))
        while (men.next())
            if (!vaccinated.contains(men.text(0)))
                return men.text(0);
    return {};
}

// Types a text key by key, Korean included (QTest::keyClicks takes only ASCII).
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::KeyAction::Click, widget, Qt::Key_unknown, QString(c), {});
}

// With QAM_KEEP_PRINTS set to a folder, a printed PDF is copied there under `name` to be looked at.
inline bool keepPrint(const QString &file, const QString &name)
{
    const QString folder = qEnvironmentVariable("QAM_KEEP_PRINTS");
    if (folder.isEmpty())
        return true;
    QDir().mkpath(folder);
    QFile::remove(folder + u'/' + name);
    return QFile::copy(file, folder + u'/' + name);
}

inline QString pdfText(const QString &file)
{
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-enc", "UTF-8", "-layout", file, "-"});
    pdftotext.waitForFinished(20000);
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// Window shortcuts (Ins, F1, F12, ...) reach only the active window.
inline void showActive(QWidget &window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// The option and check boxes of a window whose caption, with the box before it, is wider than the control: each
// as "caption (needs N px, has M)".
inline QStringList clippedCaptions(QWidget &window)
{
    QStringList clipped;
    for (QAbstractButton *button : window.findChildren<QAbstractButton *>()) {
        const bool option = qobject_cast<QRadioButton *>(button) != nullptr;
        if ((!option && !qobject_cast<QCheckBox *>(button)) || button->text().isEmpty() || !button->isVisibleTo(&window))
            continue;
        const QStyle *style = button->style();
        const int box = option ? style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button)
                                     + style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button)
                               : style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button)
                                     + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
        const int needed = box + button->fontMetrics().horizontalAdvance(button->text());
        if (needed > button->width())
            clipped << QStringLiteral("%1 (needs %2 px, has %3)").arg(button->text()).arg(needed).arg(button->width());
    }
    return clipped;
}

inline QVariantMap row(const QString &file, const QString &sql, const QVariantList &values = {})
{
    Database db;
    db.open(file, Database::Mode::ReadOnly);
    Query query(db);
    QVariantMap result;
    if (query.exec(sql, values) && query.next())
        for (int i = 0; i < query.columnCount(); ++i)
            result.insert(query.columnName(i).toLower(), query.value(i));
    return result;
}

// Every row a query gives, each as `row` gives one.
inline QList<QVariantMap> rows(const QString &file, const QString &sql, const QVariantList &values = {})
{
    Database db;
    db.open(file, Database::Mode::ReadOnly);
    Query query(db);
    QList<QVariantMap> result;
    if (query.exec(sql, values))
        while (query.next()) {
            QVariantMap one;
            for (int i = 0; i < query.columnCount(); ++i)
                one.insert(query.columnName(i).toLower(), query.value(i));
            result.append(one);
        }
    return result;
}

// A mother on the clinic's records whose insured person (the father) has a resident number of his own.
inline QString motherWithFather(const QString &personDb)
{
    return row(personDb, "select code from person where length(id) = 13 and length(pid) = 13 and id <> pid "
                         "order by code limit 1")
        .value("code")
        .toString();
}

// A stored certificate with the given columns, as another workstation or an older version left it.
inline bool insertCertificate(const QString &file, const QString &kind, const QString &yearNumber, const QString &chart,
                              const QVariantMap &columns)
{
    Database db;
    if (!db.open(file, Database::Mode::ReadWrite))
        return false;
    QString names = "[key],yy,[no],sw,tt10";
    QString marks = "?,?,?,?,?";
    QVariantList values{yearNumber + kind, yearNumber.left(4), yearNumber.mid(4), kind, chart};
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        names += "," + it.key();
        marks += ",?";
        values << it.value();
    }
    return db.execute(QStringLiteral("insert into diagnose (%1) values (%2)").arg(names, marks), values) == 1;
}

// Lets what the last key started finish: Enter in a cell editor is reported once the editor has closed, from the
// event loop.
inline void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Keys as a keyboard gives them to the focused widget, one per character; Hangul as an input method commits it.
// The first key on a grid opens its cell editor, which takes the rest.
inline void typeKeys(const QString &text)
{
    for (const QChar c : text) {
        QWidget *target = QApplication::focusWidget();
        if (!target)
            return;
        if (c.unicode() < 128 && c.isPrint())
            QTest::keyClick(target, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// A key pressed in the focused widget, and what it started finished.
inline void pressKeyInFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (QWidget *focus = QApplication::focusWidget())
        QTest::keyClick(focus, key, modifiers);
    settle();
}

} // namespace certificatetest
