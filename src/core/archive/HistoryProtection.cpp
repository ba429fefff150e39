/*
 * On a clinic whose database is on a server, makes sure both history tables exist, then hands them
 * to MakeTablesInsertOnly under the admin connection. A clinic on files only gets back an
 * explanation, and nothing is changed.
 */
#include "HistoryProtection.h"

#include "CertificateArchive.h"
#include "CertificateEvents.h"
#include "core/Setup.h"
#include "data/engine/Database.h"
#include "data/engine/DatabaseServer.h"
#include "data/migration/InsertOnlyTables.h"

namespace qam::Archive {

QString ProtectHistoryOnServer(const QString &adminConnection, QString *programRole)
{
    if (!DatabaseServer::isServer())
        return QStringLiteral("이 진료실은 서버를 쓰지 않습니다: 파일의 발급 이력은 그 폴더를 쓸 수 있는 계정이면 고칠 수 있습니다.");
    Database db;
    // Each step runs only if the one before succeeded; the first failure leaves `made` false, and
    // the database's error gives the reason.
    const bool made = db.open(DiagnoseDb(), Database::Mode::ReadWrite) && db.beginTransaction(true) && EnsureTable(db)
                      && CertificateEvents::EnsureTable(db) && db.commit();
    if (!made)
        return QStringLiteral("발급 이력 표를 만들 수 없습니다: %1").arg(db.error().description);
    // The program's own connection is closed before the tables are restricted through other
    // connections.
    db.close();
    return MakeTablesInsertOnly(DatabaseServer::connection(), adminConnection, DatabaseServer::schemaFor(DiagnoseDb()),
                                {QStringLiteral("certarchive"), CertificateEvents::tableName}, programRole);
}

} // namespace qam::Archive
