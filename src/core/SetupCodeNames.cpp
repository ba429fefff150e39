/*
 * Maps a setup code to its Korean label by a linear search of a fixed table of named codes. Any
 * code the table lacks falls back to the database settings' labels.
 */
#include "SetupCodeNames.h"

#include "DatabaseCheck.h"
#include "Setup.h"

namespace qam {

namespace {
struct NamedCode {
    int code;
    const char *name;
};

constexpr NamedCode namedCodes[] = {
    {Setup::InstitutionNumber, "요양기관 번호"},
    {Setup::LicenceNumber, "의사 면허번호"},
    {Setup::BusinessNumber, "사업자 등록번호"},
    {Setup::SpecialistNumber, "전문의 번호"},
    {Setup::InstitutionName, "요양기관 명칭"},
    {Setup::Address1, "주소"},
    {Setup::Address2, "주소 (나머지)"},
    {Setup::Telephone, "전화와 팩스"},
    {Setup::DoctorName, "의사 성명"},
    {Setup::Department, "진료과목"},
    {Setup::InstitutionKind, "요양기관 종별"},
    {Setup::HistoryStart, "진료 이력 시작일"},
    {Setup::DatabaseServerCode, "데이타베이스 서버"},
    {Setup::ArchiveFolderCode, "인쇄본 보관 폴더"},
    {Setup::PrintPreviewCode, "출력 전 미리보기 (1: 늘)"},
    {Setup::StaffSignInCode, "직원 로그인 (1: 사용)"},
    {Setup::StaffIdleMinutesCode, "직원 자동 로그아웃 (분, 0: 안 함)"},
};
} // namespace

QString SetupCodeName(int code)
{
    // The first entry with the code wins, so a code listed twice shows only its earlier name.
    for (const NamedCode &named : namedCodes)
        if (named.code == code)
            return QString::fromUtf8(named.name);
    // Any code missing from the table, PostDbCode or PersonDbCode among them, is left to
    // DatabaseSettingLabel, which alone decides whether it has a name.
    return DatabaseSettingLabel(code);
}

} // namespace qam
