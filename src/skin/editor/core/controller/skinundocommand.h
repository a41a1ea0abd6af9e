#pragma once
// The frame every skin undo command shares: a weak reference to the editor
// document (a command outliving it does nothing), and the debug line written
// on construction, redo and undo.

#include "skinmodel2.h"

#include <QDebug>
#include <QSharedPointer>
#include <QUndoCommand>
#include <QWeakPointer>

class SkinUndoCommand : public QUndoCommand
{
public:
    SkinUndoCommand(const QSharedPointer<SkinModel2> &model, QUndoCommand *parent)
        : QUndoCommand(parent)
        , model(model)
    {
    }

protected:
    // "SkinUndoLog: " and the qualified operation; callers stream their
    // labelled fields after it.
    static QDebug log(const char *operation)
    {
        QDebug line = qDebug();
        line << "SkinUndoLog: " << operation;
        return line;
    }
    // The same, the operation qualified by the command's class name
    // ("CreateActionUndoCommand::redo"): the commands shared by several
    // kinds of entry name the kind's class.
    static QDebug log(const char *className, const char *operation)
    {
        return log((QByteArray(className) + "::" + operation).constData());
    }

    QWeakPointer<SkinModel2> model;
};
