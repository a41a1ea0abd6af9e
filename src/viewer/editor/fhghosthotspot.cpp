/*
 * Collects the nodes the current one could still be linked to and turns them into markers for the
 * editor view. A first pass over the current node's elements gathers the link targets and the
 * positions of its point hotspots. A second pass makes a candidate for each remaining node with a
 * location, and sorting and thinning then decide which candidates survive. The current node must
 * not be null.
 */
#include "fhghosthotspot.h"

#include "fhgeometry.h"
#include "fhpanoramaelementhotspot.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaprojectfilter.h"

#include <QSet>
#include <algorithm>
#include <cmath>

QList<FhGhostHotspot *> placeGhostHotspots(const HlvPanoramaProjectSPtr &p, const FhPanoramaNodeSPtr &current,
                                           double north, bool useAltitude, bool filterByTour)
{
    QList<FhGhostHotspot *> ghostHotspots;
    QSet<QString> linked;
    QList<std::pair<float, float>> pointHotspots;
    for (FhPanoramaElement *el : current->elements()) {
        if (auto *hs = dynamic_cast<FhPanoramaElementHotspot *>(el)) {
            const QString url = hs->url();
            // The url carries one delimiter character at each end, so "{node5}" is compared as
            // "node5"; anything shorter than two characters has no id inside.
            if (url.size() >= 2)
                linked.insert(url.mid(1, url.size() - 2));
        }
        if (auto *point = dynamic_cast<FhPanoramaElementPointHotspot *>(el))
            pointHotspots.append({float(point->pan()), float(point->tilt())});
    }
    QList<FhGhostHotspot *> candidates;
    for (int i = 0; i < p->nodeCount(); ++i) {
        const FhPanoramaNodeSPtr other = p->nodeAt(i);
        if (!other || other == current || !other->hasGeoLocation())
            continue;
        if (filterByTour && p->filter() && !p->filter()->acceptsNode(other))
            continue;
        if (linked.contains(other->nodeId()))
            continue;
        auto *ghost = new FhGhostHotspot;
        ghost->node = other;
        ghost->pan = float(nodeBearing(current, other) + north);
        ghost->tilt = useAltitude ? float(nodeElevationAngle(current, other)) : 0.0f;
        ghost->distance = current->geoLocation().distanceTo(other->geoLocation());
        candidates.append(ghost);
    }
    // Nearest first, so that the thinning below keeps the nearer of two crowded ghosts; equal
    // distances stay in project order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const FhGhostHotspot *a, const FhGhostHotspot *b) { return a->distance < b->distance; });
    // The pan difference is normalised because pans wrap round: 179 and -179 are 2 degrees apart,
    // not 358.
    auto close = [](float pan1, float tilt1, float pan2, float tilt2) {
        return std::fabs(float(normalizePan(double(pan1) - double(pan2)))) < 5.0f && std::fabs(tilt1 - tilt2) < 5.0f;
    };
    for (FhGhostHotspot *ghost : candidates) {
        bool drop = false;
        for (const auto &[hp, ht] : pointHotspots)
            drop = drop || close(ghost->pan, ghost->tilt, hp, ht);
        for (const FhGhostHotspot *kept : std::as_const(ghostHotspots))
            drop = drop || close(ghost->pan, ghost->tilt, kept->pan, kept->tilt);
        // A rejected candidate belongs to nobody else and is freed here.
        if (drop)
            delete ghost;
        else
            ghostHotspots.append(ghost);
    }
    return ghostHotspots;
}
