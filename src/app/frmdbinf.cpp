#include "frmdbinf.h"

#include "framework/widgets/Twips.h"

#include <QGuiApplication>
#include <QScreen>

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
    // Placed, not laid out: a layout would measure the text before the window can show, and the splash is
    // shown before anything else of the program.
    SSPanel1->setGeometry(rect().marginsRemoved(QMargins(6, 6, 6, 6)));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

} // namespace qam
