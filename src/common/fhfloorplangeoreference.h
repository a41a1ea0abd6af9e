#pragma once

#include "fhgeoposition.h"
#include <QPoint>
#include <QPointF>
#include <QString>

// What the mapping needs of a floor plan: its image size in pixels and its
// geo-reference as stored ("floorplanlatitude", "floorplanlongitude" texts,
// "floorplanscale" in metres for the whole width, "floorplannorth" degrees).
struct FhFloorplanGeoReference
{
    int width = 0;
    int height = 0;
    QString latitude;
    QString longitude;
    double scale = 0.0; // 0 means 100 m
    double north = 0.0;

    bool hasSize() const { return width > 0; }
    // Both centre texts are set.
    bool isGeoReferenced() const { return !latitude.isEmpty() && !longitude.isEmpty(); }
    double effectiveScale() const { return scale == 0.0 ? 100.0 : scale; }
    FhGeoPosition centre() const;
};
