#pragma once
// ConnectionUpdatesCommand: frames a macro of many link edits so that the
// project rebuilds its node connections once per redo and once per undo.
// Pushed with true right after a macro begins and with false right before it
// ends; the rebuild runs when the frame is left in either direction. Holds
// the project weakly.

#include "hlvpanoramaproject.h"

#include <QUndoCommand>
#include <QWeakPointer>

class ConnectionUpdatesCommand : public QUndoCommand
{
public:
    ConnectionUpdatesCommand(HlvPanoramaProjectSPtr project, bool ignore, QUndoCommand *parent = nullptr);
    ~ConnectionUpdatesCommand() override;

    void undo() override;
    void redo() override;

private:
    QWeakPointer<HlvPanoramaProject> m_project;
    bool m_ignore;
};
