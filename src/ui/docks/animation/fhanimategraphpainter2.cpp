/*
 * Draws a track as a value curve over time and lets its keyframes and bezier handles be dragged.
 * Content coordinates cover the whole zoomed graph; the widget shows the part given by
 * verticalPosition and verticalScale, both in percent of the content height. A press picks a
 * handle or a keyframe, moves change the live keyframes, and the release hands the result to the
 * clip or drops it. Vertical scrolling is only requested by signal, and setVertPosition() stores
 * the new position. Handles are mirrored and rotated in pixels, so angles are those seen on
 * screen.
 */
#include "fhanimategraphpainter2.h"

#include "dockwidgetanimation.h"
#include "fhanimationkeyframecurve.h"
#include "fhdialog.h"

#include <QDialog>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

FhAnimateGraphPainter2::FhAnimateGraphPainter2(DockWidgetAnimation *d, QWidget *parent)
    : FhAnimatePainter2(d, parent)
{
    verticalScrollTimer = new QTimer(this);
    verticalScrollTimer->setSingleShot(false);
    connect(verticalScrollTimer, &QTimer::timeout, this, &FhAnimateGraphPainter2::slotScrollTimerVert);
}

// Called on pointer moves during a drag. Beyond the top or bottom edge it scrolls the content in
// steps of 2 percent; where the content ends there, it widens the value range by one rangeStep
// instead, up to highestValue or down to lowestValue. While the timer runs, further calls from
// outside the widget do nothing. Widening sets no scrolling flag, so the timer's ticks then change
// nothing.
void FhAnimateGraphPainter2::autoScrollVertical(double y)
{
    if (y < 0 && !verticalScrollTimer->isActive()) {
        if (verticalPosition > 0) {
            emit requestVScroll(verticalPosition - 2);
            scrollingUp = true;
            verticalScrollTimer->start(100);
        } else if (rangeMax < highestValue) {
            rangeMax = qMin(rangeMax + rangeStep, highestValue);
            verticalScrollTimer->start(300);
        }
    } else if (y >= height() && !verticalScrollTimer->isActive()) {
        if (verticalPosition + verticalScale < 100) {
            emit requestVScroll(verticalPosition + 2);
            scrollingDown = true;
            verticalScrollTimer->start(100);
        } else if (rangeMin > lowestValue) {
            rangeMin = qMax(rangeMin - rangeStep, lowestValue);
            verticalScrollTimer->start(300);
        }
    } else if (y > 0 && y < height() && !scrollingLeft && !scrollingRight && !growingClip) {
        stopVerticalAutoScroll();
    }
}

// Repeats the scroll while the pointer rests outside and no move events arrive. At the end of the
// content the flag is cleared but the timer keeps running, until stopVerticalAutoScroll().
void FhAnimateGraphPainter2::slotScrollTimerVert()
{
    // The range itself widens only on pointer moves.
    if (scrollingUp) {
        if (verticalPosition > 0) {
            emit requestVScroll(verticalPosition - 2);
        } else {
            scrollingUp = false;
            verticalScrollTimer->setInterval(300);
        }
    }
    if (scrollingDown) {
        if (verticalPosition + verticalScale < 100) {
            emit requestVScroll(verticalPosition + 2);
        } else {
            scrollingDown = false;
            verticalScrollTimer->setInterval(300);
        }
    }
}

void FhAnimateGraphPainter2::stopVerticalAutoScroll()
{
    verticalScrollTimer->stop();
    scrollingUp = scrollingDown = false;
}

int FhAnimateGraphPainter2::contentHeight() const
{
    // verticalScale is the visible share: with 200 usable pixels and a scale of 50 the content is
    // 400 high. The scale must be above zero.
    return int((height() - 2 * kMargin) / verticalScale * 100);
}

// Picks the smallest step that keeps grid lines at least 20 pixels apart. For h 200 and a range of
// 180, step 10 gives 11 pixels and step 30 gives 33, so 30 is taken. An empty range gives 5.
int FhAnimateGraphPainter2::valueGridStep(int h, int lo, int hi)
{
    const int steps[] = {5, 10, 30, 60, 90, 180, 360, 720, 1440};
    const double range = hi - lo;
    for (int s : steps) {
        if (range <= 0 || h / (range / s) >= 20)
            return s;
    }
    return 2880;
}

