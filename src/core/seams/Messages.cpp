/*
 * Every message goes to the service that messages() returns at call time: the installed one, or a
 * fallback that prints the title and text to standard error and returns the message's default
 * answer.
 */
#include "Messages.h"

#include <QTextStream>

namespace qam {

namespace {
class StandardErrorMessages final : public MessageService {
public:
    MessageAnswer show(const Message &message) override
    {
        QTextStream(stderr) << (message.title.isEmpty() ? applicationTitle() : message.title) << ": " << message.text
                            << Qt::endl;
        return message.defaultAnswer;
    }
};

StandardErrorMessages standardError;
MessageService *installed = nullptr;
} // namespace

QString applicationTitle()
{
    return QStringLiteral("Qam Chart 98'");
}

MessageService &messages()
{
    return installed ? *installed : standardError;
}

void setMessageService(MessageService *service)
{
    installed = service;
}

void showMessage(const QString &text)
{
    Message message;
    message.text = text;
    messages().show(message);
}

bool askYes(const QString &text, const QString &title, MessageAnswer defaultAnswer)
{
    Message question;
    question.text = text;
    question.title = title;
    question.buttons = MessageButtons::YesNo;
    question.icon = MessageIcon::Question;
    question.defaultAnswer = defaultAnswer;
    // Any answer other than Yes, such as No or a default of Cancel, gives false.
    return messages().show(question) == MessageAnswer::Yes;
}

} // namespace qam
