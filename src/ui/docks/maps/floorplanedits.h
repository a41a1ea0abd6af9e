#pragma once
// FloorplanEdits: the Tour Map canvas's edits as controller calls. Every
// signal of an edit the canvas reports (a marker placed, moved or removed, a
// link made or undone, a map's north, scale, position, anchoring or limits,
// a node's north, a hotspot turned) becomes one undo step, or one macro where
// a user action takes several; the auto-link commands work on the active
// floor plan, or on the web map's GPS positions. It holds the controller
// weakly and keeps the linking options (both ways, switch node).

#include "fhpanoramanode.h"
#include "fhpropertycodes.h"
#include "hlvpanoramaproject.h"
#include "mapitems.h"

#include <QObject>
#include <QPointer>
#include <QWeakPointer>
#include <functional>

class FhMap;
class FhPanoProjectController;
class FhPanoramaElement;
class FloorplanWidget;
class HlvConfigPanoramaFloorplanItem;

class FloorplanEdits : public QObject
{
    Q_OBJECT
public:
    // The dock's active map: its record (null when none or removed) and its id.
    struct ActiveMap
    {
        HlvConfigPanoramaFloorplanItem *map = nullptr;
        QString id;
    };
    // The active map is asked for at each edit: the dock's selection changes under it.
    FloorplanEdits(QSharedPointer<FhPanoProjectController> controller, std::function<ActiveMap()> activeMap,
                   QObject *parent);

    // Takes the canvas and connects each of its edit signals to its slot here.
    void connectCanvas(FloorplanWidget *canvas);

    bool linkBothWays() const { return m_linkBothWays; }
    bool switchNode() const { return m_switchNode; }

public slots:
    void setLinkBothWays(bool on) { m_linkBothWays = on; }
    void setSwitchNode(bool on) { m_switchNode = on; }

    void slotFloorplanMarkerPlaced(QString nodeId, QString floorplanId, int x, int y);
    void slotFloorplanMarkerMoved(QString nodeId, QString floorplanId, double x, double y);
    void slotFloorplanMarkerSetAutoPlace(QString nodeId, QString floorplanId, bool autoPlace);
    void slotFloorplanMarkerDeleted(QString nodeId, QString floorplanId);
    void slotMapMarkerPlaced(QString nodeId, double lat, double lng);
    void slotMapMarkerMoved(QString nodeId, double lat, double lng);
    void slotMapMarkerDeleted(QString nodeId);
    void slotMarkersLinked(MarkerItemSPtr sourceMarker, MarkerItemSPtr targetMarker, FloorplanItemType mapType);
    void slotMarkersUnlinked(MarkerItemSPtr sourceNode, MarkerItemSPtr targetNode);
    void slotLinkDeleted(LinkItemSPtr activeLink);
    void slotRemoveAllLinks();
    void slotAutoLinkSequential();
    void slotAutoLinkClosest();
    void slotAutoLinkFromCurrent();
    void slotAutoLinkComplete();
    void slotEditFloorplanNorth(double value);
    void slotSetFloorplanScale(double value);
    void slotSetFloorplanPosition(double lat, double lng);
    void slotSetFloorplanAnchorNodes(bool anchorNodes);
    void slotMapLimitsChanged(double north, double east, double south, double west);
    void slotSetNodeNorth(QString nodeId, double value);
    void slotPanoramaElementModified(FhPanoramaNodeSPtr node, QString text, FhPanoramaElement *panoElOld,
                                     FhPanoramaElement *panoElNew, PanoramaElementProperty panoElProp);

private:
    QSharedPointer<FhPanoProjectController> controller() const { return m_controller.toStrongRef(); }
    HlvPanoramaProjectSPtr project() const;
    // The active map is a floor plan (the auto-link commands' scope), not a web map.
    bool floorplanActive() const;
    void modifyActiveFloorplan(int property, const std::function<void(FhMap &)> &fill, const QString &text,
                               bool currentMapOfCanvas);

    QWeakPointer<FhPanoProjectController> m_controller;
    QPointer<FloorplanWidget> m_canvas;
    std::function<ActiveMap()> m_activeMap;
    bool m_linkBothWays = false;
    bool m_switchNode = false;
};
