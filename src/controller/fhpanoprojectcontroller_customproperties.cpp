// Custom property definitions and their values in nodes and hotspots.

#include "fhpanoprojectcontroller.h"

#include "addcustompropertyundocommand.h"
#include "deletecustompropertyundocommand.h"
#include "deleteuserdatacustompropertyvalueundocommand.h"
#include "fhhotspotcopy.h"
#include "fhpanoramaelementhotspot.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvconfigpanoramacustomproperty.h"
#include "hlvconfigpanoramacustompropsvalues.h"
#include "hlvconfigpanoramauserdata.h"
#include "modifycustompropertyundocommand.h"
#include "modifyuserdatacustompropertyvalueundocommand.h"

namespace {
// These two values are compared with a definition's propertyType() when a property is deleted: 0
// clears values from the user data of nodes, 1 clears them from hotspots. With any other type only
// the definition goes.
constexpr int UserdataPropertyType = 0;
constexpr int HotspotPropertyType = 1;
} // namespace

void FhPanoProjectController::slotCustomPropertiesAddProp(QString varName, int varType, QString description,
                                                          int propType, QString defaultValue)
{
    push(new AddCustomPropertyUndoCommand(m_project, varName, varType, description, propType, defaultValue),
         tr("Add Custom Property"));
}

void FhPanoProjectController::slotCustomPropertiesModifyProp(QString varName, QString newDescription,
                                                             QString newDefaultValue, bool description)
{
    // Both new texts go to the command whichever one was edited; the description flag picks only
    // the undo text. A caller changing one of them therefore has to pass the other as well.
    push(new ModifyCustomPropertyUndoCommand(m_project, varName, newDescription, newDefaultValue),
         description ? tr("Modify Custom Property Description") : tr("Modify Custom Property Default Value"));
}

void FhPanoProjectController::slotCustomPropertiesModifyUserdataCustomProp(QString nodeId, QString varName,
                                                                           QString value)
{
    push(new ModifyUserdataCustomPropertyValueUndoCommand(m_project, nodeId, varName, value),
         tr("Modify Custom Property Value"));
}

void FhPanoProjectController::slotCustomPropertiesDeleteProp(QString varName)
{
    // Definitions are looked up in the master node's configuration. With no master, no
    // configuration or no such name the slot returns before the macro opens, so no empty step
    // lands on the undo stack.
    const FhPanoramaNodeSPtr master = m_project->masterNode();
    HlvConfigPanorama *masterView = master ? master->config() : nullptr;
    HlvConfigPanoramaCustomProperty *definition = masterView ? masterView->customPropertyByName(varName) : nullptr;
    if (!definition)
        return;
    // Read before the delete command is pushed: a push runs the command at once, and the
    // definition pointer must not be relied on after that.
    const int propertyType = definition->propertyType();

    // The macro makes the definition and its values one undo step. Undo runs the commands in
    // reverse, so the values come back first and the definition last.
    slotBeginUndoMacro(tr("Delete Custom Property"));
    push(new DeleteCustomPropertyUndoCommand(m_project, varName));
    if (propertyType == UserdataPropertyType) {
        for (const FhPanoramaNodeSPtr &node : m_project->nodeList()) {
            HlvConfigPanorama *view = node->config();
            HlvConfigPanoramaUserdata *userdata = view ? view->userdata() : nullptr;
            HlvConfigPanoramaCustomPropsValues *values = userdata ? userdata->customProps() : nullptr;
            if (values && values->valueByName(varName))
                push(new DeleteUserdataCustomPropertyValueUndoCommand(m_project, node->nodeId(), varName));
        }
    } else if (propertyType == HotspotPropertyType) {
        for (const FhPanoramaNodeSPtr &node : m_project->nodeList()) {
            // A list of its own, so that the loop does not depend on the node's list while the
            // commands below run.
            const QList<FhPanoramaElement *> elements = node->elements();
            for (FhPanoramaElement *element : elements) {
                auto *hotspot = qobject_cast<FhPanoramaElementHotspot *>(element);
                if (!hotspot)
                    continue;
                // One edit per value entry, as each is a step of its own in the list.
                while (hotspot->customPropertyIndex(varName) >= 0) {
                    // The copy is taken before the removal, because it is the old state handed to
                    // the command while the live hotspot is the new one. Without a copy there is
                    // no old state, and the loop ends for this hotspot.
                    FhPanoramaElementHotspot *copy = copyHotspot(hotspot);
                    if (!copy)
                        break;
                    // The index is looked up anew in each pass, as a removal shifts the later
                    // entries. A name held twice takes two passes, and the third check finds a
                    // negative index and stops.
                    hotspot->customPropertyValues().removeAt(hotspot->customPropertyIndex(varName));
                    // The text stays empty because the enclosing macro carries the one the user
                    // sees. This property code is not one of the two that
                    // slotModifyPanoramaElement treats specially, so no inner macro opens.
                    slotModifyPanoramaElement(node, QString(), copy, hotspot,
                                              HotspotCustomPropertyValue);
                    delete copy;
                }
            }
        }
    }
    slotEndUndoMacro();
}

// Deletes the property only if no other clip in the project has an additional track under that
// name. The clip given by node id and title is left out of the search.
void FhPanoProjectController::checkRemoveCustomProperty(QString nodeId, QString clipTitle, QString variableName)
{
    for (const FhPanoramaNodeSPtr &node : m_project->nodeList()) {
        HlvConfigPanorama *view = node->config();
        if (!view)
            continue;
        // Node id and title must both match for a clip to be left out: a clip with the same title
        // in another node still counts as a user of the variable.
        const bool sameNode = node->nodeId() == nodeId;
        for (const HlvConfigPanoramaAnimationClip *clip : view->clips()) {
            if (sameNode && clip->title() == clipTitle)
                continue;
            // The map is keyed by variable name, so this tests the name and not the title shown
            // for the track. One hit is enough to keep the property.
            if (clip->additionalTrackTitles().contains(variableName))
                return;
        }
    }
    const FhPanoramaNodeSPtr master = m_project->masterNode();
    HlvConfigPanorama *masterView = master ? master->config() : nullptr;
    if (masterView && masterView->customPropertyByName(variableName))
        slotCustomPropertiesDeleteProp(variableName);
}
