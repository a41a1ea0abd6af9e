/*
 * Deletes a custom property definition from the master node and can put it back. The constructor
 * copies the definition's fields while it still exists, redo removes and frees the object, and
 * undo builds a new definition from the copies. Two flags steer this: m_existed says whether there
 * was anything to copy, and m_removed whether the latest redo really took a definition away.
 */
#include "deletecustompropertyundocommand.h"

#include "fhcommandlookup.h"
#include "fhcommandsupport.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramacustomproperty.h"
#include "hlvconfigpanoramacustompropsvalues.h"
#include "hlvconfigpanoramacustompropvalue.h"
#include "hlvconfigpanoramauserdata.h"
#include "fhcustompropertysupport.h"

using namespace FhCustomPropertySupport;

DeleteCustomPropertyUndoCommand::DeleteCustomPropertyUndoCommand(HlvPanoramaProjectSPtr project, const QString &name)
    : m_project(project), m_name(name)
{
    HlvConfigPanorama *master = FhCommandLookup::masterView(project);
    // Everything undo needs is copied here, since redo frees the object. With no master view or no
    // such name, m_existed stays false and redo returns early.
    if (HlvConfigPanoramaCustomProperty *definition = master ? master->customPropertyByName(name) : nullptr) {
        m_existed = true;
        m_valueType = definition->valueType();
        m_description = definition->description();
        m_propertyType = definition->propertyType();
        m_defaultValue = definition->defaultValue();
    }
}

DeleteCustomPropertyUndoCommand::~DeleteCustomPropertyUndoCommand() = default;

void DeleteCustomPropertyUndoCommand::redo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    HlvConfigPanorama *master = FhCommandLookup::masterView(project);
    if (!master || !m_existed)
        return;
    // Cleared before the lookup, so a redo that finds no definition of this name leaves undo with
    // nothing to add.
    m_removed = false;
    if (HlvConfigPanoramaCustomProperty *definition = master->customPropertyByName(m_name)) {
        // The definition is taken out of the master before it is freed, so the master is not left
        // holding a dangling pointer.
        master->removeCustomProperty(definition);
        delete definition;
        m_removed = true;
    }
    if (m_propertyType == HotspotPropertyType)
        emit project->activePanoramaElementEdited();
}

void DeleteCustomPropertyUndoCommand::undo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    HlvConfigPanorama *master = FhCommandLookup::masterView(project);
    // Only what redo took away comes back, so a second definition never appears.
    if (!master || !m_removed)
        return;
    // This makes a new object, so a pointer to the earlier definition must not be kept across redo
    // and undo.
    master->addCustomProperty(m_name, m_valueType, m_description, m_propertyType, m_defaultValue);
    m_removed = false;
    notify(project, m_propertyType);
}
