// Long read-only lists shown in their grids, beside a careful floor: the same rows read through one prepared
// SQLite statement into a plain table model shown in a new view of the same size.
// The general certificate window's issued list at 55,000 and 200,000 certificates runs on private copies of the
// large clinic (its certificate database trimmed or grown to that many general certificates); the appointment
// tab's patient finder runs on the large clinic itself.
#include "LargeClinic.h"

#include "certificates/FrmDiagnose2.h"
#include "data/engine/ClinicPaths.h"
#include "framework/certificate/IssuedListPanel.h"
#include "framework/sheet/SheetView.h"
#include "search/frmList.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int generalCertificates55k = 55000;
constexpr int generalCertificates200k = 200000;
const char generalKind[] = "02";

bool exec(sqlite3 *db, const QString &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(sql), error);
    sqlite3_free(error);
    return false;
}

int generalCount(sqlite3 *db)
{
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "select count(*) from diagnose where sw = '02'", -1, &stmt, nullptr);
    const int count = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    return count;
}

// Brings the general certificates of a copied certificate database to `wanted`: the newest ones go, or copies of
// the existing ones are added ten, twenty, ... years earlier (the same serials, so every key stays unique).
bool setGeneralCount(const QString &file, int wanted)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    bool ok = exec(db, QStringLiteral("begin"));
    const int present = generalCount(db);
    if (present > wanted)
        ok = ok && exec(db, QStringLiteral("delete from diagnose where rowid in (select rowid from diagnose where sw = '02' "
                                           "order by [key] desc limit %1)").arg(present - wanted));
    for (int shift = 10; ok && generalCount(db) < wanted; shift += 10) {
        const int missing = wanted - generalCount(db);
        ok = exec(db, QStringLiteral("create temp table shifted as select * from diagnose where sw = '02' and yy >= '2017' "
                                     "order by [key] limit %1").arg(missing))
             && exec(db, QStringLiteral("update shifted set yy = cast(yy - %1 as text), "
                                        "[key] = cast(yy - %1 as text) || substr([key], 5), "
                                        "tt43 = cast(substr(tt43, 1, 4) - %1 as text) || substr(tt43, 5)").arg(shift))
             && exec(db, QStringLiteral("insert into diagnose select * from shifted"))
             && exec(db, QStringLiteral("drop table shifted"));
    }
    ok = ok && exec(db, QStringLiteral("commit"));
    sqlite3_close(db);
    return ok;
}

// A clinic of its own for a list size: the large clinic's settings, layouts and databases, with a certificate
// database holding `generalCertificates` general certificates. Made once; the large clinic is left as it is.
QString privateClinic(int generalCertificates)
{
    const QString folder = QStringLiteral("%1-lists-%2").arg(bench::largeClinicRoot()).arg(generalCertificates);
    const QString marker = QDir(folder).filePath(QStringLiteral("ready"));
    if (QFile::exists(marker))
        return folder;
    std::fprintf(stderr, "Making %s ...\n", qPrintable(folder));
    const QString source = bench::largeClinicRoot();
    const QString command = QStringLiteral("rm -rf '%1' && mkdir -p '%1/chart' && cp -r '%2/setup.mdb' '%2/ss_tab' "
                                           "'%2/pictures' '%2/db' '%1/'")
                                .arg(folder, source);
    if (std::system(command.toLocal8Bit().constData()) != 0
        || !setGeneralCount(QDir(folder).filePath(QStringLiteral("db/Diagnose.mdb")), generalCertificates)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
        std::exit(1);
    }
    QFile(marker).open(QIODevice::WriteOnly);
    return folder;
}

// The general certificate window's "List" tab shown, as a user opens it: the list read, put in its grid and
// painted. The window stays open; each run makes the list due again and shows the tab anew.
void issuedListProgram(benchmark::State &state, int generalCertificates)
{
    qam::ClinicPaths::setRoot(privateClinic(generalCertificates));
    qam::FrmDiagnose2 window;
    window.show();
    QWidget *list = window.SSTab1->widget(1);
    for (auto _ : state) {
        window.SSTab1->setCurrentIndex(0);
        window.issued()->LoadIssuedList(QString::fromLatin1(generalKind));
        window.SSTab1->setCurrentIndex(1);
        list->repaint();
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = qobject_cast<QTableView *>(list)->model()->rowCount();
    qam::ClinicPaths::setRoot(bench::largeClinicRoot());
}

// A plain table model over rows of texts: what a careful programmer shows a read-only list with.
class PlainRowsModel : public QAbstractTableModel {
public:
    PlainRowsModel(QVector<QStringList> rows, int columns) : m_rows(std::move(rows)), m_columns(columns) {}
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_columns; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return m_rows.at(index.row()).value(index.column());
    }

private:
    QVector<QStringList> m_rows;
    int m_columns;
};

