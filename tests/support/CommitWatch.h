#pragma once

#include "core/seams/Messages.h"
#include "framework/sheet/Sheet.h"
#include "framework/sheet/SheetView.h"
#include "support/ScriptedMessages.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTest>

namespace qam {

// Watches one grid while the user edits it: whether the program reloaded it, or showed a message, while its cell
// editor was still committing (a message box there runs an event loop over a half-closed editor). The messages
// themselves are answered by the script.
class CommitWatch : public MessageService {
public:
    CommitWatch(ScriptedMessages &script, SheetView *view) : m_script(script), m_view(view)
    {
        setMessageService(this);
        QObject::connect(view->sheet(), &Sheet::blockChanged, view, [this] { noteIfCommitting(QStringLiteral("reload")); });
        QObject::connect(view->sheet(), &Sheet::structureChanged, view, [this] { noteIfCommitting(QStringLiteral("resize")); });
    }
    ~CommitWatch() override { setMessageService(&m_script); }

    MessageAnswer show(const Message &message) override
    {
        noteIfCommitting(message.text);
        return m_script.show(message);
    }
    // What happened inside a commit: "reload", "resize" or a message's text.
    const QStringList &insideCommit() const { return m_insideCommit; }

private:
    // The cell editor stays shown until the commit has returned and the view closes it.
    void noteIfCommitting(const QString &what)
    {
        for (const QWidget *child : m_view->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (child->isVisible()) {
                m_insideCommit << what;
                return;
            }
    }

    ScriptedMessages &m_script;
    SheetView *m_view;
    QStringList m_insideCommit;
};

inline void failOnForeignEditorWarnings()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("called with an editor that does not belong to this view")));
}

} // namespace qam
