#pragma once

#include <QDialog>
#include <functional>

class QProgressBar;
class QTabWidget;

namespace qam {

class DiseaseTab;

// The clinic's code data window: code tables on nine tabs. A certificate window opens it (pick mode 3) to pick a
// disease; a double click on a found disease hands its code and name back and closes it.
class frmdata : public QDialog {
    Q_OBJECT
public:
    explicit frmdata(QWidget *parent = nullptr);

    QTabWidget *SSTab1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    DiseaseTab *diseases() const { return m_diseases; }

    // What ending the whole program does; the default quits every event loop of the application.
    void setProgramEnd(std::function<void()> end) { m_endProgram = std::move(end); }
    void SSTab1_Click(int tab);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void activateByPickMode();
    void endProgram();

    DiseaseTab *m_diseases = nullptr;
    std::function<void()> m_endProgram;
    bool m_activated = false;
};

// Opens the code data window modally for a certificate window (the modal seam's opener).
void openCodeDataWindow();

} // namespace qam
