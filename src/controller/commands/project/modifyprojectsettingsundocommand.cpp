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
    // Only the fields the edit changed are written, both ways: the panel
    // sends all of them, and writing one it did not change added its default
    // to a file that had none, or moved its element.
    const auto changed = [this](auto FhProjectSettings::*field) { return m_old.get()->*field != m_new.get()->*field; };
    if (HlvConfigPanoramaUserdata *userdata = view->userdata()) {
        if (changed(&FhProjectSettings::title))
            userdata->setTitle(settings.title);
        if (changed(&FhProjectSettings::description))
            userdata->setDescription(settings.description);
        if (changed(&FhProjectSettings::author))
            userdata->setAuthor(settings.author);
        if (changed(&FhProjectSettings::copyright))
            userdata->setCopyright(settings.copyright);
        if (changed(&FhProjectSettings::comment))
            userdata->setComment(settings.comment);
    }
    if (changed(&FhProjectSettings::useNodeAltitude))
        view->setUseNodeAltitude(settings.useNodeAltitude);
    // The language shown is the system's while the file names none: an edit
    // keeps it, so the tour does not change language on another computer.
    if (changed(&FhProjectSettings::language) || view->existingChild(QByteArrayLiteral("language")).isNull())
        view->setLanguage(settings.language);
    if (changed(&FhProjectSettings::translationsPath))
        view->setTranslationsPath(settings.translationsPath);
    // A new language names the project's texts after it (below): undo
    // writes the old names back then too.
    if (changed(&FhProjectSettings::translationsNames) || changed(&FhProjectSettings::language))
        view->setTranslationsNames(settings.translationsNames);
    if (changed(&FhProjectSettings::translationsEnabled))
        view->setTranslationsEnabled(settings.translationsEnabled);
    if (changed(&FhProjectSettings::fovMode))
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
