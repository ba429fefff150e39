#pragma once

#include "Statement.h"

#include <QByteArray>
#include <QVector>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace qam {

// A statement prepared on the clinic's PostgreSQL server, stepped like a SQLite one: the first step runs it
// with its bound values, later steps walk its rows. Internal to the engine (Statement holds one when its
// database is on the server).
class PgStatement {
public:
    PgStatement() = default;
    ~PgStatement();
    PgStatement(const PgStatement &) = delete;
    PgStatement &operator=(const PgStatement &) = delete;

    bool prepare(PGconn *connection, const QString &sql);
    bool bind(const QVariantList &values);
    Statement::Step step();
    void reset();

    int columnCount() const;
    bool writes() const { return m_writes; }
    QString columnName(int column) const;
    QVariant value(int column) const;
    QString text(int column, bool *isNull) const;
    bool isNull(int column) const;
    // Rows the last step of a write changed.
    qint64 changes() const { return m_changes; }

private:
    // The names of the statement's columns, learnt at the first look: from a row's result, or asked of the server
    // before the first row.
    const QStringList &columns() const;
    // The result's field of a column the reader counts ("*" brings the row number column, which it never sees).
    int resultColumn(int column) const;
    bool isNullAt(int field) const;
    QVariant valueAt(int field) const;

    PGconn *m_connection = nullptr;
    QByteArray m_name;
    int m_parameters = 0;
    mutable QStringList m_columns;
    mutable bool m_columnsKnown = false;
    mutable int m_hidden = -1; // the field of the row number column "*" brings, -1 when none is hidden
    bool m_writes = false;
    bool m_changesLayout = false; // CREATE, DROP, ALTER
    bool m_hidesRowid = false;
    QVector<QByteArray> m_values;
    QVector<bool> m_nulls;
    PGresult *m_result = nullptr;
    int m_row = -1;
    qint64 m_changes = 0;
};

} // namespace qam