// One statement prepared on a connection kept open, reset and re-bound for each run.
class PreparedRead {
public:
    PreparedRead(const QString &file, const char *sql)
    {
        sqlite3_open_v2(file.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_prepare_v2(m_db, sql, -1, &m_stmt, nullptr);
    }
    ~PreparedRead()
    {
        sqlite3_finalize(m_stmt);
        sqlite3_close(m_db);
    }
    // Every column of every row, as texts.
    QVector<QStringList> rows(const char *value)
    {
        sqlite3_reset(m_stmt);
        sqlite3_bind_text(m_stmt, 1, value, -1, SQLITE_STATIC);
        QVector<QStringList> rows;
        const int columns = sqlite3_column_count(m_stmt);
        while (sqlite3_step(m_stmt) == SQLITE_ROW) {
            QStringList row;
            row.reserve(columns);
            for (int c = 0; c < columns; ++c)
                row.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, c)),
                                             sqlite3_column_bytes(m_stmt, c)));
            rows.append(std::move(row));
        }
        return rows;
    }

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
};

// The rows shown in a new view of the given size, painted.
void showInNewView(QVector<QStringList> rows, int columns, const QSize &size)
{
    PlainRowsModel model(std::move(rows), columns);
    QTableView view;
    view.resize(size);
    view.setModel(&model);
    view.show();
    view.repaint();
    QCoreApplication::processEvents();
}

QSize issuedListSize()
{
    static const QSize size = [] {
        qam::FrmDiagnose2 window;
        return window.SSTab1->widget(1)->size();
    }();
    return size;
}

void issuedListFloor(benchmark::State &state, int generalCertificates)
{
    const QString clinic = privateClinic(generalCertificates);
    const QSize size = issuedListSize();
    PreparedRead read(QDir(clinic).filePath(QStringLiteral("db/Diagnose.mdb")),
                      "SELECT tt43, tt10, tt2, yy || '-' || [no] FROM diagnose WHERE sw = ? ORDER BY tt10");
    qsizetype shown = 0;
    for (auto _ : state) {
        QVector<QStringList> rows = read.rows(generalKind);
        shown = rows.size();
        showInNewView(std::move(rows), 5, size);
    }
    state.counters["rows"] = double(shown);
}

// The appointment tab's patient finder: every patient whose name holds "김" (a sixth of the clinic) into its grid.
void appointmentFinderProgram(benchmark::State &state)
{
    qam::frmList window;
    window.show();
    window.SSTab1->setCurrentIndex(2);
    for (auto _ : state) {
        window.NmText1[1]->setText(QStringLiteral("김"));
        window.FindAppointmentPatient(1);
        window.NmSpread->repaint();
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = window.NmSpread->model()->rowCount();
}

void appointmentFinderFloor(benchmark::State &state)
{
    QSize size;
    {
        qam::frmList window;
        size = window.NmSpread->size();
    }
    PreparedRead read(bench::localPath(QStringLiteral("db/Person.mdb")),
                      "SELECT code,nm,id,pnm5,pid,tel,addr1 || ' ' || addr2 FROM person WHERE nm LIKE ? ESCAPE '\\' ORDER BY nm");
    qsizetype shown = 0;
    for (auto _ : state) {
        QVector<QStringList> rows = read.rows("%김%");
        shown = rows.size();
        showInNewView(std::move(rows), 7, size);
    }
    state.counters["rows"] = double(shown);
}

} // namespace

BENCHMARK_CAPTURE(issuedListProgram, 55k, generalCertificates55k)->Name("Pair/IssuedList55k/program")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(issuedListFloor, 55k, generalCertificates55k)->Name("Pair/IssuedList55k/floor")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(issuedListProgram, 200k, generalCertificates200k)->Name("Pair/IssuedList200k/program")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(issuedListFloor, 200k, generalCertificates200k)->Name("Pair/IssuedList200k/floor")->Unit(benchmark::kMillisecond);
BENCHMARK(appointmentFinderProgram)->Name("Pair/AppointmentFinder/program")->Unit(benchmark::kMillisecond);
BENCHMARK(appointmentFinderFloor)->Name("Pair/AppointmentFinder/floor")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::runOnLargeClinic(argc, argv);
}
