#pragma once
// MuteTagUndoCommand, one of the tag commands.
// Project-wide tag settings kept in the master node's user data: the colour
// and the symbol of a tag, the export title of an automatic tag and the list
// of muted automatic tags. Each redo and undo reads the whole map, changes
// one entry and writes the map back. None of them merges.

#include "hlvpanoramaproject.h"
#include <QUndoCommand>
#include <QWeakPointer>

class MuteTagUndoCommand : public QUndoCommand
{
public:
    MuteTagUndoCommand(HlvPanoramaProjectSPtr project, const QString &tag, bool mute);
    ~MuteTagUndoCommand() override;

    // Undoes only what redo changed: muting a muted tag undoes to nothing.
    void undo() override;
    void redo() override;

private:
    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_tag;
    bool m_mute;
    bool m_changed = false;
};
