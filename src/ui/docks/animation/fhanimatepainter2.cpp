#include "fhanimatepainter2.h"

#include "dockwidgetanimation.h"
#include "fhanimationkeyframecurve.h"
#include "fhdialog.h"
#include "fhenumtables.h"
#include "fhtext.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSpinBox>
#include <QScreen>
#include <QVBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSettings>
#include <QTimer>
#include <QtMath>

namespace {
const int kMargin = 12;

QColor desaturated(const QColor &c, double factor)
{
    QColor h = c.toHsv();
    return QColor::fromHsv(h.hue(), int(h.saturation() * factor), h.value(), 255);
}

int roundHalfAway(double v)
{
    return int(v < 0 ? v - 0.5 : v + 0.5);
}

// Places a painter's dialog at a widget point, kept on the screen and lifted
// above the track.
void placeDialog(QWidget *painter, QDialog &dialog, int x, int y)
{
    const QPoint g = painter->mapToGlobal(QPoint(x, y));
    int gx = g.x();
    int gy = g.y();
    if (QScreen *screen = painter->screen())
        fitToScreen(screen, gx, gy, dialog.sizeHint().width(), dialog.sizeHint().height(), 0);
    dialog.move(gx, gy - 130);
}

QDialogButtonBox *addOkCancel(QDialog &dialog, QVBoxLayout *layout)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return buttons;
}
} // namespace

// ---- base ------------------------------------------------------------------------------------

FhAnimatePainter2::FhAnimatePainter2(DockWidgetAnimation *d, QWidget *parent)
    : QWidget(parent)
    , dock(d)
{
    if (!QSettings().value(QStringLiteral("general/%1").arg(QStringLiteral("darktheme")), true).toBool()) {
        setBackgroundRole(QPalette::Window);
        setAutoFillBackground(true);
    }
    scrollTimer = new QTimer(this);
    connect(scrollTimer, &QTimer::timeout, this, &FhAnimatePainter2::slotScrollTimer);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusPolicy(Qt::ClickFocus);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &FhAnimatePainter2::showContextMenu);
}

FhAnimatePainter2::~FhAnimatePainter2()
{
    delete dragOriginal;
}

int FhAnimatePainter2::contentWidth() const
{
    return int((width() - 2 * kMargin) / horizontalScale * 100);
}

double FhAnimatePainter2::unitWidth() const
{
    return double(contentWidth()) / (clipLength > 0 ? clipLength : 1);
}

double FhAnimatePainter2::timeToContentX(double time) const
{
    return kMargin + unitWidth() * time;
}

double FhAnimatePainter2::xToTime(double x) const
{
    return (horizontalPosition * contentWidth() / 100.0 + x - kMargin) / unitWidth();
}

int FhAnimatePainter2::timeGridStep(int w, int length)
{
    const int steps[] = {10, 20, 50, 100, 300};
    const double len = length > 0 ? length : 1;
    for (int s : steps) {
        if (double(w) * s / len >= 50)
            return s;
    }
    return 600;
}

FhKeyframeTrack *FhAnimatePainter2::paintedTrack() const
{
    return clip ? clip->track(KeyframeProperty(property), trackId) : nullptr;
}

void FhAnimatePainter2::setSelectionRect(bool visible, const QRect &rect, bool)
{
    selectionRect = rect;
    selectionVisible = visible;
    update();
}

void FhAnimatePainter2::selectKeyframes(bool additive,
                                        const std::function<std::optional<bool>(const FhKeyframe *)> &inside)
{
    FhKeyframeTrack *t = paintedTrack();
    if (!t)
        return;
    bool changed = false;
    for (FhKeyframe *k : std::as_const(*t)) {
        const std::optional<bool> in = inside(k);
        if (in && *in != k->isSelected && (*in || !additive)) {
            k->isSelected = *in;
            changed = true;
        }
    }
    if (changed) {
        update();
        clip->setKeyframesSelectionChanged();
    }
}

FhKeyframe *FhAnimatePainter2::keyframeAt(int, int)
{
    return nullptr;
}

void FhAnimatePainter2::slotCollapsePanel(bool v)
{
    collapsed = v;
    update();
}

