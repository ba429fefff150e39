// certificate_writer: one workstation issuing certificates as fast as it can, for the tests of several
// workstations on one clinic. Arguments: clinic root, server connection (empty: the clinic's files), how many,
// the kind, and a tag that goes into each certificate's chart column. Every save is reported on its own line
// ("<year-number> <chart>") once it has been stored, before the next one starts.
#include "core/RecordLayer.h"
#include "core/Setup.h"
#include "core/store/CertificateStore.h"
#include "data/catalogue/TableCatalogue.h"
#include "data/engine/ClinicPaths.h"
#include "data/engine/DatabaseServer.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace qam;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 6) {
        QTextStream(stderr) << "usage: certificate_writer ROOT SERVER COUNT KIND TAG" << Qt::endl;
        return 2;
    }
    ClinicPaths::setRoot(arguments.at(1));
    DatabaseServer::setConnection(arguments.at(2));
    Setup::setText(Setup::DiagnoseDbCode, QStringLiteral("c:\\qam\\db\\Diagnose.mdb"));
    const int count = arguments.at(3).toInt();
    const QString kind = arguments.at(4), tag = arguments.at(5);
    QTextStream out(stdout);
    for (int i = 1; i <= count; ++i) {
        const QString proposed = NextCertificateNumber(QStringLiteral("2026-12-13"), kind);
        ClearRecordBuffer(Table::Diagnose);
        const QString chart = QStringLiteral("%1-%2").arg(tag).arg(i);
        Buffer(Table::Diagnose).set(QStringLiteral("tt10"), chart);
        const CertificateSave saved = SaveCertificate(proposed, kind, true);
        if (saved.error != 0)
            return 1;
        out << saved.yearNumber << ' ' << chart << Qt::endl; // flushed: a report always follows its save
    }
    return 0;
}
