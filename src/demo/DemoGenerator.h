#pragma once

#include "DemoClinic.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QVector>
#include <functional>
#include <random>
#include <span>

namespace qam {
class Database;
}

namespace qam::demo {

struct Patient {
    QString code;
    QString name;
    QString id; // resident registration number, 13 digits
    QDate birth;
    bool male = true;
    QString tel;
    QString post;
    QString addr1;
    QString addr2;
    int insurer = 0;
    QString card;
    QString insuredName;
    QString insuredId;
    QVector<int> diseases; // indexes into the disease list: the patient's usual diagnoses
};

struct Visit {
    QDate date;
    QTime time;
    int patient = 0;
    int department = 1;
    int room = 1;
    int state = 9;      // 1 waiting ... 9 done
    bool firstVisit = false;
    bool hidden = false;
    qint32 total = 0;
};

// The state of one generation run, shared by the pieces that write each database.
class Generator {
public:
    Generator(const QString &root, const DemoSize &size, unsigned seed);
    bool run(QString *error);

    // Pieces, one per group of databases (DemoCodes.cpp, DemoPatients.cpp, DemoCharts.cpp).
    bool writeLayouts();
    bool writeSetup();
    bool writeCodeTables();
    bool writePatients();
    bool writeLists();
    bool writeCharts();
    bool writeCertificates();
    bool writeAppointments();
    bool writeVaccinations();
    bool writePictures();
    // The larger code tables (DemoCodeRows.cpp), written with the tables' other rows.
    bool writeGeneratedPostCodes(class BulkWriter &post);    // Code, Nm, tn1, tn2, tt1, tt2
    bool writeGeneratedInsurers(class BulkWriter &johap);    // Code, Gb, Nm, tn1, tn2
    bool writeGeneratedFeeItems(class BulkWriter &medi);     // generatedFeeColumns()
    static QStringList generatedFeeColumns();

    // Helpers.
    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_rng); }
    bool chance(double probability) { return std::uniform_real_distribution<double>(0, 1)(m_rng) < probability; }
    template <typename T> const T &pick(std::span<const T> items) { return items[uniform(0, int(items.size()) - 1)]; }
    QString digits(int count);
    QString koreanName(const QString &surname = {});
    QString residentNumber(const QDate &birth, bool male);
    bool isWorkingDay(const QDate &date) const;

    // The local file of a configured path ("c:\qam\db\Person.mdb").
    QString localPath(const QString &configured) const;
    // Creates the catalogued database `databaseName` at a configured path and fills it in one transaction.
    bool createAndFill(const QString &configured, const QString &databaseName, const std::function<bool(Database &)> &fill);
    bool fail(const QString &message);

    const QString root;
    const DemoSize size;
    const QDate today;
    std::mt19937 m_rng;
    QVector<Patient> patients;
    QVector<Visit> visits; // in date and time order
    QString error;
};

// The fictitious content's texts are UTF-8.
inline QString utf(const char *text)
{
    return QString::fromUtf8(text);
}

QString ymd(const QDate &date);       // "YYYYMMDD"
QString isoDate(const QDate &date);   // "YYYY-MM-DD"

} // namespace qam::demo
