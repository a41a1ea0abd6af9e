/*
 * Sets the value one node gives a custom property, creating the entry if the node has none. Redo
 * either overwrites an existing entry and remembers its text, or adds a new one; m_created records
 * which, and undo follows it by writing the text back or taking the entry out. An entry taken out
 * belongs to this command until the next redo replaces it or the destructor frees it.
 */
#include "modifyuserdatacustompropertyvalueundocommand.h"

#include "fhcommandlookup.h"
#include "fhcommandsupport.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramacustomproperty.h"
#include "hlvconfigpanoramacustompropsvalues.h"
#include "hlvconfigpanoramacustompropvalue.h"
#include "hlvconfigpanoramauserdata.h"
#include "fhcustompropertysupport.h"

using namespace FhCustomPropertySupport;

ModifyUserdataCustomPropertyValueUndoCommand::ModifyUserdataCustomPropertyValueUndoCommand(
    HlvPanoramaProjectSPtr project, const QString &nodeId, const QString &name, const QString &value)
    : m_project(project), m_document(project ? project->document() : QDomDocument()), m_nodeId(nodeId), m_name(name), m_newValue(value)
{
}

ModifyUserdataCustomPropertyValueUndoCommand::~ModifyUserdataCustomPropertyValueUndoCommand()
{
    // m_value is a QPointer, so it reads null if the object was already destroyed elsewhere, and
    // deleting null does nothing.
    if (m_owned)
        delete m_value.data();
}

void ModifyUserdataCustomPropertyValueUndoCommand::redo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    const FhPanoramaNodeSPtr node = project->nodeById(m_nodeId);
    HlvConfigPanoramaCustomPropsValues *values = valuesOf(node);
    if (!values)
        return;
    if (HlvConfigPanoramaCustomPropValue *value = values->valueByName(m_name)) {
        // Read again at each redo, so undo returns to the text that stood just before the latest
        // redo.
        m_oldValue = value->propValue();
        value->setPropValue(m_newValue);
        m_value = value;
        m_created = false;
    } else {
        // A value taken out by the last undo is not reused: a new one is made.
        if (m_owned)
            delete m_value.data();
        // With no entry and new value "7", redo adds an entry "7", undo takes it out and sets
        // m_owned, and the next redo frees that one and adds another "7".
        m_value = values->addValue();
        m_value->setVariableName(m_name);
        m_value->setPropValue(m_newValue);
        m_created = true;
        // The new entry sits in the node's values, so the destructor must not free it.
        m_owned = false;
    }
    emit project->userdataUpdated(node);
}

void ModifyUserdataCustomPropertyValueUndoCommand::undo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    HlvConfigPanoramaCustomPropsValues *values = valuesOf(project->nodeById(m_nodeId));
    if (!values)
        return;
    if (m_created) {
        // The entry may have been destroyed, or the node may now hold another set of values; only
        // an entry still in this set is removed and taken over.
        if (m_value && values->values().contains(m_value.data())) {
            values->removeValue(m_value.data());
            m_owned = true;
        }
    } else if (HlvConfigPanoramaCustomPropValue *value = values->valueByName(m_name)) {
        value->setPropValue(m_oldValue);
    }
}
