// The windows of the main menu, and the modal windows the certificate windows open. Each window adds its line
// here when it is built.
#include "WindowRegistry.h"
#include "certificates/FrmDiagnose0.h"
#include "certificates/FrmDiagnose1.h"
#include "certificates/FrmDiagnose2.h"
#include "certificates/FrmDiagnose3.h"
#include "certificates/FrmDiagnose4.h"
#include "certificates/FrmDiagnose5.h"
#include "certificates/FrmDiagnose6.h"
#include "certificates/FrmDiagnose7.h"
#include "certificates/FrmDiagnose8.h"
#include "certificates/FrmDiagnose9.h"
#include "certificates/FrmDiagnose10.h"
#include "certificates/FrmDiagnose11.h"
#include "certificates/FrmDiagnose12.h"
#include "certificates/FrmDiagnose13.h"
#include "certificates/FrmDiagnose14.h"
#include "certificates/FrmDiagnose15.h"
#include "certificates/FrmDiagnose16.h"
#include "certificates/FrmDIagnose17.h"
#include "certificates/FrmEyesight.h"
#include "codedata/frmdata.h"
#include "framework/seams/Modals.h"
#include "ledger/IssueLedgerWindow.h"
#include "search/frmList.h"
#include "vaccination/FrmVaccine.h"
#include "vaccination/frmVaccine_Book.h"

namespace qam {

// Each lambda builds its window only when WindowRegistry::show first asks for that index; add()
// inserts into a hash, so registering an index again would replace its earlier factory.
void registerMenuWindows(WindowRegistry &registry)
{
    // Indices 0 to 17 are the certificate windows of the same number; index 17 uses the class
    // spelled FrmDIagnose17, as its header is.
    registry.add(0, [] { return new FrmDiagnose0; });
    registry.add(1, [] { return new FrmDiagnose1; });
    registry.add(2, [] { return new FrmDiagnose2; });
    registry.add(3, [] { return new FrmDiagnose3; });
    registry.add(4, [] { return new FrmDiagnose4; });
    registry.add(5, [] { return new FrmDiagnose5; });
    registry.add(6, [] { return new FrmDiagnose6; });
    registry.add(7, [] { return new FrmDiagnose7; });
    registry.add(8, [] { return new FrmDiagnose8; });
    registry.add(9, [] { return new FrmDiagnose9; });
    registry.add(10, [] { return new FrmDiagnose10; });
    registry.add(11, [] { return new FrmDiagnose11; });
    registry.add(12, [] { return new FrmDiagnose12; });
    registry.add(13, [] { return new FrmDiagnose13; });
    registry.add(14, [] { return new FrmDiagnose14; });
    registry.add(15, [] { return new FrmDiagnose15; });
    registry.add(16, [] { return new FrmDiagnose16; });
    registry.add(17, [] { return new FrmDIagnose17; });
    // Indices 18 to 21 are the vaccination, eyesight, vaccination book and issue ledger windows,
    // in that order.
    registry.add(18, [] { return new FrmVaccine; });
    registry.add(19, [] { return new FrmEyesight; });
    registry.add(20, [] { return new frmVaccine_Book; });
    registry.add(21, [] { return new IssueLedgerWindow; });
    // The modal openers are registered in the same call, so that asking for ModalWindow::CodeData
    // or ModalWindow::PatientSearch runs openCodeDataWindow or openPatientSearch.
    registerModalOpener(ModalWindow::CodeData, openCodeDataWindow);
    registerModalOpener(ModalWindow::PatientSearch, openPatientSearch);
}

} // namespace qam
