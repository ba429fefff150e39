#pragma once

#include <QDate>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace qam {

// A date entry holding "YYYY-MM-DD" text, which may also be empty (a birth date not known, an onset date left
// open). Typed with a mask or picked from a calendar.
class DateField : public QWidget {
    Q_OBJECT
public:
    explicit DateField(QWidget *parent = nullptr);

    // "YYYY-MM-DD", "" when nothing is typed, or the typed digits as they stand when the date is incomplete.
    QString text() const;
    void setText(const QString &text);
    QDate date() const { return QDate::fromString(text(), Qt::ISODate); }
    void setDate(const QDate &date) { setText(date.isValid() ? date.toString(Qt::ISODate) : QString()); }
    void clear() { setText(QString()); }
    QLineEdit *editor() const { return m_edit; }

signals:
    void calendarClosed();

private:
    void showCalendar();

    QLineEdit *m_edit;
    QToolButton *m_button;
};

} // namespace qam
