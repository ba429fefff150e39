#pragma once

#include <QString>
#include <QTemporaryDir>

// A demo clinic in a temporary folder, generated as on 2026-12-12 10:00 (the clock stays there), with the clinic
// root and the configuration pointing at it.
class DemoFixture {
public:
    ~DemoFixture();
    bool create(QString *error);
    QString root() const { return m_dir.path(); }
    QString file(const QString &relative) const;
    // Copies the clinic's databases onto a database of the tests' server; false with the first problem in `error`.
    bool copyToServer(const QString &server, QString *error) const;

private:
    QTemporaryDir m_dir;
};
