#pragma once

#include <QString>

namespace qam {

// What the clinic calls the setting of a setup code, in Korean ("면허번호", "환자 자료 (PersonDb)"); empty for a
// code the program gives no meaning.
QString SetupCodeName(int code);

} // namespace qam
