#include "frmdbinf.h"

#include "framework/widgets/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace qam {

frmdbinf::frmdbinf(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setFixedSize(twips(4695), twips(3750));
    SSPanel1 = new QLabel(this);
    SSPanel1->setAlignment(Qt::AlignCenter);
    SSPanel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SSPanel1->setLineWidth(2);
    QFont font = SSPanel1->font();
    font.setBold(true);
    font.setPointSizeF(12);
    SSPanel1->setFont(font);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(SSPanel1);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

} // namespace qam
