#pragma once
// FhAnimatePropertyGraph2: the track row that edits a value curve (pan, tilt,
// field of view, a hotspot's pan or tilt) with a spin box and a zoom bar of
// its value axis.

#include "fhanimategraphpainter2.h"
#include "fhanimateproperty2.h"

class FhEnterSpinBox;

class FhAnimatePropertyGraph2 : public FhAnimateProperty2
{
    Q_OBJECT
public:
    using FhAnimateProperty2::FhAnimateProperty2;

    void initGraph(const QString &trackId, int variableType);
    FhAnimateGraphPainter2 *graphPainter() const { return static_cast<FhAnimateGraphPainter2 *>(m_painter); }
    FhEnterSpinBox *spinBox() const { return m_spinBox; }
    void setMinValue(int value, int limit);
    void setMaxValue(int value, int limit);
    void setUnit(const QString &suffix);
    // Shows the value without signals; a hotspot row also previews it.
    void setValue(double value);
    double value() const;

    int defaultMin = -360;
    int defaultMax = 360;

signals:
    void valueChanged(double value);

public slots:
    void slotToggleKeyframe() override;
    void fitGraph(bool shrink);
    void slotValueChanged(double value);
    void slotValueConfirmed();
    // "Reset Scrollbar" and "Fit Graph" at a point of the zoom bar.
    void showScrollbarContextMenu(const QPoint &point);

private:
    void createModifyKeyframe();
    FhEnterSpinBox *m_spinBox = nullptr;
};
