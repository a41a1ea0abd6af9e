/*
 * Gives a tag a colour, or takes its colour away, in the map kept in the master's user data. Redo
 * and undo share apply, and the marker NoColor stands for a missing entry in both directions.
 */
#include "assigntagcolorundocommand.h"

#include "fhcommandlookup.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramauserdata.h"
#include "fhtagcommandsupport.h"

using namespace FhTagCommandSupport;

const QString AssignTagColorUndoCommand::NoColor = QStringLiteral("nocolor");

AssignTagColorUndoCommand::AssignTagColorUndoCommand(HlvPanoramaProjectSPtr project, const QString &tag,
                                                     const QString &color)
    : m_project(project), m_tag(tag), m_newColor(color), m_oldColor(NoColor)
{
    if (HlvConfigPanoramaUserdata *userdata = masterUserdata(project)) {
        const QVariantMap colors = userdata->tagColors();
        // The check with contains keeps a missing entry apart from a stored text. If the tag had
        // no colour, m_oldColor stays NoColor and undo removes the entry that redo inserted.
        if (colors.contains(tag))
            m_oldColor = colors.value(tag).toString();
    }
}

AssignTagColorUndoCommand::~AssignTagColorUndoCommand() = default;

void AssignTagColorUndoCommand::apply(const QString &color)
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    HlvConfigPanoramaUserdata *userdata = masterUserdata(project);
    if (!userdata)
        return;
    // This is a local copy; the edit reaches the user data only through setTagColors.
    QVariantMap colors = userdata->tagColors();
    if (color == NoColor)
        colors.remove(m_tag);
    else
        colors.insert(m_tag, color);
    userdata->setTagColors(colors);
    project->emitTagColorsChanged();
}

void AssignTagColorUndoCommand::undo()
{
    apply(m_oldColor);
}

void AssignTagColorUndoCommand::redo()
{
    apply(m_newColor);
}
