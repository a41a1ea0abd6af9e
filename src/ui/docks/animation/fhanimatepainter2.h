#pragma once
// FhAnimatePainter2: the keyframe area of one track row, the base of the
// row kinds' painters. It owns the mapping between time and x (the whole
// clip laid out with 12 pixels of margin on both sides, the widget a window
// onto it), the time grid, the playhead and rubber band, the edge
// auto-scroll, the Delete key, the keyframe menu with its stretch dialog and
// the editing of a keyframe's value through the row's dialog. The track
// area writes the view state directly and repaints; edits go to the clip,
// which records them through its dock.

#include "fhanimationclip.h"

#include <QColor>
#include <QPointF>
#include <QRect>
#include <QWidget>
#include <functional>
#include <optional>

class DockWidgetAnimation;
class QDialog;
class QDialogButtonBox;
class QTimer;
class QVBoxLayout;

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
    // The row's value dialog for a keyframe; an accepted change is written
    // to the keyframe and recorded by the clip under the row's undo text.
    void editKeyframeValue(FhKeyframe *keyframe, int x, int y);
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
    // Asks for new values of a keyframe's copy; true when accepted with a
    // change. Rows without a value dialog answer false.
    virtual bool askKeyframeValue(FhKeyframe *edited, int x, int y);
    virtual QString keyframeValueUndoText() const;
    // Places a value dialog at a widget point, kept on the screen and lifted
    // above the track.
    void placeDialog(QDialog &dialog, int x, int y);
    static QDialogButtonBox *addOkCancel(QDialog &dialog, QVBoxLayout *layout);

    // Pixels left free before and after the clip.
    static constexpr int kMargin = 12;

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
