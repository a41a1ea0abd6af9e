// Custom property definitions and their values in nodes and hotspots.

#include "fhcustompropertyedits.h"

#include "fhpanoprojectcontroller.h"

#include "addcustompropertyundocommand.h"
#include "addnodeundocommand.h"
#include "changeanimlengthundocommand.h"
#include "deletecustompropertyundocommand.h"
#include "deleteuserdatacustompropertyvalueundocommand.h"
#include "fhasker.h"
#include "fhframeextractionwait.h"
#include "fhhotspotcopy.h"
#include "fhpanoramaelementclip.h"
#include "fhpanoramaelementhotspot.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhprojectfiledialog.h"
#include "fhuserdata.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvconfigpanoramacustomproperty.h"
#include "hlvconfigpanoramacustompropsvalues.h"
#include "hlvconfigpanoramahotspotitem.h"
#include "hlvconfigpanoramauserdata.h"
#include "modifycustompropertyundocommand.h"
#include "modifyuserdatacustompropertyvalueundocommand.h"

#include <algorithm>
#include <cmath>

FhCustomPropertyEdits::FhCustomPropertyEdits(FhPanoProjectController &controller)
    : m_controller(controller)
{
}

HlvPanoramaProjectSPtr FhCustomPropertyEdits::project() const
{
    return m_controller.project();
}

namespace {
// Where a property's values live: 0 is in the user data of the nodes, 1 in their hotspots.
// Deleting a property of another type removes only its definition.
constexpr int UserdataPropertyType = 0;
constexpr int HotspotPropertyType = 1;
} // namespace

void FhCustomPropertyEdits::slotCustomPropertiesAddProp(QString varName, int varType, QString description, int propType,
                                                        QString defaultValue)
{
    m_controller.push(
        new AddCustomPropertyUndoCommand(project(), varName, varType, description, propType, defaultValue),
        tr("Add Custom Property"));
}

// Both new texts go to the command whichever one was edited; the flag only picks the undo text. A
// caller changing one of them has to pass the other's present value too.
void FhCustomPropertyEdits::slotCustomPropertiesModifyProp(QString varName, QString newDescription,
                                                           QString newDefaultValue, bool description)
{
    m_controller.push(new ModifyCustomPropertyUndoCommand(project(), varName, newDescription, newDefaultValue),
         description ? tr("Modify Custom Property Description") : tr("Modify Custom Property Default Value"));
}

void FhCustomPropertyEdits::slotCustomPropertiesModifyUserdataCustomProp(QString nodeId, QString varName, QString value)
{
    m_controller.push(new ModifyUserdataCustomPropertyValueUndoCommand(project(), nodeId, varName, value),
         tr("Modify Custom Property Value"));
}

// Removes the definition held by the master node and then each value stored under its name, as one
// undo step. An unknown name returns before the macro begins, so it leaves no empty step on the
// stack.
void FhCustomPropertyEdits::slotCustomPropertiesDeleteProp(QString varName)
{
    const FhPanoramaNodeSPtr master = project()->masterNode();
    HlvConfigPanorama *masterView = master ? master->config() : nullptr;
    HlvConfigPanoramaCustomProperty *definition = masterView ? masterView->customPropertyByName(varName) : nullptr;
    if (!definition)
        return;
    // Read before the delete command is pushed, so that the definition is not touched once it has
    // been removed.
    const int propertyType = definition->propertyType();

    m_controller.slotBeginUndoMacro(tr("Delete Custom Property"));
    m_controller.push(new DeleteCustomPropertyUndoCommand(project(), varName));
    if (propertyType == UserdataPropertyType) {
        for (const FhPanoramaNodeSPtr &node : project()->nodeList()) {
            HlvConfigPanorama *view = node->config();
            HlvConfigPanoramaUserdata *userdata = view ? view->userdata() : nullptr;
            HlvConfigPanoramaCustomPropsValues *values = userdata ? userdata->customProps() : nullptr;
            if (values && values->valueByName(varName))
                m_controller.push(new DeleteUserdataCustomPropertyValueUndoCommand(project(), node->nodeId(), varName));
        }
    } else if (propertyType == HotspotPropertyType) {
        for (const FhPanoramaNodeSPtr &node : project()->nodeList()) {
            // A list of its own, so the loop does not depend on the node's list while edits are
            // pushed.
            const QList<FhPanoramaElement *> elements = node->elements();
            for (FhPanoramaElement *element : elements) {
                auto *hotspot = qobject_cast<FhPanoramaElementHotspot *>(element);
                if (!hotspot)
                    continue;
                // One edit per value entry, as each is a step of its own in the list.
                while (hotspot->customPropertyIndex(varName) >= 0) {
                    // The copy is taken before the value is removed, since it serves as the old
                    // state of the edit and the live hotspot as the new one.
                    FhPanoramaElementHotspot *copy = copyHotspot(hotspot);
                    if (!copy)
                        break;
                    // The index is asked again each round because a removal shifts the later
                    // entries. With the name at 1 and 3, the first round removes 1, the second
                    // finds the other at 2, and the next lookup gives a negative index and ends
                    // the loop.
                    hotspot->customPropertyValues().removeAt(hotspot->customPropertyIndex(varName));
                    m_controller.slotModifyPanoramaElement(node, QString(), copy, hotspot,
                                              HotspotCustomPropertyValue);
                    delete copy;
                }
            }
        }
    }
    m_controller.slotEndUndoMacro();
}

// Deletes the property named like an animation track once no other clip uses that track. The first
// other clip found with it ends the search and keeps the property.
void FhCustomPropertyEdits::checkRemoveCustomProperty(QString nodeId, QString clipTitle, QString variableName)
{
    for (const FhPanoramaNodeSPtr &node : project()->nodeList()) {
        HlvConfigPanorama *view = node->config();
        if (!view)
            continue;
        const bool sameNode = node->nodeId() == nodeId;
        for (const HlvConfigPanoramaAnimationClip *clip : view->clips()) {
            // The named clip does not count as a user. Titles are compared only within its own
            // node: for clip "A" of node "n1", a clip "A" in node "n2" still keeps the property
            // alive.
            if (sameNode && clip->title() == clipTitle)
                continue;
            // The map's keys are the track names, its values the titles shown, so this looks for
            // the name.
            if (clip->additionalTrackTitles().contains(variableName))
                return;
        }
    }
    const FhPanoramaNodeSPtr master = project()->masterNode();
    HlvConfigPanorama *masterView = master ? master->config() : nullptr;
    if (masterView && masterView->customPropertyByName(variableName))
        slotCustomPropertiesDeleteProp(variableName);
}
