#pragma once
// ModifyProjectSettingsUndoCommand, one of the project settings commands.
// Tour-wide settings kept on the master node: the project settings record
// (texts, altitude use, tour language and translations, field-of-view mode),
// the tour's background sound and the cloud project the tour is published
// to. Each command holds the project weakly and owns its old and new state.

#include "fhprojectsettings.h"
#include "hlvpanoramaproject.h"
#include "fhcommandsupport.h"

#include <QUndoCommand>
#include <QWeakPointer>
#include <memory>

class FhPanoramaElementPinnedMedia;

class ModifyProjectSettingsUndoCommand : public QUndoCommand
{
public:
    // Takes ownership of newSettings.
    ModifyProjectSettingsUndoCommand(HlvPanoramaProjectSPtr project, FhProjectSettings *newSettings);
    ~ModifyProjectSettingsUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    // signature: the redo or undo that calls, for the log line.
    void apply(const FhProjectSettings &settings, bool redoing, const char *signature);

    QWeakPointer<HlvPanoramaProject> m_project;
    std::unique_ptr<FhProjectSettings> m_new;
    std::unique_ptr<FhProjectSettings> m_old;
    // The settings' own properties and their user data's, as found.
    FhCommandSupport::PropertyTags m_oldTags;
    FhCommandSupport::PropertyTags m_oldUserdataTags;
};

// The rest of the family, for callers that include this header for all of it.
#include "modifyprojectbgsoundundocommand.h"
#include "fhcloudsetidundocommand.h"
