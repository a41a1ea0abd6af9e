#pragma once
// One undo step over many elements, run as one: the group's children run
// while it is built (each sees what the earlier ones did, as aligning a
// child after its moved parent needs), and every later redo or undo runs
// them all with the document's refresh held, so the views update once per
// step rather than once per element.

#include "skinundocommand.h"

class SkinGroupCommand : public SkinUndoCommand
{
public:
    SkinGroupCommand(const QSharedPointer<SkinModel2> &model, const QString &text)
        : SkinUndoCommand(model, nullptr)
    {
        setText(text);
    }

    // Runs a child made with this group as its parent, as it is added.
    void run(QUndoCommand *child)
    {
        child->redo();
        m_ranWhileBuilt = true;
    }

    void redo() override
    {
        // The push after building: the children have run already.
        if (m_ranWhileBuilt) {
            m_ranWhileBuilt = false;
            return;
        }
        const QSharedPointer<SkinModel2> document = model.toStrongRef();
        if (document)
            document->holdRefresh();
        QUndoCommand::redo();
        if (document)
            document->releaseRefresh();
    }

    void undo() override
    {
        const QSharedPointer<SkinModel2> document = model.toStrongRef();
        if (document)
            document->holdRefresh();
        QUndoCommand::undo();
        if (document)
            document->releaseRefresh();
    }

private:
    bool m_ranWhileBuilt = false;
};
