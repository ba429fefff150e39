#pragma once

#include "certificates/FrmDIagnose17.h"
#include "certificates/FrmDiagnose12.h"
#include "certificates/FrmDiagnose13.h"
#include "certificates/FrmDiagnose14.h"
#include "certificates/FrmDiagnose15.h"
#include "certificates/FrmDiagnose16.h"
#include "certificates/FrmEyesight.h"
#include "certificates/FrmDiagnose3.h"
#include "certificates/FrmDiagnose8.h"
#include "certificates/FrmDiagnose9.h"
#include "vaccination/FrmVaccine.h"

namespace certificatetest {

// A new window of a kind, for tests that run the same steps over several kinds.
inline qam::CertificateWindow *openKind(const QString &kind)
{
    switch (kind.toInt()) {
    case 3: return new qam::FrmDiagnose3;
    case 8: return new qam::FrmDiagnose8;
    case 9: return new qam::FrmDiagnose9;
    case 12: return new qam::FrmDiagnose12;
    case 13: return new qam::FrmDiagnose13;
    case 14: return new qam::FrmDiagnose14;
    case 15: return new qam::FrmDiagnose15;
    case 16: return new qam::FrmDiagnose16;
    case 18: return new qam::FrmVaccine;
    case 19: return new qam::FrmEyesight;
    default: return new qam::FrmDIagnose17;
    }
}

} // namespace certificatetest
