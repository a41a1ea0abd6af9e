#include "modifyprojectsettingsundocommand.h"

#include "fhcommandlookup.h"
#include "fhlanguagename.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhundolog.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvconfigpanoramasounditem.h"
#include "hlvconfigpanoramauserdata.h"
#include <QCoreApplication>
#include "fhprojectsettingssupport.h"

using namespace FhProjectSettingsSupport;

ModifyProjectSettingsUndoCommand::ModifyProjectSettingsUndoCommand(HlvPanoramaProjectSPtr project,
                                                                   FhProjectSettings *newSettings)
    : m_project(project),
      m_new(newSettings ? newSettings : new FhProjectSettings),
      m_old(new FhProjectSettings)
{
    if (project && project->masterNode())
        m_old->readFromConfig(project->masterNode());
    if (HlvConfigPanoramaProjectSettings *view = settingsView(project)) {
        m_oldTags = FhCommandSupport::PropertyTags(view->node());
        if (view->userdata())
            m_oldUserdataTags = FhCommandSupport::PropertyTags(view->userdata()->node());
    }
    FH_UNDO_LOG;
}

ModifyProjectSettingsUndoCommand::~ModifyProjectSettingsUndoCommand() = default;

void ModifyProjectSettingsUndoCommand::apply(const FhProjectSettings &settings, bool redoing,
                                             const char *signature)
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    HlvConfigPanoramaProjectSettings *view = settingsView(project);
    if (!view)
        return;
    if (HlvConfigPanoramaUserdata *userdata = view->userdata()) {
        userdata->setTitle(settings.title);
        userdata->setDescription(settings.description);
        userdata->setAuthor(settings.author);
        userdata->setCopyright(settings.copyright);
        userdata->setComment(settings.comment);
    }
    view->setUseNodeAltitude(settings.useNodeAltitude);
    view->setLanguage(settings.language);
    view->setTranslationsPath(settings.translationsPath);
    view->setTranslationsNames(settings.translationsNames);
    view->setTranslationsEnabled(settings.translationsEnabled);
    view->setFovMode(settings.fovMode);
    project->setFovMode(settings.fovMode);

    // A new tour language names the project's own texts after it; undo
    // writes the old map back as it was read.
    if (redoing && m_old->language != settings.language) {
        QVariantMap names = view->translationsNames();
        names.insert(QCoreApplication::translate("Project Language", "Project"), languageDisplayName(settings.language));
        view->setTranslationsNames(names);
    }

    if (m_old->useNodeAltitude != m_new->useNodeAltitude)
        project->emitUseAltitudeChanged();
    project->emitProjectSettingsChanged();
    FH_UNDO_LOG_AS(signature);
}

void ModifyProjectSettingsUndoCommand::undo()
{
    apply(*m_old, false, Q_FUNC_INFO);
    if (HlvConfigPanoramaProjectSettings *view = settingsView(m_project.toStrongRef())) {
        m_oldTags.removeAdded(view->node());
        if (view->userdata())
            m_oldUserdataTags.removeAdded(view->userdata()->node());
    }
}

void ModifyProjectSettingsUndoCommand::redo()
{
    apply(*m_new, true, Q_FUNC_INFO);
}