void FhAnimatePainter2::slotScrollTimer()
{
    if (scrollingLeft) {
        if (horizontalPosition > 0) {
            emit requestHScroll(horizontalPosition - horizontalScale * 0.1f);
        } else {
            scrollingLeft = false;
            scrollTimer->stop();
        }
    }
    if (scrollingRight) {
        if (horizontalScale + horizontalPosition < 100) {
            emit requestHScroll(horizontalPosition + horizontalScale * 0.1f);
        } else {
            scrollingRight = false;
            growingClip = true;
            scrollTimer->setInterval(500);
        }
    }
    if (growingClip)
        emit requestHExpand(qMax(clipLength + 1, int(std::ceil(clipLength * (1 + horizontalScale * 0.0005)))));
}

void FhAnimatePainter2::autoScrollHorizontal(int x)
{
    if (x < 0 && !scrollTimer->isActive()) {
        if (horizontalPosition > 0) {
            emit requestHScroll(horizontalPosition - horizontalScale * 0.1f);
            scrollingLeft = true;
            scrollTimer->start(100);
        }
    } else if (x > width() && !scrollTimer->isActive()) {
        if (horizontalScale + horizontalPosition < 100) {
            emit requestHScroll(horizontalPosition + horizontalScale * 0.1f);
            scrollingRight = true;
            scrollTimer->start(100);
        } else {
            emit requestHExpand(qMax(clipLength + 1, int(std::ceil(clipLength * (1 + horizontalScale * 0.0005)))));
            growingClip = true;
            scrollTimer->start(500);
        }
    } else if (x > 0 && x < width()) {
        stopAutoScroll();
    }
}

void FhAnimatePainter2::stopAutoScroll()
{
    scrollTimer->stop();
    scrollingLeft = scrollingRight = growingClip = false;
}

QColor FhAnimatePainter2::outlineColor() const
{
    return hasFocus() ? trackColor : desaturated(trackColor, 0.75);
}

void FhAnimatePainter2::keyPressEvent(QKeyEvent *event)
{
    if (!playing && clip && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)) {
        clip->deleteKeyframe();
        return;
    }
    event->ignore();
}

void FhAnimatePainter2::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    if (clip && !menuOpen && !stretchDialogOpen && !clip->multiTrackSelection
        && !(QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier))
        clip->deselectKeyframesPerProp(KeyframeProperty(property), QString());
}

void FhAnimatePainter2::paintTimeGrid(QPainter &painter, int w, int height) const
{
    painter.setPen(Qt::lightGray);
    const int step = timeGridStep(w, clipLength);
    const double spacing = double(w) * step / (clipLength > 0 ? clipLength : 1);
    for (int k = 0; clipLength >= 0 && k * step <= clipLength; ++k) {
        const int x = kMargin + qRound(k * spacing);
        painter.drawLine(x, 0, x, height);
    }
    if (!clip || !clip->videoPano)
        painter.fillRect(QRect(w + kMargin, 0, kMargin, height), Qt::gray);
}

void FhAnimatePainter2::paintOverlay(QPainter &painter)
{
    const int w = contentWidth();
    painter.save();
    painter.translate(-scrollOffset(), 0);
    painter.setPen(Qt::red);
    const double c = followDragPosition ? w * dragPosition / 100.0 : unitWidth() * currentTime;
    const int x = qRound(c) + kMargin;
    painter.drawLine(x, 0, x, height());
    painter.restore();
    if (selectionVisible) {
        painter.fillRect(selectionRect, QColor(255, 255, 255, 120));
        painter.setPen(Qt::darkGray);
        painter.drawRect(selectionRect);
    }
}

void FhAnimatePainter2::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.translate(-scrollOffset(), 0);
    paintTimeGrid(painter, contentWidth(), height());
    painter.resetTransform();
    paintOverlay(painter);
}

void FhAnimatePainter2::pressKeyframeOnTimeline(QMouseEvent *event, const QPoint &pos)
{
    FhKeyframe *k = keyframeAt(pos.x(), pos.y());
    if (!k) {
        event->ignore();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        pressTime = xToTime(pos.x());
        beginKeyframeDrag(k, event->modifiers());
    }
    update();
}

