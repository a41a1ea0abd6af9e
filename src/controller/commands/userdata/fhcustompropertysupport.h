#pragma once
// Small helpers shared by the files of the custom property commands. Nothing here
// owns anything.

#include "hlvpanoramaproject.h"
#include <QPointer>
#include <QUndoCommand>
#include <QWeakPointer>
#include "fhcommandlookup.h"
#include "fhcommandsupport.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramacustomproperty.h"
#include "hlvconfigpanoramacustompropsvalues.h"
#include "hlvconfigpanoramacustompropvalue.h"
#include "hlvconfigpanoramauserdata.h"

namespace FhCustomPropertySupport {

inline const int UserdataPropertyType = 0;
inline const int HotspotPropertyType = 1;

// Who shows a definition learns of its change: the project panel for user
// data properties, the element panel for hotspot properties.
inline void notify(const HlvPanoramaProjectSPtr &project, int propertyType)
{
    if (propertyType == UserdataPropertyType)
        emit project->userdataUpdated(project->masterNode());
    else if (propertyType == HotspotPropertyType)
        emit project->activePanoramaElementEdited();
}

inline HlvConfigPanoramaCustomPropsValues *valuesOf(const FhPanoramaNodeSPtr &node)
{
    HlvConfigPanoramaUserdata *userdata = FhCommandSupport::userdataView(node);
    return userdata ? userdata->customProps() : nullptr;
}

} // namespace FhCustomPropertySupport
