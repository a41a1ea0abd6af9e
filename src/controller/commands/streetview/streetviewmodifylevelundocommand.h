#pragma once
// StreetviewModifyLevelUndoCommand, one of the Street View commands.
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

class StreetviewModifyLevelUndoCommand : public QUndoCommand
{
public:
    // Writes tag, title and index into the level with oldTag; reads that
    // level's title and index now.
    StreetviewModifyLevelUndoCommand(HlvPanoramaProjectSPtr project, const QString &oldTag, const QString &tag,
                                     const QString &title, double levelIndex);
    ~StreetviewModifyLevelUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_oldTag;
    QString m_oldTitle;
    QString m_newTag;
    QString m_newTitle;
    double m_oldLevelIndex = 0.0;
    double m_newLevelIndex;
    bool m_changed = false;
};