// Pixels grow downward and values upward, so rangeMax lies at kMargin and rangeMin at h + kMargin.
// Equal limits count as a range of 1, which avoids a division by zero.
QPointF FhAnimateGraphPainter2::timeValueToContentPoint(double time, double value) const
{
    const double h = contentHeight();
    const double range = rangeMax != rangeMin ? rangeMax - rangeMin : 1;
    return QPointF(timeToContentX(time), h + kMargin - h / range * (value - rangeMin));
}

QPointF FhAnimateGraphPainter2::timeValueToPoint(double time, double value) const
{
    const QPointF p = timeValueToContentPoint(time, value);
    return QPointF(p.x() - scrollOffset(), p.y() - verticalPosition * contentHeight() / 100.0);
}

// Inverse of timeValueToPoint(). With h 200, a range from 0 to 100 and no vertical scrolling, a y
// of kMargin + 50 gives (200 - 50) / 2 = 75.
QPointF FhAnimateGraphPainter2::pointToTimeValue(double x, double y) const
{
    const double h = contentHeight();
    const double range = rangeMax != rangeMin ? rangeMax - rangeMin : 1;
    return QPointF(xToTime(x), (h - (verticalPosition * h / 100.0 + y - kMargin)) / (h / range) + rangeMin);
}

// The same inversion for content coordinates, needed for handle positions worked out in pixels;
// pointToTimeValue() would add the scroll offsets a second time.
QPointF FhAnimateGraphPainter2::contentPointToTimeValue(double x, double y) const
{
    const double h = contentHeight();
    const double range = rangeMax != rangeMin ? rangeMax - rangeMin : 1;
    return QPointF((x - kMargin) / unitWidth(), (h - (y - kMargin)) / (h / range) + rangeMin);
}

FhKeyframe *FhAnimateGraphPainter2::keyframeAt(int x, int y)
{
    FhKeyframeTrack *t = paintedTrack();
    if (!t)
        return nullptr;
    const int cx = int(toContentX(x));
    const int cy = int(y + verticalPosition * contentHeight() / 100.0);
    for (FhKeyframe *k : std::as_const(*t)) {
        const QPointF p = timeValueToContentPoint(k->time, k->value);
        if (qAbs(p.x() - cx) <= 5 && qAbs(p.y() - cy) <= 5)
            return k;
    }
    return nullptr;
}

// Only selected keyframes are searched, because no others have their handles painted. The hit area
// is a circle of 5 pixels around the handle, whereas keyframeAt() uses a square.
FhKeyframe *FhAnimateGraphPainter2::handleAt(int x, int y, bool inHandle)
{
    FhKeyframeTrack *t = paintedTrack();
    if (!t)
        return nullptr;
    const QPointF c(toContentX(x), y + verticalPosition * contentHeight() / 100.0);
    for (FhKeyframe *k : std::as_const(*t)) {
        if (!k->isSelected)
            continue;
        const QPointF d = (inHandle ? timeValueToContentPoint(k->inTime, k->inValue)
                                    : timeValueToContentPoint(k->outTime, k->outValue))
            - c;
        if (float(std::hypot(d.x(), d.y())) <= 5)
            return k;
    }
    return nullptr;
}

FhKeyframe *FhAnimateGraphPainter2::inHandleAt(int x, int y)
{
    return handleAt(x, y, true);
}

FhKeyframe *FhAnimateGraphPainter2::outHandleAt(int x, int y)
{
    return handleAt(x, y, false);
}

void FhAnimateGraphPainter2::setSelectionRect(bool visible, const QRect &rect, bool additive)
{
    FhAnimatePainter2::setSelectionRect(visible, rect, additive);
    const QRect r = rect.intersected(this->rect());
    selectKeyframes(additive, [&](const FhKeyframe *k) -> std::optional<bool> {
        const QPointF p = timeValueToPoint(k->time, k->value);
        // The point itself must lie inside the rectangle, so the height counts here, unlike in the
        // additional-track painter.
        return r.contains(QPoint(int(p.x()), int(p.y())));
    });
}