bool FhAnimatePainter2::stepTimelineDrag(int x)
{
    if (!moveDrag && !stretchDrag)
        return false;
    stepKeyframeDrag(xToTime(x));
    autoScrollHorizontal(x);
    clip->notifyCurrentValuesChanged();
    return true;
}

void FhAnimatePainter2::beginKeyframeDrag(FhKeyframe *k, Qt::KeyboardModifiers modifiers)
{
    if (!(modifiers & Qt::ControlModifier) && !k->isSelected)
        clip->deselectKeyframes();
    delete dragOriginal;
    dragKeyframe = k;
    dragOriginal = new FhKeyframe(*k);
    if ((modifiers & Qt::AltModifier) && clip->selectedKeyframeCount() > 1) {
        stretchDrag = true;
        clip->snapshotSelectedKeyframes();
        stretchPivot = 100000;
        const auto selected = clip->selectedKeyframes();
        for (auto it = selected.cbegin(); it != selected.cend(); ++it)
            stretchPivot = qMin(stretchPivot, it.key());
        stretchOffset = k->time - stretchPivot;
    } else {
        moveDrag = true;
        k->isSelected = true;
        clip->snapshotSelectedKeyframes();
        clip->setKeyframesSelectionChanged();
    }
}

void FhAnimatePainter2::stepKeyframeDrag(double t)
{
    if (moveDrag) {
        const int delta = roundHalfAway(t - pressTime);
        if (delta != 0 && clip->moveSelectedKeyframes(delta))
            pressTime += delta;
    } else if (stretchDrag && stretchOffset != 0 && t > stretchPivot) {
        clip->stretchSelectedKeyframes(stretchPivot, double(int(t - pressTime)) / stretchOffset);
    }
}

void FhAnimatePainter2::endKeyframeDrag()
{
    if (moveDrag || stretchDrag) {
        const bool stretch = stretchDrag;
        moveDrag = stretchDrag = false;
        if (dragKeyframe && dragOriginal && dragKeyframe->time == dragOriginal->time)
            clip->discardKeyframeSnapshot();
        else
            clip->commitKeyframeChanges(stretch);
    }
    delete dragOriginal;
    dragOriginal = nullptr;
    dragKeyframe = nullptr;
}

// ---- graph painter ---------------------------------------------------------------------------

FhAnimateGraphPainter2::FhAnimateGraphPainter2(DockWidgetAnimation *d, QWidget *parent)
    : FhAnimatePainter2(d, parent)
{
    verticalScrollTimer = new QTimer(this);
    verticalScrollTimer->setSingleShot(false);
    connect(verticalScrollTimer, &QTimer::timeout, this, &FhAnimateGraphPainter2::slotScrollTimerVert);
}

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
    return int((height() - 2 * kMargin) / verticalScale * 100);
}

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

QPointF FhAnimateGraphPainter2::pointToTimeValue(double x, double y) const
{
    const double h = contentHeight();
    const double range = rangeMax != rangeMin ? rangeMax - rangeMin : 1;
    return QPointF(xToTime(x), (h - (verticalPosition * h / 100.0 + y - kMargin)) / (h / range) + rangeMin);
}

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
        return r.contains(QPoint(int(p.x()), int(p.y())));
    });
}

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
    if (next && next->additionalTrackId == trackId && tv.x() >= next->time) {
        const double e = tv.x() - (next->time - 0.001);
        const double s = (o.x() != a.x()) ? (o.y() - a.y()) / (o.x() - a.x()) : 0;
        tv = QPointF(next->time - 0.001, tv.y() - s * e);
    }
    k->setOutHandle(tv);
}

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
    const double r = alpha - beta;
    const QPointF na((a.x() - o.x()) * std::cos(r) - (a.y() - o.y()) * std::sin(r) + o.x(),
                     (a.x() - o.x()) * std::sin(r) + (a.y() - o.y()) * std::cos(r) + o.y());
    k->setInHandle(contentPointToTimeValue(na.x(), na.y()));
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
            double time = qMin(tv.x(), k->time - 0.001);
            if (FhKeyframe *p = t ? previousKeyframe(*t, k) : nullptr)
                time = qMax(time, double(p->time));
            k->inTime = time;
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
        if (dragKeyframe && dragOriginal
            && (dragKeyframe->time != dragOriginal->time || dragKeyframe->value != dragOriginal->value)) {
            clip->commitKeyframeChanges(false);
            emit fitGraph(false);
        } else {
            clip->discardKeyframeSnapshot();
        }
    } else if (inHandleDrag || outHandleDrag) {
        inHandleDrag = outHandleDrag = false;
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
    const int t = qRound(tv.x());
    emit setKeyframeAtTime(t, keyframeValueAtTime(paintedTrack(), t, property, clipLength, clip->loop));
    if (FhKeyframe *k = keyframeAt(pos.x(), pos.y())) {
        pressTime = tv.x();
        pressValue = tv.y();
        clip->deselectKeyframes();
        beginKeyframeDrag(k, Qt::NoModifier);
    }
}

