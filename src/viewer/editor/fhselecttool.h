#pragma once
// FhSelectTool: picks and drags elements of every kind shown; a double click
// on the panorama opens the properties.

#include "fhviewertool.h"

class FhSelectTool : public FhViewerTool
{
public:
    using FhViewerTool::FhViewerTool;

    PanoViewerTool id() const override;
    QString iconResource() const override;
    QChar letter() const override { return QLatin1Char('X'); }
    QString label() const override;
    bool hasVisibilityToggle() const override { return false; }
    bool needsEditableProjection() const override { return false; }
    bool worksOnFlatPanoramas() const override { return true; }
    bool doubleClick(QMouseEvent *event, double pan, double tilt) override;
};
