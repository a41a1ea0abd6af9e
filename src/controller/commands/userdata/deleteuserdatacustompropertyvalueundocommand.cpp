/*
 * Removes the value one node gives a custom property and restores it on undo. Redo saves the
 * value's text and frees the object; undo adds a fresh entry with the same name and text.
 * m_removed links the two, so undo acts only after a redo that found something.
 */
#include "deleteuserdatacustompropertyvalueundocommand.h"

#include "fhcommandlookup.h"
#include "fhcommandsupport.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramacustomproperty.h"
#include "hlvconfigpanoramacustompropsvalues.h"
#include "hlvconfigpanoramacustompropvalue.h"
#include "hlvconfigpanoramauserdata.h"
#include "fhcustompropertysupport.h"

using namespace FhCustomPropertySupport;

DeleteUserdataCustomPropertyValueUndoCommand::DeleteUserdataCustomPropertyValueUndoCommand(
    HlvPanoramaProjectSPtr project, const QString &nodeId, const QString &name)
    : m_project(project), m_nodeId(nodeId), m_name(name)
{
}

DeleteUserdataCustomPropertyValueUndoCommand::~DeleteUserdataCustomPropertyValueUndoCommand() = default;

void DeleteUserdataCustomPropertyValueUndoCommand::redo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    // valuesOf gives null when the node has no user data view; redo then counts as having removed
    // nothing.
    HlvConfigPanoramaCustomPropsValues *values = valuesOf(project->nodeById(m_nodeId));
    m_removed = false;
    if (HlvConfigPanoramaCustomPropValue *value = values ? values->valueByName(m_name) : nullptr) {
        // The text has to be read before the delete below, as it is the one part of the value that
        // undo cannot get from the command's arguments.
        m_removedValue = value->propValue();
        values->removeValue(value);
        delete value;
        m_removed = true;
    }
}

void DeleteUserdataCustomPropertyValueUndoCommand::undo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project || !m_removed)
        return;
    HlvConfigPanoramaCustomPropsValues *values = valuesOf(project->nodeById(m_nodeId));
    // Returning here leaves m_removed set, so the saved text still counts as waiting to be
    // restored.
    if (!values)
        return;
    HlvConfigPanoramaCustomPropValue *value = values->addValue();
    value->setVariableName(m_name);
    value->setPropValue(m_removedValue);
    // The value is back in the node, so another undo without a redo between them would add no
    // second entry.
    m_removed = false;
}
