#pragma once
// AssignTagColorUndoCommand, one of the tag commands.
// Project-wide tag settings kept in the master node's user data: the colour
// and the symbol of a tag, the export title of an automatic tag and the list
// of muted automatic tags. Each redo and undo reads the whole map, changes
// one entry and writes the map back. None of them merges.

#include "hlvpanoramaproject.h"
#include <QUndoCommand>
#include <QWeakPointer>

class AssignTagColorUndoCommand : public QUndoCommand
{
public:
    // The colour NoColor removes the tag's colour entry.
    static const QString NoColor;

    AssignTagColorUndoCommand(HlvPanoramaProjectSPtr project, const QString &tag, const QString &color);
    ~AssignTagColorUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    void apply(const QString &color);

    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_tag;
    QString m_newColor;
    QString m_oldColor;
};

// The rest of the family, for callers that include this header for all of it.
#include "assigntagsymbolundocommand.h"
#include "exportautotagundocommand.h"
#include "mutetagundocommand.h"
