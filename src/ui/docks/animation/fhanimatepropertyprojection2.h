/*
 * Declares a row whose keyframes take a transition time beside their value, which the inherited
 * two-argument slot cannot carry.
 */
#pragma once
// FhAnimatePropertyProjection2: the track row of the projection track.

#include "fhanimateprojectionpainter2.h"
#include "fhanimateproperty2.h"

class DockWidgetAnimation;

class FhAnimatePropertyProjection2 : public FhAnimateProperty2
{
    Q_OBJECT
public:
    FhAnimatePropertyProjection2(const QString &title, HlvPanoramaProjectSPtr project, DockWidgetAnimation *dock,
                                 QWidget *parent);
    // The static cast relies on the constructor having installed a painter of this type.
    FhAnimateProjectionPainter2 *projectionPainter() const
    {
        return static_cast<FhAnimateProjectionPainter2 *>(m_painter);
    }

public slots:
    void slotToggleKeyframe() override;
    void slotSetKeyframeAtTime(int time, double value, double transitionTime);
};
