#pragma once
// The graph painter: draws a track's value curve over the time and value
// grids and edits it (keyframes, Bezier handles, the value dialog), with its
// own vertical zoom and edge auto-scroll.

#include "fhanimatepainter2.h"

class FhAnimateGraphPainter2 : public FhAnimatePainter2
{
    Q_OBJECT
public:
    FhAnimateGraphPainter2(DockWidgetAnimation *dock, QWidget *parent);

    QString unitSuffix;
    float verticalScale = 100;
    float verticalPosition = 0;
    int lowestValue = -10000;
    int highestValue = 10000;
    int rangeMin = -360;
    int rangeMax = 360;
    int rangeStep = 180;
    bool unboundedValues = false;

    int contentHeight() const;
    static int valueGridStep(int contentHeight, int rangeMin, int rangeMax);
    QPointF timeValueToContentPoint(double time, double value) const;
    QPointF timeValueToPoint(double time, double value) const;
    QPointF pointToTimeValue(double x, double y) const;
    QPointF contentPointToTimeValue(double x, double y) const;

    FhKeyframe *keyframeAt(int x, int y) override;
    FhKeyframe *inHandleAt(int x, int y);
    FhKeyframe *outHandleAt(int x, int y);
    FhKeyframe *handleAt(int x, int y, bool inHandle);
    void setSelectionRect(bool visible, const QRect &rect, bool additive) override;
    void mirrorInHandle(FhKeyframe *k);
    void mirrorOutHandle(FhKeyframe *k);
    void smoothKeyframe(FhKeyframe *k);

signals:
    void requestVScroll(float position);
    void fitGraph(bool shrink);

public slots:
    void setVertScale(float percent);
    void setVertPosition(float percent);
    void slotScrollTimerVert();
    void showContextMenu(const QPoint &pos) override;
    // The value dialog of the keyframe of the last menu or double-click.
    void editContextKeyframeValue();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

public:
    // Scrolls the value axis, or widens the shown range, while a drag leaves
    // the painter at the top or bottom.
    void autoScrollVertical(double y);
    bool scrollingUp = false;
    bool scrollingDown = false;
    QTimer *verticalScrollTimer = nullptr;

private:
    void stopVerticalAutoScroll();
    double snapToPlayhead(double x) const;
    FhKeyframe *contextKeyframe = nullptr;
    bool inHandleDrag = false;
    bool outHandleDrag = false;
};
