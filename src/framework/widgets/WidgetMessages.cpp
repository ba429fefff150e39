/*
 * Maps the program's message descriptions onto a modal QMessageBox, and the button that closed it
 * back onto a MessageAnswer. Three helpers translate the answer, the button set and the icon into
 * their Qt values. show builds the box over the active window and sets the default button. It then
 * replaces the standard captions with Korean ones before running the box modally.
 */
#include "WidgetMessages.h"

#include <QApplication>
#include "FocusReturn.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace qam {

namespace {
QMessageBox::StandardButton buttonOf(MessageAnswer answer)
{
    switch (answer) {
    case MessageAnswer::Ok: return QMessageBox::Ok;
    case MessageAnswer::Cancel: return QMessageBox::Cancel;
    case MessageAnswer::Yes: return QMessageBox::Yes;
    case MessageAnswer::No: return QMessageBox::No;
    }
    // Reached only for a value outside the enumeration; Ok is the fallback here and in the two
    // helpers below.
    return QMessageBox::Ok;
}

QMessageBox::StandardButtons buttonsOf(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok: return QMessageBox::Ok;
    case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon iconOf(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None: return QMessageBox::NoIcon;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Critical: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}
} // namespace

MessageAnswer WidgetMessages::show(const Message &message)
{
    QMessageBox box(iconOf(message.icon), message.title.isEmpty() ? applicationTitle() : message.title, message.text,
                    buttonsOf(message.buttons), QApplication::activeWindow());
    box.setDefaultButton(buttonOf(message.defaultAnswer));
    // The clinic reads Korean on every button, whether or not Qt's Korean translation is installed.
    const std::pair<QMessageBox::StandardButton, const char *> captions[] = {
        {QMessageBox::Yes, "예"}, {QMessageBox::No, "아니오"}, {QMessageBox::Ok, "확인"}, {QMessageBox::Cancel, "취소"}};
    // button() returns null for buttons outside this box's set, so only the buttons shown are
    // renamed.
    for (const auto &[button, caption] : captions)
        if (QAbstractButton *shown = box.button(button))
            shown->setText(QString::fromUtf8(caption));
    const FocusReturn focusReturn;
    // exec returns the standard button that closed the box; any result other than Yes, No or
    // Cancel is read as Ok.
    switch (box.exec()) {
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    default: return MessageAnswer::Ok;
    }
}

} // namespace qam
