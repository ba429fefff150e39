#pragma once

#include <QDialog>
#include <functional>

class QProgressBar;
class QTabWidget;

namespace qam {

class DiseaseTab;
class FavouriteTab;
class FeeTab;
class HolidayTab;
class InsurerTab;
class OwnFeeTab;
class CertificateFeeTab;
class PostTab;

// The clinic's code data window: code tables on nine tabs. A window opens it to pick a post code (pick mode 1), an
// insurer (2), a disease (3) or a fee item (4); a double click on a found row hands its code and name back and
// closes it.
class frmdata : public QDialog {
    Q_OBJECT
public:
    explicit frmdata(QWidget *parent = nullptr);

    QTabWidget *SSTab1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    DiseaseTab *diseases() const { return m_diseases; }
    PostTab *postCodes() const { return m_postCodes; }
    InsurerTab *insurers() const { return m_insurers; }
    FeeTab *feeItems() const { return m_feeItems; }
    HolidayTab *holidays() const { return m_holidays; }
    OwnFeeTab *ownFees() const { return m_ownFees; }
    CertificateFeeTab *certificateFees() const { return m_certificateFees; }
    FavouriteTab *favouriteDiseases() const { return m_favouriteDiseases; }
    FavouriteTab *favouriteFees() const { return m_favouriteFees; }

    // What ending the whole program does; the default quits every event loop of the application.
    void setProgramEnd(std::function<void()> end) { m_endProgram = std::move(end); }
    void SSTab1_Click(int tab);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void activateByPickMode();
    void endProgram();
    void pick(const QString &code, const QString &name);

    DiseaseTab *m_diseases = nullptr;
    PostTab *m_postCodes = nullptr;
    InsurerTab *m_insurers = nullptr;
    FeeTab *m_feeItems = nullptr;
    HolidayTab *m_holidays = nullptr;
    OwnFeeTab *m_ownFees = nullptr;
    CertificateFeeTab *m_certificateFees = nullptr;
    FavouriteTab *m_favouriteDiseases = nullptr;
    FavouriteTab *m_favouriteFees = nullptr;
    std::function<void()> m_endProgram;
    bool m_activated = false;
};

// Opens the code data window modally for a certificate window (the modal seam's opener).
void openCodeDataWindow();

} // namespace qam