// Turns the out handle to point exactly away from the in handle and keeps its own length. With the
// in handle 30 pixels left of and 40 below the keyframe (length 50) and an out handle of length
// 25, the out handle goes 15 right and 20 up. An in handle of no length gives no direction, so
// nothing changes.
void FhAnimateGraphPainter2::mirrorOutHandle(FhKeyframe *k)
{
    const QPointF a = timeValueToContentPoint(k->inTime, k->inValue);
    const QPointF o = timeValueToContentPoint(k->time, k->value);
    const QPointF b = timeValueToContentPoint(k->outTime, k->outValue);
    const float ao = float(std::hypot(o.x() - a.x(), o.y() - a.y()));
    if (ao <= 0)
        return;
    const float ob = float(std::hypot(b.x() - o.x(), b.y() - o.y()));
    const QPointF n = o + (o - a) * (ob / ao);
    QPointF tv = contentPointToTimeValue(n.x(), n.y());
    FhKeyframeTrack *t = paintedTrack();
    FhKeyframe *next = t ? nextKeyframe(*t, k) : nullptr;
    // A long handle can mirror past the next keyframe of the track; its time is then set 0.001
    // before that keyframe, so that it stays within its segment.
    if (next && next->additionalTrackId == trackId && tv.x() >= next->time) {
        const double e = tv.x() - (next->time - 0.001);
        const double s = (o.x() != a.x()) ? (o.y() - a.y()) / (o.x() - a.x()) : 0;
        tv = QPointF(next->time - 0.001, tv.y() - s * e);
    }
    k->setOutHandle(tv);
}

// The counterpart of mirrorOutHandle() for a dragged out handle: the in handle keeps its length,
// and is put 0.001 after the previous keyframe if it would reach it.
void FhAnimateGraphPainter2::mirrorInHandle(FhKeyframe *k)
{
    const QPointF a = timeValueToContentPoint(k->inTime, k->inValue);
    const QPointF o = timeValueToContentPoint(k->time, k->value);
    const QPointF b = timeValueToContentPoint(k->outTime, k->outValue);
    const float bo = float(std::hypot(o.x() - b.x(), o.y() - b.y()));
    if (bo <= 0)
        return;
    const float oa = float(std::hypot(a.x() - o.x(), a.y() - o.y()));
    const QPointF n = o + (o - b) * (oa / bo);
    QPointF tv = contentPointToTimeValue(n.x(), n.y());
    FhKeyframeTrack *t = paintedTrack();
    FhKeyframe *prev = t ? previousKeyframe(*t, k) : nullptr;
    if (prev && prev->additionalTrackId == trackId && tv.x() <= prev->time) {
        const double e = tv.x() - (prev->time + 0.001);
        const double s = (b.x() != o.x()) ? (b.y() - o.y()) / (b.x() - o.x()) : 0;
        tv = QPointF(prev->time + 0.001, tv.y() - s * e);
    }
    k->setInHandle(tv);
}

// Rotates the handles until their line runs parallel to the line between the two neighbouring
// keyframes. Only a continuous bezier keyframe (type 2) with a neighbour on both sides is changed.
void FhAnimateGraphPainter2::smoothKeyframe(FhKeyframe *k)
{
    FhKeyframeTrack *t = paintedTrack();
    if (!t || !k || k->type != 2)
        return;
    FhKeyframe *p = previousKeyframe(*t, k);
    FhKeyframe *n = nextKeyframe(*t, k);
    if (!p || !n)
        return;
    const QPointF pp = timeValueToContentPoint(p->time, p->value);
    const QPointF np = timeValueToContentPoint(n->time, n->value);
    const QPointF a = timeValueToContentPoint(k->inTime, k->inValue);
    const QPointF b = timeValueToContentPoint(k->outTime, k->outValue);
    const QPointF o = timeValueToContentPoint(k->time, k->value);
    const double alpha = std::atan((np.y() - pp.y()) / (np.x() - pp.x()));
    const double beta = std::atan((b.y() - a.y()) / (b.x() - a.x()));
    // With neighbours 200 pixels apart and the later one 100 higher, alpha is about -26.6 degrees,
    // as y grows downward. Level handles have beta 0, so an in handle 40 pixels to the left moves
    // to about 36 left and 18 below.
    const double r = alpha - beta;
    const QPointF na((a.x() - o.x()) * std::cos(r) - (a.y() - o.y()) * std::sin(r) + o.x(),
                     (a.x() - o.x()) * std::sin(r) + (a.y() - o.y()) * std::cos(r) + o.y());
    k->setInHandle(contentPointToTimeValue(na.x(), na.y()));
    // The out handle is derived from the new in handle, so this must follow setInHandle(). The
    // clamp comes last, because the rotation can carry a handle past a neighbour.
    mirrorOutHandle(k);
    clip->clampKeyframeHandles(k);
}

