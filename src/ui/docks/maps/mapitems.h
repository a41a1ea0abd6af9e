#pragma once
// The map canvas's records of placed nodes and drawn links, and its
// enumerations. A marker meets the controller's link slots as its
// FhLinkMarker part (node id, floor plan id, position, automatic placement).

#include "fhlinkmarker.h"

#include <QPointer>
#include <QSharedPointer>

class FhPanoramaElementPointHotspot;

enum class FloorplanItemType : int { Unknown = 0, Floorplan = 1, WebMap = 2 };
enum class CanvasDisplayKind : int { None = 0, WebMap = 1, Floorplan = 2 };
enum class MapToolMode : int { None = 0, Link = 1, Measure = 2, Landmark = 3, Geolocate = 5, Limits = 6 };

// One node shown on the current map. x, y: image pixels on a floor plan,
// world pixels at the current web zoom on a web map.
struct MarkerItem : FhLinkMarker
{
    int screenX = 0; // position at the last paint
    int screenY = 0;
    bool onScreen = false;
    bool hovered = false;
};
using MarkerItemSPtr = QSharedPointer<MarkerItem>;

// One node link between two markers; the hotspot is the source node's point
// hotspot leading to the target, refreshed at each rebuild (a guarded
// pointer, so it never outlives the hotspot).
struct LinkItem
{
    QPointer<FhPanoramaElementPointHotspot> hotspot;
    MarkerItemSPtr source;
    MarkerItemSPtr target;
};
using LinkItemSPtr = QSharedPointer<LinkItem>;

Q_DECLARE_METATYPE(MarkerItemSPtr)
Q_DECLARE_METATYPE(LinkItemSPtr)
Q_DECLARE_METATYPE(FloorplanItemType)
