/*
 * Draws the projection row and handles its mouse input and value dialog. A keyframe appears as a
 * box whose width stands for its transition time, so hit testing, rubber-band selection and
 * painting all go through boxWidth(). A press near a box's right edge starts a transition drag,
 * which changes the keyframe live and is recorded on release; other presses go to the base class's
 * time drag. Mouse moves and releases the row has no use for are ignored, so that the parent
 * widget receives them.
 */
#include "fhanimateprojectionpainter2.h"

#include "dockwidgetanimation.h"
#include "fhenumtables.h"

#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QMouseEvent>
#include <QPainter>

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
    // The minimum keeps a keyframe without a transition visible and clickable. With 3 pixels per
    // time unit, a transition of 10 gives 30 pixels, while one of 2 would give 6 and is raised to
    // 8.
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
        // The interval is half open, so where one box ends exactly at the start of the next, the
        // shared pixel belongs to the later one. If boxes overlap, the first in track order wins.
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
        // An edge at content x 130 is hit from 127 to 133. There is no early exit, so the last
        // matching keyframe wins, unlike in keyframeAt().
        if (qAbs(timeToContentX(k->time) + boxWidth(k) - cx) <= 3)
            hit = k;
    }
    return hit;
}

void FhAnimateProjectionPainter2::setSelectionRect(bool visible, const QRect &rect, bool additive)
{
    FhAnimatePainter2::setSelectionRect(visible, rect, additive);
    // The band may reach into other rows. Clipping it to this widget leaves an empty rectangle
    // when it misses the row, and that intersects no box.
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
    // The edge is tested before the box because its grab zone reaches into the box; in the other
    // order a press there would start a time move.
    if (FhKeyframe *edge = transitionEdgeAt(pos.x())) {
        transitionDrag = true;
        dragKeyframe = edge;
        delete dragOriginal;
        // The copy is owned here until release and holds the transition time that the release
        // compares against and records as the old state.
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
        // A transition may not run past the next keyframe: with keyframes at 50 and 80, dragging
        // to time 95 stores 30, not 45.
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
    // Passes the move to the parent, which needs it to stretch a rubber band or a clip length drag
    // across the rows.
    event->ignore();
}

void FhAnimateProjectionPainter2::mouseReleaseEvent(QMouseEvent *event)
{
    if (ignoresInput())
        return;
    stopAutoScroll();
    if (transitionDrag) {
        transitionDrag = false;
        // A press and release that left the transition time as it was adds no undo step.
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
    // Grid and boxes are drawn in content coordinates. The transform is reset before
    // paintOverlay(), which works in widget coordinates.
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
    // Keyframes store tenths of a second and the dialog shows seconds, so 10 appears as 1.0 and is
    // multiplied back after acceptance.
    spin->setValue(*transitionTime / 10);
    auto *row = new QHBoxLayout;
    row->addWidget(spin);
    row->addStretch();
    grid->addLayout(row, 1, 1);
    addOkCancel(dialog, layout);
    placeDialog(dialog, x, y);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const int code = combo->currentData().toInt();
    const double time = spin->value() * 10;
    // One is added to both sides because qFuzzyCompare() is unreliable when a value is zero.
    if (force || code != *projection || (*transitionTime >= 0 && !qFuzzyCompare(time + 1, *transitionTime + 1))) {
        *projection = code;
        *transitionTime = time;
        return true;
    }
    return false;
}

bool FhAnimateProjectionPainter2::askKeyframeValue(FhKeyframe *k, int x, int y)
{
    int code = int(k->value);
    double time = k->transitionTime;
    if (!editProjectionValue(x, y, &code, &time, false))
        return false;
    k->value = code;
    k->transitionTime = time;
    return true;
}

QString FhAnimateProjectionPainter2::keyframeValueUndoText() const
{
    return tr("Edit Projection Values");
}

void FhAnimateProjectionPainter2::addKeyframeAt(const QPoint &pos)
{
    int projection = 4;
    double transition = 10;
    // Forced, so that accepting the defaults unchanged still adds a keyframe.
    if (editProjectionValue(pos.x(), pos.y(), &projection, &transition, true))
        emit setKeyframeAtTime(qRound(xToTime(pos.x())), projection, transition);
}