void FhAnimateGraphPainter2::setVertScale(float percent)
{
    verticalScale = percent;
    update();
}

void FhAnimateGraphPainter2::setVertPosition(float percent)
{
    verticalPosition = percent;
    update();
}

// Pulls x onto the playhead when it is at most 5 pixels away. The distance is in widget pixels, so
// the pull feels the same at every zoom.
double FhAnimateGraphPainter2::snapToPlayhead(double x) const
{
    const double px = timeValueToPoint(currentTime, 0).x();
    return qAbs(px - x) <= 5 ? px : x;
}

void FhAnimateGraphPainter2::mousePressEvent(QMouseEvent *event)
{
    if (ignoresInput())
        return;
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        // Handles are tested before keyframes, or one lying on top of a keyframe could not be
        // grabbed. Where both handles overlap, the in handle wins.
        FhKeyframe *h = inHandleAt(pos.x(), pos.y());
        const bool in = h != nullptr;
        if (!h)
            h = outHandleAt(pos.x(), pos.y());
        if (h) {
            inHandleDrag = in;
            outHandleDrag = !in;
            const QPointF tv = pointToTimeValue(pos.x(), pos.y());
            pressTime = tv.x();
            pressValue = tv.y();
            dragKeyframe = h;
            // This painter owns dragOriginal, so a copy left from an earlier press is freed before
            // the new one is made.
            delete dragOriginal;
            dragOriginal = new FhKeyframe(*h);
            update();
            return;
        }
    }
    FhKeyframe *k = keyframeAt(pos.x(), pos.y());
    if (!k) {
        event->ignore();
        update();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        const QPointF tv = pointToTimeValue(pos.x(), pos.y());
        pressTime = tv.x();
        pressValue = tv.y();
        beginKeyframeDrag(k, event->modifiers());
    }
    // A keyframe still unselected here becomes the only selected one. One that is already selected
    // leaves the others selected, so a right click on it does not lose the selection.
    if (!k->isSelected) {
        clip->deselectKeyframes();
        k->isSelected = true;
        clip->setKeyframesSelectionChanged();
    }
    update();
}

