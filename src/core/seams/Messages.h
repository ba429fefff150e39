#pragma once

#include <QString>

namespace qam {

// Every message box of the program goes through this seam: the windows install one that shows a real box,
// tests install one that answers from a script.
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageIcon { None, Information, Question, Warning, Critical };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct Message {
    QString text;
    QString title; // empty: the application title
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    MessageAnswer defaultAnswer = MessageAnswer::Ok;
};

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual MessageAnswer show(const Message &message) = 0;
};

// The title of every box that has none of its own.
QString applicationTitle();

// The installed service; without one, messages go to standard error and get their default answer.
MessageService &messages();
// Installs a service (not owned); nullptr restores the standard-error one.
void setMessageService(MessageService *service);

// A plain OK box with the application title.
void showMessage(const QString &text);
// A Yes/No question (the application title when `title` is empty); true when the answer is Yes.
bool askYes(const QString &text, const QString &title = {}, MessageAnswer defaultAnswer = MessageAnswer::Yes);

} // namespace qam
