// The demo clinic's larger code tables: road-address post codes, insurers of every district, and fee items with
// their price generations. Made from the fictitious content's areas and a few word lists, from the seed.
#include "DemoGenerator.h"

#include "BulkWriter.h"
#include "DemoContent.h"
#include "data/catalogue/TableCatalogue.h"

#include <QSet>

namespace qam::demo {

namespace {
const char *const roads[] = {"중앙로", "시청로", "역전로", "공원로", "학교로", "문화로", "번영로", "평화로",
                             "희망로", "대학로", "산업로", "시장길", "강변로", "호수로", "새마을로", "동산길",
                             "은행나무길", "벚꽃길", "솔밭로", "한빛로", "세종로", "충무로", "을지로", "남부순환로"};

struct FeeFamily {
    const char *prefix;  // code prefix, 2 letters
    const char *nameKo;
    const char *nameEn;
    const char *unit;
    int cls, general, type; // Br1, Br3, Br4 positions
    double price;
};
const FeeFamily families[] = {
    {"AA", "진찰료", "Consultation", "1회", 2, 1, 1, 12000},
    {"AB", "입원료", "Hospitalization", "1일", 3, 2, 1, 45000},
    {"BA", "일반검사", "Laboratory Test", "1회", 13, 14, 1, 3500},
    {"BB", "기능검사", "Function Test", "1회", 14, 13, 1, 18000},
    {"HA", "영상진단", "Radiography", "1매", 15, 15, 1, 9000},
    {"HB", "초음파", "Ultrasonography", "1회", 19, 14, 1, 45000},
    {"KA", "처치", "Procedure", "1회", 11, 9, 1, 7500},
    {"MA", "물리치료", "Physical Therapy", "1회", 9, 7, 1, 4200},
    {"NA", "주사료", "Injection", "1회", 7, 5, 1, 2500},
    {"QA", "수술", "Operation", "1회", 12, 10, 1, 150000},
    {"RA", "내복약", "Oral Medication", "1정", 36, 3, 3, 120},
    {"RB", "외용약", "External Medication", "1g", 37, 4, 3, 800},
    {"RC", "주사약", "Injectable Drug", "1A", 38, 5, 4, 3500},
    {"TA", "치료재료", "Medical Supply", "1개", 42, 27, 7, 5000},
};
const char *const variantsKo[] = {"", " (소아)", " (편측)", " (양측)", " (1일 1회)", " (야간)", " (공휴일)", " 10mg",
                                  " 20mg", " 50mg", " (간단)", " (복잡)", " (재진)", " (초진)", " 2매", " 4매"};
const char *const variantsEn[] = {"", " (Child)", " (Unilateral)", " (Bilateral)", " (Once Daily)", " (Night)",
                                  " (Holiday)", " 10mg", " 20mg", " 50mg", " (Simple)", " (Complex)",
                                  " (Follow-up)", " (First Visit)", " 2 Films", " 4 Films"};
// Draws the generated rows from a stream of their own, so that adding code rows changes nothing else of the
// clinic a seed makes (its patients, visits and certificates).
class SideStream {
public:
    SideStream(std::mt19937 &rng, unsigned salt) : m_rng(rng), m_saved(rng)
    {
        std::mt19937 copy = rng;
        m_rng.seed(copy() ^ salt);
    }
    ~SideStream() { m_rng = m_saved; }

private:
    std::mt19937 &m_rng;
    std::mt19937 m_saved;
};
} // namespace

bool Generator::writeGeneratedPostCodes(BulkWriter &post)
{
    // Road addresses of every area: five-digit codes, the area's city and district, a road and a building number.
    const SideStream stream(m_rng, 0x504f5354);
    int serial = 0;
    for (const auto &area : ::demo::postCodes()) {
        const QStringList parts = utf(area.area).split(u' ');
        const QString district = parts.mid(0, 2).join(u' ');
        for (int i = 0; i < size.roadsPerArea; ++i) {
            const QString road = utf(roads[uniform(0, int(std::size(roads)) - 1)]);
            const QString address = district + u' ' + road
                                    + (chance(0.4) ? QStringLiteral(" %1번길 %2").arg(uniform(1, 60)).arg(uniform(1, 99))
                                                   : QStringLiteral(" %1").arg(uniform(1, 400)));
            const QString code = QString::number(10000 + serial);
            ++serial;
            if (!post.add({code, address, 0, 0, QStringLiteral(" "), i % 50 == 0 ? QStringLiteral("R%1").arg(serial) : QStringLiteral(" ")}))
                return fail(post.error());
        }
    }
    return true;
}

bool Generator::writeGeneratedInsurers(BulkWriter &johap)
{
    // Every district's branch of the national insurer (8 digits) and its medical-aid office (5 digits).
    const SideStream stream(m_rng, 0x4a4f4841);
    QSet<QString> districts;
    int serial = 0;
    for (const auto &area : ::demo::postCodes()) {
        const QStringList parts = utf(area.area).split(u' ');
        const QString district = parts.value(1);
        if (district.isEmpty() || districts.contains(parts.mid(0, 2).join(u' ')))
            continue;
        districts.insert(parts.mid(0, 2).join(u' '));
        ++serial;
        if (!johap.add({QStringLiteral("3%1").arg(serial * 131 % 9999999, 7, 10, QChar(u'0')), 3,
                        QStringLiteral("국민건강보험공단 %1지사").arg(district), 0, 0})
            || !johap.add({QStringLiteral("%1").arg(50000 + serial * 17 % 49999, 5, 10, QChar(u'0')), 2,
                           parts.value(0) + u' ' + district + QStringLiteral("청"), 0, 0}))
            return fail(johap.error());
    }
    return true;
}

bool Generator::writeGeneratedFeeItems(BulkWriter &medi)
{
    // Fee items of the families, each with up to five yearly price generations (the fifth the current one) and a
    // few of the clinic's own.
    const SideStream stream(m_rng, 0x4d454449);
    QSet<QString> codes;
    for (int n = 0; n < size.feeItems; ++n) {
        const FeeFamily &family = families[n % std::size(families)];
        const int variant = uniform(0, int(std::size(variantsKo)) - 1);
        const QString code = QStringLiteral("%1%2").arg(QString::fromLatin1(family.prefix)).arg(100000 + n, 6, 10, QChar(u'0'));
        if (codes.contains(code))
            continue;
        codes.insert(code);
        const QString nameKo = utf(family.nameKo) + QStringLiteral(" %1").arg(n / int(std::size(families)) + 1) + utf(variantsKo[variant]);
        const QString nameEn = QString::fromLatin1(family.nameEn) + QStringLiteral(" %1").arg(n / int(std::size(families)) + 1)
                               + QString::fromLatin1(variantsEn[variant]);
        const int generations = uniform(1, 5);
        const double base = family.price * (0.6 + 0.1 * uniform(0, 8));
        QVariantList row{code, utf(family.unit), family.cls, 0, family.general, family.type, 0, chance(0.03) ? 1 : 0, 0};
        // Generations 1..5: the last `generations` of them dated, a year apart, ending this year.
        for (int g = 1; g <= 5; ++g) {
            const bool dated = g > 5 - generations;
            const int year = today.year() - (5 - g);
            row << (dated ? QStringLiteral("%1%2").arg(year).arg(g == 5 ? QStringLiteral("0101") : QStringLiteral("0301"))
                          : QStringLiteral(" "))
                << (dated ? nameKo : QStringLiteral(" ")) << (dated ? nameEn : QStringLiteral(" "))
                << (dated ? code : QStringLiteral(" ")) << (dated ? std::round(base * (1 + 0.025 * g)) : 0.0);
        }
        if (!medi.add(row))
            return fail(medi.error());
    }
    return true;
}

QStringList Generator::generatedFeeColumns()
{
    QStringList columns{"Code", "Unit", "Br1", "Br2", "Br3", "Br4", "Br5", "tn1", "tn2"};
    for (int g = 1; g <= 5; ++g)
        columns << QStringLiteral("Jk%1").arg(g) << QStringLiteral("Nmk%1").arg(g) << QStringLiteral("Nme%1").arg(g)
                << QStringLiteral("YCode%1").arg(g) << QStringLiteral("price1%1").arg(g);
    return columns;
}

} // namespace qam::demo
