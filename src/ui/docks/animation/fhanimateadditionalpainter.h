#pragma once
// The additional-track painter: a skin variable's keyframes as labelled
// marks, valued through a dialog of the variable's type (text, number or
// true/false).

#include "fhanimatepainter2.h"

class FhAnimateAdditionalPainter : public FhAnimatePainter2
{
    Q_OBJECT
public:
    FhAnimateAdditionalPainter(DockWidgetAnimation *dock, QWidget *parent);

    FhKeyframe *keyframeAt(int x, int y) override;
    void setSelectionRect(bool visible, const QRect &rect, bool additive) override;
    QString labelOf(const FhKeyframe *k) const;
    // The value dialog of the track's type; same contract as the projection dialog.
    bool editValue(int x, int y, double *value, QString *valueString, bool force);

signals:
    void setKeyframeAtTime(int time, double value, QString valueString);

protected:
    bool askKeyframeValue(FhKeyframe *edited, int x, int y) override;
    QString keyframeValueUndoText() const override;
    void addKeyframeAt(const QPoint &pos) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