void FhAnimateGraphPainter2::mouseMoveEvent(QMouseEvent *event)
{
    if (ignoresInput())
        return;
    const QPoint pos = event->position().toPoint();
    if (moveDrag) {
        const QPointF tv = pointToTimeValue(snapToPlayhead(pos.x()), pos.y());
        if (!clip->multiTrackSelection) {
            double dv = tv.y() - pressValue;
            if (!unboundedValues) {
                // dv is the whole distance since the press, so it is limited against the snapshot
                // and not against values already moved. The tightest limit holds for all: with
                // highestValue 90, snapshot values 60 and 80 and a drag of 25, dv becomes 10 and
                // the moved keyframes keep their distances.
                if (FhKeyframeTrack *snap = clip->keyframeSnapshot.value(property, nullptr)) {
                    for (const FhKeyframe *s : std::as_const(*snap)) {
                        if (s->additionalTrackId != trackId)
                            continue;
                        dv = qMin(dv, highestValue - s->value);
                        dv = qMax(dv, lowestValue - s->value);
                    }
                }
            }
            clip->moveKeyframeValues(KeyframeProperty(property), dv);
            autoScrollVertical(pos.y());
            clip->notifyCurrentValuesChanged();
        }
        stepKeyframeDrag(tv.x());
        autoScrollHorizontal(pos.x());
        update();
    } else if (inHandleDrag || outHandleDrag) {
        autoScrollVertical(pos.y());
        autoScrollHorizontal(pos.x());
        const QPointF tv = pointToTimeValue(pos.x(), pos.y());
        FhKeyframe *k = dragKeyframe;
        FhKeyframeTrack *t = paintedTrack();
        if (inHandleDrag) {
            // The in handle stays before its own keyframe and, by the next step, not before the
            // previous one, so time cannot run backwards within the segment.
            double time = qMin(tv.x(), k->time - 0.001);
            if (FhKeyframe *p = t ? previousKeyframe(*t, k) : nullptr)
                time = qMax(time, double(p->time));
            k->inTime = time;
            // Adding the distance since the press keeps the handle from jumping when it was
            // grabbed beside its centre: grabbed at 42 with the handle at 40, a pointer at 52
            // gives 50.
            k->inValue = tv.y() - pressValue + dragOriginal->inValue;
            if (k->type == 2) {
                mirrorOutHandle(k);
                if (t && nextKeyframe(*t, k))
                    autoScrollVertical(timeValueToContentPoint(k->outTime, k->outValue).y());
            }
        } else {
            double time = qMax(tv.x(), k->time + 0.001);
            if (FhKeyframe *n = t ? nextKeyframe(*t, k) : nullptr)
                time = qMin(time, double(n->time));
            k->outTime = time;
            k->outValue = tv.y() - pressValue + dragOriginal->outValue;
            // On a continuous bezier keyframe the opposite handle follows, except on the first
            // keyframe, whose in handle has no segment to shape.
            if (k->type == 2 && t && previousKeyframe(*t, k)) {
                mirrorInHandle(k);
                autoScrollVertical(timeValueToContentPoint(k->inTime, k->inValue).y());
            }
        }
        update();
        clip->notifyCurrentValuesChanged();
    } else if (stretchDrag) {
        stepKeyframeDrag(pointToTimeValue(pos.x(), pos.y()).x());
        autoScrollHorizontal(pos.x());
        clip->notifyCurrentValuesChanged();
    } else {
        event->ignore();
    }
}

void FhAnimateGraphPainter2::mouseReleaseEvent(QMouseEvent *event)
{
    if (ignoresInput())
        return;
    stopAutoScroll();
    stopVerticalAutoScroll();
    if (moveDrag) {
        moveDrag = false;
        // A click without movement must leave no change behind, so the snapshot is committed only
        // if the grabbed keyframe differs from its copy in time or value.
        if (dragKeyframe && dragOriginal
            && (dragKeyframe->time != dragOriginal->time || dragKeyframe->value != dragOriginal->value)) {
            clip->commitKeyframeChanges(false);
            emit fitGraph(false);
        } else {
            clip->discardKeyframeSnapshot();
        }
    } else if (inHandleDrag || outHandleDrag) {
        inHandleDrag = outHandleDrag = false;
        // The moves wrote straight to the live keyframe. Only now is the clip given the change, as
        // the state at the press and the final state.
        FhKeyframe old = *dragOriginal;
        FhKeyframe now = *dragKeyframe;
        clip->modifyKeyframe(tr("Move Bezier Handle"), &old, &now);
        emit fitGraph(false);
    } else if (stretchDrag) {
        endKeyframeDrag();
        return;
    } else {
        event->ignore();
        return;
    }
    delete dragOriginal;
    dragOriginal = nullptr;
    dragKeyframe = nullptr;
}

void FhAnimateGraphPainter2::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (ignoresInput() || collapsed || event->button() == Qt::RightButton)
        return;
    const QPoint pos = event->position().toPoint();
    if (FhKeyframe *k = keyframeAt(pos.x(), pos.y())) {
        contextKeyframe = k;
        editContextKeyframeValue();
        return;
    }
    const QPointF tv = pointToTimeValue(snapToPlayhead(pos.x()), pos.y());
    // The time is rounded before the curve is evaluated, so the new keyframe gets the curve's
    // value at exactly that time and not the value at the pointer's height.
    const int t = qRound(tv.x());
    emit setKeyframeAtTime(t, keyframeValueAtTime(paintedTrack(), t, property, clipLength, clip->loop));
    // Lets the new keyframe be dragged on within the same press. It is found only if the signal's
    // receiver added it before emit returned and it lies within 5 pixels of the pointer.
    if (FhKeyframe *k = keyframeAt(pos.x(), pos.y())) {
        pressTime = tv.x();
        pressValue = tv.y();
        clip->deselectKeyframes();
        beginKeyframeDrag(k, Qt::NoModifier);
    }
}