void FhAnimateGraphPainter2::wheelEvent(QWheelEvent *event)
{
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
                if (!prev) {
                    path.moveTo(p);
                } else if (prev->type == 0 && (k->type == 0 || k->type == 3)) {
                    path.lineTo(p);
                } else if (prev->type == 3) {
                    path.lineTo(p.x(), path.currentPosition().y());
                    path.lineTo(p);
                } else {
                    const double d = k->time - prev->time;
                    const QPointF c1 = prev->hasBezierType() ? timeValueToContentPoint(prev->outTime, prev->outValue)
                                                             : timeValueToContentPoint(prev->time + 0.3 * d, prev->value);
                    c2 = k->hasBezierType() ? timeValueToContentPoint(k->inTime, k->inValue)
                                            : timeValueToContentPoint(k->time - 0.3 * d, k->value);
                    path.cubicTo(c1, c2, p);
                }
                if (k->isSelected && k->hasBezierType()) {
                    painter.setRenderHint(QPainter::Antialiasing);
                    painter.setBrush(palette().color(QPalette::WindowText));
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
    painter.resetTransform();
    paintOverlay(painter);
}

// ---- projection painter ----------------------------------------------------------------------

FhAnimateProjectionPainter2::FhAnimateProjectionPainter2(DockWidgetAnimation *d, QWidget *parent)
    : FhAnimatePainter2(d, parent)
{
    property = 3;
}

QString FhAnimateProjectionPainter2::projectionName(int code)
{
    return enumName(FhEnumTable::Projection, code);
}

double FhAnimateProjectionPainter2::boxWidth(const FhKeyframe *k) const
{
    return qMax(8.0, unitWidth() * qRound(k->transitionTime));
}

FhKeyframe *FhAnimateProjectionPainter2::keyframeAt(int x, int)
{
    FhKeyframeTrack *t = paintedTrack();
    if (!t)
        return nullptr;
    const int cx = int(toContentX(x));
    for (FhKeyframe *k : std::as_const(*t)) {
        const double kx = timeToContentX(k->time);
        if (kx <= cx && cx < kx + boxWidth(k))
            return k;
    }
    return nullptr;
}

FhKeyframe *FhAnimateProjectionPainter2::transitionEdgeAt(int x) const
{
    FhKeyframeTrack *t = paintedTrack();
    if (!t)
        return nullptr;
    const int cx = int(toContentX(x));
    FhKeyframe *hit = nullptr;
    for (FhKeyframe *k : std::as_const(*t)) {
        if (qAbs(timeToContentX(k->time) + boxWidth(k) - cx) <= 3)
            hit = k;
    }
    return hit;
}

void FhAnimateProjectionPainter2::setSelectionRect(bool visible, const QRect &rect, bool additive)
{
    FhAnimatePainter2::setSelectionRect(visible, rect, additive);
    const QRect r = rect.intersected(this->rect());
    selectKeyframes(additive, [&](const FhKeyframe *k) -> std::optional<bool> {
        return r.intersects(QRect(int(timeToX(k->time)), 0, int(boxWidth(k)), height()));
    });
}

void FhAnimateProjectionPainter2::mousePressEvent(QMouseEvent *event)
{
    if (ignoresInput())
        return;
    const QPoint pos = event->position().toPoint();
    if (FhKeyframe *edge = transitionEdgeAt(pos.x())) {
        transitionDrag = true;
        dragKeyframe = edge;
        delete dragOriginal;
        dragOriginal = new FhKeyframe(*edge);
        transitionNext = nextKeyframe(*paintedTrack(), edge);
        update();
        return;
    }
    pressKeyframeOnTimeline(event, pos);
}

void FhAnimateProjectionPainter2::mouseMoveEvent(QMouseEvent *event)
{
    if (ignoresInput())
        return;
    const QPoint pos = event->position().toPoint();
    const double t = xToTime(pos.x());
    if (transitionDrag) {
        setCursor(Qt::SplitHCursor);
        double v = qMax(0, qRound(t - dragKeyframe->time));
        if (transitionNext)
            v = qMin(v, double(transitionNext->time - dragKeyframe->time));
        dragKeyframe->transitionTime = v;
        autoScrollHorizontal(pos.x());
        clip->notifyCurrentValuesChanged();
        update();
        return;
    }
    if (stepTimelineDrag(pos.x()))
        return;
    if (horizontalPosition + horizontalScale >= 100 && pos.x() > width() - kMargin)
        setCursor(Qt::SizeHorCursor);
    else
        setCursor(transitionEdgeAt(pos.x()) ? Qt::SplitHCursor : Qt::ArrowCursor);
    event->ignore();
}

void FhAnimateProjectionPainter2::mouseReleaseEvent(QMouseEvent *event)
{
    if (ignoresInput())
        return;
    stopAutoScroll();
    if (transitionDrag) {
        transitionDrag = false;
        if (dragKeyframe->transitionTime != dragOriginal->transitionTime) {
            FhKeyframe old = *dragOriginal;
            FhKeyframe now = *dragKeyframe;
            clip->modifyKeyframe(tr("Modify Keyframe"), &old, &now);
        }
        delete dragOriginal;
        dragOriginal = nullptr;
        dragKeyframe = nullptr;
    } else if (moveDrag || stretchDrag) {
        endKeyframeDrag();
        update();
    } else {
        event->ignore();
    }
    transitionNext = nullptr;
    setCursor(Qt::ArrowCursor);
}

void FhAnimateProjectionPainter2::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.translate(-scrollOffset(), 0);
    paintTimeGrid(painter, contentWidth(), height());
    if (FhKeyframeTrack *t = paintedTrack()) {
        const QList<FhKeyframe *> list = t->values();
        for (int i = 0; i < list.size(); ++i) {
            const FhKeyframe *k = list.at(i);
            const double kx = timeToContentX(k->time);
            const double b = boxWidth(k);
            const QRect box(int(kx), 0, int(b), height());
            painter.fillRect(box, k->isSelected ? trackColor.darker(105) : inactiveColor.lighter(105));
            const QColor line = outlineColor();
            painter.setPen(QPen(line, 2));
            painter.drawRect(box);
            if (k->transitionTime >= 0.1) {
                painter.setRenderHint(QPainter::Antialiasing);
                painter.drawLine(QPointF(kx, height()), QPointF(kx + b, 0));
            }
            const double nextX = i + 1 < list.size() ? timeToContentX(list.at(i + 1)->time) : 100000;
            const int w = int(qMin(200.0, nextX - (kx + b + 3)));
            QFont f = painter.font();
            f.setPointSize(10);
            painter.setFont(f);
            painter.drawText(QRect(int(kx + b + 3), height() / 2 - 10, w, 20), Qt::AlignVCenter,
                             projectionName(int(k->value)));
        }
    }
    painter.resetTransform();
    paintOverlay(painter);
}

