/*
 * Declares a row that overrides the collapse and keyframe slots of its base, so that they act on
 * two linked rows instead of on a track of its own.
 */
#pragma once
// FhAnimateHotspotHeader: the row that groups a hotspot's pan and tilt rows.

#include "fhanimateproperty2.h"

class DockWidgetAnimation;
class FhAnimatePropertyGraph2;
class FhPanoProjectController;

class FhAnimateHotspotHeader : public FhAnimateProperty2
{
    Q_OBJECT
public:
    FhAnimateHotspotHeader(const QString &hotspotId, QSharedPointer<FhPanoProjectController> controller,
                           DockWidgetAnimation *dock, QWidget *parent);

    // Both start null, and toggleCollapsed() skips a null one.
    FhAnimatePropertyGraph2 *panRow = nullptr;
    FhAnimatePropertyGraph2 *tiltRow = nullptr;
    void toggleCollapsed() override;

signals:
    void hotspotKeyframes(QString hotspotId);

public slots:
    void slotToggleKeyframe() override;
    void slotPrevKeyframe() override;
    void slotNextKeyframe() override;

private:
    // Weak, so this row does not keep the controller alive.
    QWeakPointer<FhPanoProjectController> m_controller;
};
