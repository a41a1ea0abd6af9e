/*
 * Declares the tool that draws polygon hotspots and edits their corners. The viewer's double click
 * starts or ends a drawing, while pressHandles, drag and release work as a sequence on one corner
 * and share their state through m_drag of the base class.
 */
#pragma once
// FhPolygonHotspotTool: polygon hotspots; a double click starts drawing one,
// or ends the drawing under way.

#include "fhviewertool.h"

class FhPolygonHotspotTool : public FhViewerTool
{
public:
    using FhViewerTool::FhViewerTool;

    PanoViewerTool id() const override;
    QString iconResource() const override;
    QChar letter() const override { return QLatin1Char('O'); }
    QString label() const override;
    bool worksOnFlatPanoramas() const override { return true; }
    bool ownsKind(int elementKind) const override;
    bool doubleClick(QMouseEvent *event, double pan, double tilt) override;

    bool pressOn(FhPanoramaElement *element, QMouseEvent *event) override;
    bool pressHandles(FhPanoramaElement *active, QMouseEvent *event) override;
    bool drag(FhPanoramaElement *active, QMouseEvent *event) override;
    void release(FhPanoramaElement *active) override;
};
