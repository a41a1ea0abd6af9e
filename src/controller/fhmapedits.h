#pragma once
// FhMapEdits: the floor plan and map edits of a project: plans, nodes placed on them,
// their georeference and the positions it gives nodes.
// Callers hold it through the controller's mapEdits(); every edit is
// pushed on its undo stack. GUI thread only.

#include "fhenumtables.h"
#include "hlvpanoramaproject.h"

#include <QCoreApplication>
#include <QString>

class FhMap;
class FhPanoProjectController;
class HlvConfigPanoramaFloorplanItem;
struct FhFloorplanGeoReference;

class FhMapEdits
{
    // The controller's texts keep their translation context.
    Q_DECLARE_TR_FUNCTIONS(FhPanoProjectController)

public:
    explicit FhMapEdits(FhPanoProjectController &controller);

    void slotAddFloorplan(QString url, QString id);
    void slotAddMap(QString id, MapProvider mapProvider, MapStyle mapStyle);
    void slotRemoveFloorplan(QString id);
    void slotPutNodeOnFloorplan(QString nodeId, QString floorplanId, int x, int y);
    void slotMoveNodeOnFloorplan(QString nodeId, QString floorplanId, int x, int y);
    void slotRemoveNodeFromFloorplan(QString nodeId, QString floorplanId);
    void slotSetNodeAutoPlaceOnFloorplan(QString nodeId, QString floorplanId, bool autoPlace);
    void slotModifyFloorplan(HlvConfigPanoramaFloorplanItem *floorplanItem, FhMap *modifiedMap, int modifiedProp,
                             QString text);
    void slotSetNodeLatLngFromFloorplanPos(HlvConfigPanoramaFloorplanItem *floorplanItem, QString nodeId, double x,
                                           double y);
    void slotCopyFloorplanGeoref(HlvConfigPanoramaFloorplanItem *floorplanItem);
    void slotCopyFloorplanGeoref(HlvConfigPanoramaFloorplanItem *floorplanItem, bool noGui);

private:
    // The controller's project, asked at each edit.
    HlvPanoramaProjectSPtr project() const;
    // Georeference of a plan with its image size (measured and cached on first use).
    FhFloorplanGeoReference floorplanGeoReference(HlvConfigPanoramaFloorplanItem *plan) const;

    FhPanoProjectController &m_controller;
};
