#pragma once

#include <QLineEdit>

namespace qam {

// An entry field with a clinic-style mask: "#" a digit, "&" any character, everything else a literal shown in
// place ("####-####" for a year-number). value() gives the typed characters without the literals and without
// the prompt, as the program stores them ("20260012"); setValue() takes them the same way. The whole text is
// selected when the field gains the focus.
class MaskedField : public QLineEdit {
    Q_OBJECT
public:
    // `prompt` shows in the places not typed yet.
    explicit MaskedField(const QString &mask, QWidget *parent = nullptr, QChar prompt = u'_');

    QString value() const;
    void setValue(const QString &value);
    const QString &mask() const { return m_mask; }
    void setMask(const QString &mask);

    // The value laid into a mask for printing: "20260012" with "####-####" gives "2026-0012". Characters beyond
    // the mask's places are appended; a short value leaves the remaining places empty. A value that already holds
    // a literal in its place ("2026-0012") is taken as shown.
    static QString formatted(const QString &mask, const QString &value);

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    QString m_mask;
    QChar m_prompt;
};

} // namespace qam
