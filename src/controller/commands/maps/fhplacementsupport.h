#pragma once
// Small helpers shared by the files of the map placement commands. Nothing here
// owns anything.

#include "hlvpanoramaproject.h"
#include <QPointer>
#include <QUndoCommand>
#include <QWeakPointer>
#include "fhcommandsupport.h"
#include "hlvconfigpanoramafloorplancoordinates.h"
#include "hlvconfigpanoramauserdata.h"

namespace FhPlacementSupport {

inline HlvConfigPanoramaFloorplanCoordinates *entryOf(const FhPanoramaNodeSPtr &node, const QString &floorplanId)
{
    HlvConfigPanoramaUserdata *userdata = FhCommandSupport::userdataView(node);
    return userdata ? userdata->floorplanCoordinates(floorplanId) : nullptr;
}

} // namespace FhPlacementSupport