void FhAnimateGraphPainter2::wheelEvent(QWheelEvent *event)
{
    // A usual wheel notch reports 120, which gives 3 percent. Integer division turns deltas below
    // 40 into 0, and those are dropped.
    const int d = event->angleDelta().y() / 40;
    if (d != 0)
        emit requestVScroll(verticalPosition + d);
}

void FhAnimateGraphPainter2::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w = contentWidth();
    const int h = contentHeight();
    const double vOffset = verticalPosition * h / 100.0;
    painter.translate(-scrollOffset(), -vOffset);
    paintTimeGrid(painter, w, h + 2 * kMargin);
    if (!collapsed) {
        if (dock && dock->isTrackClipped(property)) {
            const double unit = unitWidth();
            int runStart = -1;
            // The loop runs one step past the clip's end so that a run reaching the end is closed
            // too. Clipping at times 10 to 14 gives a band from 10 to 15. A run that starts at
            // clipLength has no width and is drawn one pixel wide.
            for (int t = 0; t <= clipLength + 1; ++t) {
                const bool c = t <= clipLength && dock->isClippedAt(property, t);
                if (c && runStart < 0)
                    runStart = t;
                if (!c && runStart >= 0) {
                    const double x0 = kMargin + runStart * unit;
                    const double x1 = kMargin + qMin(t, clipLength) * unit;
                    painter.fillRect(QRect(qRound(x0), 0, qMax(1, qRound(x1 - x0)), h + 2 * kMargin),
                                     QColor(255, 0, 0, 80));
                    runStart = -1;
                }
            }
        }
        // autoScrollVertical() also reads rangeStep, as the amount by which it widens the range,
        // so painting keeps it in line with the current height and range.
        rangeStep = valueGridStep(h, rangeMin, rangeMax);
        const double range = rangeMax - rangeMin;
        const double spacing = range > 0 ? h / (range / rangeStep) : 0;
        if (spacing >= 20) {
            QFont f = painter.font();
            f.setPixelSize(9);
            painter.setFont(f);
            int k = 0;
            for (int v = rangeMin; v <= rangeMax; v += rangeStep, ++k) {
                const int y = qRound(h + kMargin - k * spacing);
                painter.setPen(Qt::lightGray);
                painter.drawLine(0, y, w + 2 * kMargin, y);
                painter.setPen(palette().color(QPalette::WindowText));
                // The scroll offset is added back, so that the labels stay at the left edge of the
                // widget while the graph scrolls under them.
                painter.drawText(QRectF(5 + scrollOffset(), y - 10, 30, 12), Qt::AlignCenter,
                                 QString::number(v) + unitSuffix);
            }
        }
        FhKeyframeTrack *t = paintedTrack();
        if (clip && t && !t->isEmpty()) {
            const QColor colour = hasFocus() ? trackColor : inactiveColor;
            painter.setPen(colour);
            QPainterPath path;
            FhKeyframe *prev = nullptr;
            for (FhKeyframe *k : std::as_const(*t)) {
                const QPointF p = timeValueToContentPoint(k->time, k->value);
                const QRectF box(p.x() - 3, p.y() - 3, 6, 6);
                if (k->isSelected)
                    painter.fillRect(box, colour);
                else
                    painter.drawRect(box);
                QPointF c2;
                // The type of both ends shapes a segment. Two linear ends, or a linear one before
                // a hold, give a straight line; a hold keeps its value up to the next keyframe and
                // then jumps; the remaining pairs give a cubic curve.
                if (!prev) {
                    path.moveTo(p);
                } else if (prev->type == 0 && (k->type == 0 || k->type == 3)) {
                    path.lineTo(p);
                } else if (prev->type == 3) {
                    path.lineTo(p.x(), path.currentPosition().y());
                    path.lineTo(p);
                } else {
                    const double d = k->time - prev->time;
                    // An end without bezier handles gets a level control point 30 percent into the
                    // gap: between keyframes at 0 and 100 these lie at 30 and 70.
                    const QPointF c1 = prev->hasBezierType() ? timeValueToContentPoint(prev->outTime, prev->outValue)
                                                             : timeValueToContentPoint(prev->time + 0.3 * d, prev->value);
                    c2 = k->hasBezierType() ? timeValueToContentPoint(k->inTime, k->inValue)
                                            : timeValueToContentPoint(k->time - 0.3 * d, k->value);
                    path.cubicTo(c1, c2, p);
                }
                if (k->isSelected && k->hasBezierType()) {
                    painter.setRenderHint(QPainter::Antialiasing);
                    painter.setBrush(palette().color(QPalette::WindowText));
                    // After a hold the in handle has no effect on the curve, and the first
                    // keyframe has no segment before it, so neither shows one.
                    if (!k->isFirst && prev && prev->type != 3) {
                        if (c2.isNull())
                            c2 = timeValueToContentPoint(k->inTime, k->inValue);
                        painter.drawLine(c2, p);
                        painter.drawEllipse(c2, 2, 2);
                    }
                    if (!k->isLast) {
                        const QPointF o = timeValueToContentPoint(k->outTime, k->outValue);
                        painter.drawLine(p, o);
                        painter.drawEllipse(o, 2, 2);
                    }
                    painter.setBrush(Qt::NoBrush);
                    painter.setPen(colour);
                }
                prev = k;
            }
            painter.setRenderHint(QPainter::Antialiasing);
            painter.strokePath(path, QPen(colour));
            painter.setRenderHint(QPainter::Antialiasing, false);
            QPen dashed(colour, 1, Qt::DashLine);
            painter.setPen(dashed);
            const QPointF lp = timeValueToContentPoint(prev->time, prev->value);
            // prev is now the last keyframe, and the dashed line shows what follows it. A looping
            // clip runs on to a keyframe made for clipLength, as a step after a hold and as a
            // curve otherwise. Without looping, or with the last keyframe exactly at the end, the
            // line stays level.
            if (clip->loop && prev->time != clipLength) {
                const FhKeyframe m = makeLoopKeyframe(*t, property, trackId, clipLength);
                QPainterPath loopPath(lp);
                const QPointF mp = timeValueToContentPoint(clipLength, m.value);
                if (prev->type == 3) {
                    loopPath.lineTo(mp.x(), lp.y());
                    loopPath.lineTo(mp);
                } else {
                    const QPointF c1 = defaultOutHandle(*prev, clipLength);
                    loopPath.cubicTo(timeValueToContentPoint(c1.x(), c1.y()),
                                     timeValueToContentPoint(m.inTime, m.inValue), mp);
                }
                painter.drawPath(loopPath);
            } else {
                painter.drawLine(lp, QPointF(w + 2 * kMargin, lp.y()));
            }
        }
    }
    // The overlay is painted in widget coordinates, so the scroll translation has to be taken off
    // first.
    painter.resetTransform();
    paintOverlay(painter);
}