// ---- additional-track painter ----------------------------------------------------------------

FhAnimateAdditionalPainter::FhAnimateAdditionalPainter(DockWidgetAnimation *d, QWidget *parent)
    : FhAnimatePainter2(d, parent)
{
    property = 4;
}

FhKeyframe *FhAnimateAdditionalPainter::keyframeAt(int x, int)
{
    FhKeyframeTrack *t = paintedTrack();
    if (!t)
        return nullptr;
    const int cx = int(toContentX(x));
    for (FhKeyframe *k : std::as_const(*t)) {
        const double kx = timeToContentX(k->time);
        if (kx - 6 <= cx && cx < kx + 6)
            return k;
    }
    return nullptr;
}

void FhAnimateAdditionalPainter::setSelectionRect(bool visible, const QRect &rect, bool additive)
{
    FhAnimatePainter2::setSelectionRect(visible, rect, additive);
    const QRect r = rect.intersected(this->rect());
    selectKeyframes(additive, [&](const FhKeyframe *k) -> std::optional<bool> {
        if (k->additionalTrackId != trackId)
            return std::nullopt;
        return r.intersects(QRect(int(timeToX(k->time)), 0, 1, height()));
    });
}

QString FhAnimateAdditionalPainter::labelOf(const FhKeyframe *k) const
{
    switch (variableType) {
    case 1:
        return QString::number(k->value, 'f', 2);
    case 2:
        return k->valueString;
    case 0:
        return k->valueString.isEmpty() ? tr("<empty>") : k->valueString;
    default:
        return QString();
    }
}

