#pragma once
// StreetviewRearrangePlaceIdUndoCommand, one of the Street View commands.
// Street View publishing data: a node's external links and place ids, the
// tour's floor levels, the Google account and a node's published photo.
// Every change ends with the project's streetviewDataChanged. The external
// link commands hold their node; the others find it by id at every redo and
// undo. A list edit that found nothing to change on redo leaves the list
// alone on undo as well, so an undo never removes or replaces an entry that
// was there before the command. None of them merges.

#include "hlvpanoramaproject.h"
#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <QUndoCommand>
#include <QWeakPointer>

class HlvConfigPanoramaStreetviewLevel;

class StreetviewRearrangePlaceIdUndoCommand : public QUndoCommand
{
public:
    // Both indexes must be valid positions of the node's list; the new one
    // counts in the list without the moved entry.
    StreetviewRearrangePlaceIdUndoCommand(HlvPanoramaProjectSPtr project, FhPanoramaNodeSPtr node, int oldIndex,
                                          int newIndex);
    ~StreetviewRearrangePlaceIdUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_nodeId;
    int m_oldIndex;
    int m_newIndex;
    QStringList m_savedList;
    bool m_changed = false;
};
