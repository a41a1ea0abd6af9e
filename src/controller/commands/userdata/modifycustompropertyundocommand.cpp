/*
 * Changes the description and default value of a custom property definition on the master node.
 * The constructor saves the two current texts, and redo and undo pass either the new or the old
 * pair to apply. The name serves only as the lookup key and is never changed here.
 */
#include "modifycustompropertyundocommand.h"

#include "fhcommandlookup.h"
#include "fhcommandsupport.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramacustomproperty.h"
#include "hlvconfigpanoramacustompropsvalues.h"
#include "hlvconfigpanoramacustompropvalue.h"
#include "hlvconfigpanoramauserdata.h"
#include "fhcustompropertysupport.h"

using namespace FhCustomPropertySupport;

ModifyCustomPropertyUndoCommand::ModifyCustomPropertyUndoCommand(HlvPanoramaProjectSPtr project, const QString &name,
                                                                 const QString &newDescription,
                                                                 const QString &newDefaultValue)
    : m_project(project), m_name(name), m_newDescription(newDescription), m_newDefaultValue(newDefaultValue)
{
    // This must run before the first redo, or the old texts would already be the new ones. If no
    // definition is found, both old texts stay empty.
    HlvConfigPanorama *master = FhCommandLookup::masterView(project);
    if (HlvConfigPanoramaCustomProperty *definition = master ? master->customPropertyByName(name) : nullptr) {
        m_oldDescription = definition->description();
        m_oldDefaultValue = definition->defaultValue();
    }
}

ModifyCustomPropertyUndoCommand::~ModifyCustomPropertyUndoCommand() = default;

void ModifyCustomPropertyUndoCommand::apply(const QString &description, const QString &defaultValue)
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    HlvConfigPanorama *master = FhCommandLookup::masterView(project);
    // The lookup is repeated on each call because a definition may have been deleted and created
    // again as another object under the same name.
    HlvConfigPanoramaCustomProperty *definition = master ? master->customPropertyByName(m_name) : nullptr;
    if (!definition)
        return;
    // Both texts are written each time. If only the description went from "a" to "b" and the
    // default was "5", redo writes "b" and "5", and undo writes "a" and "5".
    definition->setDescription(description);
    definition->setDefaultValue(defaultValue);
    // The type comes from the live definition, as this command stores none, and it decides which
    // signal is sent.
    notify(project, definition->propertyType());
}

void ModifyCustomPropertyUndoCommand::undo()
{
    apply(m_oldDescription, m_oldDefaultValue);
}

void ModifyCustomPropertyUndoCommand::redo()
{
    apply(m_newDescription, m_newDefaultValue);
}
