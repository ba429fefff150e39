/*
 * Lets the user pick the clinic a newly installed workstation uses: start the demo clinic
 * (building it and its signing key only when it is missing), pick a folder that holds a clinic, or
 * test a server connection string and then pick the clinic's folder. Every path that succeeds ends
 * in choose(), which tries to store the root and server in the user's settings and accepts the
 * dialog with chosen() set, even when storing fails. A cancelled or refused step only shows a
 * message, when there is one, and leaves the dialog open. askFolder and askServer are set to real
 * dialogs here, and a caller can replace them.
 */
#include "FirstStartWindow.h"

#include "core/seams/Messages.h"
#include "data/engine/Database.h"
#include "data/engine/DatabaseServer.h"
#include "demo/DemoClinic.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qam {

FirstStartWindow::FirstStartWindow(const QString &demoFolder, QWidget *parent)
    : QDialog(parent), m_demoFolder(demoFolder)
{
    setWindowTitle(QStringLiteral("QamChart 처음 시작"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("이 컴퓨터에 설정된 병원이 없습니다. 어떻게 시작할까요?"), this));
    demoButton = new QPushButton(QStringLiteral("데모 병원으로 시작"), this);
    folderButton = new QPushButton(QStringLiteral("병원 폴더 선택"), this);
    serverButton = new QPushButton(QStringLiteral("서버에 연결"), this);
    // No button becomes the default when it gets focus, so pressing Enter does not start one of
    // the three choices by itself.
    for (QPushButton *button : {demoButton, folderButton, serverButton}) {
        button->setAutoDefault(false);
        layout->addWidget(button);
    }
    connect(demoButton, &QPushButton::clicked, this, &FirstStartWindow::startDemo);
    connect(folderButton, &QPushButton::clicked, this, &FirstStartWindow::chooseFolder);
    connect(serverButton, &QPushButton::clicked, this, &FirstStartWindow::connectServer);

    askFolder = [this] {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("병원 폴더 (setup.mdb 가 있는 폴더)"), QDir::homePath());
    };
    askServer = [this] {
        return QInputDialog::getText(this, QStringLiteral("서버에 연결"),
                                     QStringLiteral("서버의 연결 문자열 (예: host=server dbname=qam user=front).\n"
                                                    "암호는 ~/.pgpass 에 두십시오."));
    };
}

void FirstStartWindow::startDemo()
{
    // An existing demo clinic is used as it is; the signing key is made only once the clinic was
    // built, because && stops at the first failure.
    if (!demo::clinicExists(m_demoFolder)) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QString error;
        const bool made = demo::createDemoClinic(m_demoFolder, demo::DemoSize::standard(), &error)
                          && demo::createSigningKey(m_demoFolder, &error);
        // The wait cursor is restored before any message is shown.
        QApplication::restoreOverrideCursor();
        if (!made) {
            showMessage(QStringLiteral("데모 병원을 만들 수 없습니다: %1").arg(error));
            return;
        }
    }
    choose(m_demoFolder, {});
}

QString FirstStartWindow::clinicFolder()
{
    const QString folder = askFolder();
    if (folder.isEmpty())
        return {};
    if (!demo::clinicExists(folder)) {
        showMessage(QStringLiteral("이 폴더에는 병원 설정(setup.mdb)이 없습니다: %1").arg(folder));
        return {};
    }
    return folder;
}

void FirstStartWindow::chooseFolder()
{
    if (const QString folder = clinicFolder(); !folder.isEmpty())
        choose(folder, {});
}

void FirstStartWindow::connectServer()
{
    // An empty answer, as after a cancel, returns without a message.
    const QString server = askServer().trimmed();
    if (server.isEmpty())
        return;
    // A connection string that carries a password is refused before any connection is tried,
    // because choose() would write it into the settings.
    if (DatabaseServer::namesPassword(server)) {
        showMessage(QStringLiteral("암호가 든 연결 문자열은 설정에 적지 않습니다. 암호는 ~/.pgpass 에 두십시오."));
        return;
    }
    // The new string is set only for the reachability test and the previous one is put back either
    // way, so the process keeps its earlier connection; the chosen server is passed on through
    // choose().
    const QString previous = DatabaseServer::connection();
    DatabaseServer::setConnection(server);
    QString reason;
    const bool reached = Database::reachServer(&reason);
    DatabaseServer::setConnection(previous);
    if (!reached) {
        showMessage(QStringLiteral("서버에 연결할 수 없습니다: %1").arg(reason));
        return;
    }
    // The workstation keeps the clinic's configuration (setup.mdb) in a folder of its own.
    showMessage(QStringLiteral("서버에 연결했습니다. 이제 이 병원의 설정(setup.mdb)이 있는 폴더를 고르세요."));
    // Cancelling the folder choice after a good connection chooses nothing, so the dialog stays
    // open.
    if (const QString folder = clinicFolder(); !folder.isEmpty())
        choose(folder, server);
}

void FirstStartWindow::choose(const QString &root, const QString &server)
{
    QString error;
    // A failure to store the choice is shown but does not stop the start: the clinic is used for
    // this run only.
    if (!InstalledSettings::rememberClinic(root, server, &error))
        showMessage(error + QStringLiteral("\n이번에만 이 병원으로 시작합니다."));
    m_chosen = {root, server, InstalledSettings::Source::UserFile};
    QDialog::accept();
}

} // namespace qam
