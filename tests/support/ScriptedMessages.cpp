/*
 * Scripts the program's messages for a test. expect() queues a text part and an answer, and show()
 * records each message, checks it against the head of that queue in order and returns the queued
 * answer.
 */
#include "ScriptedMessages.h"

#include <QTest>

ScriptedMessages::ScriptedMessages()
{
    qam::setMessageService(this);
}

ScriptedMessages::~ScriptedMessages()
{
    qam::setMessageService(nullptr);
}

void ScriptedMessages::expect(const QString &textPart, qam::MessageAnswer answer)
{
    m_expected.enqueue({textPart, answer});
}

qam::MessageAnswer ScriptedMessages::show(const qam::Message &message)
{
    m_shown.append(message);
    // With nothing queued, the message gets its own default answer, whether or not the test has
    // just been marked failed.
    if (m_expected.isEmpty()) {
        if (!m_allowUnexpected)
            QTest::qFail(qPrintable(QStringLiteral("unexpected message: ") + message.text), __FILE__, __LINE__);
        return message.defaultAnswer;
    }
    const Expected next = m_expected.dequeue();
    // A mismatch still uses up the queued entry and returns its answer, so the expectations after
    // it keep their order.
    if (!message.text.contains(next.textPart)) {
        QTest::qFail(qPrintable(QStringLiteral("expected a message containing \"%1\", got \"%2\"")
                                    .arg(next.textPart, message.text)),
                     __FILE__, __LINE__);
    }
    return next.answer;
}

QStringList ScriptedMessages::texts() const
{
    QStringList list;
    for (const qam::Message &message : m_shown)
        list.append(message.text);
    return list;
}