void FhAnimateAdditionalPainter::mousePressEvent(QMouseEvent *event)
{
    if (ignoresInput())
        return;
    const QPoint pos = event->position().toPoint();
    pressKeyframeOnTimeline(event, pos);
}

void FhAnimateAdditionalPainter::mouseMoveEvent(QMouseEvent *event)
{
    if (ignoresInput())
        return;
    if (!stepTimelineDrag(event->position().toPoint().x()))
        event->ignore();
}

void FhAnimateAdditionalPainter::mouseReleaseEvent(QMouseEvent *event)
{
    if (ignoresInput())
        return;
    stopAutoScroll();
    if (!moveDrag && !stretchDrag) {
        event->ignore();
        return;
    }
    endKeyframeDrag();
}

void FhAnimateAdditionalPainter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.translate(-scrollOffset(), 0);
    paintTimeGrid(painter, contentWidth(), height());
    if (FhKeyframeTrack *t = paintedTrack()) {
        for (FhKeyframe *k : std::as_const(*t)) {
            const double x = timeToContentX(k->time);
            const QColor line = outlineColor();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(line, 1));
            painter.drawLine(QPointF(x, 0), QPointF(x, height()));
            const int left = int(x - 6);
            const int top = int((height() - 12) / 2);
            const QPolygon diamond({QPoint(left + 6, top), QPoint(left + 12, top + 6), QPoint(left + 6, top + 12),
                                    QPoint(left, top + 6), QPoint(left + 6, top)});
            painter.setBrush(k->isSelected ? trackColor.darker(105) : inactiveColor.lighter(105));
            painter.setPen(QPen(line, 2));
            painter.drawPolygon(diamond);
            painter.setBrush(Qt::NoBrush);
            FhKeyframe *next = clip->followingKeyframe(k);
            const double nextX = next ? timeToContentX(next->time) : x + 100000;
            const int w = int(qMin(200.0, nextX - x - 15));
            QString label = labelOf(k);
            QFont f = painter.font();
            f.setPointSize(10);
            painter.setFont(f);
            elideText(label, w, &painter);
            painter.drawText(QRect(int(x + 9), int(height() / 2 - 10), w, 20), Qt::AlignVCenter, label);
        }
    }
    painter.resetTransform();
    paintOverlay(painter);
}

// ---- dialogs ---------------------------------------------------------------------------------

