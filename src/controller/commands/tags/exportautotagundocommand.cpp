/*
 * Sets the export title of an automatic tag, with redo and undo both going through apply. An empty
 * title means no entry, so no separate marker for a missing one is needed.
 */
#include "exportautotagundocommand.h"

#include "fhcommandlookup.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramauserdata.h"
#include "fhtagcommandsupport.h"

using namespace FhTagCommandSupport;

ExportAutoTagUndoCommand::ExportAutoTagUndoCommand(HlvPanoramaProjectSPtr project, const QString &tag,
                                                   const QString &exportTitle)
    : m_project(project), m_tag(tag), m_newTitle(exportTitle)
{
    // For a tag without an entry, value gives an invalid QVariant whose text is empty; undo then
    // removes the entry again.
    if (HlvConfigPanoramaUserdata *userdata = masterUserdata(project))
        m_oldTitle = userdata->exportAutoTags().value(tag).toString();
}

ExportAutoTagUndoCommand::~ExportAutoTagUndoCommand() = default;

void ExportAutoTagUndoCommand::apply(const QString &title)
{
    HlvConfigPanoramaUserdata *userdata = masterUserdata(m_project.toStrongRef());
    if (!userdata)
        return;
    QVariantMap titles = userdata->exportAutoTags();
    if (title.isEmpty())
        titles.remove(m_tag);
    else
        titles.insert(m_tag, title);
    // Unlike the colour and symbol commands, apply sends no project signal itself.
    userdata->setExportAutoTags(titles);
}

void ExportAutoTagUndoCommand::undo()
{
    apply(m_oldTitle);
}

void ExportAutoTagUndoCommand::redo()
{
    apply(m_newTitle);
}