void FhAnimateGraphPainter2::showContextMenu(const QPoint &pos)
{
    if (!clip || playing)
        return;
    FhKeyframe *k = keyframeAt(pos.x(), pos.y());
    if (!k)
        return;
    QMenu menu(this);
    const struct {
        const char *text;
        const char *icon;
        int type;
    } types[] = {{QT_TR_NOOP("Linear Keyframe"), ":/images/keyframe_linear.png", 0},
                 {QT_TR_NOOP("Bezier Keyframe"), ":/images/keyframe_bezier.png", 1},
                 {QT_TR_NOOP("Continuous Bezier Keyframe"), ":/images/keyframe_cont_bezier.png", 2},
                 {QT_TR_NOOP("Hold Keyframe"), ":/images/keyframe_hold.png", 3}};
    QMap<QAction *, int> typeActions;
    for (const auto &t : types)
        typeActions.insert(menu.addAction(QIcon(QLatin1String(t.icon)), tr(t.text)), t.type);
    menu.addSeparator();
    QAction *smooth = menu.addAction(tr("Smooth Continuous Bezier Keyframes"));
    menu.addSeparator();
    QAction *stretch = menu.addAction(tr("Stretch Keyframes..."));
    QAction *invert = menu.addAction(tr("Invert Keyframes"));
    menu.addSeparator();
    QAction *edit = menu.addAction(QIcon(QStringLiteral(":/images/actions/tool.png")), tr("Edit Value..."));
    menu.addSeparator();
    QAction *copy = menu.addAction(QIcon(QStringLiteral(":/images/copy.png")), tr("Copy Keyframe"));
    QAction *remove = menu.addAction(QIcon(QStringLiteral(":/images/actions/remove.png")), tr("Delete Keyframe"));
    // Selected before the counts below, so that the keyframe under the pointer is included in them
    // and in the actions that work on the selection.
    k->isSelected = true;
    contextKeyframe = k;
    const bool several =
        clip->multiTrackSelection || clip->selectedKeyframeCountPerProp(KeyframeProperty(property), QString()) > 1;
    stretch->setEnabled(several);
    if (several) {
        remove->setText(tr("Delete Keyframes"));
        copy->setText(tr("Copy Keyframes"));
    }
    bool anyContinuous = false;
    for (const FhKeyframe *s : std::as_const(clip->keyframes))
        anyContinuous = anyContinuous || (s->isSelected && s->type == 2);
    smooth->setEnabled(anyContinuous);
    const QPoint global = mapToGlobal(pos);
    int x = global.x();
    int y = global.y();
    if (QScreen *screen = this->screen())
        fitToScreen(screen, x, y, menu.sizeHint().width(), menu.sizeHint().height(), 0);
    menuOpen = true;
    QPointer<FhAnimateGraphPainter2> guard(this);
    QAction *chosen = menu.exec(QPoint(x, y));
    if (!guard)
        return;
    menuOpen = false;
    // The menu ran its own event loop, in which the clip may have been taken away, so it is
    // checked again.
    if (!chosen || !clip)
        return;
    if (typeActions.contains(chosen)) {
        clip->changeKeyframeType(KeyframeType(typeActions.value(chosen)));
    } else if (chosen == smooth) {
        emit smoothKeyframes();
    } else if (chosen == stretch) {
        const QPoint at = mapToGlobal(timeValueToPoint(k->time, k->value).toPoint());
        editKeyframesStretch(at.x(), at.y());
    } else if (chosen == invert) {
        timeInvertKeyframes();
    } else if (chosen == edit) {
        editContextKeyframeValue();
    } else if (chosen == copy) {
        clip->copyKeyframe();
    } else if (chosen == remove) {
        clip->deleteKeyframe();
    }
}