bool FhAnimateProjectionPainter2::editProjectionValue(int x, int y, int *projection, double *transitionTime,
                                                      bool force)
{
    *transitionTime = qRound(*transitionTime);
    if (x < 0) {
        x = int(timeToContentX(currentTime));
        y = height() / 2;
    }
    QDialog dialog(this);
    dialog.setWindowTitle(tr("Edit Projection Value"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    grid->addWidget(new QLabel(tr("Projection Type:"), &dialog), 0, 0);
    auto *combo = new QComboBox(&dialog);
    for (int code : {4, 9, 12})
        combo->addItem(projectionName(code), code);
    combo->setCurrentIndex(combo->findData(*projection));
    grid->addWidget(combo, 0, 1);
    grid->addWidget(new QLabel(tr("Transition Time:"), &dialog), 1, 0);
    auto *spin = new QDoubleSpinBox(&dialog);
    spin->setRange(0, 99);
    spin->setDecimals(1);
    spin->setSuffix(tr("sec"));
    spin->setValue(*transitionTime / 10);
    auto *row = new QHBoxLayout;
    row->addWidget(spin);
    row->addStretch();
    grid->addLayout(row, 1, 1);
    addOkCancel(dialog, layout);
    placeDialog(this, dialog, x, y);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const int code = combo->currentData().toInt();
    const double time = spin->value() * 10;
    if (force || code != *projection || (*transitionTime >= 0 && !qFuzzyCompare(time + 1, *transitionTime + 1))) {
        *projection = code;
        *transitionTime = time;
        return true;
    }
    return false;
}

void FhAnimateProjectionPainter2::editKeyframeValue(FhKeyframe *k, int x, int y)
{
    FhKeyframe old = *k;
    int code = int(k->value);
    double time = k->transitionTime;
    if (editProjectionValue(x, y, &code, &time, false)) {
        FhKeyframe now = *k;
        now.value = code;
        now.transitionTime = time;
        *k = now;
        clip->modifyKeyframe(tr("Edit Projection Values"), &old, &now);
        update();
    }
}

void FhAnimateProjectionPainter2::addKeyframeAt(const QPoint &pos)
{
    int projection = 4;
    double transition = 10;
    if (editProjectionValue(pos.x(), pos.y(), &projection, &transition, true))
        emit setKeyframeAtTime(qRound(xToTime(pos.x())), projection, transition);
}

bool FhAnimateAdditionalPainter::editValue(int x, int y, double *value, QString *valueString, bool force)
{
    if (x < 0) {
        x = int(timeToContentX(currentTime));
        y = height() / 2;
    }
    QDialog dialog(this);
    dialog.setWindowTitle(tr("Edit Value"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    grid->addWidget(new QLabel(tr("Value:"), &dialog), 0, 0);
    QLineEdit *line = nullptr;
    QDoubleSpinBox *spin = nullptr;
    QComboBox *combo = nullptr;
    auto *row = new QHBoxLayout;
    if (variableType == 0) {
        line = new QLineEdit(*valueString, &dialog);
        row->addWidget(line);
    } else if (variableType == 1) {
        spin = new QDoubleSpinBox(&dialog);
        spin->setRange(-99999999.99, 99999999.99);
        spin->setDecimals(2);
        spin->setValue(*value);
        row->addStretch();
        row->addWidget(spin);
    } else if (variableType == 2) {
        combo = new QComboBox(&dialog);
        combo->addItem(tr("true"), QStringLiteral("true"));
        combo->addItem(tr("false"), QStringLiteral("false"));
        combo->setCurrentIndex(valueString->isEmpty() ? 1 : qMax(0, combo->findData(*valueString)));
        row->addStretch();
        row->addWidget(combo);
    }
    grid->addLayout(row, 0, 1);
    addOkCancel(dialog, layout);
    placeDialog(this, dialog, x, y);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    const double newValue = spin ? spin->value() : *value;
    const QString newString = line ? line->text() : combo ? combo->currentData().toString() : *valueString;
    if (!accepted)
        return false;
    if (!force && newValue == *value && newString == *valueString)
        return false;
    *value = newValue;
    *valueString = newString;
    return true;
}

void FhAnimateAdditionalPainter::editKeyframeValue(FhKeyframe *k, int x, int y)
{
    FhKeyframe old = *k;
    double value = k->value;
    QString text = k->valueString;
    if (editValue(x, y, &value, &text, false)) {
        FhKeyframe now = *k;
        now.value = value;
        now.valueString = text;
        *k = now;
        clip->modifyKeyframe(tr("Edit Keyframe Value"), &old, &now);
        update();
    }
}

void FhAnimateAdditionalPainter::addKeyframeAt(const QPoint &pos)
{
    double value = 0;
    QString text;
    if (editValue(pos.x(), pos.y(), &value, &text, true))
        emit setKeyframeAtTime(qRound(xToTime(pos.x())), value, text);
}

// ---- menus and the stretch dialog --------------------------------------------------------------

void FhAnimatePainter2::editKeyframeValue(FhKeyframe *, int, int)
{
}

void FhAnimatePainter2::addKeyframeAt(const QPoint &)
{
}

void FhAnimatePainter2::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (ignoresInput() || collapsed || event->button() == Qt::RightButton)
        return;
    const QPoint pos = event->position().toPoint();
    if (FhKeyframe *k = keyframeAt(pos.x(), pos.y())) {
        editKeyframeValue(k, pos.x(), pos.y());
        return;
    }
    addKeyframeAt(pos);
}

void FhAnimatePainter2::showContextMenu(const QPoint &pos)
{
    if (!clip || playing)
        return;
    FhKeyframe *k = keyframeAt(pos.x(), pos.y());
    if (!k)
        return;
    QMenu menu(this);
    QAction *stretch = menu.addAction(tr("Stretch Keyframes..."));
    QAction *invert = menu.addAction(tr("Invert Keyframes"));
    menu.addSeparator();
    QAction *edit = menu.addAction(QIcon(QStringLiteral(":/images/actions/tool.png")), tr("Edit Value..."));
    menu.addSeparator();
    QAction *copy = menu.addAction(QIcon(QStringLiteral(":/images/copy.png")), tr("Copy Keyframe"));
    QAction *remove = menu.addAction(QIcon(QStringLiteral(":/images/actions/remove.png")), tr("Delete Keyframe"));
    k->isSelected = true;
    const bool several = clip->selectedKeyframeCount() >= 2;
    stretch->setEnabled(several);
    invert->setEnabled(several);
    if (several) {
        remove->setText(tr("Delete Keyframes"));
        copy->setText(tr("Copy Keyframes"));
    }
    const QPoint global = mapToGlobal(pos);
    int x = global.x();
    int y = global.y() - 100;
    if (QScreen *screen = this->screen())
        fitToScreen(screen, x, y, menu.sizeHint().width(), menu.sizeHint().height(), 0);
    menuOpen = true;
    QPointer<FhAnimatePainter2> guard(this);
    QAction *chosen = menu.exec(QPoint(x, y));
    if (!guard)
        return;
    menuOpen = false;
    if (!chosen || !clip)
        return;
    if (chosen == edit)
        editKeyframeValue(k, pos.x(), pos.y());
    else if (chosen == stretch)
        editKeyframesStretch(global.x(), global.y());
    else if (chosen == invert)
        timeInvertKeyframes();
    else if (chosen == copy)
        clip->copyKeyframe();
    else if (chosen == remove)
        clip->deleteKeyframe();
}

void FhAnimatePainter2::timeInvertKeyframes()
{
    if (!clip)
        return;
    clip->snapshotSelectedKeyframes();
    clip->invertKeyframeTimes();
    update();
}

void FhAnimatePainter2::editKeyframesStretch(int xPos, int yPos)
{
    if (!clip)
        return;
    QDialog dialog(this);
    dialog.setWindowTitle(tr("Set Stretch Value"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Stretch:"), &dialog));
    auto *spin = new QSpinBox(&dialog);
    spin->setRange(1, 1000);
    spin->setValue(100);
    spin->setSuffix(QStringLiteral("%"));
    row->addWidget(spin);
    layout->addLayout(row);
    addOkCancel(dialog, layout);
    int x = xPos;
    int y = yPos;
    if (QScreen *screen = this->screen())
        fitToScreen(screen, x, y, dialog.sizeHint().width(), dialog.sizeHint().height(), 0);
    dialog.move(x, y);
    stretchDialogOpen = true;
    const bool accepted = dialog.exec() == QDialog::Accepted;
    stretchDialogOpen = false;
    if (accepted && spin->value() != 100 && clip) {
        stretchPivot = 100000;
        const auto selected = clip->selectedKeyframes();
        for (auto it = selected.cbegin(); it != selected.cend(); ++it)
            stretchPivot = qMin(stretchPivot, it.key());
        clip->snapshotSelectedKeyframes();
        clip->stretchSelectedKeyframes(stretchPivot, (spin->value() - 100) / 100.0);
        clip->commitKeyframeChanges(true);
        update();
    }
    moveDrag = false;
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
    if (dialog.exec() == QDialog::Accepted && clip && contextKeyframe == k) {
        FhKeyframe old = *k;
        FhKeyframe now = *k;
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
    moveDrag = false;
}
