#pragma once
// StreetviewAddLevelUndoCommand, one of the Street View commands.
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
#include <QDomDocument>
#include <QUndoCommand>
#include <QWeakPointer>

class HlvConfigPanoramaStreetviewLevel;

class StreetviewAddLevelUndoCommand : public QUndoCommand
{
public:
    StreetviewAddLevelUndoCommand(HlvPanoramaProjectSPtr project, const QString &tag, const QString &title,
                                  double levelIndex);
    ~StreetviewAddLevelUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    QWeakPointer<HlvPanoramaProject> m_project;
    // The document of the views and elements this command may hold outside
    // the project: kept alive, so they stay valid when the project replaces
    // its whole document (a snapshot restored).
    QDomDocument m_document;
    QString m_tag;
    QString m_title;
    double m_levelIndex;
    // Made by the first redo and moved in and out of the level list afterwards.
    QPointer<HlvConfigPanoramaStreetviewLevel> m_level;
    // The level is out of the list (undone) and this command's to free.
    bool m_out = false;
};
