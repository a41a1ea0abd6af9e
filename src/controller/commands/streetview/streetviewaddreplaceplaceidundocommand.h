#pragma once
// StreetviewAddReplacePlaceIdUndoCommand, one of the Street View commands.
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

class StreetviewAddReplacePlaceIdUndoCommand : public QUndoCommand
{
public:
    // Reads the node's place ids now; undo writes them back.
    StreetviewAddReplacePlaceIdUndoCommand(HlvPanoramaProjectSPtr project, FhPanoramaNodeSPtr node,
                                           const QString &placeId);
    ~StreetviewAddReplacePlaceIdUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_nodeId;
    QString m_placeId;
    QStringList m_oldList;
};
