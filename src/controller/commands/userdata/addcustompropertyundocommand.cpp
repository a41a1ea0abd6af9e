/*
 * Adds a custom property definition to the master node and removes and frees it on undo. The
 * command keeps the values that describe the property, not a pointer to the definition: each redo
 * has the master add it from these values, and undo finds it by name. Both end with notify, which
 * receives the property type.
 */
#include "addcustompropertyundocommand.h"

#include "fhcommandlookup.h"
#include "fhcommandsupport.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramacustomproperty.h"
#include "hlvconfigpanoramacustompropsvalues.h"
#include "hlvconfigpanoramacustompropvalue.h"
#include "hlvconfigpanoramauserdata.h"
#include "fhcustompropertysupport.h"

using namespace FhCustomPropertySupport;

AddCustomPropertyUndoCommand::AddCustomPropertyUndoCommand(HlvPanoramaProjectSPtr project, const QString &name,
                                                           int valueType, const QString &description,
                                                           int propertyType, const QString &defaultValue)
    : m_project(project),
      m_name(name),
      m_valueType(valueType),
      m_description(description),
      m_propertyType(propertyType),
      m_defaultValue(defaultValue)
{
}

AddCustomPropertyUndoCommand::~AddCustomPropertyUndoCommand() = default;

void AddCustomPropertyUndoCommand::redo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    HlvConfigPanorama *master = FhCommandLookup::masterView(project);
    // Without a master view there is nothing to edit, and nobody is notified.
    if (!master)
        return;
    master->addCustomProperty(m_name, m_valueType, m_description, m_propertyType, m_defaultValue);
    notify(project, m_propertyType);
}

void AddCustomPropertyUndoCommand::undo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    HlvConfigPanorama *master = FhCommandLookup::masterView(project);
    if (!master)
        return;
    // The definition may already be gone, in which case undo only notifies.
    if (HlvConfigPanoramaCustomProperty *definition = master->customPropertyByName(m_name)) {
        // The order matters: the definition leaves the master before it is deleted, so the master
        // does not go on using a freed object. Notifying comes last, when the definition no longer
        // exists.
        master->removeCustomProperty(definition);
        delete definition;
    }
    notify(project, m_propertyType);
}
