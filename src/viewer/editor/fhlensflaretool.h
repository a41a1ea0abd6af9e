/*
 * Adds placing, locking and moving of one element kind to the common viewer tool interface.
 */
#pragma once
// FhLensflareTool: pinned lens flares; a double click places one.

#include "fhviewertool.h"

class FhLensflareTool : public FhViewerTool
{
public:
    using FhViewerTool::FhViewerTool;

    PanoViewerTool id() const override;
    QString iconResource() const override;
    QChar letter() const override { return QLatin1Char('F'); }
    QString label() const override;
    bool ownsKind(int elementKind) const override;
    bool doubleClick(QMouseEvent *event, double pan, double tilt) override;

    // A move runs through these three in order; drag and release act on the edit mode that pressOn
    // stored.
    bool pressOn(FhPanoramaElement *element, QMouseEvent *event) override;
    bool drag(FhPanoramaElement *active, QMouseEvent *event) override;
    void release(FhPanoramaElement *active) override;
};
