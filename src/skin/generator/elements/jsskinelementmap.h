#pragma once
// Web maps and floor plans: the map element's creation fields and the
// run-time state and functions its late-init code hangs on the map div.
// Google Maps draws web maps only when the element asks for it; every other
// map element (floor plans shown through a library included) uses Leaflet.

#include "jsskinelementrectangle.h"

class SkinElementMap;

class JsSkinElementMap : public JsSkinElementRectangle
{
public:
    using JsSkinElementRectangle::JsSkinElementRectangle;
    QStringList creationCode() const override;
    JsCssMap positionCss() const override;
    QStringList lateInitCode() const override;
    // Keeps the map in step with the tour: node changes, view changes,
    // configuration load and size changes.
    void eventHandlerCode() override;

    // The emitted element as a map; null when it is of another kind.
    const SkinElementMap *mapElement() const;
    // True when the Google Maps form of the library lines is emitted.
    bool usesGoogle() const;

    // Pieces of the late-init code, each for the map div `me._` + code name.
    QStringList radarCode() const;
    QStringList tileAvailableCode() const;
    QStringList changeMapCode() const;
    QStringList floorplanDimensionCode() const;
    QStringList checkBoundsCode() const;

    // Floor plan tiles start at this zoom of the library's world grid, with
    // the plan's longer side spanning one 256-pixel tile there.
    static constexpr int FloorplanZoomOffset = 7;

private:
    // True when the late-init code defines the functions that build and
    // tear down the map (fhInitMap, fhInitMapMarkers, fhClearMap) and the
    // simple floor plan's. Until it does, no event code calls them, so a
    // skin with a map element runs without errors and shows no map; the
    // other map functions run only once a map is built.
    bool mapBuildersEmitted() const { return false; }
};