void FhAnimateGraphPainter2::editContextKeyframeValue()
{
    FhKeyframe *k = contextKeyframe;
    if (!clip || !k)
        return;
    QDialog dialog(this);
    dialog.setWindowTitle(tr("Edit Value"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Value:"), &dialog));
    auto *spin = new QDoubleSpinBox(&dialog);
    spin->setRange(lowestValue, highestValue);
    spin->setDecimals(2);
    spin->setSuffix(unitSuffix);
    spin->setValue(k->value);
    row->addWidget(spin);
    layout->addLayout(row);
    addOkCancel(dialog, layout);
    const QPoint at = mapToGlobal(timeValueToPoint(k->time, k->value).toPoint());
    int x = at.x();
    int y = at.y();
    if (QScreen *screen = this->screen())
        fitToScreen(screen, x, y, dialog.sizeHint().width(), dialog.sizeHint().height(), 0);
    dialog.move(x, y);
    // The dialog runs an event loop as well; the edit is dropped if the clip is gone by then or
    // another keyframe has become the context keyframe.
    if (dialog.exec() == QDialog::Accepted && clip && contextKeyframe == k) {
        FhKeyframe old = *k;
        FhKeyframe now = *k;
        // Handle values are absolute, so they take the same shift as the keyframe: a value going
        // from 10 to 15 moves handle values 12 and 8 to 17 and 13, and the handles keep their
        // slope.
        const double shift = spin->value() - k->value;
        now.value = spin->value();
        if (now.hasBezierType()) {
            now.inValue += shift;
            now.outValue += shift;
        }
        *k = now;
        clip->modifyKeyframe(tr("Edit Keyframe Value"), &old, &now);
        emit fitGraph(false);
    }
    // Reached after a cancel too, so that later pointer moves do not go on dragging the keyframe.
    moveDrag = false;
}
