/*
 * Computes the direction from a hotspot's node to the node it links to. Both public methods first
 * ask placedEnds() for the two nodes and return the hotspot's stored angle when it refuses, so
 * callers need no check of their own.
 */
#include "fhautoplaceposition.h"

#include "fhgeometry.h"
#include "fhpanoramaelementpointhotspot.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvconfigpanoramaviewingparameter.h"

namespace {
constexpr int NodeLink = 2;

// The hotspot's node and its target, both placed on the globe; else false.
bool placedEnds(const FhPanoramaElementPointHotspot &hotspot, const HlvPanoramaProjectSPtr &project,
                FhPanoramaNodeSPtr &own, FhPanoramaNodeSPtr &target)
{
    if (!project || !hotspot.autoPlace() || hotspot.linkType() != NodeLink)
        return false;
    own = project->nodeById(hotspot.nodeId());
    // For this link type the url holds the target's node id.
    target = hotspot.url().isEmpty() ? FhPanoramaNodeSPtr() : project->nodeById(hotspot.url());
    return own && target && own != target && own->hasGeoLocation() && target->hasGeoLocation();
}
} // namespace

double FhAutoPlacePosition::pan(const FhPanoramaElementPointHotspot &hotspot, const HlvPanoramaProjectSPtr &project)
{
    FhPanoramaNodeSPtr own;
    FhPanoramaNodeSPtr target;
    if (!placedEnds(hotspot, project, own, target))
        return hotspot.pan();
    // The sum can pass a full turn, such as 300 + 90 = 390, so it is wrapped.
    return wrapAngle(own->panNorth() + nodeBearing(own, target));
}

double FhAutoPlacePosition::tilt(const FhPanoramaElementPointHotspot &hotspot, const HlvPanoramaProjectSPtr &project)
{
    FhPanoramaNodeSPtr own;
    FhPanoramaNodeSPtr target;
    if (!placedEnds(hotspot, project, own, target))
        return hotspot.tilt();
    // Tilt needs one condition more than pan: without node altitudes the stored tilt stays.
    HlvConfigPanoramaProjectSettings *settings = project->projectSettings();
    if (!settings || !settings->useNodeAltitude())
        return hotspot.tilt();
    return nodeElevationAngle(own, target);
}
