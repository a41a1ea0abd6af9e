#pragma once
// FhcloudSetIdUndoCommand, one of the project settings commands.
// Tour-wide settings kept on the master node: the project settings record
// (texts, altitude use, tour language and translations, field-of-view mode),
// the tour's background sound and the cloud project the tour is published
// to. Each command holds the project weakly and owns its old and new state.

#include "fhprojectsettings.h"
#include "hlvpanoramaproject.h"
#include <QUndoCommand>
#include <QWeakPointer>
#include <memory>

class FhPanoramaElementPinnedMedia;

class FhcloudSetIdUndoCommand : public QUndoCommand
{
public:
    FhcloudSetIdUndoCommand(HlvPanoramaProjectSPtr project, const QString &newId, const QString &newAccountId);
    ~FhcloudSetIdUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_oldId;
    QString m_newId;
    QString m_oldAccountId;
    QString m_newAccountId;
};
