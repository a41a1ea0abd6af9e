#pragma once
// Web maps and floor plans: the map element's creation fields and the
// run-time state and functions its late-init code hangs on the map div.
// Google Maps draws web maps only when the element asks for it; every other
// map element (floor plans shown through a library included) uses Leaflet.

#include "jsskinelementrectangle.h"

#include <QPoint>
#include <QSize>

#include <functional>

class SkinElementMap;

// The default pin picture (images/map_pin_skin.png) and where its tip is, in its pixels.
inline constexpr QSize defaultPinSize{32, 44};
inline constexpr QPoint defaultPinTip{16, 41};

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
    // Script object literals, one entry per floor plan the writers measure:
    // the tile grids of its levels, the sizes of its simple pictures and the
    // map's degrees per pixel of its tiles.
    QString planTableLiteral(const std::function<QString(const QSize &)> &value) const;
    QString levelTilesLiteral() const;
    QString simpleLevelSizesLiteral() const;
    QString degreesPerPixelLiteral() const;
    QStringList changeMapCode() const;
    QStringList floorplanDimensionCode() const;
    QStringList checkBoundsCode() const;

    // fhInitMap(keepZoom) in the element's library form: web maps from the
    // tile sources below, floor plans from their tiles, the overlay plan.
    QStringList initMapCode() const;
    // fhClearMap, fhClearMapMarkers, fhCenterNode, fhFitBounds and
    // fhInitMapMarkers; with a template also the event forwarding to its clones.
    QStringList markerCode(const SkinElementSPtr &markerTemplate) const;
    // The nodes to mark, filtered and ordered, into `ids` (both map kinds).
    void markerListCode(QStringList &lines) const;
    // The marker template, null without one or with clustering on.
    SkinElementSPtr markerTemplate() const;

    // A project floor plan laid over a web map.
    struct FloorplanOverlay
    {
        bool hasProject = false;
        QString name; // image file beside the skin images; empty: none
        double north = 0, south = 0, east = 0, west = 0;
    };
    FloorplanOverlay floorplanOverlay() const;

    // The skin image folder for a single-quoted script string.
    QString imagePathLiteral() const;
    // The URL of the default pin picture, a script expression.
    QString pinUrlExpression() const;

private:
    void forwardTemplateEvents(const SkinElementSPtr &markerTemplate) const;
};
