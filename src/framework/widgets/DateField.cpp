/*
 * Pairs a masked line edit with a button that opens a calendar popup. text() rebuilds "YYYY-MM-DD"
 * from the digits shown, and date() parses that text. A date picked in the calendar is written
 * back through setDate, and calendarClosed is emitted.
 */
#include "DateField.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace qam {

DateField::DateField(QWidget *parent) : QWidget(parent), m_edit(new QLineEdit(this)), m_button(new QToolButton(this))
{
    // Empty places show as '_', so text() has to strip the underscores as well as the dashes.
    m_edit->setInputMask(QStringLiteral("0000-00-00;_"));
    m_button->setText(QStringLiteral("▼"));
    m_button->setFocusPolicy(Qt::NoFocus);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    setFocusProxy(m_edit);
    connect(m_button, &QToolButton::clicked, this, &DateField::showCalendar);
}

QString DateField::text() const
{
    QString digits = m_edit->text();
    // Example: a shown "2024-05-__" leaves the six digits "202405", so text() returns the edit's
    // raw text. Eight digits are rebuilt as "YYYY-MM-DD".
    digits.remove(u'-').remove(u'_').remove(u' ');
    if (digits.isEmpty())
        return {};
    return digits.size() == 8 ? digits.left(4) + u'-' + digits.mid(4, 2) + u'-' + digits.mid(6) : m_edit->text();
}

void DateField::setText(const QString &text)
{
    m_edit->setText(text.trimmed());
}

void DateField::showCalendar()
{
    // The popup has no parent and deletes itself when it closes.
    auto *calendar = new QCalendarWidget;
    calendar->setWindowFlags(Qt::Popup);
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    if (date().isValid())
        calendar->setSelectedDate(date());
    connect(calendar, &QCalendarWidget::clicked, this, [this, calendar](const QDate &picked) {
        // calendarClosed is emitted only after a date is picked, not when the popup is dismissed
        // some other way.
        setDate(picked);
        calendar->close();
        emit calendarClosed();
    });
    // Places the popup just below the field, in screen coordinates.
    calendar->move(mapToGlobal(QPoint(0, height())));
    calendar->show();
}

} // namespace qam
