#pragma once
// The provider code of a map entry's "mapprovider" text, shared by the map
// and floor-plan writers: "default" 0, "googlemap" (also a missing key) 1,
// "openstreetmap" 2, "mapquest" 3, "arcgis" 4, "mapbox" 5,
// "googlecustomstyle" 6, "custom" 99; any other text, in any other case
// too, 0.

class HlvConfigPanoramaFloorplanItem;

int mapProviderOf(const HlvConfigPanoramaFloorplanItem &map);
