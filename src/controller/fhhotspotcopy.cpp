/*
 * Copies a hotspot through the copy constructor of its concrete class, found by qobject_cast, so
 * the caller needs only the base pointer.
 */
#include "fhhotspotcopy.h"

#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaelementpolyhotspot.h"

FhPanoramaElementHotspot *copyHotspot(const FhPanoramaElementHotspot *hotspot)
{
    // A null hotspot fails both casts and yields null.
    if (auto *point = qobject_cast<const FhPanoramaElementPointHotspot *>(hotspot))
        return new FhPanoramaElementPointHotspot(*point);
    if (auto *poly = qobject_cast<const FhPanoramaElementPolyHotspot *>(hotspot))
        return new FhPanoramaElementPolyHotspot(*poly);
    return nullptr;
}
