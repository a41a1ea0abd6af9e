#pragma once
// FhAnimatePainter2 and its kinds: the keyframe area of one track row. The
// base owns the mapping between time and x (the whole clip laid out with 12
// pixels of margin on both sides, the widget a window onto it), the time
// grid, the playhead and rubber band, the edge auto-scroll and the Delete
// key. The graph painter draws and edits a value curve; the projection,
// additional-track and hotspot-header painters draw their own marks. The
// track area writes the view state directly and repaints; edits go to the
// clip, which records them through its dock.

#include "fhanimationclip.h"

#include <QColor>
#include <QPointF>
#include <QRect>
#include <QWidget>
#include <functional>
#include <optional>

class DockWidgetAnimation;
class QTimer;

class FhAnimatePainter2 : public QWidget
{
    Q_OBJECT
public:
    FhAnimatePainter2(DockWidgetAnimation *dock, QWidget *parent);
    ~FhAnimatePainter2() override;

    QString trackId;
    int variableType = 0;
    DockWidgetAnimation *dock = nullptr;
    int property = 0;
    FhAnimationClip *clip = nullptr;
    QColor trackColor;
    QColor inactiveColor;
    float dragPosition = 0;
    int currentTime = 0;
    int clipLength = 100;
    float horizontalScale = 100;
    float horizontalPosition = 0;
    bool followDragPosition = false;
    bool playing = false;
    bool collapsed = false;

    // Content width and the mapping of times (tenths of a second) to x.
    int contentWidth() const;
    double unitWidth() const;
    double scrollOffset() const { return horizontalPosition * contentWidth() / 100.0; }
    double timeToContentX(double time) const;
    double toContentX(double x) const { return x + scrollOffset(); }
    double xToTime(double x) const;
    double timeToX(double time) const { return timeToContentX(time) - scrollOffset(); }
    // Step in time units of the vertical grid lines for a content width.
    static int timeGridStep(int contentWidth, int clipLength);

    FhKeyframeTrack *paintedTrack() const;

    virtual void setSelectionRect(bool visible, const QRect &rect, bool additive);
    // Selects the painted keyframes inside the rubber band (the others stay
    // selected when additive); inside answers nothing for keyframes the row
    // does not show.
    void selectKeyframes(bool additive, const std::function<std::optional<bool>(const FhKeyframe *)> &inside);
    virtual FhKeyframe *keyframeAt(int x, int y);
    virtual void editKeyframeValue(FhKeyframe *keyframe, int x, int y);
    // A double click on empty track: the row's own way of adding a keyframe there.
    virtual void addKeyframeAt(const QPoint &pos);

signals:
    void smoothKeyframes();
    void setKeyframeAtTime(int time, double value);
    void requestHScroll(float position);
    void requestHExpand(int length);

public slots:
    void slotCollapsePanel(bool v);
    virtual void showContextMenu(const QPoint &pos);
    void slotScrollTimer();
    // The "Set Stretch Value" dialog at a global position.
    void editKeyframesStretch(int xPos, int yPos);
    void timeInvertKeyframes();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    void paintTimeGrid(QPainter &painter, int width, int height) const;
    void paintOverlay(QPainter &painter);
    void autoScrollHorizontal(int x);
    void stopAutoScroll();
    QColor outlineColor() const;
    // Starts a move or (Alt with several selected) a stretch drag on k.
    void beginKeyframeDrag(FhKeyframe *k, Qt::KeyboardModifiers modifiers);
    // Rows whose keyframes move in time only: a press on a keyframe starts
    // its drag (ignored elsewhere), a move steps a running drag.
    void pressKeyframeOnTimeline(QMouseEvent *event, const QPoint &pos);
    bool stepTimelineDrag(int x);
    void stepKeyframeDrag(double t);
    void endKeyframeDrag();
    bool ignoresInput() const { return playing || !clip; }

    QRect selectionRect;
    bool selectionVisible = false;
    double pressTime = 0;
    double pressValue = 0;
    FhKeyframe *dragKeyframe = nullptr;
    FhKeyframe *dragOriginal = nullptr;
    bool stretchDrag = false;
    bool moveDrag = false;
    int stretchPivot = 0;
    int stretchOffset = 0;
    bool scrollingLeft = false;
    bool scrollingRight = false;
    bool growingClip = false;
    bool menuOpen = false;
    bool stretchDialogOpen = false;
    QTimer *scrollTimer = nullptr;
};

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
    void editKeyframeValue(FhKeyframe *keyframe, int x, int y) override;

signals:
    void setKeyframeAtTime(int time, double projection, double transitionTime);

protected:
    void addKeyframeAt(const QPoint &pos) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool transitionDrag = false;
    FhKeyframe *transitionNext = nullptr;
};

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
    void editKeyframeValue(FhKeyframe *keyframe, int x, int y) override;

signals:
    void setKeyframeAtTime(int time, double value, QString valueString);

protected:
    void addKeyframeAt(const QPoint &pos) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

class FhAnimateHotspotHeaderPainter : public FhAnimatePainter2
{
    Q_OBJECT
public:
    using FhAnimatePainter2::FhAnimatePainter2;
};
