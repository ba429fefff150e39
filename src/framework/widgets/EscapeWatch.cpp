/*
 * While the object exists, it filters events for the whole application: every Esc key event is
 * swallowed, and a press is recorded in m_pressed.
 */
#include "EscapeWatch.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace qam {

EscapeWatch::EscapeWatch()
{
    QCoreApplication::instance()->installEventFilter(this);
}

EscapeWatch::~EscapeWatch()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool EscapeWatch::eventFilter(QObject *watched, QEvent *event)
{
    // ShortcutOverride is taken as well, so no shortcut bound to Esc fires. Only the real key
    // press sets the flag.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        if (event->type() == QEvent::KeyPress)
            m_pressed = true;
        event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qam
