#pragma once
// A new copy of a point or polygon hotspot (the old state handed to an
// element edit); null for other elements. The caller owns the copy.

class FhPanoramaElementHotspot;

FhPanoramaElementHotspot *copyHotspot(const FhPanoramaElementHotspot *hotspot);
