#pragma once
// FhGhostHotspot: a marker in the editor view towards a geo-tagged node the
// current node does not link to yet, and the rule that places them.

#include "hlvpanoramaproject.h"
#include "fhpanoramanode.h"

#include <QList>
#include <QWeakPointer>

// A marker towards a geo-tagged node the current node does not link to yet.
struct FhGhostHotspot
{
    QWeakPointer<FhPanoramaNode> node;
    float pan = 0.0f;
    float tilt = 0.0f;
    double distance = 0.0; // kilometres
    bool highlighted = false;
};

// The ghost hotspots of current, a geo-tagged node: one towards each other
// geo-tagged node it does not link to (without those the tour filter hides,
// with filterByTour), at its bearing from north (the node's pan of north)
// and, with useAltitude, its elevation; nearest first, none within 5 degrees
// of a point hotspot of current or of a nearer ghost. The caller owns them.
QList<FhGhostHotspot *> placeGhostHotspots(const HlvPanoramaProjectSPtr &p, const FhPanoramaNodeSPtr &current,
                                           double north, bool useAltitude, bool filterByTour);
