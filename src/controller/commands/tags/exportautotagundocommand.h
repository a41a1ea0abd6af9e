#pragma once
// ExportAutoTagUndoCommand, one of the tag commands.
// Project-wide tag settings kept in the master node's user data: the colour
// and the symbol of a tag, the export title of an automatic tag and the list
// of muted automatic tags. Each redo and undo reads the whole map, changes
// one entry and writes the map back. None of them merges.

#include "hlvpanoramaproject.h"
#include <QUndoCommand>
#include <QWeakPointer>

class ExportAutoTagUndoCommand : public QUndoCommand
{
public:
    // An empty title keeps the automatic tag out of the outputs.
    ExportAutoTagUndoCommand(HlvPanoramaProjectSPtr project, const QString &tag, const QString &exportTitle);
    ~ExportAutoTagUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    void apply(const QString &title);

    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_tag;
    QString m_newTitle;
    QString m_oldTitle;
};
