#pragma once
// The projection painter: one box per keyframe as wide as its transition,
// named after the projection, whose right edge drags the transition time.

#include "fhanimatepainter2.h"

class FhAnimateProjectionPainter2 : public FhAnimatePainter2
{
    Q_OBJECT
public:
    FhAnimateProjectionPainter2(DockWidgetAnimation *dock, QWidget *parent);

    // Width in pixels of a keyframe's box: its transition, at least 8.
    double boxWidth(const FhKeyframe *k) const;
    FhKeyframe *keyframeAt(int x, int y) override;
    FhKeyframe *transitionEdgeAt(int x) const;
    void setSelectionRect(bool visible, const QRect &rect, bool additive) override;
    static QString projectionName(int code);
    // The projection dialog at a widget point (x < 0: at the playhead); true
    // when accepted with a change, or always when forced, and then both are written.
    bool editProjectionValue(int x, int y, int *projection, double *transitionTime, bool force);

signals:
    void setKeyframeAtTime(int time, double projection, double transitionTime);

protected:
    bool askKeyframeValue(FhKeyframe *edited, int x, int y) override;
    QString keyframeValueUndoText() const override;
    void addKeyframeAt(const QPoint &pos) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool transitionDrag = false;
    FhKeyframe *transitionNext = nullptr;
};
