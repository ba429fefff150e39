#pragma once

#include "core/seams/Messages.h"

#include <QList>
#include <QQueue>
#include <QStringList>

// A message service for tests: records every message, answers from a queue of expected messages, and marks
// the test failed on a message nobody expected. Installs itself for its lifetime.
class ScriptedMessages final : public qam::MessageService {
public:
    ScriptedMessages();
    ~ScriptedMessages() override;

    // The next message must contain `textPart`; it is answered with `answer`.
    void expect(const QString &textPart, qam::MessageAnswer answer = qam::MessageAnswer::Ok);
    // Messages arrive without a script and get their default answer (for tests that only inspect them).
    void allowUnexpected() { m_allowUnexpected = true; }

    qam::MessageAnswer show(const qam::Message &message) override;

    const QList<qam::Message> &shown() const { return m_shown; }
    QStringList texts() const;
    bool allAnswered() const { return m_expected.isEmpty(); }

private:
    struct Expected {
        QString textPart;
        qam::MessageAnswer answer;
    };
    QQueue<Expected> m_expected;
    QList<qam::Message> m_shown;
    bool m_allowUnexpected = false;
};
