/*
 * Maps a two-digit certificate kind code to the name the documents use.
 */
#include "CertificateKinds.h"

#include <QHash>

namespace qam {

QString certificateKindName(const QString &kind)
{
    // Built once on the first call and shared by later calls; codes 00 to 19 have one entry each.
    static const QHash<QString, QString> names{
        {QStringLiteral("00"), QStringLiteral("진료소견서")},
        {QStringLiteral("01"), QStringLiteral("진료의뢰서")},
        {QStringLiteral("02"), QStringLiteral("일반진단서")},
        {QStringLiteral("03"), QStringLiteral("상해진단서")},
        {QStringLiteral("04"), QStringLiteral("사망진단서")},
        {QStringLiteral("05"), QStringLiteral("출생증명서")},
        {QStringLiteral("06"), QStringLiteral("건강진단서")},
        {QStringLiteral("07"), QStringLiteral("사산증명서")},
        {QStringLiteral("08"), QStringLiteral("병사용진단서")},
        {QStringLiteral("09"), QStringLiteral("심신장애자진단서(청각,음성,언어,평형기능장애)")},
        {QStringLiteral("10"), QStringLiteral("수술기록부")},
        {QStringLiteral("11"), QStringLiteral("후유장애진단서")},
        {QStringLiteral("12"), QStringLiteral("입.퇴원확인서")},
        {QStringLiteral("13"), QStringLiteral("정신과 챠트")},
        {QStringLiteral("14"), QStringLiteral("진료확인서")},
        {QStringLiteral("15"), QStringLiteral("영문진단서")},
        {QStringLiteral("16"), QStringLiteral("영문진단서 II")},
        {QStringLiteral("17"), QStringLiteral("진료의뢰서(의료보호)")},
        {QStringLiteral("18"), QStringLiteral("예방접종 확인서")},
        {QStringLiteral("19"), QStringLiteral("심신장애자진단서(시력장애)")},
    };
    // An unknown code comes back as itself, so "20" gives "20". The match is exact, so " 02" with
    // a leading space is not found either.
    return names.value(kind, kind);
}

} // namespace qam
