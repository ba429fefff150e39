#pragma once

#include "core/InstalledSettings.h"

#include <QDialog>

#include <functional>

class QPushButton;

namespace qam {

// Shown when an installed program finds no clinic in its settings: the user starts the demo clinic, picks the
// clinic's folder, or connects this workstation to the clinic's server. The choice is written into the user's
// settings file, so the next start goes straight to the clinic.
class FirstStartWindow : public QDialog {
    Q_OBJECT
public:
    explicit FirstStartWindow(const QString &demoFolder, QWidget *parent = nullptr);

    InstalledSettings::Clinic chosen() const { return m_chosen; }

    // How a folder and a connection string are asked for: dialogs, unless a test gives its own answers.
    std::function<QString()> askFolder;
    std::function<QString()> askServer;

    QPushButton *demoButton = nullptr;
    QPushButton *folderButton = nullptr;
    QPushButton *serverButton = nullptr;

private:
    void startDemo();
    void chooseFolder();
    void connectServer();
    // The folder the user picks must hold a clinic's configuration; empty when it does not (and the user was told).
    QString clinicFolder();
    void choose(const QString &root, const QString &server);

    QString m_demoFolder;
    InstalledSettings::Clinic m_chosen;
};

} // namespace qam
