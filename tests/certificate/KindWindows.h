/*
 * Maps each two-digit certificate kind to a new window of that kind, so that tests can run the
 * same steps over every kind. allKinds gives the codes in counting order, and openKind turns one
 * such code back into a number and constructs the matching window.
 */
#pragma once

#include "certificates/FrmDIagnose17.h"
#include "certificates/FrmDiagnose0.h"
#include "certificates/FrmDiagnose1.h"
#include "certificates/FrmDiagnose10.h"
#include "certificates/FrmDiagnose11.h"
#include "certificates/FrmDiagnose12.h"
#include "certificates/FrmDiagnose13.h"
#include "certificates/FrmDiagnose14.h"
#include "certificates/FrmDiagnose15.h"
#include "certificates/FrmDiagnose16.h"
#include "certificates/FrmDiagnose2.h"
#include "certificates/FrmDiagnose3.h"
#include "certificates/FrmDiagnose4.h"
#include "certificates/FrmDiagnose5.h"
#include "certificates/FrmDiagnose6.h"
#include "certificates/FrmDiagnose7.h"
#include "certificates/FrmDiagnose8.h"
#include "certificates/FrmDiagnose9.h"
#include "certificates/FrmEyesight.h"
#include "vaccination/FrmVaccine.h"

#include <QStringList>

namespace certificatetest {

// Every certificate kind the program issues, the vaccination certificate ("18") included.
inline QStringList allKinds()
{
    QStringList kinds;
    // Counts 0 through 19, so twenty codes, each zero-padded to two digits (7 becomes "07"); "17"
    // is among them and reaches openKind's default branch.
    for (int kind = 0; kind <= 19; ++kind)
        kinds.append(QStringLiteral("%1").arg(kind, 2, 10, QLatin1Char('0')));
    return kinds;
}

// A new window of a kind, for tests that run the same steps over several kinds.
inline qam::CertificateWindow *openKind(const QString &kind)
{
    // The caller owns the returned window. toInt gives 0 for text that is not a number, so such
    // text opens FrmDiagnose0.
    switch (kind.toInt()) {
    case 0: return new qam::FrmDiagnose0;
    case 1: return new qam::FrmDiagnose1;
    case 2: return new qam::FrmDiagnose2;
    case 3: return new qam::FrmDiagnose3;
    case 4: return new qam::FrmDiagnose4;
    case 5: return new qam::FrmDiagnose5;
    case 6: return new qam::FrmDiagnose6;
    case 7: return new qam::FrmDiagnose7;
    case 8: return new qam::FrmDiagnose8;
    case 9: return new qam::FrmDiagnose9;
    case 10: return new qam::FrmDiagnose10;
    case 11: return new qam::FrmDiagnose11;
    case 12: return new qam::FrmDiagnose12;
    case 13: return new qam::FrmDiagnose13;
    case 14: return new qam::FrmDiagnose14;
    case 15: return new qam::FrmDiagnose15;
    case 16: return new qam::FrmDiagnose16;
    case 18: return new qam::FrmVaccine;
    case 19: return new qam::FrmEyesight;
    // Kind 17 lands here, and so does any number without a case of its own, such as 20 or -1.
    default: return new qam::FrmDIagnose17;
    }
}

} // namespace certificatetest
