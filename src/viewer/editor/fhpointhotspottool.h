#pragma once
// FhPointHotspotTool: point hotspots; a double click places one, or on a
// ghost hotspot a link to the node the ghost points at. Dropped images and
// videos become hotspots meanwhile.

#include "fhviewertool.h"

class FhPanoramaElementPointHotspot;

class FhPointHotspotTool : public FhViewerTool
{
public:
    using FhViewerTool::FhViewerTool;

    PanoViewerTool id() const override;
    QString iconResource() const override;
    QChar letter() const override { return QLatin1Char('P'); }
    QString label() const override;
    bool worksOnFlatPanoramas() const override { return true; }
    bool ownsKind(int elementKind) const override;
    bool doubleClick(QMouseEvent *event, double pan, double tilt) override;
    FileDrop imageDrop() const override { return FileDrop::Hotspot; }
    FileDrop videoDrop() const override { return FileDrop::Hotspot; }

    bool pressOn(FhPanoramaElement *element, QMouseEvent *event) override;
    bool drag(FhPanoramaElement *active, QMouseEvent *event) override;
    void release(FhPanoramaElement *active) override;

private:
    // A corner of the active hotspot's own picture lies under the point.
    bool pressResizeCorner(FhPanoramaElementPointHotspot *hotspot, int x, int y) const;
    // A clip of the node moves the hotspot, so a drag goes to the animation.
    bool isAnimated(const QString &id) const;
    // Turns the ghost under the pointer into a linking hotspot; false when
    // there is none.
    bool linkGhostAt(int x, int y);
};
